// The schedule menu's commands that change the job list: Add, Insert, Erase, Jobmove,
// Complete, Modify and Goto, with the "which job?" prompt, the free job number and the
// choice of the reference job.
#include <string>

#include "schedule/schedule.h"

namespace {

constexpr int kAreaTop = 20;
constexpr int kJobNumberDigits = 3;
constexpr int kWorkDoneDigits = 4;

enum ReferenceSlot : int16_t {
  slotJob = 0,
  slotAfter = 1,
  slotBefore = 5,
  slotReferenceQuit = 9,
};

/// Whether any job in use other than `job` lists it and satisfies the test.
template <typename Test>
bool anyJobListing(int16_t job, Test test) {
  // Job 0 is the head of the order and no job itself: the walk starts from it and ends on reaching
  // it again.
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    if (n != job && listsPrereq(JobAt(n), job) && test(JobAt(n))) {
      return true;
    }
  }
  return false;
}

std::string commandWord() {
  switch (timeScreen.commandMode) {
    case modeAdd:
      return "Add";
    case modeInsert:
      return "Insert";
    default:
      return "Move";
  }
}

void clearPromptArea() {
  toolkit.areaTop = kAreaTop;
  ClearFromRow(kAreaTop);
}

void fillReferenceMenu(int16_t ref) {
  const std::string word = commandWord();
  const std::string number = std::to_string(ref);
  ClearMenuSlots();
  SetMenuSlot(slotJob, "Job", word + " before or after job " + number);
  SetMenuSlot(slotAfter, "After", word + " after job " + number);
  SetMenuSlot(slotBefore, "Before", word + " before job " + number);
  SetMenuSlot(slotReferenceQuit, "Quit", "Quit and return to the schedule menu");
}

/// The "Job" item: asks reference numbers until one passes for the side set or Esc.
void askReference(int16_t& ref) {
  clearPromptArea();
  toolkit.promptText.Set(commandWord() + " before or after what other job?");
  toolkit.statusText.Clear();
  toolkit.errorText.Clear();
  toolkit.helpText.Clear();
  toolkit.numberAnswer = ref;
  while (true) {
    bool escaped = false;
    Ask(askNumber, kJobNumberDigits, false, escaped);
    if (escaped) {
      return;
    }
    // The caller's reference changes before the check, so a refused number followed by Esc still
    // stands in the menu; chooseReference checks it again before it accepts a side.
    ref = toolkit.numberAnswer;
    if (checkReference(ref)) {
      return;
    }
  }
}

/// The first prerequisites of a new job: the reference job after it, or the reference
/// job's own prerequisites before it.
void setNewJobPrereqs() {
  JobRecord& job = project.workCopy;
  for (int16_t& p : job.prereqs) {
    p = 0;
  }
  if (timeScreen.afterRef) {
    job.prereqs[0] = timeScreen.refJob;
  } else {
    const JobRecord& ref = JobAt(timeScreen.insertBeforeJob);
    for (int i = 0; i < kPrereqCount; ++i) {
      job.prereqs[i] = ref.prereqs[i];
    }
  }
  // After job 0, or before a job without prerequisites, the first slot is 0, which marks an empty
  // list.
  job.noPrereqs = job.prereqs[0] == 0;
}

/// The work copy of a new job: the defaults, or after an Erase the data of the job last
/// picked; never completed.
void startNewJob(int16_t number, bool keepData) {
  JobRecord& job = project.workCopy;
  if (!keepData) {
    job = JobRecord{};
    job.length = 1;
  }
  // Kept data still carries the old job's number and progress, so these are replaced here; its
  // prerequisites are replaced by setNewJobPrereqs, which must run after this.
  job.number = number;
  job.completed = false;
  job.workDone = 0;
}

/// Add and Insert: a new job next to a reference job, through the job form.
void newJobCommand(CommandMode mode) {
  // Read before freeJobNumber, which overwrites the work copy's number. After an Erase this number
  // is no longer in use, and the reference falls back to the end of the schedule order.
  const int16_t current = project.workCopy.number;
  const bool currentInUse = current == 0 || jobIsInUse(current);
  timeScreen.refJob = currentInUse ? current : PreviousJob(JobOrder::schedule, 0);
  const int16_t number = freeJobNumber();
  if (number == 0) {
    return;
  }
  // Must be read before the mode is replaced: eraseCommand leaves modeErase behind when it has
  // erased a job, and the work copy then still holds data to reuse.
  const bool afterErase = timeScreen.commandMode == modeErase;
  timeScreen.commandMode = mode;
  clearPromptArea();
  timeScreen.afterRef = true;
  if (!chooseReference()) {
    return;
  }
  startNewJob(number, afterErase);
  setNewJobPrereqs();
  editJob();
  // The form can also end with Quit. storeJob marks the number as in use, so this tells whether
  // the job was stored.
  if (jobIsInUse(number)) {
    timeScreen.focusJob = number;
  }
}

/// The prerequisites a job that lists the erased job gets: its own without the erased job,
/// then the erased job's that it lacks. False when they do not fit in nine slots.
bool handedOverPrereqs(const JobRecord& job, const JobRecord& erased,
                       int16_t (&prereqs)[kPrereqCount]) {
  int count = 0;
  for (int16_t& p : prereqs) {
    p = 0;
  }
  for (int16_t p : job.prereqs) {
    if (p == 0) {
      break;
    }
    // Leaving out the erased job frees a slot: a job with nine prerequisites keeps eight, has room
    // for one of the erased job's and fails on a second.
    if (p != erased.number) {
      prereqs[count++] = p;
    }
  }
  for (int16_t p : erased.prereqs) {
    if (p == 0) {
      break;
    }
    if (listsPrereq(job, p)) {
      continue;
    }
    if (count == kPrereqCount) {
      return false;
    }
    prereqs[count++] = p;
  }
  return true;
}

/// Asks how much work is done on a job that is not completed; the last unit done
/// completes it.
void recordWorkDone(JobRecord& job) {
  for (int16_t p : job.prereqs) {
    if (p == 0) {
      break;
    }
    if (!JobAt(p).completed) {
      toolkit.errorText.Set("E68-Can't, a prereq isn't completed");
      return;
    }
  }
  const std::string scale = project.header.timeScale.Str();
  clearPromptArea();
  toolkit.promptText.Set("How many " + scale + " of work are completed?");
  toolkit.statusText.Set("The job duration is " + std::to_string(job.length) + " " + scale);
  toolkit.helpText.Set("Enter an integer number");
  toolkit.numberAnswer = job.workDone;
  bool escaped = false;
  Ask(askNumber, kWorkDoneDigits, false, escaped);
  if (escaped) {
    return;
  }
  // With a length of 10, an answer of 12 is cut to 10 and completes the job, while 4 leaves it
  // open. A job of length 0 is completed by the answer 0.
  job.workDone = toolkit.numberAnswer > job.length ? job.length : toolkit.numberAnswer;
  job.completed = job.workDone == job.length;
  project.header.projectChanged = true;
  timeScreen.recomputeRequested = true;
}

/// Offers to take a completion back, which no successor may have started on.
void uncompleteJob(JobRecord& job) {
  const std::string status = std::to_string(job.number) + " is already completed";
  if (!AskYesNoQuestion(status, "Would you like to uncomplete it?", 0)) {
    return;
  }
  if (anyJobListing(job.number, [](const JobRecord& successor) {
        return successor.completed || successor.workDone > 0;
      })) {
    toolkit.errorText.Set("E73-Can't, a successor is completed");
    return;
  }
  job.workDone = 0;
  job.completed = false;
  project.header.projectChanged = true;
  timeScreen.recomputeRequested = true;
}

}  // namespace

// Asks until the number belongs to a job in use or Esc is pressed. On success the work copy is a
// copy of that job; after Esc it is left as it was and the result is false.
bool pickJob(std::string_view question) {
  toolkit.promptText.Clear();
  toolkit.numberAnswer = project.workCopy.number;
  bool picked = false;
  while (true) {
    toolkit.helpText.Set(question);
    bool escaped = false;
    Ask(askNumber, kJobNumberDigits, true, escaped);
    if (escaped) {
      break;
    }
    if (jobIsInUse(toolkit.numberAnswer)) {
      project.workCopy = JobAt(toolkit.numberAnswer);
      picked = true;
      break;
    }
    toolkit.errorText.Set("E58-Job " + std::to_string(toolkit.numberAnswer) + " does not exist");
  }
  toolkit.errorText.Clear();
  return picked;
}

// Takes the lowest number not in use, so an erased job's number can come back, and also writes it
// to the work copy. Returns 0 with an error text when the capacity is reached or no number up to
// the maximum is free.
int16_t freeJobNumber() {
  if (project.jobCount < project.jobCapacity) {
    for (int16_t n = 1; n <= project.maxJobNumber; ++n) {
      if (!project.jobTable[static_cast<size_t>(n)].inUse) {
        project.workCopy.number = n;
        return n;
      }
    }
  }
  toolkit.errorText.Set("E22-No more room in memory");
  return 0;
}

// Reads the command mode and timeScreen.afterRef, so the side must be set before the call. Job 0
// passes only for "after". The in-use test comes first because a later one reads the reference's
// record.
bool checkReference(int16_t ref) {
  if (ref != 0 && !jobIsInUse(ref)) {
    toolkit.errorText.Set("E58-Job number " + std::to_string(ref) + " does not exist");
    return false;
  }
  if (timeScreen.commandMode == modeJobmove && ref == project.workCopy.number) {
    toolkit.errorText.Set("E74-Can't move a job before/after itself");
    return false;
  }
  if (ref == 0 && !timeScreen.afterRef) {
    toolkit.errorText.Set("E66-Can't add or insert before job 0");
    return false;
  }
  if (timeScreen.commandMode == modeInsert && ref != 0) {
    // An insert puts an uncompleted job between the reference and its neighbours. After job 5 it
    // becomes a prerequisite of the jobs that list 5, so none of those may be completed; before
    // job 5, job 5 itself may not be.
    const bool between =
        timeScreen.afterRef
            ? anyJobListing(ref, [](const JobRecord& successor) { return successor.completed; })
            : JobAt(ref).completed;
    if (between) {
      toolkit.errorText.Set("E65-Can't insert between completed jobs");
      return false;
    }
  }
  return true;
}

// For "after", refJob ends as the reference; for "before", insertBeforeJob is the reference and
// refJob the job ahead of it in the list, so that storeJob can link after refJob either way. On
// Quit the result is false and refJob is unchanged.
bool chooseReference() {
  int16_t ref = timeScreen.refJob;
  int16_t choice = timeScreen.commandMode == modeAdd ? slotAfter : slotJob;
  bool chosen = false;
  while (!chosen) {
    fillReferenceMenu(ref);
    toolkit.areaTop = kAreaTop;
    toolkit.statusText.Clear();
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    switch (choice) {
      case slotJob:
        askReference(ref);
        choice = timeScreen.afterRef ? slotJob : slotAfter;
        break;
      case slotAfter:
        // The side is set first because checkReference reads it. A refusal flips it, and the menu
        // comes up again.
        timeScreen.afterRef = true;
        chosen = checkReference(ref);
        timeScreen.afterRef = chosen;
        break;
      case slotBefore:
        timeScreen.afterRef = false;
        chosen = checkReference(ref);
        timeScreen.afterRef = !chosen;
        break;
      default:
        return false;
    }
  }
  timeScreen.refJob = ref;
  if (!timeScreen.afterRef) {
    timeScreen.insertBeforeJob = ref;
    timeScreen.refJob = PreviousJob(JobOrder::list, ref);
  }
  return true;
}

// Returns 0 when the job is gone, or the number of a job whose prerequisites would not fit, with
// nothing changed. The caller must pass a job in use.
int16_t eraseJob(int16_t job) {
  const JobRecord erased = JobAt(job);
  int16_t refused = 0;
  int16_t prereqs[kPrereqCount];
  // Every successor is tried before one is changed, since a refusal halfway would leave some
  // prerequisites already handed over. When several do not fit, the last in schedule order is
  // reported.
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    if (listsPrereq(JobAt(n), job) && !handedOverPrereqs(JobAt(n), erased, prereqs)) {
      refused = n;
    }
  }
  if (refused != 0) {
    return refused;
  }
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    JobRecord& successor = JobAt(n);
    if (!listsPrereq(successor, job)) {
      continue;
    }
    handedOverPrereqs(successor, erased, prereqs);
    for (int i = 0; i < kPrereqCount; ++i) {
      successor.prereqs[i] = prereqs[i];
    }
    // The erased job was the only prerequisite and had none of its own to hand over.
    if (successor.prereqs[0] == 0) {
      successor.noPrereqs = true;
      successor.earlyStart = 0;
    }
  }
  JobTableEntry& entry = project.jobTable[static_cast<size_t>(job)];
  // Read before the entry is cleared: the jobs behind this position move down by one to close the
  // gap.
  const int16_t position = entry.position;
  entry.inUse = false;
  entry.position = 0;
  shiftSchedulePositions(static_cast<int16_t>(position + 1), -1, job);
  --project.jobCount;
  UnlinkJob(JobOrder::schedule, job);
  UnlinkJob(JobOrder::list, job);
  project.header.projectChanged = true;
  return 0;
}

void addCommand() {
  newJobCommand(modeAdd);
}

void insertCommand() {
  newJobCommand(modeInsert);
}

void eraseCommand() {
  timeScreen.commandMode = modeErase;
  if (!pickJob("Erase which job?")) {
    timeScreen.commandMode = modeEntered;
    return;
  }
  const int16_t job = project.workCopy.number;
  // Looked up while the job is still linked, because eraseJob takes it out of the list.
  const int16_t following = NextJob(JobOrder::list, job);
  const int16_t refused = eraseJob(job);
  if (refused != 0) {
    toolkit.errorText.Set("E67-Erasing " + std::to_string(job) + " gives " +
                          std::to_string(refused) + " >9 prereqs");
    // Nothing was erased, so a following Add must start from the defaults; modeErase would make it
    // reuse this job's data.
    timeScreen.commandMode = modeEntered;
    return;
  }
  timeScreen.focusJob = following != 0 ? following : timeScreen.topJob;
  // An erased job cannot stay highlighted: a job added later under its number would show
  // as highlighted, and the names of its prerequisites would keep the highlight on screen.
  if (timeScreen.highlightJob == job) {
    timeScreen.highlightJob = 0;
    timeScreen.forceRedraw = true;
  }
  timeScreen.recomputeRequested = true;
}

// Moves the job in the list order only; its prerequisites and its place in the schedule order are
// not touched here.
void jobmoveCommand() {
  timeScreen.commandMode = modeJobmove;
  if (!pickJob("Move which job?")) {
    return;
  }
  const int16_t job = project.workCopy.number;
  timeScreen.refJob = PreviousJob(JobOrder::list, job);
  toolkit.helpNote.Set("Working on job " + std::to_string(job));
  if (chooseReference()) {
    UnlinkJob(JobOrder::list, job);
    // Looked up again after the unlinking, because the job ahead of the target may have been the
    // moved one. In the list 1 2 3, moving 2 before 3 sets refJob to 2 itself; once 2 is out, the
    // job before 3 is 1.
    const int16_t after = timeScreen.afterRef
                              ? timeScreen.refJob
                              : PreviousJob(JobOrder::list, timeScreen.insertBeforeJob);
    LinkJobAfter(JobOrder::list, job, after);
    project.workCopy = JobAt(job);
    project.header.projectChanged = true;
    timeScreen.recomputeRequested = true;
  }
  toolkit.helpNote.Clear();
  timeScreen.focusJob = job;
}

void completeCommand() {
  timeScreen.commandMode = modeComplete;
  if (!pickJob("Complete which job?")) {
    return;
  }
  // A reference into the job table: progress is written to the job directly, without storeJob, and
  // the work copy is brought up to date afterwards.
  JobRecord& job = JobAt(project.workCopy.number);
  if (job.completed) {
    uncompleteJob(job);
  } else {
    recordWorkDone(job);
  }
  project.workCopy = job;
  timeScreen.focusJob = job.number;
}

void modifyCommand() {
  timeScreen.commandMode = modeModify;
  if (!pickJob("Modify which job?")) {
    return;
  }
  if (project.workCopy.completed) {
    toolkit.errorText.Set("E78-Can't modify a completed job");
    return;
  }
  // The form works on the copy that pickJob made; the job itself changes when "Accept" runs
  // storeJob.
  editJob();
  timeScreen.focusJob = project.workCopy.number;
}

void gotoCommand() {
  if (!pickJob("Redisplay beginning with what job?")) {
    return;
  }
  const JobRecord& job = project.workCopy;
  timeScreen.topJob = job.number;
  timeScreen.focusJob = job.number;
  const int16_t start = job.earlyStart;
  // Held between 0 and kLastFirstTimeUnit, so for a job that starts later than that the display
  // begins before its start.
  timeScreen.firstTimeUnit =
      start < 0 ? 0 : (start > kLastFirstTimeUnit ? kLastFirstTimeUnit : start);
  redrawSchedule();
}
