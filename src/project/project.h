// The project model and the program settings: the one project in memory (its header
// with skills and calendar, the job table with job 0 heading the schedule order and the
// list order, the work copy), the program values that outlive a project (today, the
// reporter, the currency, the data path, the file name, the printer setup), and the
// settings file ZENTROV.WRK that keeps them between runs.
//
// Called by the shell, the file commands, the editors, the job schedule and the reports.
// It includes the toolkit and the platform only.
//
// Files: model.cpp (the model and NewProject), settings.cpp (ZENTROV.WRK),
// consistency.cpp (the check of the model's invariant).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/toolkit.h"

constexpr int kSkillCount = 9;
constexpr int kPrereqCount = 9;
constexpr int kListLimit = 24;     ///< holidays and nonworking weeks
constexpr int kMaxJobCount = 300;  ///< the most jobs a project can hold

// The limits of the model's values: what the forms and dialogs let a user enter, and what
// the project file reader and every importer hold to as well.
constexpr int kFirstYear = 1977;          ///< the first year of a usable date (day 1)
constexpr int kLastYear = 2065;           ///< the last year of a usable date (kLastDayNumber)
constexpr int16_t kLongestJob = 999;      ///< a job's length and work done: three digits
constexpr int16_t kLastTimeUnit = 9999;   ///< earliest and fixed starts, deadlines, the slip date
constexpr int16_t kLargestAmount = 9999;  ///< a direct cost or a salary, in its cost unit
constexpr int16_t kMostManpower = 9999;   ///< tenths of a person in one skill (999.9)
constexpr int16_t kLastRevision = 999;    ///< the revision number

struct SkillRecord {
  BoundedString<20> title;  ///< "Occupation"
  int16_t salary = 0;       ///< per man-unit, in manpowerCostUnit
  int16_t reserved = 0;     ///< not used, kept 0
};

struct ProjectHeader {
  int16_t formatVersion = 120;  ///< versionNumber of the program that created the project
  BoundedString<30> title;
  BoundedString<24> leader;
  BoundedString<10> timeScale;    ///< "Days" or "Weeks"
  BoundedString<13> manUnitName;  ///< "Man-Day" or "Man-Week"
  Date startDate;                 ///< time unit 0
  Date dateStamp;                 ///< set with startDate when the project is created
  int16_t slipDate = 0;           ///< time unit as of which unfinished work is slipped
  BoundedString<2> directCostUnit;
  BoundedString<2> manpowerCostUnit;
  bool findCriticalPath = true;
  SkillRecord skills[kSkillCount + 1];  ///< skills 1-9; entry 0 is not used
  Date revisionDate;
  int16_t revisionNumber = 0;
  bool projectLoaded = false;     ///< read from or written to a file
  bool projectChanged = false;    ///< has changes that are not saved
  bool workingDays[7] = {};       ///< Sunday first
  Date holidays[kListLimit + 1];  ///< holidays 1-24, ascending; entry 0 is not used
  int16_t holidayCount = 0;
  Date nonworkingWeeks[kListLimit + 1];  ///< first days of weeks off 1-24, ascending
  int16_t nonworkingWeekCount = 0;
  int16_t directCostScale = 3;    ///< power of ten: 0, 3 or 6
  int16_t manpowerCostScale = 0;  ///< power of ten: 0, 3 or 6
};

/// One job. The links of the two orders are job numbers (0 is job 0, the head).
struct JobRecord {
  BoundedString<30> name;
  int16_t length = 0;
  int16_t prereqs[kPrereqCount] = {};  ///< packed from the first slot; 0 ends the list
  int16_t earliestStart = 0;
  int16_t directCost = 0;
  int16_t manpower[kSkillCount] = {};  ///< tenths of a person per skill 1-9
  int16_t deadline = 0;
  bool milestoneAtStart = false;
  bool milestoneAtEnd = false;
  int16_t workDone = 0;
  int16_t scheduledStart = 0;
  int16_t number = 0;
  int16_t earlyStart = 0;
  int16_t earlyFinish = 0;
  int16_t lateStart = 0;
  int16_t lateFinish = 0;
  int16_t totalSlack = 0;
  int16_t freeSlack = 0;
  bool completed = false;
  bool noPrereqs = false;
  int16_t successorCount = 0;
  int16_t scheduleNext = 0;
  int16_t schedulePrev = 0;
  int16_t listNext = 0;
  int16_t listPrev = 0;
  bool levelled = false;
};

struct JobTableEntry {
  JobRecord record;      ///< the job with this number (entry 0: job 0)
  int16_t position = 0;  ///< 1-based place in schedule order
  bool inUse = false;    ///< entry 0 is always in use
};

/// The printer setup, kept in the settings file.
struct PrinterSetup {
  BoundedString<80> printerFile = BoundedString<80>("LPT1:");
  int16_t pageWidth = 79;
  int16_t pageLength = 66;
  int16_t topMargin = 3;
  int16_t bottomMargin = 3;
  bool useFormFeeds = false;
  bool singleSheets = false;
  int16_t setupCount = 0;
  int16_t setupCodes[8] = {};
};

/// The one project in memory and the program values around it.
struct ProjectState {
  ProjectHeader header;
  std::vector<JobTableEntry> jobTable;  ///< entries 0 to jobCapacity, allocated once
  JobRecord workCopy;                   ///< the record the job form works on
  int16_t jobCount = 0;
  int16_t jobCapacity = 0;
  int16_t maxJobNumber = 0;

  // Program values (settings), not part of the project.
  Date today;
  BoundedString<24> reporterName;
  BoundedString<2> currencySymbol = BoundedString<2>("$");
  BoundedString<80> dataPath;
  BoundedString<80> projectFileName;
  int16_t fileError = 0;
  bool firstStart = true;  ///< until the start-up form has been left
  PrinterSetup printerSetup;
  bool nameEachPage = false;          ///< graph report: names on every page
  bool reservedSettingsFlag = false;  ///< kept from settings file to settings file
};

extern ProjectState project;

/// Puts the model back to its state before start-up (tests call this).
void ResetProject();

/// The job capacity for the free memory in bytes: 116 bytes per job after a reserve,
/// at most 300, and 101 to 149 cut to 100.
int16_t CapacityForFreeMemory(int32_t freeBytes);
/// Sets jobCapacity at start-up; this system has no memory limit, so it is 300.
void ComputeJobCapacity();
/// Creates job table entries 0 to jobCapacity, each with its own record.
void SetUpJobTable();
/// Gives every header field its new-project value and clears the job storage.
void NewProject();
/// Inserts a date into a holiday or nonworking-week list (entries 1 to count) in date
/// order; a full list is left as it is.
void InsertDate(Date (&list)[kListLimit + 1], int16_t& count, const Date& date);
/// Inserts a holiday in date order.
void InsertHoliday(const Date& date);
/// The text without trailing blanks and a final "s" or "S": "Days" gives "Day".
std::string SingularUnit(std::string_view text);
/// Resets job 0, the job table and the work copy.
void ClearJobStore();
/// Today as the clock gives it: month, day and the two-digit year.
Date DateFromClock();
/// True when memory holds a project the job commands could have built: every job in use
/// carries its number and stands exactly once in each of the two circular orders, the
/// positions count the schedule order, jobCount counts the jobs, every job's
/// prerequisites are packed, distinct jobs in use that come before it in schedule order
/// (so there is no loop), and the holidays and nonworking weeks ascend without repeats.
bool ProjectIsConsistent();
/// True when every job in use has its prerequisites packed from the first slot, distinct,
/// and each a job in use, wherever they stand in schedule order.
bool AllPrerequisitesAreJobsInUse();

// The two job orders. Both are circular lists of job numbers through job 0: job 0's
// next job is the first, its previous job the last.

enum class JobOrder { schedule, list };

/// The record of a job number (0 is job 0).
JobRecord& JobAt(int16_t number);
/// The job after `number` in the order (0 after the last job).
int16_t NextJob(JobOrder order, int16_t number);
/// The job before `number` in the order (0 before the first job).
int16_t PreviousJob(JobOrder order, int16_t number);
/// Takes a job out of the order and closes the gap; positions are not changed.
void UnlinkJob(JobOrder order, int16_t number);
/// Links a job that is not in the order into it right after `after` (0: as the first
/// job); positions are not changed.
void LinkJobAfter(JobOrder order, int16_t number, int16_t after);

/// Makes the schedule order the jobs listed, first to last, and numbers their positions
/// 1, 2, ... in that order. Every job in the order must be listed.
void LinkScheduleOrder(std::span<const int16_t> numbers);

/// Puts the schedule order into a stable topological order: each step takes, among the
/// jobs whose prerequisites are all placed, the one that stands first in the current
/// order, so an order that is already topological stays as it is. Positions are numbered
/// afresh. When no remaining job can be placed (its prerequisites loop or name a job
/// outside the order) the first remaining job is taken and the result is false.
bool SortScheduleByPrerequisites();

// Settings file.

constexpr int kSettingsRecordSize = 294;
constexpr const char* kSettingsFileName = "ZENTROV.WRK";

/// Reads ZENTROV.WRK from the start directory, or takes the defaults and asks whether
/// the monitor shows colour.
void ReadSettings();
/// Takes the settings from the bytes of a settings file (size bytes, any content) and
/// returns true, or takes the defaults with monochrome attributes and returns false when
/// the bytes hold no valid record. Asks nothing.
bool DecodeSettings(const uint8_t* bytes, size_t size);
/// Writes ZENTROV.WRK; the result is a file error number, 0 when it worked.
[[nodiscard]] int WriteSettings();
/// The settings record of the current values, byte for byte.
void EncodeSettings(uint8_t (&record)[kSettingsRecordSize]);
