// The project model: the job capacity and job table, a new project's values with its
// default holidays, and the job storage that heads both job orders.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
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

void LinkScheduleOrder(std::span<const int16_t> numbers) {
  int16_t previous = 0;
  int16_t position = 0;
  for (int16_t n : numbers) {
    JobAt(previous).scheduleNext = n;
    JobAt(n).schedulePrev = previous;
    project.jobTable[static_cast<size_t>(n)].position = ++position;
    previous = n;
  }
  JobAt(previous).scheduleNext = 0;
  JobAt(0).schedulePrev = previous;
}

namespace {

constexpr size_t kSortNumbers = kMaxJobCount + 1;  ///< job numbers 0 to 300
constexpr int16_t kNowhere = -1;                   ///< the place of a job not in the order

/// The work space of the stable topological sort, indexed by job number except the
/// order, the result and the heap.
struct TopologicalSort {
  std::array<int16_t, kSortNumbers> order;  ///< the schedule order as it stands
  std::array<int16_t, kSortNumbers> place;  ///< each job's place in it, or kNowhere
  std::array<int16_t, kSortNumbers> result;
  /// Prerequisite slots of each job, up to the first empty one, whose job is not placed.
  std::array<int16_t, kSortNumbers> waiting;
  std::array<bool, kSortNumbers> placed;
  /// The jobs that list each job, job by job: successors[firstSuccessor[n]] onwards.
  std::array<int16_t, kSortNumbers + 1> firstSuccessor;
  std::array<int16_t, kSortNumbers * kPrereqCount> successors;
  std::array<int16_t, kSortNumbers> heap;  ///< places of the jobs that can be placed
  int count = 0;
  int heapSize = 0;
};

TopologicalSort topologicalSort;

/// A job number that indexes the job table.
bool InTable(int16_t number, size_t numbers) {
  return number >= 0 && static_cast<size_t>(number) < numbers;
}

/// The schedule order into the order array, with each job's place.
void GatherSortOrder(TopologicalSort& t, size_t numbers) {
  std::fill_n(t.place.begin(), numbers, kNowhere);
  std::fill_n(t.placed.begin(), numbers, false);
  int count = 0;
  for (int16_t n = JobAt(0).scheduleNext; n != 0 && static_cast<size_t>(count) < numbers;
       n = JobAt(n).scheduleNext) {
    t.place[static_cast<size_t>(n)] = static_cast<int16_t>(count);
    t.order[static_cast<size_t>(count++)] = n;
  }
  t.count = count;
}

/// Calls visit(prereq) for each prerequisite slot of the job up to the first empty one.
template <typename Visit>
void ForEachPrereq(int16_t number, Visit visit) {
  for (int16_t p : JobAt(number).prereqs) {
    if (p == 0) {
      return;
    }
    visit(p);
  }
}

/// The waiting counts and, for every job in the order, the jobs that list it. A slot
/// naming a job outside the order or the table stays waiting for good.
void LinkSuccessors(TopologicalSort& t, size_t numbers) {
  std::fill_n(t.firstSuccessor.begin(), numbers + 1, int16_t{0});
  const auto inOrder = [&](int16_t p) {
    return InTable(p, numbers) && t.place[static_cast<size_t>(p)] != kNowhere;
  };
  for (int i = 0; i < t.count; ++i) {
    const int16_t n = t.order[static_cast<size_t>(i)];
    int16_t slots = 0;
    ForEachPrereq(n, [&](int16_t p) {
      ++slots;
      if (inOrder(p)) {
        ++t.firstSuccessor[static_cast<size_t>(p) + 1];
      }
    });
    t.waiting[static_cast<size_t>(n)] = slots;
  }
  for (size_t n = 1; n <= numbers; ++n) {
    t.firstSuccessor[n] = static_cast<int16_t>(t.firstSuccessor[n] + t.firstSuccessor[n - 1]);
  }
  // Filled from the back, so that each job's successors end where the next job's begin.
  std::array<int16_t, kSortNumbers> end;
  std::copy_n(t.firstSuccessor.begin() + 1, numbers, end.begin());
  for (int i = t.count - 1; i >= 0; --i) {
    const int16_t n = t.order[static_cast<size_t>(i)];
    ForEachPrereq(n, [&](int16_t p) {
      if (inOrder(p)) {
        t.successors[static_cast<size_t>(--end[static_cast<size_t>(p)])] = n;
      }
    });
  }
}

void PushPlace(TopologicalSort& t, int16_t place) {
  t.heap[static_cast<size_t>(t.heapSize++)] = place;
  std::push_heap(t.heap.begin(), t.heap.begin() + t.heapSize, std::greater<>());
}

int16_t PopFirstPlace(TopologicalSort& t) {
  std::pop_heap(t.heap.begin(), t.heap.begin() + t.heapSize, std::greater<>());
  return t.heap[static_cast<size_t>(--t.heapSize)];
}

/// Places the job and lets every job that was waiting only for it be placed next.
void Place(TopologicalSort& t, int16_t number, int index) {
  t.result[static_cast<size_t>(index)] = number;
  t.placed[static_cast<size_t>(number)] = true;
  const size_t n = static_cast<size_t>(number);
  for (int16_t k = t.firstSuccessor[n]; k < t.firstSuccessor[n + 1]; ++k) {
    const size_t s = static_cast<size_t>(t.successors[static_cast<size_t>(k)]);
    if (--t.waiting[s] == 0 && !t.placed[s]) {
      PushPlace(t, t.place[s]);
    }
  }
}

}  // namespace

bool SortScheduleByPrerequisites() {
  // Kahn's sort with the jobs that can be placed kept in a heap by their place in the
  // order as it stands: each step takes the first of them, as a search along the
  // remaining order would. When none can be placed, the first job not yet placed is.
  TopologicalSort& t = topologicalSort;
  const size_t numbers = std::min(project.jobTable.size(), kSortNumbers);
  GatherSortOrder(t, numbers);
  LinkSuccessors(t, numbers);
  t.heapSize = 0;
  for (int i = 0; i < t.count; ++i) {
    if (t.waiting[static_cast<size_t>(t.order[static_cast<size_t>(i)])] == 0) {
      PushPlace(t, static_cast<int16_t>(i));
    }
  }
  bool allPlaceable = true;
  int firstUnplaced = 0;
  for (int index = 0; index < t.count; ++index) {
    int16_t number = 0;
    if (t.heapSize > 0) {
      number = t.order[static_cast<size_t>(PopFirstPlace(t))];
    } else {
      allPlaceable = false;
      while (t.placed[static_cast<size_t>(t.order[static_cast<size_t>(firstUnplaced)])]) {
        ++firstUnplaced;
      }
      number = t.order[static_cast<size_t>(firstUnplaced)];
    }
    Place(t, number, index);
  }
  LinkScheduleOrder(std::span<const int16_t>(t.result.data(), static_cast<size_t>(t.count)));
  return allPlaceable;
}
