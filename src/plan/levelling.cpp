// Levelling one job: the load that the other jobs put on a skill over the job's window,
// and the start within the window where the job meets the least of it. The screens' Level
// command places the jobs one by one in the order nextJobToLevel gives.
//
// Levelling changes no prerequisite and no order, so the computations it runs find every
// prerequisite in order.
#include <algorithm>
#include <array>
#include <cstdint>

#include "project/project.h"
#include "plan/plan.h"

namespace {

constexpr int kWindowLimit = 60;  ///< the most time units a job's window spans
constexpr int32_t kLoadLimit = 32767;

/// The load of the other jobs in each time unit of a job's window.
using LoadProfile = std::array<int16_t, kWindowLimit>;

bool hasFixedStart(const JobRecord& job) {
  return job.scheduledStart != 0;
}

int16_t skillLoad(const JobRecord& job, int skill) {
  return job.manpower[skill - 1];
}

void releaseStart(JobRecord& job) {
  job.scheduledStart = 0;
  job.levelled = false;
}

/// Adds a job's manpower to the time units of its bar that lie inside the window.
void addToProfile(const JobRecord& other, int skill, int windowStart, int width,
                  LoadProfile& profile) {
  const int barStart = hasFixedStart(other) ? other.scheduledStart : other.earlyStart;
  const int from = std::max(barStart, windowStart);
  const int to = std::min(barStart + other.length, windowStart + width);
  for (int t = from; t < to; ++t) {
    int16_t& total = profile[static_cast<size_t>(t - windowStart)];
    total = static_cast<int16_t>(std::min<int32_t>(total + skillLoad(other, skill), kLoadLimit));
  }
}

void buildProfile(int16_t job, int skill, int windowStart, int width, LoadProfile& profile) {
  profile.fill(0);
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    const JobRecord& other = JobAt(n);
    if (n != job && skillLoad(other, skill) > 0 && other.length > 0) {
      addToProfile(other, skill, windowStart, width, profile);
    }
  }
}

/// The largest load over length time units from offset; 0 for a job of length 0.
int16_t peakFrom(const LoadProfile& profile, int offset, int length) {
  int16_t peak = 0;
  for (int t = offset; t < offset + length; ++t) {
    peak = std::max(peak, profile[static_cast<size_t>(t)]);
  }
  return peak;
}

}  // namespace

void levelJob(int16_t job, int skill) {
  JobRecord& record = JobAt(job);
  const int windowStart = record.earlyStart;
  const int windowEnd = std::min<int>(record.lateFinish, windowStart + kWindowLimit);
  const int width = std::max(windowEnd - windowStart, 0);
  const int length = record.length;
  LoadProfile profile;
  buildProfile(job, skill, windowStart, width, profile);
  int chosen = windowStart;
  int16_t lowestPeak = kLoadLimit;
  for (int offset = 0; offset + length <= width; ++offset) {
    const int16_t peak = peakFrom(profile, offset, length);
    if (peak <= lowestPeak) {
      lowestPeak = peak;
      chosen = windowStart + offset;
    }
  }
  record.scheduledStart = static_cast<int16_t>(chosen);
  record.levelled = true;
  computeSchedule();
}

void undoLevelling(bool fixedStartsToo) {
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    JobRecord& job = JobAt(n);
    if (job.levelled || fixedStartsToo) {
      releaseStart(job);
    }
  }
  computeSchedule();
}

int16_t nextJobToLevel(int skill) {
  int16_t best = 0;
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    const JobRecord& job = JobAt(n);
    if (job.levelled || job.totalSlack <= 0 || hasFixedStart(job)) {
      continue;
    }
    if (best == 0) {
      best = n;
      continue;
    }
    const JobRecord& leader = JobAt(best);
    if (skillLoad(job, skill) > skillLoad(leader, skill) ||
        (skillLoad(job, skill) == skillLoad(leader, skill) && job.length > leader.length)) {
      best = n;
    }
  }
  return best != 0 && skillLoad(JobAt(best), skill) > 0 ? best : 0;
}

void releaseSkillLevelling(int skill) {
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    JobRecord& job = JobAt(n);
    if (job.levelled && skillLoad(job, skill) > 0) {
      releaseStart(job);
    }
  }
  computeSchedule();
}
