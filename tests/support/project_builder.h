// Small projects for tests: a fresh project with a full job table, jobs appended to
// both job orders with their prerequisites, and the orders read back as job numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "project/project.h"

/// A new project (as on 15 June 1985) with room for every job and no jobs yet.
inline void StartTestProject() {
  ResetProject();
  ComputeJobCapacity();
  SetUpJobTable();
  project.today = Date{6, 15, 85, 0};
  NewProject();
}

/// Makes job `number` ("Job <number>") with the length and prerequisites given, appends
/// it to the end of the schedule order and of the list order, and returns its record for
/// further settings. At most nine prerequisites are taken.
inline JobRecord& AddJob(int16_t number, int16_t length,
                         std::initializer_list<int16_t> prereqs = {}) {
  JobTableEntry& entry = project.jobTable.at(static_cast<size_t>(number));
  entry.record = JobRecord{};
  JobRecord& job = entry.record;
  job.number = number;
  job.length = length;
  job.name.Set("Job " + std::to_string(number));
  int slot = 0;
  for (int16_t p : prereqs) {
    if (slot < kPrereqCount) {
      job.prereqs[slot++] = p;
    }
  }
  job.noPrereqs = slot == 0;
  LinkJobAfter(JobOrder::schedule, number, PreviousJob(JobOrder::schedule, 0));
  LinkJobAfter(JobOrder::list, number, PreviousJob(JobOrder::list, 0));
  entry.inUse = true;
  entry.position = ++project.jobCount;
  return job;
}

/// The job numbers of one order, first to last.
inline std::vector<int16_t> JobsInOrder(JobOrder order) {
  std::vector<int16_t> numbers;
  for (int16_t n = NextJob(order, 0); n != 0; n = NextJob(order, n)) {
    numbers.push_back(n);
  }
  return numbers;
}
