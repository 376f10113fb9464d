// The check of the model's invariant: a project that the job commands could have built.
// Every link and number is checked before it is followed or used as an index, so the
// check is safe on any contents of the job table.
#include <cstdint>
#include <vector>

#include "toolkit/toolkit.h"
#include "project/project.h"

namespace {

using Link = int16_t JobRecord::*;

/// True when n can index the job table and is a job number the table accepts (0: job 0).
bool NumberInTable(int n) {
  return n >= 0 && n <= project.maxJobNumber && static_cast<size_t>(n) < project.jobTable.size();
}

bool TableIsSound() {
  return project.jobCapacity >= 0 && project.jobCapacity <= kMaxJobCount &&
         project.jobTable.size() == static_cast<size_t>(project.jobCapacity) + 1 &&
         project.maxJobNumber >= 0 && project.maxJobNumber <= project.jobCapacity &&
         project.jobCount >= 0 && project.jobCount <= project.jobCapacity &&
         project.jobTable[0].inUse && project.jobTable[0].record.number == 0;
}

/// Every entry in use carries its own number and lies within maxJobNumber, and jobCount
/// counts them.
bool EntriesInUseAreCounted() {
  int inUse = 0;
  for (size_t n = 1; n < project.jobTable.size(); ++n) {
    const JobTableEntry& entry = project.jobTable[n];
    if (!entry.inUse) {
      continue;
    }
    if (static_cast<int>(n) > project.maxJobNumber || entry.record.number != static_cast<int>(n)) {
      return false;
    }
    ++inUse;
  }
  return inUse == project.jobCount;
}

/// True when the order, followed from job 0, passes through every job in use exactly once
/// and returns to job 0, each job's backward link naming the job before it. With
/// positions, each job's position is its place in the order.
bool OrderIsOneCircle(Link next, Link prev, bool withPositions) {
  std::vector<bool> seen(project.jobTable.size(), false);
  int16_t current = 0;
  int steps = 0;
  for (;;) {
    int16_t following = project.jobTable[static_cast<size_t>(current)].record.*next;
    if (!NumberInTable(following)) {
      return false;
    }
    const JobTableEntry& entry = project.jobTable[static_cast<size_t>(following)];
    if (!entry.inUse || entry.record.*prev != current) {
      return false;
    }
    if (following == 0) {
      return steps == project.jobCount;
    }
    if (seen[static_cast<size_t>(following)]) {
      return false;
    }
    seen[static_cast<size_t>(following)] = true;
    ++steps;
    if (withPositions && entry.position != steps) {
      return false;
    }
    current = following;
  }
}

/// The prerequisites are packed from the first slot, distinct, and each a job in use.
bool PrerequisitesAreJobsInUse(const JobRecord& job) {
  const int16_t* prereqs = job.prereqs;
  for (int i = 0; i < kPrereqCount; ++i) {
    int16_t p = prereqs[i];
    if (p == 0) {
      for (int j = i + 1; j < kPrereqCount; ++j) {
        if (prereqs[j] != 0) {
          return false;
        }
      }
      return true;
    }
    if (p < 1 || !NumberInTable(p) || !project.jobTable[static_cast<size_t>(p)].inUse) {
      return false;
    }
    for (int j = 0; j < i; ++j) {
      if (prereqs[j] == p) {
        return false;
      }
    }
  }
  return true;
}

/// Each prerequisite comes earlier in schedule order than its job; that also rules out
/// loops.
bool PrerequisitesComeFirst(const JobTableEntry& job) {
  if (!PrerequisitesAreJobsInUse(job.record)) {
    return false;
  }
  for (int i = 0; i < kPrereqCount && job.record.prereqs[i] != 0; ++i) {
    if (project.jobTable[static_cast<size_t>(job.record.prereqs[i])].position >= job.position) {
      return false;
    }
  }
  return true;
}

bool AllPrerequisitesComeFirst() {
  for (size_t n = 1; n < project.jobTable.size(); ++n) {
    const JobTableEntry& entry = project.jobTable[n];
    if (entry.inUse && !PrerequisitesComeFirst(entry)) {
      return false;
    }
  }
  return true;
}

/// Dates 1 to count of a calendar list ascend without repeats.
bool DatesAscend(const Date* dates, int16_t count) {
  if (count < 0 || count > kListLimit) {
    return false;
  }
  for (int k = 2; k <= count; ++k) {
    if (DayNumber(dates[k - 1]) >= DayNumber(dates[k])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool AllPrerequisitesAreJobsInUse() {
  for (size_t n = 1; n < project.jobTable.size(); ++n) {
    const JobTableEntry& entry = project.jobTable[n];
    if (entry.inUse && !PrerequisitesAreJobsInUse(entry.record)) {
      return false;
    }
  }
  return true;
}

bool ProjectIsConsistent() {
  const ProjectHeader& header = project.header;
  return TableIsSound() && EntriesInUseAreCounted() &&
         OrderIsOneCircle(&JobRecord::scheduleNext, &JobRecord::schedulePrev, true) &&
         OrderIsOneCircle(&JobRecord::listNext, &JobRecord::listPrev, false) &&
         AllPrerequisitesComeFirst() && DatesAscend(header.holidays, header.holidayCount) &&
         DatesAscend(header.nonworkingWeeks, header.nonworkingWeekCount);
}
