// The job order of the reports: a stable insertion sort of the list order by one of the
// thirteen keys, with a dot of progress per job.
#include <string>

#include "reports/reports.h"

namespace {

enum SortKeyKind : int {
  byNumber = 1,
  byName = 2,
  byLength = 3,
  byEarliestStart = 4,
  byEarlyStart = 5,
  byLateFinish = 6,
  byScheduledStart = 7,
  byDeadline = 8,
  byMilestones = 9,
  bySlackTime = 10,
  bySuccessors = 11,
  bySlashTag = 12,
  byCurrentOrder = 13,
};

constexpr int kFirstProgressCol = 7;  ///< the dots start right after "Sorting"
constexpr int kProgressCells = 320;   ///< four rows of the prompt area

/// The time a job is a milestone at: its fixed start, or its early start when it has none,
/// and its end when the mark is at the end. Summed in 32 bits so that a late job cannot
/// wrap round to the front.
int32_t MilestoneTime(const JobRecord& job) {
  int32_t time = job.scheduledStart > 0 ? job.scheduledStart : job.earlyStart;
  if (job.milestoneAtEnd) {
    time += job.length;
  }
  return time;
}

/// The numeric key of a job for the orders other than the two text orders.
int32_t NumberKey(int order, int16_t number) {
  const JobRecord& job = JobAt(number);
  switch (order) {
    case byNumber:
      return job.number;
    case byLength:
      return job.length;
    case byEarliestStart:
      return job.earliestStart;
    case byEarlyStart:
      return job.earlyStart;
    case byLateFinish:
      return job.lateFinish;
    case byScheduledStart:
      return job.scheduledStart;
    case byDeadline:
      return job.deadline;
    case byMilestones:
      return MilestoneTime(job);
    case bySlackTime:
      return job.totalSlack;
    case bySuccessors:
      return job.successorCount;
    default:
      return project.jobTable[static_cast<size_t>(number)].position;
  }
}

/// Groups names by the tag after their first "/": the tag, "|", then the part before it;
/// a name without a tag is "|" and the name, so it sorts after the tagged ones.
std::string SlashTagKey(std::string_view name) {
  size_t slash = name.find('/');
  if (slash == std::string_view::npos) {
    return std::string("|").append(name);
  }
  return std::string(name.substr(slash + 1)) + "|" + std::string(name.substr(0, slash));
}

/// The text key of a job for the two text orders.
std::string TextKey(int order, int16_t number) {
  std::string_view name = JobAt(number).name.View();
  return order == bySlashTag ? SlashTagKey(name) : std::string(name);
}

/// Whether job a sorts after job b. Texts compare by character codes (as unsigned bytes),
/// a prefix first.
bool KeyGreater(int order, int16_t a, int16_t b) {
  if (order == byName || order == bySlashTag) {
    return TextKey(order, a).compare(TextKey(order, b)) > 0;
  }
  return NumberKey(order, a) > NumberKey(order, b);
}

/// The dots that show the sort going on: one a job, wrapping to a cleared prompt area
/// when its four rows are full.
struct SortProgress {
  int cell = kFirstProgressCol;

  void Step() {
    const int top = toolkit.areaTop;
    ShowText(".", cell % kScreenCols, top + cell / kScreenCols, 1, roleInfo);
    ++cell;
    if (cell == kProgressCells) {
      ClearFromRow(top);
      cell = 0;
    }
  }
};

/// Moves job x backwards past every job whose key is greater; a job with an equal key
/// stops it, which keeps the sort stable.
void InsertInPlace(int order, int16_t x) {
  const int16_t before = PreviousJob(JobOrder::list, x);
  int16_t y = before;
  while (y != 0 && KeyGreater(order, y, x)) {
    y = PreviousJob(JobOrder::list, y);
  }
  if (y != before) {
    UnlinkJob(JobOrder::list, x);
    LinkJobAfter(JobOrder::list, x, y);
  }
}

}  // namespace

void SortJobs(int order) {
  reportOptions.appliedOrder = static_cast<uint8_t>(order);
  const int16_t first = NextJob(JobOrder::list, 0);
  if (first == 0 || NextJob(JobOrder::list, first) == 0) {
    return;
  }
  ClearFromRow(toolkit.areaTop);
  ShowText("Sorting", 0, toolkit.areaTop, kFirstProgressCol, roleInfo);
  SortProgress progress;
  int16_t x = NextJob(JobOrder::list, first);
  while (x != 0) {
    progress.Step();
    const int16_t next = NextJob(JobOrder::list, x);
    InsertInPlace(order, x);
    x = next;
  }
}
