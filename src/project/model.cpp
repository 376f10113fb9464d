// The project model: the job capacity and job table, a new project's values with its
// default holidays, and the job storage that heads both job orders.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/toolkit.h"
#include "project/project.h"

ProjectState project;

namespace {

constexpr int32_t kJobBytes = 116;  ///< a job record of 110 bytes and its table entry of 6
constexpr int32_t kSmallMemory = 30000;
constexpr int32_t kSmallReserve = 2900;
constexpr int32_t kReserve = 3350;
/// This system sets no limit on memory, so the job table always gets its full size.
constexpr int32_t kUnlimitedMemory = std::numeric_limits<int32_t>::max();

constexpr int kMonday = 1;
constexpr int kThursday = 4;

/// The next occurrence of a month and day: this year unless today's month is past the
/// holiday's month, else the following year (99 is followed by 0).
Date NextOccurrence(uint8_t month, uint8_t day) {
  uint8_t year = project.today.year;
  if (project.today.month > month) {
    year = year == 99 ? 0 : static_cast<uint8_t>(year + 1);
  }
  return Date{month, day, year, 0};
}

/// The date itself when it falls on the weekday, else the first such weekday after it.
Date OnOrAfter(Date date, int weekDay) {
  while (WeekDay(date) != weekDay) {
    NextDay(date);
  }
  return date;
}

void InsertDefaultHolidays() {
  InsertHoliday(NextOccurrence(1, 1));
  InsertHoliday(OnOrAfter(NextOccurrence(5, 25), kMonday));
  InsertHoliday(NextOccurrence(7, 4));
  InsertHoliday(OnOrAfter(NextOccurrence(9, 1), kMonday));
  InsertHoliday(OnOrAfter(NextOccurrence(11, 22), kThursday));
  InsertHoliday(Date{12, 25, project.today.year, 0});
}

/// Job 0, the head of both job orders: every link leads back to itself.
JobRecord StartOfProject() {
  JobRecord head;
  head.name.Set("Start of project");
  head.noPrereqs = true;
  return head;
}

/// The link fields of one job order.
struct OrderLinks {
  int16_t JobRecord::*next;
  int16_t JobRecord::*prev;
};

OrderLinks LinksOf(JobOrder order) {
  if (order == JobOrder::schedule) {
    return {&JobRecord::scheduleNext, &JobRecord::schedulePrev};
  }
  return {&JobRecord::listNext, &JobRecord::listPrev};
}

}  // namespace

void ResetProject() {
  project = ProjectState{};
}

int16_t CapacityForFreeMemory(int32_t freeBytes) {
  int64_t reserve = freeBytes < kSmallMemory ? kSmallReserve : kReserve;
  int64_t capacity = (static_cast<int64_t>(freeBytes) - reserve) / kJobBytes;
  if (capacity < 0) {
    capacity = 0;
  }
  if (capacity > kMaxJobCount) {
    capacity = kMaxJobCount;
  }
  if (capacity > 100 && capacity < 150) {
    capacity = 100;
  }
  return static_cast<int16_t>(capacity);
}

void ComputeJobCapacity() {
  project.jobCapacity = CapacityForFreeMemory(kUnlimitedMemory);
}

void SetUpJobTable() {
  project.jobTable.assign(static_cast<size_t>(project.jobCapacity) + 1, JobTableEntry{});
}

void NewProject() {
  if (!project.firstStart) {
    project.projectFileName.Clear();
  }
  // The header's own initial values are the new-project values of every field that does
  // not depend on today, the currency or the program version.
  ProjectHeader& header = project.header;
  header = ProjectHeader{};
  header.revisionDate = project.today;
  header.startDate = project.today;
  header.dateStamp = project.today;
  header.timeScale.Set("Days");
  header.directCostUnit.Set("K");
  header.directCostUnit.Append(project.currencySymbol.View());
  header.manpowerCostUnit.Set(project.currencySymbol.View());
  for (int k = 1; k <= kSkillCount; ++k) {
    header.skills[k].title.Set("Skill # " + std::to_string(k));
  }
  header.manUnitName.Set("Man-" + SingularUnit(header.timeScale.View()));
  InsertDefaultHolidays();
  for (int day = 1; day <= 5; ++day) {
    header.workingDays[day] = true;
  }
  header.formatVersion = toolkit.versionNumber;
  ClearJobStore();
}

void InsertDate(Date (&list)[kListLimit + 1], int16_t& count, const Date& date) {
  // The calendar editor refuses a date beyond the limit; a full list is never written
  // past its end.
  if (count >= kListLimit || count < 0) {
    return;
  }
  int k = ++count;
  while (k > 1 && DayNumber(list[k - 1]) > DayNumber(date)) {
    list[k] = list[k - 1];
    --k;
  }
  list[k] = date;
}

void InsertHoliday(const Date& date) {
  InsertDate(project.header.holidays, project.header.holidayCount, date);
}

std::string SingularUnit(std::string_view text) {
  std::string unit(text);
  unit.erase(unit.find_last_not_of(' ') + 1);
  if (!unit.empty() && (unit.back() == 's' || unit.back() == 'S')) {
    unit.pop_back();
  }
  return unit;
}

void ClearJobStore() {
  JobRecord head = StartOfProject();
  for (JobTableEntry& entry : project.jobTable) {
    entry.position = 0;
    entry.inUse = false;
  }
  if (!project.jobTable.empty()) {
    project.jobTable[0] = JobTableEntry{head, 0, true};
  }
  project.workCopy = head;
  project.workCopy.name.Clear();
  project.maxJobNumber = project.jobCapacity;
  project.jobCount = 0;
}

Date DateFromClock() {
  ClockDate clock = ActivePlatform().GetDate();
  int year = clock.year - 1900;
  if (year > 99) {
    year -= 100;
  }
  return Date{static_cast<uint8_t>(clock.month), static_cast<uint8_t>(clock.day),
              static_cast<uint8_t>(year), 0};
}

JobRecord& JobAt(int16_t number) {
  return project.jobTable[static_cast<size_t>(number)].record;
}

int16_t NextJob(JobOrder order, int16_t number) {
  return JobAt(number).*LinksOf(order).next;
}

int16_t PreviousJob(JobOrder order, int16_t number) {
  return JobAt(number).*LinksOf(order).prev;
}

void UnlinkJob(JobOrder order, int16_t number) {
  const OrderLinks links = LinksOf(order);
  JobRecord& job = JobAt(number);
  JobAt(job.*links.prev).*links.next = job.*links.next;
  JobAt(job.*links.next).*links.prev = job.*links.prev;
}

void LinkJobAfter(JobOrder order, int16_t number, int16_t after) {
  const OrderLinks links = LinksOf(order);
  JobRecord& job = JobAt(number);
  const int16_t next = JobAt(after).*links.next;
  job.*links.prev = after;
  job.*links.next = next;
  JobAt(after).*links.next = number;
  JobAt(next).*links.prev = number;
}

namespace {

/// True when every prerequisite of the job, up to the first empty slot, is placed.
bool PrereqsPlaced(const JobRecord& job, const std::vector<bool>& placed) {
  for (int16_t p : job.prereqs) {
    if (p == 0) {
      return true;
    }
    if (p < 0 || static_cast<size_t>(p) >= placed.size() || !placed[static_cast<size_t>(p)]) {
      return false;
    }
  }
  return true;
}

/// The first job after `last` in schedule order whose prerequisites are all placed, or 0.
int16_t FirstPlaceable(int16_t last, const std::vector<bool>& placed) {
  for (int16_t n = NextJob(JobOrder::schedule, last); n != 0; n = NextJob(JobOrder::schedule, n)) {
    if (PrereqsPlaced(JobAt(n), placed)) {
      return n;
    }
  }
  return 0;
}

}  // namespace

bool SortScheduleByPrerequisites() {
  std::vector<bool> placed(project.jobTable.size(), false);
  bool allPlaceable = true;
  int16_t last = 0;
  for (int16_t position = 1; NextJob(JobOrder::schedule, last) != 0; ++position) {
    int16_t n = FirstPlaceable(last, placed);
    if (n == 0) {
      allPlaceable = false;
      n = NextJob(JobOrder::schedule, last);
    }
    UnlinkJob(JobOrder::schedule, n);
    LinkJobAfter(JobOrder::schedule, n, last);
    project.jobTable[static_cast<size_t>(n)].position = position;
    placed[static_cast<size_t>(n)] = true;
    last = n;
  }
  return allPlaceable;
}
