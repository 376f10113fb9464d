// The stable topological sort of the schedule order as a plain quadratic search, kept as
// the reference the sort in the project model is compared against: each step takes,
// among the jobs whose prerequisites are all placed, the first in the current order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "project/project.h"

namespace reference_sort {

/// True when every prerequisite of the job, up to the first empty slot, is placed.
inline bool PrereqsPlaced(const JobRecord& job, const std::vector<bool>& placed) {
  for (int16_t p : job.prereqs) {
    if (p == 0) {
      return true;
    }
    if (p < 0 || static_cast<size_t>(p) >= placed.size() || !placed[static_cast<size_t>(p)]) {
      return false;
    }
  }
  return true;
}

/// The first job after `last` in schedule order whose prerequisites are all placed, or 0.
inline int16_t FirstPlaceable(int16_t last, const std::vector<bool>& placed) {
  for (int16_t n = NextJob(JobOrder::schedule, last); n != 0; n = NextJob(JobOrder::schedule, n)) {
    if (PrereqsPlaced(JobAt(n), placed)) {
      return n;
    }
  }
  return 0;
}

}  // namespace reference_sort

/// The schedule order put into its stable topological order by the reference search;
/// false when some job could not be placed after its prerequisites.
inline bool ReferenceSortScheduleByPrerequisites() {
  using namespace reference_sort;
  std::vector<bool> placed(project.jobTable.size(), false);
  bool allPlaceable = true;
  int16_t last = 0;
  for (int16_t position = 1; NextJob(JobOrder::schedule, last) != 0; ++position) {
    int16_t n = FirstPlaceable(last, placed);
    if (n == 0) {
      allPlaceable = false;
      n = NextJob(JobOrder::schedule, last);
    }
    UnlinkJob(JobOrder::schedule, n);
    LinkJobAfter(JobOrder::schedule, n, last);
    project.jobTable[static_cast<size_t>(n)].position = position;
    placed[static_cast<size_t>(n)] = true;
    last = n;
  }
  return allPlaceable;
}
