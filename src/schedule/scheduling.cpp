// The commands that change when jobs are done and how the chart shows them without
// changing the job list: a job's fixed start ("Schedule"), the slip date ("Slip"),
// milestone marks ("Milestone"), the highlighted job ("Highlight") and the display lines
// ("Display").
#include <string>

#include "schedule/schedule.h"

namespace {

// Both constants are digit counts for Ask; four digits reach 9999, the same limit as
// kLastFirstTimeUnit.
constexpr int kTimeUnitDigits = 4;
constexpr int kJobNumberDigits = 3;

/// Asks a number in the normal layout, starting from the default; false after Esc.
bool askNumberFrom(int16_t defaultValue, int digits) {
  // numberAnswer carries the default in and the answer out, so it must be set before Ask and read
  // by the caller before the next question overwrites it.
  toolkit.numberAnswer = defaultValue;
  bool escaped = false;
  Ask(askNumber, digits, false, escaped);
  return !escaped;
}

void clearPromptArea() {
  ClearFromRow(toolkit.areaTop);
}

// ---------------------------------------------------------------------------------------
// Milestone.

enum MilestoneSlot : int16_t {
  slotStart = 0,
  slotEnd = 1,
  slotNone = 2,
  slotMilestoneQuit = 9,
};

int16_t currentMilestoneSlot(const JobRecord& job) {
  // The start mark is tested first, so it wins should both flags be set.
  if (job.milestoneAtStart) {
    return slotStart;
  }
  return job.milestoneAtEnd ? slotEnd : slotNone;
}

void fillMilestoneMenu() {
  ClearMenuSlots();
  SetMenuSlot(slotStart, "Start", "Mark a milestone at the start");
  SetMenuSlot(slotEnd, "End", "Mark a milestone at the end");
  SetMenuSlot(slotNone, "None", "Don't mark any milestones");
  SetMenuSlot(slotMilestoneQuit, "Quit", "Quit and return to time schedule menu");
}

// ---------------------------------------------------------------------------------------
// Display.

enum DisplaySlot : int16_t {
  // The first four slots equal the DisplayMode values 0 to 3; chooseDisplay relies on this when it
  // uses displayMode as the initial choice.
  slotDisplayNone = 0,
  slotDisplayManpower = 1,
  slotDisplaySalary = 2,
  slotDisplayCosts = 3,
  slotDisplayQuit = 9,
};

void fillDisplayMenu() {
  ClearMenuSlots();
  SetMenuSlot(slotDisplayNone, "None", "Don't display anything");
  SetMenuSlot(slotDisplayManpower, "Manpower", "Display the manpower level");
  SetMenuSlot(slotDisplaySalary, "Salary ", "Display the salary or manpower costs");
  SetMenuSlot(slotDisplayCosts, "Costs  ", "Display the direct costs");
  SetMenuSlot(slotDisplayQuit, "Quit", "Quit and return to time schedule menu");
}

/// The skill the display lines sum: false after Esc.
bool askDisplaySkill() {
  toolkit.promptText.Set("For which skill category?");
  toolkit.helpText.Set("Enter a digit from 1 to 9, or 0 for all");
  clearPromptArea();
  // One digit limits the entry to the range of displaySkill, 0 to 9, and the present skill is the
  // default; Esc leaves it unchanged.
  if (!askNumberFrom(timeScreen.displaySkill, 1)) {
    return false;
  }
  timeScreen.displaySkill = toolkit.numberAnswer;
  return true;
}

void removeDisplayLines() {
  // Without a display mode, the 17 chart lines from row 3 reach down to row 19, so clearing rows
  // 18 and 19 then would wipe job lines.
  if (timeScreen.displayMode != displayNone) {
    ClearToLineEnd(0, kDisplayRow + 1);
    ClearToLineEnd(0, kDisplayRow);
  }
  timeScreen.displayMode = displayNone;
}

}  // namespace

// Builds the advice from the slack of the last computation. With early start 5, free slack 3,
// total slack 7 and late start 12 it reads "Try between 5 and 8 or 12"; with total slack also 3
// the range already ends at the late start, so the "or" part is dropped.
std::string scheduleAdvice(const JobRecord& job) {
  const std::string earlyStart = std::to_string(job.earlyStart);
  const std::string lateStart = std::to_string(job.lateStart);
  if (job.totalSlack == 0) {
    return "Critical path job, use 0 to avoid delays";
  }
  if (job.freeSlack <= 0) {
    return "No free slack, try " + earlyStart + " or at most " + lateStart;
  }
  std::string advice =
      "Try between " + earlyStart + " and " + std::to_string(job.earlyStart + job.freeSlack);
  if (job.totalSlack != job.freeSlack) {
    advice += " or " + lateStart;
  }
  return advice;
}

void scheduleJob() {
  if (!pickJob("Schedule which job?")) {
    return;
  }
  // pickJob has put the chosen number in the work copy; the reference reaches the job's own
  // record, so edits below go to the table first and are then copied back.
  JobRecord& job = JobAt(project.workCopy.number);
  if (job.completed) {
    toolkit.errorText.Set("E79-Can't schedule a completed job");
    return;
  }
  clearPromptArea();
  toolkit.promptText.Set("Schedule to begin no earlier than when?");
  toolkit.helpText.Set("Enter an integer time unit");
  toolkit.statusText.Set(scheduleAdvice(job));
  if (!askNumberFrom(job.scheduledStart, kTimeUnitDigits)) {
    return;
  }
  job.scheduledStart = toolkit.numberAnswer;
  // A start entered by hand is no longer a levelled one, so undoLevelling releases it only when
  // asked to release fixed starts too.
  job.levelled = false;
  project.workCopy = job;
  project.header.projectChanged = true;
  timeScreen.recomputeRequested = true;
}

void slipSchedule() {
  clearPromptArea();
  toolkit.promptText.Set("Slip all jobs as of what date?");
  toolkit.helpText.Set("Enter an integer time unit");
  if (!askNumberFrom(project.header.slipDate, kTimeUnitDigits)) {
    return;
  }
  project.header.slipDate = toolkit.numberAnswer;
  project.header.projectChanged = true;
  // Only a request is left here; the new slip date does not recompute the schedule within this
  // function.
  timeScreen.recomputeRequested = true;
}

void markMilestone() {
  if (!pickJob("Mark a milestone for which job?")) {
    return;
  }
  JobRecord& job = JobAt(project.workCopy.number);
  toolkit.promptText.Clear();
  toolkit.helpText.Clear();
  toolkit.statusText.Clear();
  fillMilestoneMenu();
  // Kept beside choice so that confirming the existing mark can be told apart from a real change.
  const int16_t startSlot = currentMilestoneSlot(job);
  int16_t choice = startSlot;
  clearPromptArea();
  CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
  if (choice != slotMilestoneQuit) {
    // At most one of the two flags ends up set, and "None" clears both.
    job.milestoneAtStart = choice == slotStart;
    job.milestoneAtEnd = choice == slotEnd;
    project.workCopy = job;
    if (choice != startSlot) {
      project.header.projectChanged = true;
    }
  }
  toolkit.errorText.Clear();
}

void highlightJob() {
  toolkit.statusText.Set("Enter 0 to cancel highlighting");
  toolkit.promptText.Set("Highlight which job?");
  toolkit.helpText.Set("Enter a job number");
  clearPromptArea();
  int16_t answer = project.workCopy.number;
  while (true) {
    if (!askNumberFrom(answer, kJobNumberDigits)) {
      return;
    }
    answer = toolkit.numberAnswer;
    // 0 needs its own test because jobIsInUse accepts numbers from 1 up; a refused number becomes
    // the default of the next question.
    if (answer == 0 || jobIsInUse(answer)) {
      break;
    }
    toolkit.errorText.Set("E58-Job " + std::to_string(answer) + " does not exist");
  }
  // 0 has no job to load, so cancelling keeps the current job.
  if (answer != 0) {
    project.workCopy = JobAt(answer);
  }
  timeScreen.highlightJob = answer;
  // Chart lines are compared with cached job records, which a new highlight does not alter, so
  // without this flag the names would keep their old look.
  timeScreen.forceRedraw = true;
  timeScreen.recomputeRequested = true;
}

void chooseDisplay() {
  int16_t choice = timeScreen.displayMode;
  while (true) {
    // Refilled on every turn, since the skill question may have replaced the prompt and help texts
    // before the menu returns.
    fillDisplayMenu();
    toolkit.promptText.Clear();
    toolkit.helpText.Clear();
    toolkit.statusText.Clear();
    clearPromptArea();
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    switch (choice) {
      case slotDisplayNone:
        removeDisplayLines();
        return;
      case slotDisplayManpower:
      case slotDisplaySalary:
        timeScreen.displayMode =
            choice == slotDisplayManpower ? displayManpower : displayManpowerCost;
        if (askDisplaySkill()) {
          return;
        }
        // Leaves the switch only: after Esc at the skill question the loop shows the menu again
        // with the same choice current.
        break;
      case slotDisplayCosts:
        // Direct costs ask for no skill, and displaySkill keeps its value for the next manpower
        // display.
        timeScreen.displayMode = displayDirectCost;
        return;
      default:
        return;
    }
  }
}
