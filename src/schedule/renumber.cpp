// "Renumber": the jobs take the numbers 1, 2, 3 ... in list order. Every job number held
// anywhere (prerequisites, the links of both orders, the screen's job references) is
// translated, and the job table is permuted so that each job sits under its new number
// and the free records follow the last job.
#include <array>
#include <cstddef>
#include <utility>

#include "schedule/schedule.h"

namespace {

/// New number of every old job number; entry 0 is job 0, which keeps 0.
using NumberMap = std::array<int16_t, kMaxJobCount + 1>;

size_t tableSize() {
  return project.jobTable.size() < kMaxJobCount + 1 ? project.jobTable.size() : kMaxJobCount + 1;
}

bool inTable(int16_t number) {
  return number >= 0 && static_cast<size_t>(number) < tableSize();
}

/// Jobs in list order take 1, 2, 3 ...; the free numbers follow in ascending order.
void buildNumberMap(NumberMap& newNumber) {
  newNumber.fill(0);
  int16_t next = 0;
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    newNumber[static_cast<size_t>(n)] = ++next;
  }
  for (size_t n = 1; n < tableSize(); ++n) {
    if (!project.jobTable[n].inUse) {
      newNumber[n] = ++next;
    }
  }
}

int16_t translated(const NumberMap& newNumber, int16_t number) {
  return inTable(number) ? newNumber[static_cast<size_t>(number)] : number;
}

void translateRecord(const NumberMap& newNumber, JobRecord& job) {
  for (int16_t& p : job.prereqs) {
    p = translated(newNumber, p);
  }
  job.scheduleNext = translated(newNumber, job.scheduleNext);
  job.schedulePrev = translated(newNumber, job.schedulePrev);
  job.listNext = translated(newNumber, job.listNext);
  job.listPrev = translated(newNumber, job.listPrev);
}

/// Moves every table entry to its new number by following the cycles of the map.
void permuteTable(NumberMap newNumber) {
  for (size_t n = 1; n < tableSize(); ++n) {
    while (static_cast<size_t>(newNumber[n]) != n) {
      const size_t target = static_cast<size_t>(newNumber[n]);
      std::swap(project.jobTable[n], project.jobTable[target]);
      std::swap(newNumber[n], newNumber[target]);
    }
  }
}

void numberPositions() {
  int16_t position = 0;
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    project.jobTable[static_cast<size_t>(n)].position = ++position;
  }
}

void translateScreenReferences(const NumberMap& newNumber) {
  timeScreen.topJob = translated(newNumber, timeScreen.topJob);
  timeScreen.focusJob = translated(newNumber, timeScreen.focusJob);
  timeScreen.highlightJob = translated(newNumber, timeScreen.highlightJob);
}

}  // namespace

void renumberInListOrder() {
  NumberMap newNumber;
  buildNumberMap(newNumber);
  const int16_t currentJob = project.workCopy.number;
  const bool currentInUse = jobIsInUse(currentJob);
  for (size_t n = 0; n < tableSize(); ++n) {
    if (project.jobTable[n].inUse) {
      translateRecord(newNumber, project.jobTable[n].record);
    }
  }
  permuteTable(newNumber);
  for (size_t n = 1; n < tableSize(); ++n) {
    JobTableEntry& entry = project.jobTable[n];
    if (entry.inUse) {
      entry.record.number = static_cast<int16_t>(n);
    } else {
      entry.position = 0;
    }
  }
  numberPositions();
  translateScreenReferences(newNumber);
  if (currentInUse) {
    project.workCopy = JobAt(translated(newNumber, currentJob));
  }
  project.header.projectChanged = true;
}

void renumberJobs() {
  if (!AskYesNoQuestion("", "Are you sure you want to renumber?", 1)) {
    return;
  }
  timeScreen.recomputeRequested = true;
  renumberInListOrder();
}
