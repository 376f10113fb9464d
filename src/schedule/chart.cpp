// The screen's own parts of the chart: the highlight rule and the manpower and cost
// totals of the display lines (the bars and the column dates are the chart module's).
#include <cstdint>
#include <string>

#include "schedule/schedule.h"

namespace {

constexpr int32_t kTotalLimit = INT32_MAX;
constexpr int32_t kDisplayLimit = 99999;

int32_t saturatingAdd(int32_t total, int64_t amount) {
  int64_t sum = static_cast<int64_t>(total) + amount;
  if (sum > kTotalLimit) {
    return kTotalLimit;
  }
  return sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

/// The amount one job adds to one time unit of its bar: its manpower (tenths) or its
/// manpower cost (salary times tenths) over the selected skills.
int64_t manpowerAmount(const JobRecord& job, int displayMode, int displaySkill) {
  int64_t amount = 0;
  for (int skill = 1; skill <= kSkillCount; ++skill) {
    int16_t tenths = job.manpower[skill - 1];
    if ((displaySkill != 0 && skill != displaySkill) || tenths <= 0) {
      continue;
    }
    if (displayMode == displayManpower) {
      amount += tenths;
    } else {
      amount += static_cast<int64_t>(project.header.skills[skill].salary) * tenths;
    }
  }
  return amount;
}

/// Adds one job to the totals of the visible time units.
void addJobToTotals(const JobRecord& job, int displayMode, int displaySkill, int firstTimeUnit,
                    int32_t (&totals)[kChartColumns]) {
  const int start = job.scheduledStart > job.earlyStart ? job.scheduledStart : job.earlyStart;
  const int finish = start + job.length;
  const int64_t perUnit =
      displayMode == displayDirectCost ? 0 : manpowerAmount(job, displayMode, displaySkill);
  const int from = start > firstTimeUnit ? start : firstTimeUnit;
  const int to =
      finish < firstTimeUnit + kChartColumns - 1 ? finish : firstTimeUnit + kChartColumns - 1;
  for (int t = from; t <= to; ++t) {
    int32_t& total = totals[t - firstTimeUnit];
    if (displayMode == displayDirectCost) {
      if (t == start) {
        total = saturatingAdd(total, job.directCost);
      }
    } else if (t < finish) {
      total = saturatingAdd(total, perUnit);
    }
  }
}

}  // namespace

bool nameIsHighlighted(const JobRecord& job, int16_t highlightJob) {
  if (!jobIsInUse(highlightJob)) {
    return false;
  }
  return job.number == highlightJob || listsPrereq(job, highlightJob) ||
         listsPrereq(JobAt(highlightJob), job.number);
}

void displayTotals(int displayMode, int displaySkill, int firstTimeUnit,
                   int32_t (&totals)[kChartColumns]) {
  for (int32_t& total : totals) {
    total = 0;
  }
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    addJobToTotals(JobAt(n), displayMode, displaySkill, firstTimeUnit, totals);
  }
  if (displayMode == displayManpowerCost) {
    for (int32_t& total : totals) {
      total = RoundedTenths(total);
    }
  }
}

std::string displayValueText(int displayMode, int32_t value) {
  if (value > kDisplayLimit) {
    return ">>>>> ";
  }
  if (displayMode == displayManpower) {
    return RightAligned(std::to_string(value / 10) + "." + std::to_string(value % 10), 6);
  }
  return RightAligned(std::to_string(value), 6);
}
