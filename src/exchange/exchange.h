// The exchange formats: the project in memory written for other programs (spreadsheets,
// TaskJuggler, Microsoft Project XML), and the shared text routines of those formats.
//
// Called by the command line (src/cli). It sits beside the reports and reads the project
// model (and, importing, replaces it) and the reports' shared routines (their calendar, the DIF
// table, the report job range); nothing below it includes it, and it includes no curses or POSIX
// header.
//
// Every writer reads the calendar and the report options as EnterReportOptions leaves
// them, with any options applied after it, and returns the whole file as text. Text
// taken from the project (names, titles) is converted from code page 437 to UTF-8.
//
// Files: text.cpp (UTF-8, ISO dates, occupied spans, CSV fields), csv_export.cpp (the job table and
// the load table), tjp_export.cpp (TaskJuggler), mspdi_export.cpp (Microsoft Project XML),
// json_export.cpp (the project text form).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/host_text.h"
#include "project/project.h"

// ---------------------------------------------------------------------------------------
// Shared text routines.

/// Code page 437 text as UTF-8; every byte has its character (00h is a blank).
std::string Utf8FromCp437(std::string_view text);
/// UTF-8 text for XML or HTML content and attribute values: &, <, >, " and ' escaped.
std::string XmlTextOfUtf8(std::string_view utf8);
/// Code page 437 text as XmlTextOfUtf8 gives it.
std::string XmlText(std::string_view cp437);
/// The four-digit year of a date: two-digit years below 77 are 20yy, the others 19yy.
int FullYear(const Date& date);
/// A date as ISO 8601, YYYY-MM-DD.
std::string IsoDate(const Date& date);
/// The date a report prints for a time unit, as ISO 8601.
std::string IsoDateOfUnit(int timeUnit);
/// Working days in one time unit: 1 on the Days scale, the working weekdays on Weeks.
int WorkingDaysPerUnit();
/// Whether holidays count: on the Days scale only, as the program's calendar has it.
bool HolidaysCount();
/// A skill's title, or "Skill K" when it has none.
std::string SkillName(int skill);
/// Whether a job of the project has manpower in the skill (1-9).
bool SkillIsUsed(int skill);
/// The work done as a percentage of the length: 100 for a completed job, 0 for one of
/// length 0 that is not completed.
int PercentComplete(const JobRecord& job);
/// The last working day of the time unit before the given one, where work that ends with
/// that unit ends; the project's first working day for unit 0 and before.
Date WorkEndDay(int timeUnit);
/// The time units and dates a job really occupies, as every export and picture of the
/// schedule shows them: from its work start (WorkStart: the later of its early start and
/// its fixed or levelled start) over its length. The finish is the last working day of the
/// job's last time unit (on the Weeks scale the last working day of that week, weeks off
/// left out); a job of length 0 stands at the start of its unit and finishes where it
/// starts. The dates are those of the calendar and report options as EnterReportOptions
/// leaves them.
struct JobSpan {
  int startUnit = 0;   ///< the first time unit worked
  int finishUnit = 0;  ///< the last time unit worked; startUnit for a job of length 0
  std::string start;   ///< YYYY-MM-DD: the first working day of startUnit
  std::string finish;  ///< YYYY-MM-DD: the last working day of finishUnit; start for length 0
};
/// The span a job occupies.
JobSpan OccupiedSpan(const JobRecord& job);
/// A CSV field as RFC 4180 writes it: between double quotes, inner quotes doubled, when
/// it holds a comma, a double quote, a carriage return or a line feed; else as it is.
std::string CsvField(std::string_view text);

// ---------------------------------------------------------------------------------------
// CSV export (RFC 4180: fields separated by commas, every row ended with carriage return
// and line feed, text in UTF-8).
//
// The job table: a header row, then one row per job of the project in list order. The
// columns, in this order, with the exact form of their values:
//   Number          the job number, 1-300
//   Name            the job name (quoted as CsvField says)
//   Length          whole time units (days or weeks, by the project's time scale)
//   Prerequisites   the prerequisite job numbers in slot order, separated by one blank;
//                   empty when the job has none
//   Start, Finish   the dates YYYY-MM-DD the job really occupies (OccupiedSpan): its
//                   first working day, a fixed or levelled start applied, and its last
//                   working day (for a job of length 0 both its start)
//   Early start, Early finish, Late start, Late finish
//                   the critical-path values, which take no account of the job's own
//                   fixed or levelled start: calendar dates YYYY-MM-DD of those time units
//                   by the working calendar, as the reports date them (a finish is the
//                   date of the time unit after the job's last one, as the reports print
//                   it, so a one-day job on 3 March finishes early on 4 March)
//   Total slack, Free slack, Successors
//                   whole numbers (time units; the number of jobs that list this one)
//   Earliest start, Fixed start, Deadline
//                   the date YYYY-MM-DD of the time unit, or empty when it is unset (0);
//                   Fixed start is also the start levelling gave the job
//   Work done       whole time units of work completed
//   Completed       "yes" or "no"
//   Milestone       "no", "start", "end" or "both" (a milestone marks the job's start,
//                   its end, or both)
//   Direct cost     the stored number, in the project's direct cost unit
//   Manpower NAME   one column per skill that a job uses, in skill order 1-9, NAME the
//                   skill's title ("Skill K" when it has none): the job's manpower in
//                   that skill as a decimal with one digit of tenths ("2.5", "0.0")
// A date is the date of a time unit, so a reader turns it back into the unit by finding
// the unit whose date it is.

/// The header row of the job table.
std::string CsvJobHeader();
/// The job table: header row and one row per job in list order.
std::string CsvJobTable();

// The load table: the time-phased figures of the DIF export (the same time units, jobs,
// range and skill filter), one row per time unit under the header row
//   Date, then the DIF export's labels in its order: each skill's title, "Total manpower
//   level", "Project manpower cost", "Project direct cost", "Project total cost" (each
//   as present in the DIF export) and the time scale ("Days" or "Weeks") for the unit's
//   number.
// Date is the unit's date YYYY-MM-DD; manpower and the manpower and total costs are
// decimals with one digit of tenths, as the DIF export writes them; the direct cost and
// the unit number are whole numbers.

/// The load table.
std::string CsvLoadTable();

// ---------------------------------------------------------------------------------------
// TaskJuggler export (.tjp, UTF-8): the project "zentrova" from the start date to the day
// after the last one the schedule reaches (the last working day of any job's work or late
// finish, or a deadline), the working week (9:00 to 17:00, 8 hours a day), every holiday
// (Days scale only) and every nonworking week (seven days) as a leave, the accounts cost
// (with jobs, the costs of the tasks, and skills, those of the resources) and revenue, and
// one task "jobN" per job in list order: its length in working days (a time unit of Weeks
// is the working weekdays), "milestone" for a job of length 0, a dependency on each
// prerequisite and, when it starts after the project start, on a milestone "startN" dated
// at the start this program computed (a completed job has that start fixed instead and
// depends only on the prerequisites that end by then). Progress is "complete"; the direct
// cost is a charge on start. Each skill a job uses is a resource "skillK" with its salary
// as the daily rate of one person; the job's manpower in it is a crew "skillKjobN" under
// it, of efficiency the number of persons and rate the crew's, allocated to that task
// alone, so that tj3's effort (in person-days) and cost of every task and skill are the
// job's manpower and manpower cost (plus its direct cost for a task), as the load table
// has them, and nothing is levelled. A string is written as tj3 reads one: a double quote
// escaped by a backslash, any other backslash as it is (a blank after a last one). The
// deadline and milestone marks are task attributes. Its reports: "schedule" is
// schedule.csv, each task's id, name, start and end (YYYY-MM-DD-HH:MM), effort and cost;
// "skills" is skills.csv, each resource's id, name, effort and cost.

/// The TaskJuggler project.
std::string TjpProject();

// ---------------------------------------------------------------------------------------
// Microsoft Project XML (MSPDI, namespace http://schemas.microsoft.com/project, UTF-8).
// Working time is 8:00 to 12:00 and 13:00 to 17:00 on the working weekdays, 8 hours a
// day; a time unit of Weeks is the working weekdays. The project has Name and Title (the
// title), Manager (the leader), CreationDate (the date stamp), Revision and LastSaved (the
// revision and its date), StartDate (the project's start date), FinishDate,
// MinutesPerDay and MinutesPerWeek, CurrencySymbol, StatusDate the date of the slip date's
// time unit (when one is set), and CalendarUID 1: the one base
// calendar "Standard" with a WeekDay per weekday (DayType 1 Sunday to 7 Saturday,
// DayWorking 1 with the working times or 0) and, as WeekDay of DayType 0 with a
// TimePeriod, an exception for every holiday (Days scale only) and every nonworking week
// (its seven days). A Task per job in list order: UID and ID the job number, Name,
// OutlineNumber its place, OutlineLevel 1, Start and Finish from the computed early start
// and finish, Duration and Work as PTnH0M0S (working hours), Milestone 1 for a job marked
// as a milestone at its start or its end (whatever its length; a job of length 0 without
// a mark has Milestone 0), PercentComplete from the work done, FixedCost the direct cost
// in whole currency units, ConstraintType 2 (must start on) with ConstraintDate for a
// fixed start, else 4 (start no earlier than) for an earliest start, else 0, Deadline, and
// a PredecessorLink (Type 1, finish-to-start, no lag) per prerequisite. A Resource per
// skill 1-9 (UID and ID the
// skill number, Name its title or "Skill K", StandardRate its salary per hour of work in
// currency units, StandardRateFormat 3 per day or 4 per week as the man-unit), and an
// Assignment (Units the manpower in persons, Work in hours) per job and skill with
// manpower.
//
// What the format has no element for is kept in extended attributes of the tasks, their
// definitions (FieldID, FieldName, Alias) under the project's ExtendedAttributes:
//   Text1 "Milestone marks"  on a milestone: "start", "end" or "both"
//   Text2 "Earliest start"   on a job with a fixed start and an earliest start: the
//                            earliest start's date, as a ConstraintDate is written
//   Text6 "Schedule place"   on every task: the job's place in the schedule order, 1 first
//   Text9 "Levelled"         on a job whose fixed start the Level command chose: "yes"
// and on the project summary task (UID 0, OutlineLevel 0, Summary 1):
//   Text3 "Critical path"    the critical path switch, "yes" or "no"
//   Text4 "Cost scales"      the powers of ten of the direct and the manpower cost, "3 0"
//   Text5 "Man unit"         the name of the man-unit, "Man-Day"
//   Text7 "Holidays"         on the Weeks scale, where holidays do not count and so are no
//                            calendar exceptions: the holidays, YYYYMMDD separated by blanks
//   Text8 "Time scale"       "Days" or "Weeks"; the reader counts the durations in it
// The MSPDI reader takes them back when the document defines them by these aliases. In
// such a document, this program's export, a "must start on" is taken as the fixed start,
// the status date as the slip date, CreationDate, Revision and LastSaved as the date stamp
// and the revision, and a task's UID as its job number, so that a project comes back as
// the same project file. In the documents of other tools the same elements are a start
// the tool computed and the day the file was written: there "must start on" is taken as an
// earliest start (noted) and the status date is left out.

/// An extended attribute of the tasks this program writes and reads back.
struct OwnMspdiAttribute {
  const char* fieldId;
  const char* fieldName;
  const char* alias;
};
constexpr OwnMspdiAttribute kMspdiMilestoneMarks{"188743731", "Text1", "Milestone marks"};
constexpr OwnMspdiAttribute kMspdiEarliestStart{"188743734", "Text2", "Earliest start"};
constexpr OwnMspdiAttribute kMspdiCriticalPath{"188743737", "Text3", "Critical path"};
constexpr OwnMspdiAttribute kMspdiCostScales{"188743740", "Text4", "Cost scales"};
constexpr OwnMspdiAttribute kMspdiManUnit{"188743743", "Text5", "Man unit"};
constexpr OwnMspdiAttribute kMspdiSchedulePlace{"188743746", "Text6", "Schedule place"};
constexpr OwnMspdiAttribute kMspdiHolidays{"188743749", "Text7", "Holidays"};
constexpr OwnMspdiAttribute kMspdiTimeScale{"188743752", "Text8", "Time scale"};
constexpr OwnMspdiAttribute kMspdiLevelled{"188743755", "Text9", "Levelled"};
constexpr OwnMspdiAttribute kOwnMspdiAttributes[] = {
    kMspdiMilestoneMarks, kMspdiEarliestStart, kMspdiCriticalPath, kMspdiCostScales, kMspdiManUnit,
    kMspdiSchedulePlace,  kMspdiHolidays,      kMspdiTimeScale,    kMspdiLevelled};

/// The MSPDI project.
std::string MspdiProject();

// ---------------------------------------------------------------------------------------
// The project text form (JSON, RFC 8259, UTF-8): every stored field of the project file,
// so that a project file read, written in this form and read back gives the same project
// file. The schema is doc/ztk-project.schema.json. One object, its keys in this order:
//   format "ztk-project", version 1
//   header      one member a line: formatVersion, title, leader, timeScale ("Days" or
//               "Weeks"), manUnitName, startDate, dateStamp, slipDate (a time unit),
//               directCostUnit, directCostScale, manpowerCostUnit, manpowerCostScale (0, 3
//               or 6), findCriticalPath, revisionDate, revisionNumber
//   skills      nine lines, skills 1 to 9: {"title", "salary"}
//   calendar    workingDays {"sunday": ... "saturday": true or false}, holidays and
//               nonworkingWeeks (their first days): lists of dates, ascending
//   jobs        one line per job, by number: number, name, length, prereqs (the job
//               numbers, at most nine), earliestStart, scheduledStart (the fixed start),
//               deadline, workDone, completed, milestoneAtStart, milestoneAtEnd,
//               directCost, manpower (nine numbers of tenths of a person, skills 1 to 9),
//               noPrereqs, levelled
//   listOrder, scheduleOrder   every job number once, first to last
//   computed    one line per job, by number: number, earlyStart, earlyFinish, lateStart,
//               lateFinish, totalSlack, freeSlack, successorCount
// Dates are YYYY-MM-DD (1977 to 2076); time units, lengths, costs and salaries are whole
// numbers as the project file holds them. The computed values are for readers: the
// reader of the form ignores them and computes the schedule afresh, so that a file whose
// stored schedule was not up to date comes back computed. Names are the characters of
// code page 437 from the blank on, without 7Fh.

constexpr std::string_view kJsonFormatName = "ztk-project";
constexpr int kJsonVersion = 1;
/// The names of the weekdays in workingDays, Sunday first.
extern const char* const kJsonWeekdays[7];

/// The project in memory in the text form.
std::string JsonProject();

// ---------------------------------------------------------------------------------------
// Import: an MSPDI document (the XML project interchange format) or a CSV table of jobs
// becomes the project in memory, with the schedule computed, ready to be written as a
// project file. Whatever the project cannot hold is approximated or left out, and each
// such case is one line of the notes, naming the task or job it concerns.
//
// Files: import_mspdi.cpp (the MSPDI reader), import_csv.cpp (the CSV reader),
// import_model.cpp (the jobs, their prerequisites and
// the calendar put into the model, shared by both readers), import_text.cpp (UTF-8 to code page 437
// and number fields), import_json.cpp (the reader of the project text form) with
// json_reader.cpp (its bounded JSON parser, json_value.h).

struct ImportOptions {
  bool weeks = false;          ///< time scale Weeks instead of Days
  bool ignoreUnknown = false;  ///< a CSV column of unknown name is noted, not refused
};

/// One approximation or refusal: what it concerns, the kind of case, and what was done.
struct ImportNote {
  std::string subject;  ///< the task, job, resource, column, "calendar" or "project"
  /// The case, in words the gathered line starts with ("lag on a link left out"); notes
  /// of one kind are gathered into one line when there are many. Empty: never gathered.
  std::string kind;
  std::string text;  ///< what was done, after the subject
  /// A case that changes nothing (a calendar date outside the plan): shown only as the
  /// count of its kind, which is then a plural noun phrase ("days off before the start").
  bool countOnly = false;
};

struct ImportResult {
  std::vector<ImportNote> notes;  ///< in the order found
  std::string error;              ///< why nothing was imported; empty when it worked
  bool unknownColumn = false;     ///< the error is a CSV column the reader cannot place
};

/// The whole line of a note: "subject: text", or the text alone without a subject.
std::string NoteLine(const ImportNote& note);
/// The notes as a person reads them. Verbose: every note's line. Otherwise each kind of
/// more than ten notes is one line at the place of its first note, "KIND: N notes, the
/// first for A, B, C" (the first three subjects), a count-only kind of more than one note
/// "SUBJECT: N KIND", and when that still leaves more than kMostNoteLines lines, the last
/// line says how many more notes --verbose would show.
std::vector<std::string> NoteLines(const std::vector<ImportNote>& notes, bool verbose);
/// Lines of notes shown without --verbose, so that with the summary line no import prints
/// more than 40 lines.
constexpr size_t kMostNoteLines = 39;
/// "1 day", "2 days": a count with its noun in the right number (an "s" added).
std::string Counted(double count, const std::string& noun);

/// Reads an MSPDI document into the project in memory, replacing it. True when the
/// project in memory is the document's; false with the error (naming the place in the
/// document) and a new project in memory. A document of more than 300 tasks is refused
/// with "E22-No more room in memory". The project starts at the earliest of StartDate and
/// the tasks' starts; a job keeps the writer's Start as its floor where the project cannot
/// hold the task's own schedule (each case one note).
[[nodiscard]] bool ImportMspdi(std::string_view document, const ImportOptions& options,
                               ImportResult& result);
/// The rows of an RFC 4180 table, each split into its fields, as the CSV reader finds
/// them; a malformed quote ends the rows there.
std::vector<std::vector<std::string>> CsvTableRows(std::string_view text);
/// Reads a CSV job table as the CSV export writes it, or as a spreadsheet saves it again,
/// into the project in memory, as ImportMspdi does; a table without the Start and Finish
/// columns, as the export wrote it before them, is read alike. The table is UTF-8 (with or
/// without a byte-order mark) or else Windows-1252 (noted); fields are separated by
/// commas, semicolons or tabs, as the header row shows, and with semicolons or tabs a
/// manpower may have a decimal comma. The header row names the columns, in any order and
/// case; Number, Name and Length are required, and the computed ones (Start, Finish, the
/// early and late dates, the slacks and successors) are left to the computation, but for
/// a completed job's early start. A manpower column is "Manpower TITLE", "Manpower N"
/// (skill N) or the skill's title alone (a column of manpower levels, noted). Any other
/// column is refused with unknownColumn set, or with ignoreUnknown noted and ignored.
/// Prerequisites are separated by blanks, commas or semicolons; dates are YYYY-MM-DD or
/// YYYY/MM/DD, DD.MM.YYYY, or MM/DD/YYYY (DD/MM/YYYY when a date of the table can only be
/// read so), a note saying which. The table holds no calendar: Monday to Friday without
/// holidays is taken, from the earliest early start.
[[nodiscard]] bool ImportCsv(std::string_view document, const ImportOptions& options,
                             ImportResult& result);
/// Reads the project text form into the project in memory, replacing it, and computes the
/// schedule. Nothing is approximated: a field that the project file could not hold, or
/// that the program could not have given, refuses the whole text with the error naming
/// the field by its path ("jobs[12].length: 1200 is more than 999") and leaves a new
/// project. The text is bounded before it is parsed: at most 4 MiB, nesting 8 deep,
/// strings of 1024 bytes, 1000 items in one list and 60000 values in all.
[[nodiscard]] bool ImportJson(std::string_view document, ImportResult& result);
