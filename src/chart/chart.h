// The chart's contents: the dates over the columns of a window of 20 time units, with
// the calendar breaks between them, and one job's bar over that window as 60 characters
// with their colour roles, by the rules the time schedule screen shows and the time
// schedule graph prints.
//
// Called by the time schedule screen (src/schedule) and the graph report (src/reports).
// It includes the plan core (for the calendar arithmetic) and takes its colour roles from
// the toolkit through the project model; it draws nothing itself.
#pragma once

#include <cstdint>

#include "project/project.h"
#include "plan/plan.h"

constexpr int kChartColumns = 20;                  ///< time units on the screen
constexpr int kChartBarWidth = 3 * kChartColumns;  ///< cells of a bar

/// The dates over the chart columns and where the calendar breaks between them.
struct ChartHeader {
  Date columnDates[kChartColumns];
  bool breakFlags[kChartColumns] = {};  ///< a day off was skipped since the column before
  bool anyBreak = false;
};

/// One job's bar: 60 characters and their colour roles.
struct ChartBar {
  uint8_t chars[kChartBarWidth];
  uint8_t roles[kChartBarWidth];
};

void buildChartHeader(const CalendarTables& tables, int firstTimeUnit, ChartHeader& header);
/// The bar of a job for the window starting at firstTimeUnit: delay, bar, finished part,
/// slack and end marks, deadline and the breaks of the header.
void buildChartBar(const JobRecord& job, int firstTimeUnit, bool findCriticalPath,
                   const ChartHeader& header, ChartBar& bar);
