// The project file NAME.DAT: records of 556 bytes, record 0 the project header and every
// further record five job slots of 110 bytes in schedule order. Fields are read and
// written one by one at their offsets. Reading accepts only a project the job commands
// could have built; anything else is refused as bad input and leaves a new project.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/files.h"

namespace {

using Record = std::array<uint8_t, kProjectRecordSize>;

constexpr int16_t kMinFormatVersion = 1;
constexpr int16_t kMaxFormatVersion = 255;
constexpr int16_t kRevisionModulus = 1000;
constexpr int16_t kUnusedSlot = -1;

// Offsets of the project header in record 0.
constexpr size_t kFormatVersionAt = 0;
constexpr size_t kTitleAt = 2;
constexpr size_t kLeaderAt = 34;
constexpr size_t kTimeScaleAt = 60;
constexpr size_t kManUnitNameAt = 72;
constexpr size_t kStartDateAt = 86;
constexpr size_t kDateStampAt = 90;
constexpr size_t kSlipDateAt = 94;
constexpr size_t kDirectCostUnitAt = 96;
constexpr size_t kManpowerCostUnitAt = 100;
constexpr size_t kFindCriticalPathAt = 104;
constexpr size_t kSkillsAt = 106;
constexpr size_t kSkillSize = 26;
constexpr size_t kSkillTitleAt = 0;
constexpr size_t kSkillSalaryAt = 22;
constexpr size_t kSkillReservedAt = 24;
constexpr size_t kRevisionDateAt = 340;
constexpr size_t kRevisionNumberAt = 344;
constexpr size_t kProjectLoadedAt = 346;
constexpr size_t kProjectChangedAt = 347;
constexpr size_t kWorkingDaysAt = 348;
constexpr size_t kHolidaysAt = 356;
constexpr size_t kHolidayCountAt = 452;
constexpr size_t kNonworkingWeeksAt = 454;
constexpr size_t kNonworkingWeekCountAt = 550;
constexpr size_t kDirectCostScaleAt = 552;
constexpr size_t kManpowerCostScaleAt = 554;
constexpr size_t kDateSize = 4;

// Offsets in a job slot.
constexpr size_t kSlotSize = 110;
constexpr int kSlotsPerRecord = 5;
constexpr size_t kNameAt = 0;
constexpr size_t kLengthAt = 32;
constexpr size_t kPrereqsAt = 34;
constexpr size_t kEarliestStartAt = 52;
constexpr size_t kDirectCostAt = 54;
constexpr size_t kManpowerAt = 56;
constexpr size_t kDeadlineAt = 74;
constexpr size_t kMilestoneAtStartAt = 76;
constexpr size_t kMilestoneAtEndAt = 77;
constexpr size_t kWorkDoneAt = 78;
constexpr size_t kScheduledStartAt = 80;
constexpr size_t kNumberAt = 82;
constexpr size_t kEarlyStartAt = 84;
constexpr size_t kEarlyFinishAt = 86;
constexpr size_t kLateStartAt = 88;
constexpr size_t kLateFinishAt = 90;
constexpr size_t kTotalSlackAt = 92;
constexpr size_t kFreeSlackAt = 94;
constexpr size_t kCompletedAt = 96;
constexpr size_t kNoPrereqsAt = 97;
constexpr size_t kSuccessorCountAt = 98;
constexpr size_t kListNextAt = 104;
constexpr size_t kListPrevAt = 106;
constexpr size_t kLevelledAt = 108;

// ---------------------------------------------------------------------------------------
// Record 0.

/// The reserved field is written 0, whatever was read there.
void StoreSkill(uint8_t* at, const SkillRecord& skill) {
  StoreString(at, kSkillTitleAt, skill.title);
  StoreInt16(at, kSkillSalaryAt, skill.salary);
  StoreInt16(at, kSkillReservedAt, 0);
}

SkillRecord LoadSkill(const uint8_t* at) {
  SkillRecord skill;
  LoadString(at, kSkillTitleAt, skill.title);
  skill.salary = LoadInt16(at, kSkillSalaryAt);
  skill.reserved = LoadInt16(at, kSkillReservedAt);
  return skill;
}

/// A date with its unused byte written 0, as a pad byte is.
void StoreFileDate(uint8_t* record, size_t at, Date date) {
  date.unused = 0;
  StoreDate(record, at, date);
}

/// Calendar lists are stored from their first entry; entry 0 of the array is not used.
/// The entries beyond the count are not significant and are left 0.
void StoreDates(uint8_t* record, size_t at, const Date (&dates)[kListLimit + 1], int16_t count) {
  for (int k = 1; k <= count && k <= kListLimit; ++k) {
    StoreFileDate(record, at + kDateSize * static_cast<size_t>(k - 1), dates[k]);
  }
}

void LoadDates(const uint8_t* record, size_t at, Date (&dates)[kListLimit + 1]) {
  for (int k = 1; k <= kListLimit; ++k) {
    dates[k] = LoadDate(record, at + kDateSize * static_cast<size_t>(k - 1));
  }
}

void StoreHeader(uint8_t* record, const ProjectHeader& header) {
  StoreInt16(record, kFormatVersionAt, header.formatVersion);
  StoreString(record, kTitleAt, header.title);
  StoreString(record, kLeaderAt, header.leader);
  StoreString(record, kTimeScaleAt, header.timeScale);
  StoreString(record, kManUnitNameAt, header.manUnitName);
  StoreFileDate(record, kStartDateAt, header.startDate);
  StoreFileDate(record, kDateStampAt, header.dateStamp);
  StoreInt16(record, kSlipDateAt, header.slipDate);
  StoreString(record, kDirectCostUnitAt, header.directCostUnit);
  StoreString(record, kManpowerCostUnitAt, header.manpowerCostUnit);
  StoreBool(record, kFindCriticalPathAt, header.findCriticalPath);
  for (int k = 1; k <= kSkillCount; ++k) {
    StoreSkill(record + kSkillsAt + kSkillSize * static_cast<size_t>(k - 1), header.skills[k]);
  }
  StoreFileDate(record, kRevisionDateAt, header.revisionDate);
  StoreInt16(record, kRevisionNumberAt, header.revisionNumber);
  StoreBool(record, kProjectLoadedAt, header.projectLoaded);
  StoreBool(record, kProjectChangedAt, header.projectChanged);
  for (int day = 0; day < 7; ++day) {
    StoreBool(record, kWorkingDaysAt + static_cast<size_t>(day), header.workingDays[day]);
  }
  StoreDates(record, kHolidaysAt, header.holidays, header.holidayCount);
  StoreInt16(record, kHolidayCountAt, header.holidayCount);
  StoreDates(record, kNonworkingWeeksAt, header.nonworkingWeeks, header.nonworkingWeekCount);
  StoreInt16(record, kNonworkingWeekCountAt, header.nonworkingWeekCount);
  StoreInt16(record, kDirectCostScaleAt, header.directCostScale);
  StoreInt16(record, kManpowerCostScaleAt, header.manpowerCostScale);
}

void LoadHeader(const uint8_t* record, ProjectHeader& header) {
  header.formatVersion = LoadInt16(record, kFormatVersionAt);
  LoadString(record, kTitleAt, header.title);
  LoadString(record, kLeaderAt, header.leader);
  LoadString(record, kTimeScaleAt, header.timeScale);
  LoadString(record, kManUnitNameAt, header.manUnitName);
  header.startDate = LoadDate(record, kStartDateAt);
  header.dateStamp = LoadDate(record, kDateStampAt);
  header.slipDate = LoadInt16(record, kSlipDateAt);
  LoadString(record, kDirectCostUnitAt, header.directCostUnit);
  LoadString(record, kManpowerCostUnitAt, header.manpowerCostUnit);
  header.findCriticalPath = LoadBool(record, kFindCriticalPathAt);
  for (int k = 1; k <= kSkillCount; ++k) {
    header.skills[k] = LoadSkill(record + kSkillsAt + kSkillSize * static_cast<size_t>(k - 1));
  }
  header.revisionDate = LoadDate(record, kRevisionDateAt);
  header.revisionNumber = LoadInt16(record, kRevisionNumberAt);
  for (int day = 0; day < 7; ++day) {
    header.workingDays[day] = LoadBool(record, kWorkingDaysAt + static_cast<size_t>(day));
  }
  LoadDates(record, kHolidaysAt, header.holidays);
  header.holidayCount = LoadInt16(record, kHolidayCountAt);
  LoadDates(record, kNonworkingWeeksAt, header.nonworkingWeeks);
  header.nonworkingWeekCount = LoadInt16(record, kNonworkingWeekCountAt);
  header.directCostScale = LoadInt16(record, kDirectCostScaleAt);
  header.manpowerCostScale = LoadInt16(record, kManpowerCostScaleAt);
}

/// The fix-ups of a header just read: the old spelling of the time scale and a revision
/// number beyond three digits. The project counts as loaded and unchanged.
void TidyLoadedHeader(ProjectHeader& header) {
  if (header.timeScale == "DAYS") {
    header.timeScale.Set("Days");
  }
  header.revisionNumber = static_cast<int16_t>(header.revisionNumber % kRevisionModulus);
  header.projectChanged = false;
  header.projectLoaded = true;
}

bool InRange(int16_t value, int16_t low, int16_t high) {
  return value >= low && value <= high;
}

/// The text fields of record 0, each at its offset with its room.
bool HeaderTextsAreClean(const uint8_t* record) {
  const size_t texts[][2] = {{kTitleAt, 30},         {kLeaderAt, 24},
                             {kTimeScaleAt, 10},     {kManUnitNameAt, 13},
                             {kDirectCostUnitAt, 2}, {kManpowerCostUnitAt, 2}};
  for (const auto& [at, room] : texts) {
    if (!StoredStringIsClean(record, at, room)) {
      return false;
    }
  }
  for (int k = 0; k < kSkillCount; ++k) {
    if (!StoredStringIsClean(record,
                             kSkillsAt + kSkillSize * static_cast<size_t>(k) + kSkillTitleAt, 20)) {
      return false;
    }
  }
  return true;
}

bool HeaderBooleansAreClean(const uint8_t* record) {
  bool clean = StoredBoolIsClean(record, kFindCriticalPathAt);
  for (size_t day = 0; day < 7; ++day) {
    clean = clean && StoredBoolIsClean(record, kWorkingDaysAt + day);
  }
  return clean;
}

bool DatesAreReal(const Date (&dates)[kListLimit + 1], int16_t count) {
  for (int k = 1; k <= count; ++k) {
    if (!IsCalendarDate(dates[k])) {
      return false;
    }
  }
  return true;
}

/// The values the editors of the project description, skills and calendar can give.
bool HeaderValuesAreEditable(const ProjectHeader& header) {
  bool anyWorkingDay = false;
  for (bool working : header.workingDays) {
    anyWorkingDay = anyWorkingDay || working;
  }
  bool salaries = true;
  for (int k = 1; k <= kSkillCount; ++k) {
    salaries = salaries && InRange(header.skills[k].salary, 0, kLargestAmount);
  }
  auto isScale = [](int16_t scale) { return scale == 0 || scale == 3 || scale == 6; };
  return anyWorkingDay && salaries && (header.timeScale == "Days" || header.timeScale == "Weeks") &&
         isScale(header.directCostScale) && isScale(header.manpowerCostScale) &&
         InRange(header.slipDate, 0, kLastTimeUnit) && !header.directCostUnit.Empty() &&
         !header.manpowerCostUnit.Empty() && IsCalendarDate(header.startDate) &&
         IsCalendarDate(header.dateStamp) && IsCalendarDate(header.revisionDate) &&
         DatesAreReal(header.holidays, header.holidayCount) &&
         DatesAreReal(header.nonworkingWeeks, header.nonworkingWeekCount);
}

/// Record 0 as read and as taken (after TidyLoadedHeader): a format version the reader
/// takes, list counts within the lists, and nothing the program could not have written.
bool HeaderIsAcceptable(const uint8_t* record, const ProjectHeader& header) {
  return header.formatVersion >= kMinFormatVersion && header.formatVersion <= kMaxFormatVersion &&
         header.holidayCount >= 0 && header.holidayCount <= kListLimit &&
         header.nonworkingWeekCount >= 0 && header.nonworkingWeekCount <= kListLimit &&
         HeaderTextsAreClean(record) && HeaderBooleansAreClean(record) &&
         HeaderValuesAreEditable(header);
}

// ---------------------------------------------------------------------------------------
// Job slots.

void StoreInt16s(uint8_t* slot, size_t at, const int16_t* values, int count) {
  for (int i = 0; i < count; ++i) {
    StoreInt16(slot, at + 2 * static_cast<size_t>(i), values[i]);
  }
}

void LoadInt16s(const uint8_t* slot, size_t at, int16_t* values, int count) {
  for (int i = 0; i < count; ++i) {
    values[i] = LoadInt16(slot, at + 2 * static_cast<size_t>(i));
  }
}

/// The job's fields; the schedule links are left 0, as the order of the slots is the
/// schedule order.
void StoreJob(uint8_t* slot, const JobRecord& job) {
  StoreString(slot, kNameAt, job.name);
  StoreInt16(slot, kLengthAt, job.length);
  StoreInt16s(slot, kPrereqsAt, job.prereqs, kPrereqCount);
  StoreInt16(slot, kEarliestStartAt, job.earliestStart);
  StoreInt16(slot, kDirectCostAt, job.directCost);
  StoreInt16s(slot, kManpowerAt, job.manpower, kSkillCount);
  StoreInt16(slot, kDeadlineAt, job.deadline);
  StoreBool(slot, kMilestoneAtStartAt, job.milestoneAtStart);
  StoreBool(slot, kMilestoneAtEndAt, job.milestoneAtEnd);
  StoreInt16(slot, kWorkDoneAt, job.workDone);
  StoreInt16(slot, kScheduledStartAt, job.scheduledStart);
  StoreInt16(slot, kNumberAt, job.number);
  StoreInt16(slot, kEarlyStartAt, job.earlyStart);
  StoreInt16(slot, kEarlyFinishAt, job.earlyFinish);
  StoreInt16(slot, kLateStartAt, job.lateStart);
  StoreInt16(slot, kLateFinishAt, job.lateFinish);
  StoreInt16(slot, kTotalSlackAt, job.totalSlack);
  StoreInt16(slot, kFreeSlackAt, job.freeSlack);
  StoreBool(slot, kCompletedAt, job.completed);
  StoreBool(slot, kNoPrereqsAt, job.noPrereqs);
  StoreInt16(slot, kSuccessorCountAt, job.successorCount);
  StoreInt16(slot, kListNextAt, job.listNext);
  StoreInt16(slot, kListPrevAt, job.listPrev);
  StoreBool(slot, kLevelledAt, job.levelled);
}

/// The job's fields; the schedule links are made by the caller.
void LoadJob(const uint8_t* slot, JobRecord& job) {
  LoadString(slot, kNameAt, job.name);
  job.length = LoadInt16(slot, kLengthAt);
  LoadInt16s(slot, kPrereqsAt, job.prereqs, kPrereqCount);
  job.earliestStart = LoadInt16(slot, kEarliestStartAt);
  job.directCost = LoadInt16(slot, kDirectCostAt);
  LoadInt16s(slot, kManpowerAt, job.manpower, kSkillCount);
  job.deadline = LoadInt16(slot, kDeadlineAt);
  job.milestoneAtStart = LoadBool(slot, kMilestoneAtStartAt);
  job.milestoneAtEnd = LoadBool(slot, kMilestoneAtEndAt);
  job.workDone = LoadInt16(slot, kWorkDoneAt);
  job.scheduledStart = LoadInt16(slot, kScheduledStartAt);
  job.number = LoadInt16(slot, kNumberAt);
  job.earlyStart = LoadInt16(slot, kEarlyStartAt);
  job.earlyFinish = LoadInt16(slot, kEarlyFinishAt);
  job.lateStart = LoadInt16(slot, kLateStartAt);
  job.lateFinish = LoadInt16(slot, kLateFinishAt);
  job.totalSlack = LoadInt16(slot, kTotalSlackAt);
  job.freeSlack = LoadInt16(slot, kFreeSlackAt);
  job.completed = LoadBool(slot, kCompletedAt);
  job.noPrereqs = LoadBool(slot, kNoPrereqsAt);
  job.successorCount = LoadInt16(slot, kSuccessorCountAt);
  job.listNext = LoadInt16(slot, kListNextAt);
  job.listPrev = LoadInt16(slot, kListPrevAt);
  job.levelled = LoadBool(slot, kLevelledAt);
}

/// The job's own data as the job form and the job commands can give it; the computed
/// values are the next computation's to replace and are taken as they are.
bool SlotIsAcceptable(const uint8_t* slot, const JobRecord& job) {
  const size_t booleans[] = {kMilestoneAtStartAt, kMilestoneAtEndAt, kCompletedAt, kNoPrereqsAt,
                             kLevelledAt};
  for (size_t at : booleans) {
    if (!StoredBoolIsClean(slot, at)) {
      return false;
    }
  }
  bool manpower = true;
  for (int16_t tenths : job.manpower) {
    manpower = manpower && InRange(tenths, 0, kMostManpower);
  }
  return manpower && StoredStringIsClean(slot, kNameAt, 30) &&
         InRange(job.length, 0, kLongestJob) && InRange(job.workDone, 0, job.length) &&
         InRange(job.earliestStart, 0, kLastTimeUnit) &&
         InRange(job.directCost, 0, kLargestAmount) && InRange(job.deadline, 0, kLastTimeUnit) &&
         InRange(job.scheduledStart, 0, kLastTimeUnit);
}

JobTableEntry& EntryOf(int16_t number) {
  return project.jobTable[static_cast<size_t>(number)];
}

/// Puts the job at the end of the schedule order, in the place after all others.
void AppendToSchedule(int16_t number) {
  JobRecord& head = EntryOf(0).record;
  JobRecord& job = EntryOf(number).record;
  job.schedulePrev = head.schedulePrev;
  job.scheduleNext = 0;
  EntryOf(head.schedulePrev).record.scheduleNext = number;
  head.schedulePrev = number;
  EntryOf(number).position = static_cast<int16_t>(project.jobCount);
}

/// Takes the job of one slot into the table; 0, or the error number of a slot that
/// cannot be taken.
int TakeSlot(const uint8_t* slot) {
  int16_t number = LoadInt16(slot, kNumberAt);
  if (number == kUnusedSlot) {
    return 0;
  }
  if (project.jobCount >= project.jobCapacity) {
    return kNoRoomInMemory;
  }
  if (number < 1 || number > project.maxJobNumber || EntryOf(number).inUse) {
    return kBadInputFormat;
  }
  JobTableEntry& entry = EntryOf(number);
  LoadJob(slot, entry.record);
  if (!SlotIsAcceptable(slot, entry.record)) {
    return kBadInputFormat;
  }
  entry.inUse = true;
  ++project.jobCount;
  AppendToSchedule(number);
  return 0;
}

/// Job 0 heads the list order: its next job is the one stored with no job before it, its
/// previous job the one stored with no job after it. False for a stored link that is not
/// a job number of the table; whether the links make one list is checked with the rest.
bool HeadListOrder() {
  JobRecord& head = EntryOf(0).record;
  for (int16_t n = 1; n <= project.maxJobNumber; ++n) {
    const JobRecord& job = EntryOf(n).record;
    if (!EntryOf(n).inUse) {
      continue;
    }
    if (job.listNext < 0 || job.listNext > project.maxJobNumber || job.listPrev < 0 ||
        job.listPrev > project.maxJobNumber) {
      return false;
    }
    if (job.listNext == 0) {
      head.listPrev = n;
    }
    if (job.listPrev == 0) {
      head.listNext = n;
    }
  }
  return true;
}

/// The project takes the currency symbol of this program: the last character of both
/// cost units becomes its first character ("K$" gives "K" and the new symbol).
void TakeCurrencySymbol() {
  if (project.currencySymbol.Empty()) {
    return;
  }
  char symbol = project.currencySymbol.chars[0];
  for (BoundedString<2>* unit :
       {&project.header.directCostUnit, &project.header.manpowerCostUnit}) {
    if (!unit->Empty()) {
      unit->chars[unit->length - 1] = symbol;
    }
  }
}

/// Puts the jobs read, which stand in the order of their slots, in topological order by
/// the rule set for it.
void OrderLoadedJobs() {
  if (fileCommands.loadedOrderRule != nullptr) {
    ErrorBeeps(fileCommands.loadedOrderRule());
  } else {
    static_cast<void>(SortScheduleByPrerequisites());
  }
}

// ---------------------------------------------------------------------------------------
// Reading and writing whole records.

/// Reads the next record. 0 with got true for a whole record, 0 with got false at the end
/// of the file, the error number of a failed read, or bad input for a partial record.
int ReadRecord(FileHandle& file, Record& record, bool& got) {
  size_t size = 0;
  int status = ReadFile(file, record.data(), record.size(), size);
  got = size == record.size();
  if (status != 0) {
    return FileErrorNumber(status);
  }
  return size == 0 || got ? 0 : kBadInputFormat;
}

/// Steps 3 on of reading: the header, the job records, the list order and the checks.
int ReadContents(FileHandle& file) {
  Record record{};
  bool got = false;
  int status = ReadRecord(file, record, got);
  if (status != 0 || !got) {
    return status != 0 ? status : kBadInputFormat;
  }
  LoadHeader(record.data(), project.header);
  TidyLoadedHeader(project.header);
  if (!HeaderIsAcceptable(record.data(), project.header)) {
    return kBadInputFormat;
  }
  for (;;) {
    status = ReadRecord(file, record, got);
    if (status != 0 || !got) {
      break;
    }
    for (int slot = 0; slot < kSlotsPerRecord && status == 0; ++slot) {
      status = TakeSlot(record.data() + kSlotSize * static_cast<size_t>(slot));
    }
    if (status != 0) {
      return status;
    }
  }
  if (status != 0) {
    return status;
  }
  if (!HeadListOrder() || !AllPrerequisitesAreJobsInUse()) {
    return kBadInputFormat;
  }
  OrderLoadedJobs();
  return ProjectIsConsistent() ? 0 : kBadInputFormat;
}

/// Counts a revision of a changed project, dated today.
void CountRevision() {
  ProjectHeader& header = project.header;
  if (header.projectChanged) {
    header.revisionNumber = static_cast<int16_t>((header.revisionNumber + 1) % kRevisionModulus);
    header.revisionDate = project.today;
  }
}

int WriteRecord(FileHandle& file, Record& record) {
  int status = WriteFile(file, record.data(), record.size());
  record.fill(0);
  return status;
}

/// The header record, then the jobs in schedule order five to a record, the unused slots
/// of a last record marked. 0 or the failure class of the first failed write.
int WriteContents(FileHandle& file) {
  Record record{};
  StoreHeader(record.data(), project.header);
  int status = WriteRecord(file, record);
  int slot = 0;
  for (int16_t n = EntryOf(0).record.scheduleNext; n != 0 && status == 0;
       n = EntryOf(n).record.scheduleNext) {
    StoreJob(record.data() + kSlotSize * static_cast<size_t>(slot), EntryOf(n).record);
    if (++slot == kSlotsPerRecord) {
      status = WriteRecord(file, record);
      slot = 0;
    }
  }
  if (status != 0 || slot == 0) {
    return status;
  }
  for (; slot < kSlotsPerRecord; ++slot) {
    StoreInt16(record.data() + kSlotSize * static_cast<size_t>(slot), kNumberAt, kUnusedSlot);
  }
  return WriteRecord(file, record);
}

/// Writes the project into a temporary file beside fullName; 0 with the file written,
/// or the failure class, after which the temporary file is gone. With countRevision the
/// revision of a changed project is counted once the file exists, before anything is
/// written, so that a failed write still counts it.
int WriteTemporaryProject(std::string_view fullName, bool countRevision, TemporaryFile& temp) {
  int status = CreateTemporaryFile(fullName, temp);
  if (status != 0) {
    return status;
  }
  if (countRevision) {
    CountRevision();
  }
  status = WriteContents(temp.file);
  if (status != 0) {
    DiscardTemporaryFile(temp);
  }
  return status;
}

}  // namespace

void SetLoadedOrderRule(LoadedOrderRule rule) {
  fileCommands.loadedOrderRule = rule;
}

std::string BackupName(std::string_view name) {
  size_t kept = name.size() >= 4 ? name.size() - 4 : 0;
  return std::string(name.substr(0, kept)) + ".BAK";
}

int WriteProject(std::string_view fullName) {
  TemporaryFile temp;
  int status = WriteTemporaryProject(fullName, true, temp);
  if (status == 0) {
    status = ReplaceWithTemporaryFile(temp, fullName, BackupName(fullName));
  }
  if (status == 0) {
    project.header.projectChanged = false;
    project.header.projectLoaded = true;
  }
  return FileErrorNumber(status);
}

int WriteNewProjectFile(std::string_view fullName) {
  TemporaryFile temp;
  int status = WriteTemporaryProject(fullName, false, temp);
  if (status == 0) {
    status = NameTemporaryFile(temp, fullName);
  }
  return FileErrorNumber(status);
}

int ReadProject(std::string_view fullName) {
  FileHandle file;
  int status = OpenFile(fullName, FileMode::read, file);
  if (status != 0) {
    return FileErrorNumber(status);
  }
  ClearJobStore();
  status = ReadContents(file);
  // Every byte wanted has been read; closing a file that was only read changes nothing.
  static_cast<void>(CloseFile(file));
  if (status != 0) {
    NewProject();
    return status;
  }
  TakeCurrencySymbol();
  return 0;
}
