// The job schedule: the critical-path computation over the two job orders, the time
// schedule screen with its chart, menus and calendar tables, the job commands, the
// scheduling commands and manpower levelling.
//
// The program body runs scheduleScreen when the Modify menu hands over; the reports use
// the computation and the calendar tables. It includes the project model, the toolkit and
// the platform.
#pragma once

#include "project/project.h"

// ---------------------------------------------------------------------------------------
// Schedule computation.
//
// Times are computed in 32 bits; a value stored back into a 16-bit field that lies
// beyond -32768 to 32767 is held at the nearer limit.

/// The critical-path schedule of every job: one pass; when it found a prerequisite out of
/// order, the reordering and one more pass. Sets projectChanged.
void computeSchedule();
/// One forward pass (early start and finish), the order check with successor counts and
/// one error beep per prerequisite out of order, and one backward pass (late start and
/// finish, total and free slack; a levelled job's scheduled start is kept within its late
/// start). Returns whether a prerequisite stood at or after the job that needs it. Sets
/// projectChanged.
bool schedulePass();
/// Reorders the schedule by the values of the last pass so that every prerequisite comes
/// before the jobs that need it, renumbering the positions.
void reorderSchedule();
/// Orders the schedule of a project just read as its first computation would: a pass over
/// the jobs in the order read and, when it found a prerequisite out of order, the
/// reordering by that pass's values. Every value stored with the jobs, and
/// projectChanged, stays as read: the stored schedule stands until the next computation.
/// The program makes this the rule of the project file reader (SetLoadedOrderRule).
void orderLoadedSchedule();

// ---------------------------------------------------------------------------------------
// Time schedule screen and calendar tables.
//
// The screen shows one line per job in list order (number, name and a bar over 20 time
// units, three cells a unit) under a three-row date header, and optionally two lines of
// manpower or cost totals. Files: calendar.cpp (working-day arithmetic), chart.cpp (bars,
// header and display lines), screen.cpp (screen state, redraw, scrolling, menus). The
// menu commands that change jobs have their own sections below.

constexpr int kChartColumns = 20;                  ///< time units on the screen
constexpr int kChartBarWidth = 3 * kChartColumns;  ///< cells of a bar
constexpr int kChartBarCol = 17;                   ///< screen column of the first bar cell
constexpr int kChartTopRow = 3;                    ///< row of the first chart line
constexpr int kChartLines = 17;                    ///< chart lines without display lines
constexpr int kChartLinesWithDisplay = 15;         ///< chart lines above the display lines
constexpr int kDisplayRow = 18;                    ///< first of the two display lines
constexpr int16_t kLastFirstTimeUnit = 9999;       ///< the latest time unit in column 0

/// The working calendar in the form the date arithmetic uses.
struct CalendarTables {
  bool workingDays[7] = {};  ///< Sunday first
  int16_t workingDaysPerWeek = 0;
  int16_t holidayDays[kListLimit] = {};  ///< day numbers of the holidays that count, ascending
  int16_t holidayCount = 0;
  int16_t nonworkingWeekDays[kListLimit] = {};  ///< day numbers of the weeks off, ascending
  int16_t nonworkingWeekCount = 0;
  /// [weekday][r]: calendar days from a working weekday to its r-th next working day; for a
  /// non-working weekday [0] is the distance to the next working day.
  int16_t stepTable[7][7] = {};
};

/// Builds the tables from the project's calendar. A holiday counts only with the time
/// scale "Days", on a working weekday and outside the weeks off. A calendar without any
/// working weekday cannot be converted: the tables then count every day as a working day
/// and the result is false.
bool buildCalendarTables(CalendarTables& tables);
/// The date of a day number (1 is 1 January 1977), at most 31 December 2065.
Date dateOfDayNumber(int dayNumber);
/// The date the given number of working days after the date, and whether a holiday or a
/// week off was skipped on the way. A date on a day off first moves to the next working
/// day.
Date advanceWorkingDays(const CalendarTables& tables, const Date& date, int workingDays,
                        bool& skippedBreak);
/// The calendar date of a time unit: the project start advanced by the unit's working days.
Date dateOfTimeUnit(const CalendarTables& tables, int timeUnit);

/// The dates over the chart columns and where the calendar breaks between them.
struct ChartHeader {
  Date columnDates[kChartColumns];
  bool breakFlags[kChartColumns] = {};  ///< a day off was skipped since the column before
  bool anyBreak = false;
};

/// One job's bar: 60 characters and their colour roles.
struct ChartBar {
  uint8_t chars[kChartBarWidth];
  uint8_t roles[kChartBarWidth];
};

void buildChartHeader(const CalendarTables& tables, int firstTimeUnit, ChartHeader& header);
/// The bar of a job for the window starting at firstTimeUnit: delay, bar, finished part,
/// slack and end marks, deadline and the breaks of the header.
void buildChartBar(const JobRecord& job, int firstTimeUnit, bool findCriticalPath,
                   const ChartHeader& header, ChartBar& bar);
/// Whether a job's name is shown highlighted: it is the highlighted job, lists it as a
/// prerequisite or is listed by it.
bool nameIsHighlighted(const JobRecord& job, int16_t highlightJob);

enum DisplayMode : int16_t {
  displayNone = 0,
  displayManpower = 1,      ///< manpower level, tenths
  displayManpowerCost = 2,  ///< salaries times manpower, whole units
  displayDirectCost = 3,
};

/// The totals of the display mode for the 20 visible time units, over all jobs in list
/// order; skill 0 sums all nine skills. Totals stop at 2147483647.
void displayTotals(int displayMode, int displaySkill, int firstTimeUnit,
                   int32_t (&totals)[kChartColumns]);
/// A total as the display lines show it, six wide: manpower with one decimal, costs whole,
/// anything above 99999 as ">>>>> ".
std::string displayValueText(int displayMode, int32_t value);

/// The last of the job commands used on the screen.
enum CommandMode : int16_t {
  modeAdd = 0,
  modeComplete = 1,
  modeErase = 2,
  modeInsert = 3,
  modeModify = 4,
  modeJobmove = 5,
  modeEntered = 6,  ///< no command since the screen was entered
};

/// The state of the time schedule screen while it is open.
struct TimeScreenState {
  int16_t topJob = 0;         ///< job on the first chart line, 0 when there are no jobs
  int16_t topPosition = 0;    ///< its schedule position at the last redraw
  int16_t firstTimeUnit = 0;  ///< time unit of the first chart column, 0 to 9999
  int16_t focusJob = 0;       ///< the job the next redraw keeps visible
  int16_t highlightJob = 0;   ///< the job whose neighbours are highlighted, 0 for none
  int16_t displayMode = displayNone;
  int16_t displaySkill = 0;  ///< 0 all skills, else 1 to 9
  int16_t commandMode = modeEntered;
  bool afterRef = true;             ///< a new or moved job goes after the reference job
  int16_t refJob = 0;               ///< reference job of Add, Insert and Jobmove
  int16_t insertBeforeJob = 0;      ///< the job a new job is put before
  bool recomputeRequested = false;  ///< a command changed the schedule
  bool forceRedraw = false;         ///< redraw every chart line even if unchanged
  bool resetView = false;           ///< start from the first job at its early start
  bool otherMenu = false;           ///< the "Other" menu is up instead of the schedule menu
  bool quitRequested = false;       ///< "Quit" was chosen
  int16_t scheduleChoice = 0;       ///< current slot of the schedule menu
  int16_t otherChoice = 0;          ///< current slot of the "Other" menu
  /// The record last drawn on each chart line; number -1 means the line must be drawn.
  JobRecord lineCache[kChartLines];
  int16_t headerTimeUnit = -1;  ///< firstTimeUnit of the header on screen, -1 for none
  ChartHeader header;
  CalendarTables calendar;
};

extern TimeScreenState timeScreen;

/// Puts the screen state back to its state before the screen was first entered.
void ResetTimeScreen();

/// The time schedule screen: draws the chart and runs the schedule menu and the "Other"
/// menu until "Quit".
void scheduleScreen();
/// Brings the screen up to date: header when the window moved, every chart line whose job
/// changed, the display lines.
void redrawSchedule();
/// Carries out a scroll request of the schedule menu (1 L, 2 R, 3 U, 4 D, 7 Home, 8 End)
/// with its count (0 counts as 1) and redraws.
void scrollSchedule(int request, int count);

// The commands of the schedule menu and the "Other" menu. Each one reads and sets the
// screen state above and sets recomputeRequested when it changed the schedule.
void addCommand();
void insertCommand();
void eraseCommand();
void jobmoveCommand();
void completeCommand();
void modifyCommand();
void gotoCommand();
void scheduleJob();
void highlightJob();
void chooseDisplay();
void levelManpower();
void renumberJobs();
void slipSchedule();
void markMilestone();

// ---------------------------------------------------------------------------------------
// Scheduling commands and levelling.
//
// Files: scheduling.cpp (Schedule, Slip, Milestone, Highlight, Display), renumber.cpp
// (Renumber), levelling.cpp (Level).

/// The advice line of "Schedule" for a job: the use of 0 for a critical job, otherwise the
/// starts within its free slack and, when its total slack is larger, its late start.
std::string scheduleAdvice(const JobRecord& job);
/// Numbers the jobs 1, 2, 3 ... in list order: prerequisites, both orders, the screen's job
/// references and the current job follow; the job table holds each job under its new
/// number and the free records after the last job; positions are counted afresh.
void renumberInListOrder();
/// Releases every levelled start, or every fixed start at all, and computes the schedule.
void undoLevelling(bool fixedStartsToo);
/// Levels one skill (1 to 9): releases that skill's earlier levelling, then places the
/// jobs one by one (levelJob), writing a progress mark for each in the prompt area.
void levelSkill(int skill);
/// Fixes a job's start, within its window from its early start to its late finish (at
/// most 60 time units), at the latest start of least load of the skill among the other
/// jobs, marks it levelled and computes the schedule.
void levelJob(int16_t job, int skill);

// ---------------------------------------------------------------------------------------
// Job form and job list commands.
//
// Files: job_commands.cpp (Add, Insert, Erase, Jobmove, Complete, Modify and Goto, the
// "which job?" prompt and the reference job), job_form.cpp (the job form, skill levels and
// storing a job), prereqs.cpp (prerequisite entry and the loop check).

/// Whether the number is that of a job in use (1 to maxJobNumber).
bool jobIsInUse(int16_t number);
/// Whether the job lists the prerequisite in its slots.
bool listsPrereq(const JobRecord& job, int16_t prereq);
/// The job's place in schedule order (its job table entry's position; 0 for job 0).
int16_t& schedulePosition(int16_t job);
/// Moves the position of every job in use at or after `from`, except `except`, by delta.
void shiftSchedulePositions(int16_t from, int delta, int16_t except);
/// Asks for the number of a job in use, the question as the help line and the current
/// job's number as the default; the job picked is loaded into the work copy. Any other
/// number is refused with E58 and asked again. False after Esc.
bool pickJob(std::string_view question);
/// The lowest job number not in use, which becomes the current job's number; 0 with
/// "E22-No more room in memory" pending when every record is in use.
int16_t freeJobNumber();
/// The menu of Add, Insert and Jobmove that chooses the reference job (refJob) and the side
/// (afterRef); for the before side insertBeforeJob is the reference and refJob the job
/// before it in list order. False when the user quit.
bool chooseReference();
/// Whether the reference job suits the current command on the side in afterRef; when not,
/// the reason is left in errorText.
bool checkReference(int16_t ref);
/// Erases a job and hands its prerequisites on to the jobs that list it. Returns 0, or,
/// changing nothing, the number of a job that would be left with more than nine
/// prerequisites.
int16_t eraseJob(int16_t job);

/// The job form on the work copy for the current command (Add, Insert or Modify): the form
/// menu leads through the fields until "Accept", which stores the job, or "Quit".
void editJob();
/// The "Prereq" field: asks for the prerequisites as numbers separated by commas and
/// checks each one, refusing one that would close a loop; the work copy's prerequisites
/// and noPrereqs are set, or left as they were after Esc.
void enterPrereqs();
/// The "Skill" field: a menu of the nine skill levels, each entered in tenths.
void enterSkillLevels();
/// The schedule position from which jobs may depend on the job being edited: the
/// smallest position of the jobs that will list it once it is stored, maxJobNumber + 1
/// when there are none.
int16_t loopThreshold();
/// Whether the job being edited may not list prereq because prereq depends on it. On the
/// way, every job from the threshold up to prereq that does not depend on it is moved in
/// front of the threshold, which moves on with them; the schedule order stays
/// topological whatever the verdict.
bool checkLoop(int16_t prereq, int16_t& threshold);
/// Stores the work copy ("Accept"): places the job in schedule order behind its latest
/// prerequisite, links a new job into list order next to the reference job, lets an
/// inserted job take its place in the prerequisites of its neighbours, and requests a
/// schedule computation.
void storeJob();

/// A prerequisite entry read into numbers, in the order typed.
struct PrereqList {
  int16_t numbers[kPrereqCount] = {};
  int count = 0;
};
/// Reads a prerequisite entry (digits and commas; empty items are dropped, each number is
/// read from its first three digits). Returns the error message, empty when the entry was
/// read.
std::string parsePrereqList(std::string_view text, PrereqList& list);
/// Reads a skill level such as "2.5" in tenths (25), one decimal kept. Returns the error
/// message, empty when the entry was read.
std::string parseSkillLevel(std::string_view text, int16_t& tenths);
