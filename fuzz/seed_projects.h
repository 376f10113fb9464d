// Projects for the fuzz targets and their seed corpus, built in memory through the model:
// a new project as the start-up leaves it, and jobs added to both job orders.
#pragma once

#include <cstdint>

/// A new project in memory, as after the start-up.
void StartAfresh();
/// Jobs 1 to count in schedule order, each needing the one before it, listed last to
/// first.
void BuildChainOfJobs(int16_t count);
/// A project that fills most fields: skills, a calendar with one more holiday and a week
/// off (on the headless platform's date in 1985), and seven jobs with several prerequisites each,
/// milestones, manpower and costs, listed in an order of their own.
void BuildFullProject();
