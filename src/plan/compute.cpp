// The critical-path computation: early and late starts and finishes, total and free
// slack and successor counts of every job, computed over the schedule order, and the
// reordering that makes the schedule order topological again when a pass finds a
// prerequisite standing at or after a job that needs it.
//
// A pass reads what it needs of each job record once into compact arrays, works on them
// in 32 bits, so that long chains of jobs cannot overflow a 16-bit sum, and stores the
// results back into the job records at the end, each held within the 16-bit range.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

#include "project/project.h"
#include "plan/plan.h"

namespace {

constexpr int32_t kNotLimited = 32767;         ///< free slack that no successor has limited yet
constexpr size_t kNumbers = kMaxJobCount + 1;  ///< job numbers 0 to 300

int16_t Stored(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

/// What a pass takes from one job record, gathered once.
struct PassInput {
  int32_t length;
  /// A completed job's kept early start; otherwise the later of its earliest start and
  /// the slip date less its work done.
  int32_t startFloor;
  int32_t scheduledStart;
  uint8_t prereqCount;  ///< prerequisites before the first empty slot
  bool completed;
  bool levelled;
  int16_t prereqs[kPrereqCount];
};

/// The arrays of one pass, indexed by job number (entry 0 is job 0, which every empty
/// prerequisite slot stands for), except the order, which lists the job numbers in
/// schedule order.
struct PassArrays {
  std::array<int16_t, kNumbers> order;
  std::array<int16_t, kNumbers> next;  ///< the job after each in schedule order
  std::array<PassInput, kNumbers> input;
  std::array<int32_t, kNumbers> position;
  /// The earliest start a job gives its successors: its early finish and its scheduled
  /// finish, whichever is later.
  std::array<int32_t, kNumbers> successorFloor;
  std::array<int32_t, kNumbers> earlyStart;
  std::array<int32_t, kNumbers> earlyFinish;
  std::array<int32_t, kNumbers> lateStart;
  std::array<int32_t, kNumbers> lateFinish;
  std::array<int32_t, kNumbers> totalSlack;
  std::array<int32_t, kNumbers> freeSlack;
  std::array<int32_t, kNumbers> successorCount;
  int count = 0;  ///< jobs in schedule order
};

/// The work space of the passes: every pass fills what it reads before reading it, so
/// nothing is kept from one pass to the next.
PassArrays passArrays;

/// The job table's entries as far as the arrays reach.
size_t NumberCount() {
  return std::min(project.jobTable.size(), kNumbers);
}

/// The inputs of one job that only a job of the order needs.
void GatherInput(const JobRecord& job, int32_t slipDate, PassInput& in) {
  in.completed = job.completed;
  in.levelled = job.levelled;
  in.startFloor = job.completed ? int32_t{job.earlyStart}
                                : std::max<int32_t>(job.earliestStart, slipDate - job.workDone);
  std::memcpy(in.prereqs, job.prereqs, sizeof in.prereqs);
  uint8_t slots = 0;
  while (slots < kPrereqCount && job.prereqs[slots] != 0) {
    ++slots;
  }
  in.prereqCount = slots;
}

/// Every job table entry's values in table order, and each job in use into the order
/// array at its position (which counts the schedule order). The times start as the last
/// computation left them, so that a prerequisite the pass has not reached yet gives those.
void GatherJobs(PassArrays& a) {
  const int32_t slipDate = project.header.slipDate;
  const size_t numbers = NumberCount();
  const int jobs = std::clamp<int>(project.jobCount, 0, static_cast<int>(numbers) - 1);
  std::fill_n(a.order.begin(), jobs, int16_t{0});
  for (size_t n = 0; n < numbers; ++n) {
    const JobTableEntry& entry = project.jobTable[n];
    const JobRecord& job = entry.record;
    PassInput& in = a.input[n];
    in.length = job.length;
    in.scheduledStart = job.scheduledStart;
    a.next[n] = job.scheduleNext;
    a.position[n] = entry.position;
    a.earlyFinish[n] = job.earlyFinish;
    a.successorFloor[n] = std::max(int32_t{job.earlyFinish}, in.scheduledStart + in.length);
    const int32_t place = entry.position - 1;
    if (entry.inUse && place >= 0 && place < jobs) {
      GatherInput(job, slipDate, in);
      a.order[static_cast<size_t>(place)] = static_cast<int16_t>(n);
    }
  }
  a.count = jobs;
}

/// Whether the order array holds the first `count` jobs of the schedule order's chain of
/// next links, ending with its last job. The checks do not depend on each other, so they
/// are much quicker than following the chain.
bool OrderFollowsLinks(const PassArrays& a, int count) {
  int16_t previous = 0;
  bool follows = true;
  for (int i = 0; i < count; ++i) {
    const int16_t n = a.order[static_cast<size_t>(i)];
    follows &= n != 0 && a.next[static_cast<size_t>(previous)] == n;
    previous = n;
  }
  return follows && a.next[static_cast<size_t>(previous)] == 0;
}

/// The order array as the positions placed it when it follows the links; else the
/// schedule order followed link by link, with the inputs of each job on the way.
void CheckOrder(PassArrays& a) {
  if (OrderFollowsLinks(a, a.count)) {
    return;
  }
  const int32_t slipDate = project.header.slipDate;
  const size_t numbers = NumberCount();
  int count = 0;
  for (int16_t n = a.next[0]; n != 0 && static_cast<size_t>(count) < numbers;
       n = a.next[static_cast<size_t>(n)]) {
    a.order[static_cast<size_t>(count++)] = n;
    GatherInput(JobAt(n), slipDate, a.input[static_cast<size_t>(n)]);
  }
  a.count = count;
}

/// Early starts and finishes in schedule order, with the order check and the successor
/// counts: one error beep for each prerequisite that does not stand before its job.
/// Returns the project end; `outOfOrder` is the number of such prerequisites.
int32_t ForwardPass(PassArrays& a, int& outOfOrder) {
  const int32_t headFloor = a.successorFloor[0];
  const int32_t headPosition = a.position[0];
  std::fill_n(a.successorCount.begin(), NumberCount(), 0);
  std::fill_n(a.freeSlack.begin(), NumberCount(), kNotLimited);
  int32_t projectEnd = 0;
  int beeps = 0;
  for (int i = 0; i < a.count; ++i) {
    const size_t n = static_cast<size_t>(a.order[static_cast<size_t>(i)]);
    const PassInput& in = a.input[n];
    const int32_t own = a.position[n];
    int32_t start = in.startFloor;
    for (int k = 0; k < in.prereqCount; ++k) {
      const size_t p = static_cast<size_t>(in.prereqs[k]);
      start = std::max(start, a.successorFloor[p]);
      beeps += a.position[p] >= own;
      ++a.successorCount[p];
    }
    if (in.prereqCount < kPrereqCount) {
      start = std::max(start, headFloor);
      beeps += headPosition >= own;
    }
    if (in.completed) {
      start = in.startFloor;
    }
    a.earlyStart[n] = start;
    a.earlyFinish[n] = start + in.length;
    a.successorFloor[n] = std::max(a.earlyFinish[n], in.scheduledStart + in.length);
    projectEnd = std::max(projectEnd, a.earlyFinish[n]);
  }
  outOfOrder = beeps;
  return projectEnd;
}

/// Late starts and finishes and the slacks in reverse schedule order; a levelled job's
/// scheduled start is pulled back to its late start, in its record at once.
void BackwardPass(PassArrays& a, int32_t projectEnd) {
  std::fill_n(a.lateFinish.begin(), NumberCount(), projectEnd);
  const bool findCriticalPath = project.header.findCriticalPath;
  for (int i = a.count - 1; i >= 0; --i) {
    const int16_t number = a.order[static_cast<size_t>(i)];
    const size_t n = static_cast<size_t>(number);
    const PassInput& in = a.input[n];
    const int32_t early = a.earlyStart[n];
    int32_t late = a.lateFinish[n] - in.length;
    if (in.completed || a.successorCount[n] == 0 || !findCriticalPath) {
      late = early;
      a.freeSlack[n] = 0;
    }
    int32_t total = late - early;
    if (late < in.scheduledStart) {
      if (in.levelled) {
        JobAt(number).scheduledStart = Stored(late);
      } else {
        late = in.scheduledStart;
      }
      total = 0;
      a.freeSlack[n] = 0;
    }
    a.lateStart[n] = late;
    a.totalSlack[n] = total;
    a.lateFinish[n] = late + in.length;
    for (int k = 0; k < in.prereqCount; ++k) {
      const size_t p = static_cast<size_t>(in.prereqs[k]);
      a.lateFinish[p] = std::min(a.lateFinish[p], late);
      a.freeSlack[p] = std::min(a.freeSlack[p], early - a.earlyFinish[p]);
    }
  }
}

/// Holds every job number's times within the 16-bit range, in one sweep per field.
void ClampTimes(PassArrays& a) {
  const size_t numbers = NumberCount();
  for (std::array<int32_t, kNumbers>* times :
       {&a.earlyStart, &a.earlyFinish, &a.lateStart, &a.lateFinish, &a.totalSlack, &a.freeSlack,
        &a.successorCount}) {
    for (size_t n = 0; n < numbers; ++n) {
      (*times)[n] = Stored((*times)[n]);
    }
  }
}

void StoreTimes(PassArrays& a) {
  ClampTimes(a);
  for (int i = 0; i < a.count; ++i) {
    const size_t n = static_cast<size_t>(a.order[static_cast<size_t>(i)]);
    JobRecord& job = project.jobTable[n].record;
    job.earlyStart = static_cast<int16_t>(a.earlyStart[n]);
    job.earlyFinish = static_cast<int16_t>(a.earlyFinish[n]);
    job.lateStart = static_cast<int16_t>(a.lateStart[n]);
    job.lateFinish = static_cast<int16_t>(a.lateFinish[n]);
    job.totalSlack = static_cast<int16_t>(a.totalSlack[n]);
    job.freeSlack = static_cast<int16_t>(a.freeSlack[n]);
    job.successorCount = static_cast<int16_t>(a.successorCount[n]);
  }
}

/// The work space of the reordering: the schedule order being sorted, by place, and
/// each job's key and label by job number.
struct ReorderArrays {
  std::array<int16_t, kNumbers> order;
  /// The late finish and early start part of the key of the job at each place: when it
  /// is greater than another job's, so is the whole key.
  std::array<int32_t, kNumbers> coarseKey;
  std::array<uint64_t, kNumbers> key;
  /// Labels that rise along the order, 0 for a job not in it; a moved job takes a label
  /// between its new neighbours', so the labels tell which of two jobs stands first.
  std::array<uint32_t, kNumbers> label;
  int count = 0;
};

constexpr uint32_t kLabelSpacing = 1u << 22;  ///< 301 jobs fit below 2^32

ReorderArrays reorderArrays;

/// The reordering key as one number: ascending late finish, then descending early start,
/// then descending late start, so that a job whose key is not greater than another's
/// comes before it (equal keys included).
uint64_t ReorderKey(const JobRecord& job) {
  const auto rising = [](int16_t value) { return static_cast<uint64_t>(value + 32768); };
  const auto falling = [](int16_t value) { return static_cast<uint64_t>(32767 - value); };
  return rising(job.lateFinish) << 32 | falling(job.earlyStart) << 16 | falling(job.lateStart);
}

int32_t CoarseKey(uint64_t key) {
  return static_cast<int32_t>(static_cast<int64_t>(key >> 16) - 0x80000000LL);
}

/// Labels spaced evenly along the order.
void Relabel(ReorderArrays& r) {
  for (int i = 0; i < r.count; ++i) {
    r.label[static_cast<size_t>(r.order[static_cast<size_t>(i)])] =
        static_cast<uint32_t>(i + 1) * kLabelSpacing;
  }
}

void GatherReorder(ReorderArrays& r) {
  std::fill_n(r.label.begin(), NumberCount(), 0u);
  int count = 0;
  for (int16_t n = JobAt(0).scheduleNext; n != 0 && static_cast<size_t>(count) < NumberCount();
       n = JobAt(n).scheduleNext) {
    const size_t i = static_cast<size_t>(count++);
    const uint64_t key = ReorderKey(JobAt(n));
    r.order[i] = n;
    r.coarseKey[i] = CoarseKey(key);
    r.key[static_cast<size_t>(n)] = key;
  }
  r.count = count;
  Relabel(r);
}

/// The job's prerequisite that stands nearest before it in the order, 0 when none does.
int16_t NearestPrereqBefore(const ReorderArrays& r, int16_t number) {
  const JobRecord& job = JobAt(number);
  const uint32_t own = r.label[static_cast<size_t>(number)];
  int16_t nearest = 0;
  uint32_t nearestLabel = 0;
  for (int k = 0; k < kPrereqCount && job.prereqs[k] != 0; ++k) {
    const int16_t p = job.prereqs[k];
    if (p > 0 && static_cast<size_t>(p) < NumberCount()) {
      const uint32_t label = r.label[static_cast<size_t>(p)];
      if (label != 0 && label < own && label > nearestLabel) {
        nearest = p;
        nearestLabel = label;
      }
    }
  }
  return nearest;
}

constexpr int kScanBlock = 8;  ///< places the scan back passes in one step

// Blocks of the order and of the coarse keys as vectors of the compiler, so that one
// block is compared in a few instructions wherever the machine has vector registers.
using OrderBlock = int16_t __attribute__((vector_size(kScanBlock * sizeof(int16_t))));
using KeyHalfBlock = int32_t __attribute__((vector_size(kScanBlock / 2 * sizeof(int32_t))));

/// Whether a vector holds any bit.
template <typename Vector>
bool AnySet(const Vector& vector) {
  uint64_t words[sizeof(Vector) / sizeof(uint64_t)];
  std::memcpy(words, &vector, sizeof words);
  uint64_t any = 0;
  for (uint64_t word : words) {
    any |= word;
  }
  return any != 0;
}

/// Whether the scan may have to stop among the kScanBlock places that end at `last`: at
/// the prerequisite, or at a job whose key may not be greater than the coarse key says.
bool BlockMayStop(const ReorderArrays& r, int last, int16_t prereq, int32_t coarse) {
  const size_t first = static_cast<size_t>(last - kScanBlock + 1);
  OrderBlock orders;
  KeyHalfBlock lowKeys;
  KeyHalfBlock highKeys;
  std::memcpy(&orders, &r.order[first], sizeof orders);
  std::memcpy(&lowKeys, &r.coarseKey[first], sizeof lowKeys);
  std::memcpy(&highKeys, &r.coarseKey[first + kScanBlock / 2], sizeof highKeys);
  const OrderBlock prereqs = OrderBlock{} + prereq;
  const KeyHalfBlock coarses = KeyHalfBlock{} + coarse;
  return AnySet(orders == prereqs) || AnySet((lowKeys <= coarses) | (highKeys <= coarses));
}

/// The place after which the job at place i belongs (-1: first): scanning back from it,
/// past every job that is not its prerequisite and either has a key after its key or
/// needs the job itself.
int PlaceFor(const ReorderArrays& r, int i) {
  const int16_t x = r.order[static_cast<size_t>(i)];
  const uint64_t key = r.key[static_cast<size_t>(x)];
  const int32_t coarse = CoarseKey(key);
  const int16_t prereq = NearestPrereqBefore(r, x);
  int j = i - 1;
  while (j >= 0) {
    if (j >= kScanBlock - 1 && !BlockMayStop(r, j, prereq, coarse)) {
      j -= kScanBlock;
      continue;
    }
    const int16_t y = r.order[static_cast<size_t>(j)];
    if (y == prereq) {
      break;
    }
    if (r.coarseKey[static_cast<size_t>(j)] <= coarse && r.key[static_cast<size_t>(y)] <= key &&
        !listsPrereq(JobAt(y), x)) {
      break;
    }
    --j;
  }
  return j;
}

/// Moves the job at place i to `to`, the jobs between one place on; it takes a label
/// between its new neighbours'.
void MoveBack(ReorderArrays& r, int i, int to) {
  const int16_t x = r.order[static_cast<size_t>(i)];
  const int32_t coarse = r.coarseKey[static_cast<size_t>(i)];
  const size_t from = static_cast<size_t>(to);
  const size_t moved = static_cast<size_t>(i - to);
  const uint32_t below = to == 0 ? 0 : r.label[static_cast<size_t>(r.order[from - 1])];
  const uint32_t above = r.label[static_cast<size_t>(r.order[from])];
  std::memmove(&r.order[from + 1], &r.order[from], sizeof(int16_t) * moved);
  std::memmove(&r.coarseKey[from + 1], &r.coarseKey[from], sizeof(int32_t) * moved);
  r.order[from] = x;
  r.coarseKey[from] = coarse;
  if (above - below < 2) {
    Relabel(r);
  } else {
    r.label[static_cast<size_t>(x)] = below + (above - below) / 2;
  }
}

/// An insertion sort by key that keeps prerequisites before their jobs where it meets
/// them: each job in turn, from the second, moves back to the place PlaceFor finds. After
/// a move the jobs it passed need no second look: each of them stopped behind a job that
/// still stands before it, or needs the moved job, or has a key the moved job's key does
/// not follow, and keys do not change while the order is sorted.
void Reorder(ReorderArrays& r) {
  for (int i = 1; i < r.count; ++i) {
    const int to = PlaceFor(r, i) + 1;
    if (to < i) {
      MoveBack(r, i, to);
    }
  }
}

bool PrereqsStandBefore(int16_t number) {
  const JobRecord& job = JobAt(number);
  for (int k = 0; k < kPrereqCount && job.prereqs[k] != 0; ++k) {
    if (schedulePosition(job.prereqs[k]) >= schedulePosition(number)) {
      return false;
    }
  }
  return true;
}

bool ScheduleIsTopological(const ReorderArrays& r) {
  for (int i = 0; i < r.count; ++i) {
    if (!PrereqsStandBefore(r.order[static_cast<size_t>(i)])) {
      return false;
    }
  }
  return true;
}

}  // namespace

int computeSchedule() {
  const int outOfOrder = schedulePass();
  if (outOfOrder == 0) {
    return 0;
  }
  reorderSchedule();
  return outOfOrder + schedulePass();
}

int schedulePass() {
  PassArrays& arrays = passArrays;
  GatherJobs(arrays);
  CheckOrder(arrays);
  int outOfOrder = 0;
  const int32_t projectEnd = ForwardPass(arrays, outOfOrder);
  BackwardPass(arrays, projectEnd);
  StoreTimes(arrays);
  project.header.projectChanged = true;
  return outOfOrder;
}

void reorderSchedule() {
  ReorderArrays& r = reorderArrays;
  GatherReorder(r);
  Reorder(r);
  LinkScheduleOrder(std::span<const int16_t>(r.order.data(), static_cast<size_t>(r.count)));
  // The insertion sort can leave a prerequisite behind its job: the order 2, 1, 3, where
  // 2 needs 3 and 3 needs 1, can stay as it is. Then the topological sort finishes the
  // job; an order the insertion sort did make topological is kept as it stands.
  if (!ScheduleIsTopological(r)) {
    SortScheduleByPrerequisites();
  }
}
