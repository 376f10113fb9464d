// The job form: the menu that leads through a job's fields on the work copy, the skill
// levels in tenths, and storing the job in both orders on "Accept".
#include <string>

#include "schedule/schedule.h"

namespace {

constexpr int kAreaTop = 20;
constexpr int kInfoRow = 23;
constexpr int kInfoWidth = 40;
constexpr int kNameSize = 30;
constexpr int kLengthDigits = 3;
constexpr int kFieldDigits = 4;
// Five characters hold the largest level, "999.9".
constexpr int kSkillLevelSize = 5;

// Numbered in the order the form leads through, because editJob reaches the next field by adding
// one; slot 8 stays empty.
enum FormSlot : int16_t {
  slotAccept = 0,
  slotName = 1,
  slotJoblength = 2,
  slotPrereq = 3,
  slotEarliest = 4,
  slotCost = 5,
  slotSkill = 6,
  slotDeadline = 7,
  slotFormQuit = 9,
};

bool timeScaleIsDays() {
  return project.header.timeScale == "Days";
}

/// The explanation of "Accept": the command and where the job goes.
std::string acceptExplanation() {
  if (timeScreen.commandMode == modeModify) {
    return "Modify";
  }
  const std::string word = timeScreen.commandMode == modeInsert ? "Insert" : "Add";
  if (timeScreen.afterRef) {
    return word + " after job " + std::to_string(timeScreen.refJob);
  }
  return word + " before job " + std::to_string(timeScreen.insertBeforeJob);
}

void fillFormMenu() {
  ClearMenuSlots();
  SetMenuSlot(slotAccept, "Accept", acceptExplanation());
  SetMenuSlot(slotName, "Name", "Name of the job");
  SetMenuSlot(slotJoblength, "Joblength",
              "Job length in integer " + project.header.timeScale.Str());
  SetMenuSlot(slotPrereq, "Prereq", "Other jobs that must be completed first");
  SetMenuSlot(slotEarliest, "Earliest", "Can't start until after this date");
  SetMenuSlot(slotCost, "Cost", "Direct cost in " + project.header.directCostUnit.Str());
  SetMenuSlot(slotSkill, "Skill", "Manpower level in each skill category");
  SetMenuSlot(slotDeadline, "Deadline", "Job must be completed before this date");
  SetMenuSlot(slotFormQuit, "Quit", "Cancel and return to the schedule menu");
}

void startField() {
  toolkit.areaTop = kAreaTop;
  toolkit.statusText.Clear();
  toolkit.errorText.Clear();
  toolkit.helpText.Clear();
}

/// Asks a number in the compact layout with the help line given; the value changes
/// unless Esc was pressed, and the result tells whether it was entered.
bool askNumberField(std::string_view help, int digits, int16_t& value) {
  toolkit.helpText.Set(help);
  toolkit.numberAnswer = value;
  bool escaped = false;
  Ask(askNumber, digits, true, escaped);
  if (!escaped) {
    value = toolkit.numberAnswer;
  }
  return !escaped;
}

void askName() {
  toolkit.promptText.Clear();
  toolkit.textAnswer.Set(project.workCopy.name.View());
  bool escaped = false;
  Ask(askText, kNameSize, true, escaped);
  if (!escaped) {
    project.workCopy.name.Set(toolkit.textAnswer.View());
  }
}

/// A new length keeps a completed job completed; work done that reaches the length
/// completes the job.
void askLength() {
  JobRecord& job = project.workCopy;
  if (!askNumberField("Enter an integer number of " + project.header.timeScale.Str(), kLengthDigits,
                      job.length)) {
    return;
  }
  if (job.completed) {
    job.workDone = job.length;
  }
  // A job of length 10 with 6 done that is cut to 5 becomes completed with 5 done. Work done of 0
  // is left out, so giving an open job length 0 does not complete it.
  if (job.workDone > 0 && job.workDone >= job.length) {
    job.workDone = job.length;
    job.completed = true;
  }
}

std::string timeUnitHelp() {
  return timeScaleIsDays() ? "Enter the integer day number" : "Enter the integer week number";
}

void runField(int16_t slot) {
  startField();
  JobRecord& job = project.workCopy;
  switch (slot) {
    case slotName:
      askName();
      break;
    case slotJoblength:
      askLength();
      break;
    case slotPrereq:
      ShowText("Finding the legal prerequisites...", 0, kInfoRow, kInfoWidth, roleInfo);
      enterPrereqs();
      break;
    case slotEarliest:
      askNumberField(timeUnitHelp(), kFieldDigits, job.earliestStart);
      break;
    case slotCost:
      askNumberField("Enter the job cost in " + project.header.directCostUnit.Str(), kFieldDigits,
                     job.directCost);
      break;
    case slotSkill:
      ClearFromRow(kAreaTop);
      enterSkillLevels();
      ClearFromRow(kAreaTop);
      break;
    case slotDeadline:
      askNumberField(timeUnitHelp(), kFieldDigits, job.deadline);
      break;
    default:
      break;
  }
}

/// A level in tenths as the skill menu shows it: "12.5".
std::string levelText(int16_t tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void fillSkillMenu() {
  ClearMenuSlots();
  SetMenuSlot(0, "Continue", "Leave skill levels as shown below");
  // Menu slot, skill number and header.skills index are the same k, with slot 0 taken by
  // "Continue"; the manpower array starts at 0, hence k - 1.
  for (int k = 1; k <= kSkillCount; ++k) {
    std::string item(" ");
    item += std::to_string(k);
    item += '=';
    item += levelText(project.workCopy.manpower[k - 1]);
    SetMenuSlot(k, item, project.header.skills[k].title.View());
  }
}

/// Asks skill k's level until it is read; false after Esc.
bool askSkillLevel(int k) {
  toolkit.promptText.Set("Number of " + project.header.skills[k].title.Str() + "?");
  toolkit.textAnswer.Set(levelText(project.workCopy.manpower[k - 1]));
  while (true) {
    toolkit.helpText.Set("Enter a number between 0.1 and 999.9");
    if (toolkit.errorText.Empty()) {
      ClearFromRow(kAreaTop);
    }
    bool escaped = false;
    Ask(askText, kSkillLevelSize, false, escaped);
    if (escaped) {
      return false;
    }
    int16_t tenths = 0;
    // An empty text means the level was read; with an error nothing is stored and the question
    // comes again.
    const std::string error = parseSkillLevel(toolkit.textAnswer.View(), tenths);
    if (error.empty()) {
      project.workCopy.manpower[k - 1] = tenths;
      return true;
    }
    toolkit.errorText.Set(error);
  }
}

/// The job's prerequisite that stands last in schedule order; job 0 when it has none.
int16_t latestPrereq(const JobRecord& job) {
  int16_t latest = 0;
  for (int16_t p : job.prereqs) {
    if (p == 0) {
      break;
    }
    // With prerequisites at positions 4, 9 and 2 the second one wins. Starting from job 0 sends a
    // job without prerequisites to the front of the order.
    if (schedulePosition(p) > schedulePosition(latest)) {
      latest = p;
    }
  }
  return latest;
}

/// The inserted job takes its place in the prerequisites: after R every other job that
/// lists R lists the new job instead; before R, R lists only the new job.
void linkInsertedJob(int16_t job) {
  if (timeScreen.afterRef) {
    const int16_t ref = timeScreen.refJob;
    // A 0 in a prerequisite slot means empty, so replacing 0 would write the new job into the free
    // slots of the other jobs.
    if (ref == 0) {
      return;
    }
    for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
      JobRecord& other = JobAt(n);
      for (int16_t& p : other.prereqs) {
        // The new job is in the schedule order by now and normally lists the reference; without
        // the first test it would become its own prerequisite. If 4 and 6 list 2, inserting 9
        // after 2 makes both list 9, while 9 lists 2.
        if (n != job && p == ref) {
          p = job;
        }
      }
    }
    return;
  }
  JobRecord& before = JobAt(timeScreen.insertBeforeJob);
  // setNewJobPrereqs gave the new job what R listed, so R still depends on those jobs through it
  // unless they were changed in the form.
  for (int16_t& p : before.prereqs) {
    p = 0;
  }
  before.prereqs[0] = job;
  before.noPrereqs = false;
}

}  // namespace

void enterSkillLevels() {
  int16_t choice = 0;
  while (true) {
    fillSkillMenu();
    toolkit.areaTop = kAreaTop;
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    if (choice == 0) {
      return;
    }
    const int k = choice;
    // A level entered leads on to the next skill, from 3 to 4 for instance; Esc or the last skill
    // puts the choice back on "Continue".
    choice = askSkillLevel(k) && k < kSkillCount ? static_cast<int16_t>(k + 1) : 0;
    ClearFromRow(kAreaTop);
  }
}

// For a new job, refJob, the side and the command mode must be set and the number must be free.
// The schedule is not recomputed here, only requested.
void storeJob() {
  JobRecord& copy = project.workCopy;
  const int16_t number = copy.number;
  JobRecord& record = JobAt(number);
  const bool newJob = timeScreen.commandMode != modeModify;
  if (newJob) {
    record = copy;
  } else {
    // The job leaves the schedule order before its new place is sought, so that positions are
    // counted without it. If it stood at 5 and its latest prerequisite at 7, that one moves to 6
    // and the job gets 7.
    UnlinkJob(JobOrder::schedule, number);
    shiftSchedulePositions(schedulePosition(number), -1, number);
    // Modify does not move the job in the list, so the stored record's list links must survive the
    // copying.
    const int16_t listNext = record.listNext;
    const int16_t listPrev = record.listPrev;
    record = copy;
    record.listNext = listNext;
    record.listPrev = listPrev;
    schedulePosition(number) = 0;
  }
  const int16_t latest = latestPrereq(record);
  // Directly behind the latest prerequisite, the earliest place where all of them come first; the
  // jobs from there on move up by one to make room.
  const int16_t position = static_cast<int16_t>(schedulePosition(latest) + 1);
  shiftSchedulePositions(position, 1, number);
  JobTableEntry& entry = project.jobTable[static_cast<size_t>(number)];
  entry.position = position;
  entry.inUse = true;
  LinkJobAfter(JobOrder::schedule, number, latest);
  if (newJob) {
    ++project.jobCount;
    if (timeScreen.commandMode == modeInsert) {
      linkInsertedJob(number);
    }
    // For "before", chooseReference set refJob to the job ahead of the target, so linking after it
    // serves both sides.
    LinkJobAfter(JobOrder::list, number, timeScreen.refJob);
  }
  copy = record;
  project.header.projectChanged = true;
  timeScreen.recomputeRequested = true;
}

// Returns after "Accept" has stored the job or after "Quit", without telling which. Each field
// leads to the next and Deadline back to "Accept"; Modify starts on "Accept", a new job on its
// name.
void editJob() {
  int16_t choice = timeScreen.commandMode == modeModify ? slotAccept : slotName;
  while (true) {
    fillFormMenu();
    toolkit.areaTop = kAreaTop;
    toolkit.statusText.Clear();
    toolkit.helpNote.Set("Working on job " + std::to_string(project.workCopy.number));
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    if (choice == slotAccept) {
      storeJob();
      break;
    }
    if (choice == slotFormQuit) {
      break;
    }
    runField(choice);
    choice = choice == slotDeadline ? int16_t{slotAccept} : static_cast<int16_t>(choice + 1);
  }
  toolkit.helpNote.Clear();
}
