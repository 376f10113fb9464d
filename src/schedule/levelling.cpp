// "Level": smooths the load of one skill by delaying jobs within their slack, greedily,
// the heaviest user of the skill first, each to the latest start of least load against
// the other jobs at their current places; skill 0 undoes the levelling and, on request,
// every fixed start.
#include <algorithm>
#include <array>
#include <cstdint>

#include "schedule/schedule.h"

namespace {

constexpr int kAreaTop = 20;
constexpr int kWindowLimit = 60;  ///< the most time units a job's window spans
constexpr int32_t kLoadLimit = 32767;
constexpr int kFirstDotCol = 8;
constexpr int kLastDotRow = 23;
constexpr int kLastCol = 79;

/// The load of the other jobs in each time unit of a job's window.
using LoadProfile = std::array<int16_t, kWindowLimit>;

/// Where the next progress mark goes.
struct ProgressMarks {
  int col = kFirstDotCol;
  int row = kAreaTop;
};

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

/// The next job to place: not levelled, with slack and no fixed start, the greatest use
/// of the skill, then the longest, then the first in schedule order. 0 when no such job
/// uses the skill.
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

void showProgressMark(ProgressMarks& marks) {
  ShowText(".", marks.col, marks.row, 1, roleInfo);
  if (++marks.col > kLastCol) {
    marks.col = 0;
    if (++marks.row > kLastDotRow) {
      marks.row = kAreaTop;
    }
  }
}

/// The undo question of skill 0: false after Esc, else the answer in yesNoAnswer.
bool askUndoScheduling() {
  ClearFromRow(kAreaTop);
  toolkit.promptText.Set("Want to \"undo\" scheduling too?");
  toolkit.statusText.Clear();
  toolkit.errorText.Clear();
  toolkit.helpText.Clear();
  toolkit.yesNoAnswer = false;
  bool escaped = false;
  Ask(askYesNo, 0, false, escaped);
  return !escaped;
}

/// The skill question: false after Esc, else the answer in numberAnswer.
bool askSkillToLevel() {
  toolkit.areaTop = kAreaTop;
  toolkit.errorText.Clear();
  toolkit.statusText.Set("Use 0 to \"undo\" leveling, Esc to quit");
  toolkit.helpText.Set("Enter a number between 1 and 9");
  ClearFromRow(kAreaTop);
  toolkit.promptText.Set("Which skill do you want to level?");
  toolkit.numberAnswer = 1;
  bool escaped = false;
  Ask(askNumber, 1, false, escaped);
  return !escaped;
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

void levelSkill(int skill) {
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    JobRecord& job = JobAt(n);
    if (job.levelled && skillLoad(job, skill) > 0) {
      releaseStart(job);
    }
  }
  computeSchedule();
  ProgressMarks marks;
  for (int16_t n = nextJobToLevel(skill); n != 0; n = nextJobToLevel(skill)) {
    levelJob(n, skill);
    showProgressMark(marks);
  }
}

void levelManpower() {
  if (!askSkillToLevel()) {
    return;
  }
  const int skill = toolkit.numberAnswer;
  if (skill == 0) {
    if (!askUndoScheduling()) {
      return;
    }
    undoLevelling(toolkit.yesNoAnswer);
  } else {
    ClearFromRow(kAreaTop);
    ShowText("Leveling", 0, kAreaTop, 8, roleInfo);
    levelSkill(skill);
  }
  timeScreen.recomputeRequested = true;
}
