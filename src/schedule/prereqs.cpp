// Prerequisite entry on the job form: reading the list of numbers, checking each one, and
// the loop check, which moves jobs in schedule order so that the job being edited can
// follow its new prerequisites.
#include <string>

#include "schedule/schedule.h"

namespace {

constexpr int kPrereqTextSize = 35;
constexpr int kInfoRow = 23;
constexpr int kInfoWidth = 40;

/// Whether a stored job will list the job being edited once it is stored: for Modify the
/// jobs that list it, for Insert after R the jobs that list R (the new job takes R's
/// place in them), for Insert before R job R itself. A new job added at the end of a
/// chain has no such job.
bool willListEditedJob(int16_t job) {
  const JobRecord& record = JobAt(job);
  switch (timeScreen.commandMode) {
    case modeModify:
      return listsPrereq(record, project.workCopy.number);
    case modeInsert:
      if (timeScreen.afterRef) {
        return timeScreen.refJob != 0 && listsPrereq(record, timeScreen.refJob);
      }
      return job == timeScreen.insertBeforeJob;
    default:
      return false;
  }
}

int16_t jobAtPosition(int16_t position) {
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    if (schedulePosition(n) == position) {
      return n;
    }
  }
  return 0;
}

/// The latest job before `job` in schedule order that it depends on directly (job 0 when
/// none); a job that will list the edited job counts as depending on the job right
/// before it, so that it is never moved.
int16_t latestPrereqBefore(int16_t job) {
  int16_t y = PreviousJob(JobOrder::schedule, job);
  if (willListEditedJob(job)) {
    return y;
  }
  while (y != 0 && !listsPrereq(JobAt(job), y)) {
    y = PreviousJob(JobOrder::schedule, y);
  }
  return y;
}

/// Moves job c from its place in schedule order to right before job x, which stands at
/// the threshold position; the jobs from x up to c's old place move one on.
void moveInFront(int16_t c, int16_t x, int16_t threshold) {
  for (int16_t n = x; n != c; n = NextJob(JobOrder::schedule, n)) {
    ++schedulePosition(n);
  }
  UnlinkJob(JobOrder::schedule, c);
  LinkJobAfter(JobOrder::schedule, c, PreviousJob(JobOrder::schedule, x));
  schedulePosition(c) = threshold;
}

/// After jobs moved in schedule order, the work copy of a job being modified takes its
/// schedule links from its record again.
void refreshWorkCopyLinks() {
  if (timeScreen.commandMode != modeModify) {
    return;
  }
  const JobRecord& stored = JobAt(project.workCopy.number);
  project.workCopy.scheduleNext = stored.scheduleNext;
  project.workCopy.schedulePrev = stored.schedulePrev;
}

std::string prereqsText(const JobRecord& job) {
  std::string text;
  for (int16_t p : job.prereqs) {
    if (p == 0) {
      break;
    }
    if (!text.empty()) {
      text += ",";
    }
    text += std::to_string(p);
  }
  return text.empty() ? "0" : text;
}

std::string jobError(std::string_view code, int16_t number, std::string_view reason) {
  return std::string(code) + "Job " + std::to_string(number) + " " + std::string(reason);
}

/// The first number of the list that cannot be a prerequisite of the work copy, as its
/// error message; empty when all can.
std::string refusedNumber(const PrereqList& list) {
  const JobRecord& job = project.workCopy;
  for (int i = 0; i < list.count; ++i) {
    const int16_t n = list.numbers[i];
    if (n != 0 && !jobIsInUse(n)) {
      return jobError("E58-", n, "does not exist");
    }
    if (n == job.number) {
      return jobError("E59-", n, "can't be its own prereq");
    }
    if (n != 0 && job.completed && !JobAt(n).completed) {
      return "E61-Prerequisite job " + std::to_string(n) + " isn't completed";
    }
  }
  return "";
}

/// The first number of the list that would close a loop, as its error message; empty when
/// none does. A new job added after its reference has no successors to loop through.
std::string loopingNumber(const PrereqList& list) {
  if (timeScreen.commandMode == modeAdd) {
    return "";
  }
  int16_t threshold = loopThreshold();
  for (int i = 0; i < list.count; ++i) {
    if (checkLoop(list.numbers[i], threshold)) {
      return jobError("E60-", list.numbers[i], "would create a loop");
    }
  }
  return "";
}

/// Stores the numbers as the work copy's prerequisites: none when a 0 is among them,
/// otherwise in the order typed without repeats. A job left without prerequisites (a 0,
/// or an entry of commas only) is marked as having none, as every other way of emptying
/// the list marks it.
void storePrereqs(const PrereqList& list) {
  JobRecord& job = project.workCopy;
  int stored = 0;
  int16_t prereqs[kPrereqCount] = {};
  for (int i = 0; i < list.count; ++i) {
    const int16_t n = list.numbers[i];
    if (n == 0) {
      stored = 0;
      break;
    }
    bool repeated = false;
    for (int k = 0; k < stored; ++k) {
      repeated = repeated || prereqs[k] == n;
    }
    if (!repeated) {
      prereqs[stored++] = n;
    }
  }
  for (int k = 0; k < kPrereqCount; ++k) {
    job.prereqs[k] = k < stored ? prereqs[k] : 0;
  }
  job.noPrereqs = stored == 0;
}

}  // namespace

int16_t loopThreshold() {
  int16_t threshold = static_cast<int16_t>(project.maxJobNumber + 1);
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    if (willListEditedJob(n) && schedulePosition(n) < threshold) {
      threshold = schedulePosition(n);
    }
  }
  return threshold;
}

bool checkLoop(int16_t prereq, int16_t& threshold) {
  if (schedulePosition(prereq) < threshold) {
    return false;
  }
  ShowText("Checking for a possible loop...", 0, kInfoRow, kInfoWidth, roleInfo);
  const int16_t first = jobAtPosition(threshold);
  if (first == prereq || first == 0) {
    return true;
  }
  for (int16_t c = NextJob(JobOrder::schedule, first); c != 0;) {
    const int16_t next = NextJob(JobOrder::schedule, c);
    const int16_t y = latestPrereqBefore(c);
    const bool independent =
        schedulePosition(y) < threshold && y != PreviousJob(JobOrder::schedule, c);
    if (independent) {
      moveInFront(c, first, threshold);
      ++threshold;
      refreshWorkCopyLinks();
    }
    if (c == prereq) {
      return !independent;
    }
    c = next;
  }
  return true;
}

void enterPrereqs() {
  std::string offered = prereqsText(project.workCopy);
  toolkit.textAnswer.Set(offered);
  while (true) {
    toolkit.helpText.Set("Enter job numbers separated by commas");
    toolkit.promptText.Clear();
    bool escaped = false;
    Ask(askText, kPrereqTextSize, true, escaped);
    if (escaped) {
      return;
    }
    std::string entry = toolkit.textAnswer.Str();
    if (!entry.empty() && entry.back() == ' ') {
      entry.pop_back();
    }
    if (entry.empty()) {
      entry = offered;
    }
    PrereqList list;
    std::string error = parsePrereqList(entry, list);
    if (error.empty()) {
      error = refusedNumber(list);
    }
    if (error.empty()) {
      error = loopingNumber(list);
    }
    if (error.empty()) {
      storePrereqs(list);
      return;
    }
    toolkit.errorText.Set(error);
    offered = entry;
    toolkit.textAnswer.Set(entry);
  }
}
