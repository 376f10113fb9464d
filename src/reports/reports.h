// The reports: the Reports menu and the report options, the printer setup, the page
// writer with its preview console and output channel, the four reports and the DIF
// export.
//
// The program body runs ReportsMenu when the main menu hands over. It includes the plan
// core (computation and calendar tables), the chart's bars, the project files, the project model,
// the toolkit and the platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "project/project.h"
#include "chart/chart.h"
#include "plan/plan.h"

// ---------------------------------------------------------------------------------------
// Report options and the Reports menu.

constexpr int kColumnCount = 14;
constexpr uint8_t kCurrentOrder = 13;  ///< the sort order "Current order"

/// The choices that decide which jobs a report covers, in which order, and the switches of
/// the single reports. The Graph switch that names every page is a program value kept with
/// the settings (project.nameEachPage).
struct ReportOptions {
  int16_t firstJob = 0;               ///< where the report starts; 0 the first job in list order
  int16_t lastJob = 0;                ///< where it ends; 0 the last job in list order
  int16_t skillFilter = 0;            ///< 0 all jobs, k only jobs that use skill k
  uint8_t sortOrder = kCurrentOrder;  ///< the job order wanted for the next report, 1-13
  BoundedString<24> sortOrderName = BoundedString<24>("Current order");
  uint8_t appliedOrder = kCurrentOrder;  ///< the order the job list is in
  bool printHeadings = true;             ///< Table: the column heading lines
  bool printDates = true;                ///< Table: calendar dates instead of time units
  bool columnSelected[kColumnCount] = {true, true};  ///< Table: the printed columns
  int16_t columnWidth[kColumnCount] = {4, 5, 10, 10, 20, 20, 10, 10, 20, 10, 5, 20, 40, 55};
  BoundedString<80> difFileName;  ///< DIF export: the output file name
};

extern ReportOptions reportOptions;

/// Puts the job list into the order (1-13) and records it as appliedOrder. The sort is
/// stable: jobs with equal keys keep their relative order. Shows "Sorting" and a dot per
/// job in the prompt area.
void SortJobs(int order);

// Files: reports_menu.cpp (the Reports menu, its entry and its leaving), report_options.cpp
// (the options form and its dialogs), sort_jobs.cpp (the job order), job_range.cpp (which
// jobs a report covers).

/// The calendar the reports turn time units into dates with, prepared on entry to the
/// Reports menu as the time schedule screen prepares its own.
extern CalendarTables reportCalendar;

/// The Reports menu: the reports, the printer setup and the DIF export until "Quit". The
/// options are reset on entry; on leaving, the list keeps or loses the chosen job order and
/// every job's position is its place in schedule order again.
void ReportsMenu();
/// The entry of the Reports menu: the options take their entry values, the revision line,
/// the DIF file name and the calendar are prepared, and every job's position becomes its
/// place in list order ("Current order").
void EnterReportOptions();
/// The exit of the Reports menu: the list is sorted into the order that stays, and every
/// job's position is its place in schedule order again, which the job schedule relies on.
void LeaveReportOptions();
/// The options form of a report kind (Listing, Table, Graph, DIF data): true when the user
/// chose "Print", false for "Quit".
bool ReportOptionsForm(int kind);
/// The item picker over the 13 job orders; sets sortOrder and sortOrderName only.
void PickSortOrder();
/// Chooses the job order (1-13) and its name; nothing is sorted yet.
void SetSortOrder(int order);
/// The name the job order picker gives an order (1-13).
const char* SortOrderText(int order);
/// The name the column picker gives a table column (1-14).
const char* ColumnText(int column);
/// Whether the selected table columns together fit the printer's page width.
bool SelectedColumnsFitThePage();
/// The item picker over the table columns with their width total; sets columnSelected.
void PickColumns();
/// Asks for the DIF file name until it is valid or ESC keeps the old one.
void AskDifFileName();
/// The DIF file name for a project file name: the first ".DAT" replaced by ".DIF", ".DIF"
/// appended when there is none, "DIFDATA.DIF" when the project has no file name.
std::string DefaultDifFileName(std::string_view projectFileName);

// The report job range along the list order: from firstJob (0: the first job) up to and
// including lastJob (0: the last job); when lastJob lies before firstJob the range runs to
// the end of the list. Every report and the DIF export walk it:
//   for (n = FirstJobInRange(); n != 0; n = NextJobInRange(n)) if (JobIsCovered(n)) ...

/// The first job of the range, 0 when it is empty.
int16_t FirstJobInRange();
/// The job after `number` in the range, 0 when the range ends there.
int16_t NextJobInRange(int16_t number);
/// Whether a job passes the skill filter: all jobs, or those with manpower in the skill.
bool JobIsCovered(int16_t number);

// ---------------------------------------------------------------------------------------
// Printer setup, output channel and page writer.
// Files: printer_setup.cpp (the printer setup form and its dialogs), run.cpp (the run
// sequence), output.cpp (the output channel and the preview console), page_writer.cpp
// (lines, pages, headings), numbers.cpp (the number helpers), state.cpp (the state);
// one file per report body: project_report.cpp, job_report.cpp, table_report.cpp,
// graph_report.cpp, dif_export.cpp.

/// Report kinds: the places of the Reports menu's commands.
enum ReportKind : int {
  kindSummary = 0,
  kindListing = 1,
  kindTable = 2,
  kindGraph = 3,
  kindAll = 4,
  kindPrintsetup = 5,
  kindDifData = 6,
  kindQuit = 9,
};

/// A line of a report's page headings is at most this wide.
constexpr int kMaxPageWidth = 218;

/// The screen as an output channel: lines go to the grid one after another from the top
/// left, a line longer than 80 characters runs on into the next row, and the screen
/// scrolls up when the last row is passed.
struct PreviewConsole {
  uint8_t chars[kScreenRows][kScreenCols] = {};
  int col = 0;
  int row = 0;
  bool wrapPending = false;  ///< the last character went to column 79
};

/// Bytes a disk file collects before they are written in one go.
constexpr size_t kFileBufferSize = 4096;

/// Where the output of the report command in progress goes.
struct OutputChannel {
  bool toDevice = false;  ///< a printer or serial device rather than a disk file
  FileHandle file;
  DeviceHandle device;
  int status = 0;  ///< the first write failure not yet taken by the page writer
  PreviewConsole console;
  /// Output for the disk file not written yet: the reports write a line in several
  /// pieces, and the file takes them a buffer at a time, when it is full and on closing.
  /// A device gets every piece at once.
  uint8_t pending[kFileBufferSize] = {};
  size_t pendingCount = 0;
  /// When set, the output is collected here instead of going to a file or device.
  std::string* memory = nullptr;
  /// The disk file's drive and name, for deleting a file that was not written whole.
  BoundedString<82> fileName;
};

/// The state of one report command: the run, the page in progress and the page format
/// that each report sets before it starts.
struct ReportOutput {
  bool outputOpen = false;         ///< a printer, device or file is open (not the preview)
  bool previewMode = false;        ///< the report is being shown on the screen
  bool printAfterPreview = false;  ///< the answer to "Do you want to print it?"
  bool allReports = false;         ///< the command is "All"
  bool abortRequested = false;     ///< Esc or an output error: every report stops writing
  int16_t outputError = 0;         ///< 0, or the number of the output error message
  bool paperAligned = false;       ///< alignment answered and setup string sent during this run
  bool ejectEnabled = true;        ///< pages are finished and ejected; false after Esc at alignment
  int16_t lineOnPage = 1;          ///< the line about to be written on the current page, from 1
  int16_t pageNumber = 1;          ///< printed in the footer; counts on across "All"
  int16_t previewLineCount = 1;    ///< lines shown since the last preview pause

  // Page format, set by each report just before it starts.
  int16_t headingCount = 0;  ///< heading lines at the top of every page after the first
  int16_t footerLines = 2;   ///< lines kept free at the bottom of the text for the footer
  int16_t reportWidth = 79;  ///< width for centred lines and the footer
  BoundedString<kMaxPageWidth> pageHeading1;
  BoundedString<kMaxPageWidth> pageHeading2;
  BoundedString<kMaxPageWidth> pageHeading3;

  /// "Revision n, date, File name", built when the Reports menu is entered.
  BoundedString<kMaxPageWidth> revisionLine;
  OutputChannel channel;
};

extern ReportOutput reportOutput;

/// Puts the output state back to its state before any report (tests call this).
void ResetReportOutput();

// The printer setup and the run sequence.

/// The "Printsetup" command: the printer setup form and its menu.
void PrinterSetupForm();
/// Runs a report command of the kind (Summary to All, DIF data): the preview and its print
/// question, the output channel, the reports and the clean-up. Leaves outputError for the
/// Reports menu, which shows its message (ShowOutputError).
void RunReports(int kind);
/// Puts the message of a non-zero outputError into the pending error.
void ShowOutputError();
/// Builds revisionLine from the project's revision number, today and the file name.
void BuildRevisionLine();
/// The page headings every command starts with: the project title, the revision line and
/// an empty line.
void SetDefaultPageHeadings();
/// A device name ("LPT1:") rather than a disk file name: not empty, ending in ":".
bool IsDeviceName(std::string_view name);

// The output channel.

/// Makes the screen the output channel, the console starting at the top left.
void StartPreviewConsole();
/// Opens printerFile: a device, which must be ready, or a ".TXT" file created in the
/// current directory of the data drive and never one that exists already. On failure sets
/// outputError (or the pending "E9-Printer not ready") and abortRequested.
bool OpenOutputChannel();
/// Opens the disk file fullName in the mode as the output channel; a file error class.
int OpenFileOutput(std::string_view fullName, FileMode mode);
/// Closes the channel; a failure to finish the output is reported like a write failure.
/// A disk file that a write, flush or close failed on is deleted, so that no report or
/// export cut short is left behind as if it were whole.
void CloseOutputChannel();
/// Writes text to the channel: the console in a preview, else the open device or file.
void OutputText(std::string_view text);
/// Ends the line: carriage return and line feed.
void OutputLineEnd();

// The page writer. A report writes a line's text and its end, then calls EndLine.

/// The first call of every report, after it has set its page format: asks for paper
/// alignment once per run and sends the setup string to a device.
void StartReport();
/// After every body line: takes a channel failure, counts the line and begins a new page
/// when the body of the page is full.
void EndLine();
/// Counts a line written; in a preview pauses every 20 lines; notices Esc.
void CountLine();
/// Up to n blank lines, stopping when a new page has begun or on abort.
void BlankLines(int n);
/// Writes the text centred in reportWidth and ends the line; the caller calls EndLine.
void CenteredLine(std::string_view text);
/// Begins a new page first unless n more lines fit on the body of this one.
void KeepTogether(int n);
void NewPage();
/// Blank top margin and the page headings.
void PageTop();
/// Blank lines to the end of the body, the footer and the bottom margin.
void PageBottom();
/// Finishes the sheet with a form feed or blank lines (always a form feed on a text job for
/// the spooler, whatever the setup says); with single sheets on a device
/// pauses for the next sheet.
void EjectPage();
/// The last call of every report.
void EndReport();
/// The common head of a report: top margin, title, underline, project title, revision
/// line and the preparer.
void ReportTitleBlock(std::string_view title, std::string_view underline,
                      std::string_view preparedBy);
/// The lines that say which jobs a report covers and in which order.
void SelectionLines();

// Shared routines for the report bodies.

constexpr int32_t kSaturation = 2147483647;

/// Adds a x 10^e x c to the accumulator, every step and the sum stopping at kSaturation.
void AddScaled(int32_t& accumulator, int32_t a, int e, int32_t c);
/// A total in decimal, with tenths as "123.4"; ">>>>>>>>" for the saturation value.
std::string TotalText(int32_t value, bool tenths);
/// A non-negative tenths value with one digit after the point: 25 gives "2.5", 0 "0.0".
std::string TenthsText(int32_t tenths);
/// A value in at most 5 characters: "1.2K", "25K", "2.5M", ">>>>>" for saturation.
std::string CompactNumber(int32_t value);

// The report bodies, run by RunReports.

void ProjectDescriptionReport();
void JobDescriptionReport();
void TabularJobReport();
void TimeScheduleGraph();
/// The DIF export into difFileName in the current directory of the data drive, after the
/// user agreed to replace a file of that name.
void WriteDifFile();
/// The DIF table into the open output channel; false when it was cut short.
bool WriteDifData();
/// Runs a report command of the kind (Summary to All, DIF data) as printing into a ".TXT"
/// file does, without questions, preview or paper, and collects the bytes in text instead
/// of a file. The chosen job order is applied first.
void RunReportsToText(int kind, std::string& text);

// The table of the DIF export: one tuple per time unit of the range's span, holding the
// manpower of each skill the range uses, the project manpower level and cost, the direct
// cost, the total cost and the unit's number.

constexpr int kDifMaxVectors = kSkillCount + 5;
struct RangeSpan;

/// The labels of the vectors in their order (skill titles, the totals, the time scale);
/// returns their number.
int DifVectorLabels(const RangeSpan& selection, std::string (&labels)[kDifMaxVectors]);
/// The values of time unit t in vector order, as the DIF export writes them after "0,":
/// tenths with one decimal ("2.5"), the direct cost and the unit number whole; returns
/// their number.
int DifTupleValues(const RangeSpan& selection, int t, std::string (&values)[kDifMaxVectors]);

// ---------------------------------------------------------------------------------------
// Report bodies: what the project description, job description and tabular reports share.
// Files: report_text.cpp (fields, dates, job costs, body lines), project_totals.cpp (the
// totals of the project description report).

/// The unit word of a count: the time scale, without its last letter for exactly 1.
std::string UnitWord(int count);
/// The date a report prints for a time unit: the project start moved onto a working day,
/// then advanced by the unit's working days (reportCalendar).
Date ReportDate(int timeUnit);
/// The manpower of a job in one skill (1-9) over its length, in tenths of a man-unit.
int32_t JobSkillEffort(const JobRecord& job, int skill);
/// The salary cost of a job in one skill (1-9) over its length, in tenths of the currency;
/// stops at kSaturation, 0 for a job of length 0.
int32_t JobSkillCost(const JobRecord& job, int skill);
/// The sums of JobSkillEffort and JobSkillCost over the nine skills, saturating.
int32_t JobEffort(const JobRecord& job);
int32_t JobManpowerCost(const JobRecord& job);
/// A job's direct cost in whole currency units (directCost x 10^directCostScale).
int32_t JobDirectCost(const JobRecord& job);
/// A body line: the text and the end of line, then EndLine. Nothing once the run is aborted.
void ReportLine(std::string_view text);

/// The figures of the project description report over every job of the project.
struct ProjectTotals {
  bool computed = false;     ///< the pass has run since the Reports menu was entered
  int16_t projectEnd = 0;    ///< the latest late finish, 0 without jobs
  Date completionDate;       ///< the date of projectEnd
  int32_t directCost = 0;    ///< whole currency units
  int32_t manpower = 0;      ///< tenths of a man-unit
  int32_t manpowerCost = 0;  ///< tenths of the currency
  int32_t totalCost = 0;     ///< whole currency units
  int32_t skillManpower[kSkillCount + 1] = {};  ///< per skill 1-9; entry 0 is not used
  int32_t skillCost[kSkillCount + 1] = {};      ///< per skill 1-9; entry 0 is not used
};

extern ProjectTotals projectTotals;

/// The totals pass: walks every job in schedule order with a progress dot per job in the
/// prompt area, and works out the completion date and the total cost.
void ComputeProjectTotals();
/// Makes the next project description report compute its totals again; called when the
/// Reports menu is entered.
void ForgetProjectTotals();

// ---------------------------------------------------------------------------------------
// Shared by the files of this module.
// Files: file_names.cpp (typed output file names), page_writer.cpp (keys and the channel's
// failures), job_range.cpp (the span of the range), report_text.cpp (the work start).

/// Asks for an output file name of up to 8 characters, offered without its extension, until
/// `complete` takes it or ESC keeps the old one. An empty answer gives "E20-Name can't be
/// blank"; `complete` gets the answer in upper case and leaves in it the name to store or,
/// when it refuses it with a pending error, the text to offer again. True when a new name
/// was stored; the prompt area is cleared either way.
bool AskOutputFileName(BoundedString<80>& fileName, std::string_view extension,
                       bool (*complete)(std::string& answer));
/// Appends the extension unless the name holds it from its second character on; every
/// character before the last four must pass `allowed`, else "E7-Illegal filename" is
/// pending and the name loses its last four characters again.
bool CompleteFileName(std::string& name, std::string_view extension, bool (*allowed)(char));

/// Reads one key; an extended key reads its scan code too and counts as 0.
uint8_t ReadOneKey();
/// A key waiting at the keyboard is read; Esc stops the reports (abortRequested).
void NoticeEscape();
/// A write failure the channel reports becomes the output error; any output error stops
/// the reports.
void TakeChannelError();

/// What the jobs of the report range span and use: the time units from the smallest early
/// start to the largest late finish (the first lowered to the last when it is greater, the
/// single unit 0 without jobs), the skills with manpower that the skill filter lets
/// through, and whether a job has a direct cost.
struct RangeSpan {
  int firstUnit = 0;
  int lastUnit = 0;
  bool skillUsed[kSkillCount + 1] = {};  ///< skills 1-9; entry 0 is not used
  bool anySkill = false;
  bool anyDirectCost = false;
};

/// The span of the range: of the jobs that pass the skill filter when coveredOnly, else of
/// every job of the range.
RangeSpan SpanOfRange(bool coveredOnly);
/// The unit a job's work begins in: the later of its fixed start and its early start.
int WorkStart(const JobRecord& job);
