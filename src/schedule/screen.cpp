// The time schedule screen: its state, the redraw that rewrites only what changed,
// scrolling, and the command loop with the schedule menu and the "Other" menu.
#include <string>

#include "schedule/schedule.h"

// The one screen state, shared by the redraw, both menus and the commands. A command reports its
// effect by setting fields here, and scheduleScreen reads them after the command returns.
TimeScreenState timeScreen;

void ResetTimeScreen() {
  timeScreen = TimeScreenState{};
}

namespace {

constexpr int kAreaTop = 20;
constexpr int kLineWidth = 80;  ///< cells of a chart line
constexpr int kJobNumberWidth = 3;
constexpr int kNameCol = 4;
constexpr int kNameWidth = 12;
constexpr int kLastNumberCol = 77;
constexpr int kDisplayValueWidth = 6;

// The values are the menu slot numbers and also the indexes into kScheduleCommands, so a change
// here must be made in that table too.
enum ScheduleSlot : int16_t {
  slotAdd = 0,
  slotInsert = 1,
  slotErase = 2,
  slotJobmove = 3,
  slotComplete = 4,
  slotModify = 5,
  slotGoto = 6,
  slotSchedule = 7,
  slotOther = 8,
  slotQuit = 9,
};

// Indexes into kOtherCommands. Slots 6 to 8 are empty, and Quit sits at 9 as in the schedule menu.
enum OtherSlot : int16_t {
  slotHighlight = 0,
  slotDisplay = 1,
  slotLevel = 2,
  slotRenumber = 3,
  slotSlip = 4,
  slotMilestone = 5,
  slotOtherQuit = 9,
};

enum ScrollRequest : int {
  scrollLater = 1,    ///< L, F10: the window moves to later time units
  scrollEarlier = 2,  ///< R, F9
  scrollOn = 3,       ///< U, PgDn: later jobs in list order
  scrollBack = 4,     ///< D, PgUp
  scrollHome = 7,
  scrollEnd = 8,
};

int chartLineCount() {
  return timeScreen.displayMode != displayNone ? kChartLinesWithDisplay : kChartLines;
}

// -1 matches neither a job's number nor the 0 that stands for a blank line, so drawChartLines
// rewrites the line in either case.
void invalidateLine(int line) {
  timeScreen.lineCache[line].number = -1;
}

// Job 0 is the anchor of the list: the job after it is the first, the job before it the last. Both
// are 0 when there are no jobs.
int16_t firstJob() {
  return NextJob(JobOrder::list, 0);
}

int16_t lastJob() {
  return PreviousJob(JobOrder::list, 0);
}

/// Whether two records draw the same line: every field but the schedule links.
bool sameLine(const JobRecord& a, const JobRecord& b) {
  // Prerequisites count although the line does not print them, because a job that lists the
  // highlighted job has its name highlighted.
  for (int i = 0; i < kPrereqCount; ++i) {
    if (a.prereqs[i] != b.prereqs[i]) {
      return false;
    }
  }
  for (int i = 0; i < kSkillCount; ++i) {
    if (a.manpower[i] != b.manpower[i]) {
      return false;
    }
  }
  return a.name == b.name && a.length == b.length && a.earliestStart == b.earliestStart &&
         a.directCost == b.directCost && a.deadline == b.deadline &&
         a.milestoneAtStart == b.milestoneAtStart && a.milestoneAtEnd == b.milestoneAtEnd &&
         a.workDone == b.workDone && a.scheduledStart == b.scheduledStart && a.number == b.number &&
         a.earlyStart == b.earlyStart && a.earlyFinish == b.earlyFinish &&
         a.lateStart == b.lateStart && a.lateFinish == b.lateFinish &&
         a.totalSlack == b.totalSlack && a.freeSlack == b.freeSlack && a.completed == b.completed &&
         a.noPrereqs == b.noPrereqs && a.successorCount == b.successorCount &&
         a.listNext == b.listNext && a.listPrev == b.listPrev && a.levelled == b.levelled;
}

// ---------------------------------------------------------------------------------------
// Drawing.

void showDateCell(std::string_view text, int col, int row, int width) {
  ShowText(text, col, row, width, roleDate);
}

/// The label of a time unit on the header's third row: every unit below 100 three wide,
/// above that only the even ones, four wide from 1000 on. A number of five digits keeps
/// all of them.
std::string timeUnitLabel(int t) {
  // A column is three cells wide, so three-digit numbers side by side would run together. From 98
  // on the labels are 98, 99, 100, none, 102; at 1000 the fourth digit spills into the empty
  // column of 1001.
  if (t < 100) {
    return RightAligned(std::to_string(t), 3);
  }
  if (t % 2 != 0) {
    return "";
  }
  return RightAligned(std::to_string(t), t < 1000 ? 3 : 4);
}

void drawHeader() {
  const ChartHeader& header = timeScreen.header;
  // Month names are written only where a month begins, so old ones must be wiped first. The day
  // row needs no clearing, as all its columns are rewritten.
  ClearToLineEnd(kChartBarCol, 0);
  for (int c = 0; c < kChartColumns; ++c) {
    const Date& date = header.columnDates[c];
    const int col = kChartBarCol + 3 * c;
    // The first column always names its month; testing c == 0 first also keeps columnDates[c - 1]
    // from being read before the array.
    if (c == 0 || date.month != header.columnDates[c - 1].month) {
      showDateCell(MonthName(date.month), col, 0, 3);
    }
    showDateCell(RightAligned(std::to_string(date.day), 3), col, 1, 3);
  }
  // This clears to the end of the row, including the "Job" caption at column 77, which is why the
  // caption is written again below.
  ClearToLineEnd(kChartBarCol, 2);
  for (int c = 0; c < kChartColumns; ++c) {
    const std::string label = timeUnitLabel(timeScreen.firstTimeUnit + c);
    // The width is the label's own length, 0 for a skipped unit. Label 1000 in the first column
    // covers cells 17 to 20, and a padded blank label starting at 20 would wipe its last digit.
    showDateCell(label, kChartBarCol + 3 * c, 2, static_cast<int>(label.size()));
  }
  ShowText("Job", kLastNumberCol, 2, 3, roleMenuText);
}

/// Copies text into cells from col in one role.
void putText(uint8_t (&chars)[kLineWidth], uint8_t (&attrs)[kLineWidth], std::string_view text,
             int col, int width, int role) {
  // Exactly width cells are set: short text is padded with blanks, long text is cut. Nothing
  // checks the bounds, so col + width must stay within kLineWidth.
  for (int i = 0; i < width; ++i) {
    chars[col + i] = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : ' ';
    attrs[col + i] = toolkit.activeColors[role];
  }
}

/// One job's chart line, built in memory and written in one run.
void drawJobLine(int row, const JobRecord& job) {
  // The arrays start uninitialised, so the pieces below must cover all 80 cells: number 0 to 2,
  // gap 3, name 4 to 15, gap 16, bar 17 to 76, number again 77 to 79.
  uint8_t chars[kLineWidth];
  uint8_t attrs[kLineWidth];
  const int16_t highlight = timeScreen.highlightJob;
  // The number lights up only for the highlighted job itself, while the name also does so for its
  // prerequisites and successors.
  const int numberRole = highlight != 0 && job.number == highlight ? roleHighlight : roleJobname;
  const int nameRole = nameIsHighlighted(job, highlight) ? roleHighlight : roleJobname;
  // Only the last three digits fit: job 1234 shows as 234, job 1005 as 5.
  const std::string number = RightAligned(std::to_string(job.number % 1000), kJobNumberWidth);
  putText(chars, attrs, number, 0, kJobNumberWidth, numberRole);
  putText(chars, attrs, "", kJobNumberWidth, 1, roleJobname);
  putText(chars, attrs, job.name.View().substr(0, kNameWidth), kNameCol, kNameWidth, nameRole);
  putText(chars, attrs, "", kNameCol + kNameWidth, 1, roleJobname);
  ChartBar bar;
  buildChartBar(job, timeScreen.firstTimeUnit, project.header.findCriticalPath, timeScreen.header,
                bar);
  for (int i = 0; i < kChartBarWidth; ++i) {
    chars[kChartBarCol + i] = bar.chars[i];
    attrs[kChartBarCol + i] = toolkit.activeColors[bar.roles[i]];
  }
  putText(chars, attrs, number, kLastNumberCol, kJobNumberWidth, numberRole);
  WriteCells(chars, attrs, 0, row, kLineWidth);
}

/// Draws the chart lines whose job changed since they were drawn (all of them when
/// forced), from topJob on in list order; lines past the last job are blanked.
void drawChartLines(bool force) {
  int16_t n = timeScreen.topJob;
  for (int line = 0; line < chartLineCount(); ++line) {
    const JobRecord& job = JobAt(n);
    JobRecord& cached = timeScreen.lineCache[line];
    const int row = kChartTopRow + line;
    if (n == 0) {
      // A line that is already blank is left alone. Otherwise record 0 goes into the cache to mark
      // it blank.
      if (cached.number != 0) {
        ClearToLineEnd(0, row);
        cached = job;
      }
      // n must stay 0 from here on: the job after 0 is the first job, so stepping on would start
      // the list again below its end.
      continue;
    }
    // The cache knows only the record. A moved window or a new highlight changes the picture
    // without changing the record, and needs force.
    if (force || !sameLine(job, cached)) {
      drawJobLine(row, job);
      cached = job;
    }
    n = NextJob(JobOrder::list, n);
  }
}

std::string displayLabel() {
  const ProjectHeader& h = project.header;
  switch (timeScreen.displayMode) {
    case displayManpower:
      return "Manpower level";
    case displayManpowerCost:
      return "Manpower cost " + h.manpowerCostUnit.Str();
    default:
      return "Direct cost " + h.directCostUnit.Str();
  }
}

std::string displaySkillLabel() {
  const int skill = timeScreen.displaySkill;
  return skill >= 1 && skill <= kSkillCount ? project.header.skills[skill].title.Str() : "Total";
}

void drawDisplayLines() {
  int32_t totals[kChartColumns];
  // The totals run over all jobs, so a change to a job outside the chart can alter them; they are
  // computed and drawn afresh at each redraw.
  displayTotals(timeScreen.displayMode, timeScreen.displaySkill, timeScreen.firstTimeUnit, totals);
  ClearToLineEnd(0, kDisplayRow);
  ClearToLineEnd(0, kDisplayRow + 1);
  ShowText(displayLabel(), 0, kDisplayRow, kChartBarCol - 1, roleProjcost);
  // Direct costs are the same for every skill: their second row has no label.
  if (timeScreen.displayMode != displayDirectCost) {
    ShowText(displaySkillLabel(), 0, kDisplayRow + 1, kChartBarCol - 1, roleProjcost);
  }
  // Values are six cells wide but columns only three, so they alternate between the rows: unit 1
  // takes cells 17 to 22 of the upper row, unit 2 cells 20 to 25 of the lower, unit 3 cells 23 to
  // 28 of the upper.
  for (int k = 1; k <= kChartColumns; ++k) {
    const int row = k % 2 == 1 ? kDisplayRow : kDisplayRow + 1;
    ShowText(displayValueText(timeScreen.displayMode, totals[k - 1]), 14 + 3 * k, row,
             kDisplayValueWidth, roleProjcost);
  }
}

// ---------------------------------------------------------------------------------------
// Which jobs are shown.

/// The job the count of jobs on (forward) or back in list order; forward it stops at
/// the last job, back at the first.
int16_t jobsAway(int16_t from, int count, bool forward) {
  // The walk ends early at either end of the list: 10 steps on from the third of five jobs gives
  // the fifth. In an empty list the result is 0.
  int16_t n = from;
  for (int i = 0; i < count; ++i) {
    int16_t next = forward ? NextJob(JobOrder::list, n) : PreviousJob(JobOrder::list, n);
    if (next == 0) {
      return forward ? n : firstJob();
    }
    n = next;
  }
  return n;
}

/// After topJob was erased, the job now standing at its place in schedule order.
void replaceErasedTopJob() {
  if (timeScreen.topJob == 0 || jobIsInUse(timeScreen.topJob)) {
    return;
  }
  // The position noted at the last redraw is used, as the job itself is gone. A top job noted at 5
  // gives way to the job now at 4; from 1 the search is for 0, and with no match the first job in
  // list order is taken.
  if (timeScreen.topPosition > 0) {
    --timeScreen.topPosition;
  }
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    if (project.jobTable[n].position == timeScreen.topPosition) {
      timeScreen.topJob = n;
      return;
    }
  }
  timeScreen.topJob = firstJob();
}

/// Moves topJob so that focusJob stands on one of the chart lines.
void keepFocusVisible() {
  // A focus already in view changes nothing, one above the window becomes the top line, and one
  // below it lands on the last line. With jobs 1 to 40 in order, 17 lines and top job 1, focus 30
  // makes job 14 the top.
  const int16_t focus = timeScreen.focusJob;
  const int lines = chartLineCount();
  if (focus == 0 || focus == timeScreen.topJob || !jobIsInUse(focus)) {
    return;
  }
  int16_t n = timeScreen.topJob;
  for (int line = 0; line < lines && n != 0; ++line) {
    if (n == focus) {
      return;
    }
    n = NextJob(JobOrder::list, n);
  }
  for (int16_t back = timeScreen.topJob; back != 0; back = PreviousJob(JobOrder::list, back)) {
    if (back == focus) {
      timeScreen.topJob = focus;
      return;
    }
  }
  timeScreen.topJob = jobsAway(focus, lines - 1, false);
}

void resetView() {
  for (int line = 0; line < kChartLines; ++line) {
    invalidateLine(line);
  }
  timeScreen.topJob = firstJob();
  // With focus and top job equal, keepFocusVisible leaves the new view as it is.
  timeScreen.focusJob = timeScreen.topJob;
  timeScreen.firstTimeUnit = JobAt(timeScreen.topJob).earlyStart;
  // No window starts at -1, so the next comparison in redrawSchedule rebuilds the header and
  // forces all chart lines.
  timeScreen.headerTimeUnit = -1;
  timeScreen.topPosition = 0;
  timeScreen.resetView = false;
}

// ---------------------------------------------------------------------------------------
// Menus.

void fillScheduleMenu() {
  ClearMenuSlots();
  SetMenuSlot(slotAdd, "Add", "Add a new job to the list");
  SetMenuSlot(slotInsert, "Insert", "Insert a new job into the job sequence");
  SetMenuSlot(slotErase, "Erase", "Erase a job");
  SetMenuSlot(slotJobmove, "Jobmove", "Move a job to a different list position");
  SetMenuSlot(slotComplete, "Complete", "Complete or uncomplete a job");
  SetMenuSlot(slotModify, "Modify", "Modify a job's name, duration, etc.");
  SetMenuSlot(slotGoto, "Goto", "Redisplay beginning with another job");
  SetMenuSlot(slotSchedule, "Schedule", "Schedule the start date for a job");
  SetMenuSlot(slotOther, "Other", "Highlight, slip, level, and more options");
  SetMenuSlot(slotQuit, "Quit", "Quit and return to the modify menu");
}

void fillOtherMenu() {
  // Both menus use the same slots. Without clearing, slots 6 to 8 would still hold Goto, Schedule
  // and Other.
  ClearMenuSlots();
  SetMenuSlot(slotHighlight, "Highlight", "Highlight a job's prereqs and successors");
  SetMenuSlot(slotDisplay, "Display", "Display manpower level and/or costs");
  SetMenuSlot(slotLevel, "Level", "Automatically level manpower peaks");
  SetMenuSlot(slotRenumber, "Renumber", "Renumber all jobs");
  SetMenuSlot(slotSlip, "Slip", "Slip the schedule for uncompleted work");
  SetMenuSlot(slotMilestone, "Milestone", "Mark project milestones");
  SetMenuSlot(slotOtherQuit, "Quit", "Quit and return to the schedule menu");
}

using Command = void (*)();

/// Runs the command of a menu slot; the empty slots have none.
void runCommand(Command command) {
  if (command != nullptr) {
    command();
  }
}

// Indexed by ScheduleSlot. Other and Quit have no function because runScheduleMenu handles them
// itself.
constexpr Command kScheduleCommands[] = {
    addCommand,    insertCommand, eraseCommand, jobmoveCommand, completeCommand,
    modifyCommand, gotoCommand,   scheduleJob,  nullptr,        nullptr,
};

constexpr Command kOtherCommands[] = {
    highlightJob,  chooseDisplay, levelManpower, renumberJobs, slipSchedule,
    markMilestone, nullptr,       nullptr,       nullptr,      nullptr,
};

void runScheduleMenu() {
  fillScheduleMenu();
  toolkit.areaTop = kAreaTop;
  toolkit.statusText.Set("To scroll, enter a number then U D L R");
  toolkit.helpNote.Clear();
  toolkit.promptText.Clear();
  toolkit.helpText.Clear();
  // Scroll keys work only in this menu; the flag is dropped right after it so that later prompts
  // and menus do not inherit it.
  toolkit.scrollKeys = true;
  CommandMenu(toolkit.menuExplanations, toolkit.menuItems, timeScreen.scheduleChoice);
  toolkit.scrollKeys = false;
  toolkit.statusText.Clear();
  // A scroll key also ends the menu, so it is tested before the choice; otherwise the command
  // under the cursor would run.
  if (toolkit.scrollRequest != 0) {
    scrollSchedule(toolkit.scrollRequest, toolkit.scrollCount);
    return;
  }
  switch (timeScreen.scheduleChoice) {
    case slotOther:
      timeScreen.otherMenu = true;
      timeScreen.otherChoice = slotHighlight;
      break;
    case slotQuit:
      timeScreen.quitRequested = true;
      break;
    default:
      runCommand(kScheduleCommands[timeScreen.scheduleChoice]);
      break;
  }
}

void runOtherMenu() {
  fillOtherMenu();
  toolkit.areaTop = kAreaTop;
  toolkit.statusText.Clear();
  toolkit.helpNote.Clear();
  toolkit.promptText.Clear();
  toolkit.helpText.Clear();
  CommandMenu(toolkit.menuExplanations, toolkit.menuItems, timeScreen.otherChoice);
  if (timeScreen.otherChoice == slotOtherQuit) {
    timeScreen.otherMenu = false;
    return;
  }
  runCommand(kOtherCommands[timeScreen.otherChoice]);
  // Display changes what is shown, not the schedule, so the redraw is done here without a
  // recomputation.
  if (timeScreen.otherChoice == slotDisplay) {
    redrawSchedule();
  }
}

void enterScreen() {
  timeScreen.quitRequested = false;
  timeScreen.resetView = true;
  timeScreen.displayMode = displayNone;
  timeScreen.displaySkill = 0;
  timeScreen.refJob = 0;
  timeScreen.commandMode = modeEntered;
  timeScreen.forceRedraw = false;
  timeScreen.highlightJob = 0;
  timeScreen.otherMenu = false;
  timeScreen.scheduleChoice = slotAdd;
  timeScreen.otherChoice = slotHighlight;
  toolkit.errorText.Clear();
  // The last job in schedule order becomes the current job, which pickJob offers as its default.
  // Only the number is set, not the rest of the record.
  project.workCopy.number = PreviousJob(JobOrder::schedule, 0);
  // Must come before the redraw, which builds the date header from these tables.
  buildCalendarTables(timeScreen.calendar);
  redrawSchedule();
}

}  // namespace

void redrawSchedule() {
  const int lines = chartLineCount();
  for (int line = lines; line < kChartLines; ++line) {
    invalidateLine(line);
  }
  if (timeScreen.resetView) {
    resetView();
  }
  // The top job must be a linked one before keepFocusVisible walks the list from it, so an erased
  // one is replaced first.
  replaceErasedTopJob();
  keepFocusVisible();
  if (timeScreen.topJob == 0) {
    timeScreen.topJob = firstJob();
  }
  // Bars depend on the first time unit, which no job record holds, so a moved window forces every
  // line as well as the header.
  const bool windowMoved = timeScreen.headerTimeUnit != timeScreen.firstTimeUnit;
  if (windowMoved) {
    buildChartHeader(timeScreen.calendar, timeScreen.firstTimeUnit, timeScreen.header);
    drawHeader();
  }
  drawChartLines(windowMoved || timeScreen.forceRedraw);
  // Noted for replaceErasedTopJob, which needs the position after the job is gone.
  timeScreen.topPosition = project.jobTable[timeScreen.topJob].position;
  timeScreen.headerTimeUnit = timeScreen.firstTimeUnit;
  if (timeScreen.displayMode != displayNone) {
    drawDisplayLines();
  }
  timeScreen.forceRedraw = false;
}

void scrollSchedule(int request, int count) {
  const int steps = count > 0 ? count : 1;
  int16_t& first = timeScreen.firstTimeUnit;
  switch (request) {
    case scrollLater:
      // The sum is formed as int and limited before it is narrowed: 9995 plus 10 gives 9999.
      first = static_cast<int16_t>(first + steps > kLastFirstTimeUnit ? kLastFirstTimeUnit
                                                                      : first + steps);
      break;
    case scrollEarlier:
      first = static_cast<int16_t>(first - steps < 0 ? 0 : first - steps);
      break;
    case scrollOn:
      timeScreen.topJob = jobsAway(timeScreen.topJob, steps, true);
      break;
    case scrollBack:
      timeScreen.topJob = jobsAway(timeScreen.topJob, steps, false);
      break;
    case scrollHome:
      timeScreen.topJob = firstJob();
      first = 0;
      break;
    case scrollEnd:
      // The last job goes on the top line, so the lines below it are blank.
      timeScreen.topJob = lastJob();
      first = JobAt(timeScreen.topJob).earlyStart;
      break;
    default:
      return;
  }
  // Without this the redraw would move the window back to the job focused before.
  timeScreen.focusJob = timeScreen.topJob;
  redrawSchedule();
}

void scheduleScreen() {
  enterScreen();
  while (!timeScreen.quitRequested) {
    ClearFromRow(kAreaTop);
    // Cleared before each menu, so that a set flag afterwards comes from the command just run.
    timeScreen.recomputeRequested = false;
    if (timeScreen.otherMenu) {
      runOtherMenu();
    } else {
      runScheduleMenu();
    }
    if (timeScreen.recomputeRequested) {
      // The computation must precede the redraw, which finds the lines to rewrite by comparing the
      // new times with the cached records.
      ErrorBeeps(computeSchedule());
      redrawSchedule();
    }
  }
}
