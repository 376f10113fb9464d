// Which jobs a report covers: the job range along the list order and the skill filter,
// and the time units and skills the jobs of the range span.
#include <cstdint>

#include "reports/reports.h"

namespace {

/// The job the range stops at, not itself covered: the job after lastJob in list order, or
/// the list head when lastJob is 0 or the last job.
int16_t RangeStop() {
  const int16_t last = reportOptions.lastJob;
  return last == 0 ? 0 : NextJob(JobOrder::list, last);
}

}  // namespace

int16_t FirstJobInRange() {
  const int16_t first =
      reportOptions.firstJob == 0 ? NextJob(JobOrder::list, 0) : reportOptions.firstJob;
  return first == RangeStop() ? 0 : first;
}

int16_t NextJobInRange(int16_t number) {
  const int16_t next = NextJob(JobOrder::list, number);
  return next == RangeStop() ? 0 : next;
}

bool JobIsCovered(int16_t number) {
  const int16_t skill = reportOptions.skillFilter;
  if (skill < 1 || skill > kSkillCount) {
    return true;
  }
  return JobAt(number).manpower[skill - 1] > 0;
}

RangeSpan SpanOfRange(bool coveredOnly) {
  RangeSpan span;
  int first = INT16_MAX;
  int last = 0;
  const int16_t filter = reportOptions.skillFilter;
  for (int16_t n = FirstJobInRange(); n != 0; n = NextJobInRange(n)) {
    if (coveredOnly && !JobIsCovered(n)) {
      continue;
    }
    const JobRecord& job = JobAt(n);
    first = job.earlyStart < first ? job.earlyStart : first;
    last = job.lateFinish > last ? job.lateFinish : last;
    for (int k = 1; k <= kSkillCount; ++k) {
      if (job.manpower[k - 1] > 0 && (filter == 0 || filter == k)) {
        span.skillUsed[k] = true;
        span.anySkill = true;
      }
    }
    span.anyDirectCost = span.anyDirectCost || job.directCost > 0;
  }
  span.firstUnit = first > last ? last : first;
  span.lastUnit = last;
  return span;
}
