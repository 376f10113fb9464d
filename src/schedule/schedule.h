// The job schedule screens: the time schedule screen with its chart, menus and calendar
// tables, the job form, the job commands, the scheduling commands and the Level command.
// What they compute is the plan core's (plan/plan.h), the bars they draw the chart's
// (chart/chart.h).
//
// The program body runs scheduleScreen when the Modify menu hands over. It includes the
// plan core, the chart, the project model, the toolkit and the platform; nothing but the
// program body, the shell and the tests includes it.
#pragma once

#include "project/project.h"
#include "chart/chart.h"
#include "plan/plan.h"

// ---------------------------------------------------------------------------------------
// Time schedule screen and calendar tables.
//
// The screen shows one line per job in list order (number, name and a bar over 20 time
// units, three cells a unit) under a three-row date header, and optionally two lines of
// manpower or cost totals. Files: chart.cpp (highlight and display lines), screen.cpp
// (screen state, redraw, scrolling, menus). The
// menu commands that change jobs have their own sections below.

constexpr int kChartBarCol = 17;              ///< screen column of the first bar cell
constexpr int kChartTopRow = 3;               ///< row of the first chart line
constexpr int kChartLines = 17;               ///< chart lines without display lines
constexpr int kChartLinesWithDisplay = 15;    ///< chart lines above the display lines
constexpr int kDisplayRow = 18;               ///< first of the two display lines
constexpr int16_t kLastFirstTimeUnit = 9999;  ///< the latest time unit in column 0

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
// (Renumber), levelling.cpp (Level, placing each job through the plan core).

/// The advice line of "Schedule" for a job: the use of 0 for a critical job, otherwise the
/// starts within its free slack and, when its total slack is larger, its late start.
std::string scheduleAdvice(const JobRecord& job);
/// Numbers the jobs 1, 2, 3 ... in list order: prerequisites, both orders, the screen's job
/// references and the current job follow; the job table holds each job under its new
/// number and the free records after the last job; positions are counted afresh.
void renumberInListOrder();
/// Levels one skill (1 to 9): releases that skill's earlier levelling, then places the
/// jobs one by one (levelJob), writing a progress mark for each in the prompt area.
void levelSkill(int skill);

// ---------------------------------------------------------------------------------------
// Job form and job list commands.
//
// Files: job_commands.cpp (Add, Insert, Erase, Jobmove, Complete, Modify and Goto, the
// "which job?" prompt and the reference job), job_form.cpp (the job form, skill levels and
// storing a job), prereqs.cpp (prerequisite entry and the loop check).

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
