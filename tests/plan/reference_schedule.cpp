// The reference computation: the schedule pass over the job records and the literal
// insertion sort of the reordering, as the tests' measure of the job schedule's own.
#include "plan/reference_schedule.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "toolkit/toolkit.h"
#include "project/project.h"
#include "schedule/schedule.h"
#include "support/reference_order_sort.h"

namespace {

constexpr int32_t kNotLimited = 32767;  ///< free slack that no successor has limited yet
constexpr int kErrorBeep = 1;

/// A job's computed values during one pass.
struct PassTimes {
  int32_t earlyStart = 0;
  int32_t earlyFinish = 0;
  int32_t lateStart = 0;
  int32_t lateFinish = 0;
  int32_t totalSlack = 0;
  int32_t freeSlack = 0;
  int32_t successorCount = 0;
};

/// The values of every job number in one pass; entry 0 is job 0.
using PassTable = std::array<PassTimes, kMaxJobCount + 1>;

int16_t Stored(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

int16_t FirstScheduled() {
  return NextJob(JobOrder::schedule, 0);
}

int16_t NextScheduled(int16_t number) {
  return NextJob(JobOrder::schedule, number);
}

int16_t PreviousScheduled(int16_t number) {
  return PreviousJob(JobOrder::schedule, number);
}

/// The number of prerequisite slots the passes visit: every slot up to and including the
/// first empty one (which stands for job 0), at most all nine.
int VisitedSlots(const JobRecord& job) {
  for (int k = 0; k < kPrereqCount; ++k) {
    if (job.prereqs[k] == 0) {
      return k + 1;
    }
  }
  return kPrereqCount;
}

/// Every job number starts from the values stored in its record, so a prerequisite that
/// the pass has not reached yet gives what the last computation left.
void LoadTimes(PassTable& times) {
  const size_t count = std::min(project.jobTable.size(), times.size());
  for (size_t n = 0; n < count; ++n) {
    const JobRecord& job = project.jobTable[n].record;
    times[n] = PassTimes{job.earlyStart, job.earlyFinish, job.lateStart,     job.lateFinish,
                         job.totalSlack, job.freeSlack,   job.successorCount};
  }
}

void StoreTimes(const PassTable& times) {
  for (int16_t n = FirstScheduled(); n != 0; n = NextScheduled(n)) {
    JobRecord& job = JobAt(n);
    const PassTimes& t = times[static_cast<size_t>(n)];
    job.earlyStart = Stored(t.earlyStart);
    job.earlyFinish = Stored(t.earlyFinish);
    job.lateStart = Stored(t.lateStart);
    job.lateFinish = Stored(t.lateFinish);
    job.totalSlack = Stored(t.totalSlack);
    job.freeSlack = Stored(t.freeSlack);
    job.successorCount = Stored(t.successorCount);
  }
}

/// The start of an uncompleted job: its earliest start, the slip date less its work done,
/// and the early finish and scheduled finish of each prerequisite, whichever is latest.
int32_t ForwardStart(const JobRecord& job, const PassTable& times) {
  int32_t start =
      std::max<int32_t>(job.earliestStart, int32_t{project.header.slipDate} - job.workDone);
  for (int k = 0, slots = VisitedSlots(job); k < slots; ++k) {
    const int16_t p = job.prereqs[k];
    const JobRecord& prereq = JobAt(p);
    start = std::max({start, times[static_cast<size_t>(p)].earlyFinish,
                      int32_t{prereq.scheduledStart} + prereq.length});
  }
  return start;
}

/// Early starts and finishes in schedule order; returns the project end.
int32_t ForwardPass(PassTable& times) {
  int32_t projectEnd = 0;
  for (int16_t n = FirstScheduled(); n != 0; n = NextScheduled(n)) {
    const JobRecord& job = JobAt(n);
    PassTimes& t = times[static_cast<size_t>(n)];
    t.successorCount = 0;
    t.freeSlack = kNotLimited;
    t.earlyStart = job.completed ? int32_t{job.earlyStart} : ForwardStart(job, times);
    t.earlyFinish = t.earlyStart + job.length;
    projectEnd = std::max(projectEnd, t.earlyFinish);
  }
  return projectEnd;
}

/// Starts every late finish at the project end and counts successors; beeps once for
/// each prerequisite that does not stand before its job. Returns whether any did not.
bool CheckOrder(PassTable& times, int32_t projectEnd) {
  bool broken = false;
  for (int16_t n = FirstScheduled(); n != 0; n = NextScheduled(n)) {
    const JobRecord& job = JobAt(n);
    times[static_cast<size_t>(n)].lateFinish = projectEnd;
    for (int k = 0, slots = VisitedSlots(job); k < slots; ++k) {
      const int16_t p = job.prereqs[k];
      if (schedulePosition(p) >= schedulePosition(n)) {
        broken = true;
        Beep(kErrorBeep);
      }
      ++times[static_cast<size_t>(p)].successorCount;
    }
  }
  return broken;
}

/// Late starts and finishes and the slacks in reverse schedule order; a levelled job's
/// scheduled start is pulled back to its late start.
void BackwardPass(PassTable& times) {
  for (int16_t n = PreviousScheduled(0); n != 0; n = PreviousScheduled(n)) {
    JobRecord& job = JobAt(n);
    PassTimes& t = times[static_cast<size_t>(n)];
    if (job.completed || t.successorCount == 0 || !project.header.findCriticalPath) {
      t.lateStart = t.earlyStart;
      t.freeSlack = 0;
    } else {
      t.lateStart = t.lateFinish - job.length;
    }
    t.totalSlack = t.lateStart - t.earlyStart;
    if (t.lateStart < job.scheduledStart) {
      if (job.levelled) {
        job.scheduledStart = Stored(t.lateStart);
      } else {
        t.lateStart = job.scheduledStart;
      }
      t.totalSlack = 0;
      t.freeSlack = 0;
    }
    t.lateFinish = t.lateStart + job.length;
    for (int k = 0, slots = VisitedSlots(job); k < slots; ++k) {
      PassTimes& prereq = times[static_cast<size_t>(job.prereqs[k])];
      prereq.lateFinish = std::min(prereq.lateFinish, t.lateStart);
      prereq.freeSlack = std::min(prereq.freeSlack, t.earlyStart - prereq.earlyFinish);
    }
  }
}

/// The reordering key: ascending late finish, then descending early start, then
/// descending late start; a job whose key equals the other's counts as before it.
bool KeyBefore(const JobRecord& y, const JobRecord& x) {
  if (y.lateFinish != x.lateFinish) {
    return y.lateFinish < x.lateFinish;
  }
  if (y.earlyStart != x.earlyStart) {
    return y.earlyStart > x.earlyStart;
  }
  return y.lateStart >= x.lateStart;
}

/// The job after which x belongs: scanning back from x, past every job that is not x's
/// prerequisite and either has a key after x's or needs x itself.
int16_t PlaceFor(int16_t x) {
  const JobRecord& job = JobAt(x);
  int16_t y = PreviousScheduled(x);
  while (y != 0) {
    const JobRecord& before = JobAt(y);
    if (listsPrereq(job, y)) {
      break;
    }
    if (KeyBefore(before, job) && !listsPrereq(before, x)) {
      break;
    }
    y = PreviousScheduled(y);
  }
  return y;
}

/// Moves x to right after y, raising the positions of the jobs it passes.
void MoveBackAfter(int16_t x, int16_t y) {
  for (int16_t j = NextScheduled(y); j != x; j = NextScheduled(j)) {
    ++schedulePosition(j);
  }
  UnlinkJob(JobOrder::schedule, x);
  LinkJobAfter(JobOrder::schedule, x, y);
  schedulePosition(x) = static_cast<int16_t>(schedulePosition(y) + 1);
}

/// An insertion sort by key that keeps prerequisites before their jobs where it meets
/// them, restarting behind each moved job. It always ends: a job only ever moves towards
/// the front, and once x has passed a job z, z can never pass x again (z stops at x
/// because x is its prerequisite, or because x's key comes before z's), so every pair of
/// jobs changes places at most once.
void ReorderByKeys() {
  const int16_t first = FirstScheduled();
  if (first == 0) {
    return;
  }
  int16_t x = NextScheduled(first);
  while (x != 0) {
    const int16_t y = PlaceFor(x);
    if (y == PreviousScheduled(x)) {
      x = NextScheduled(x);
      continue;
    }
    const int16_t resume = NextScheduled(y);
    MoveBackAfter(x, y);
    x = resume;
  }
}

bool PrereqsStandBefore(int16_t number) {
  const JobRecord& job = JobAt(number);
  for (int k = 0; k < kPrereqCount && job.prereqs[k] != 0; ++k) {
    if (schedulePosition(job.prereqs[k]) >= schedulePosition(number)) {
      return false;
    }
  }
  return true;
}

bool ScheduleIsTopological() {
  for (int16_t n = FirstScheduled(); n != 0; n = NextScheduled(n)) {
    if (!PrereqsStandBefore(n)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ReferenceComputeSchedule() {
  if (ReferenceSchedulePass()) {
    ReferenceReorderSchedule();
    ReferenceSchedulePass();
  }
}

bool ReferenceSchedulePass() {
  PassTable times;
  LoadTimes(times);
  const int32_t projectEnd = ForwardPass(times);
  const bool broken = CheckOrder(times, projectEnd);
  BackwardPass(times);
  StoreTimes(times);
  project.header.projectChanged = true;
  return broken;
}

void ReferenceReorderSchedule() {
  ReorderByKeys();
  // The insertion sort can leave a prerequisite behind its job: the order 2, 1, 3, where
  // 2 needs 3 and 3 needs 1, can stay as it is. Then the topological sort finishes the
  // job; an order the insertion sort did make topological is kept as it stands.
  if (!ScheduleIsTopological()) {
    ReferenceSortScheduleByPrerequisites();
  }
}
