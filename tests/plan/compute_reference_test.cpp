// The computation of the job schedule against the reference computation on thousands of
// random projects: stale computed values, completed jobs, fixed and levelled starts, slip
// dates, the critical path on and off, times beyond 16 bits, schedule orders intact,
// nearly intact, reversed and shuffled, and prerequisites in loops. Every field of every
// job record, both orders, the positions and the number of beeps must agree.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "project/project.h"
#include "schedule/schedule.h"
#include "plan/reference_schedule.h"
#include "support/project_builder.h"
#include "support/screen_test.h"

namespace {

/// Appends every value of a job table entry: the record's fields in their order, then
/// the position and whether it is in use.
void AppendEntryValues(const JobTableEntry& entry, std::vector<int>& values) {
  const JobRecord& j = entry.record;
  values.insert(values.end(), {j.name.length, j.length});
  values.insert(values.end(), std::begin(j.prereqs), std::end(j.prereqs));
  values.insert(values.end(), {j.earliestStart, j.directCost});
  values.insert(values.end(), std::begin(j.manpower), std::end(j.manpower));
  values.insert(
      values.end(),
      {j.deadline,     j.milestoneAtStart, j.milestoneAtEnd, j.workDone,  j.scheduledStart,
       j.number,       j.earlyStart,       j.earlyFinish,    j.lateStart, j.lateFinish,
       j.totalSlack,   j.freeSlack,        j.completed,      j.noPrereqs, j.successorCount,
       j.scheduleNext, j.schedulePrev,     j.listNext,       j.listPrev,  j.levelled,
       entry.position, entry.inUse});
}

/// What a computation leaves: every job table entry, both orders and the beeps.
struct Outcome {
  std::vector<int> entries;  ///< every entry's values, entry after entry
  std::vector<int16_t> scheduleOrder;
  std::vector<int16_t> listOrder;
  int beeps = 0;
  bool projectChanged = false;
  bool operator==(const Outcome&) const = default;
};

/// The shapes of schedule order the projects come in.
enum class OrderShape { intact, oneJobMoved, someSwaps, reversed, shuffled, count };

/// A random value from 0 to below `bound`.
int Below(std::mt19937& random, int bound) {
  return static_cast<int>(random() % static_cast<unsigned>(bound));
}

bool OneIn(std::mt19937& random, int n) {
  return Below(random, n) == 0;
}

int16_t Value(std::mt19937& random, int bound) {
  return static_cast<int16_t>(Below(random, bound));
}

/// A random schedule order of the numbers, topological for a network whose
/// prerequisites come earlier in `numbers`, then broken into the shape given.
std::vector<int16_t> ShapedOrder(std::vector<int16_t> numbers, OrderShape shape,
                                 std::mt19937& random) {
  const int count = static_cast<int>(numbers.size());
  if (count < 2) {
    return numbers;
  }
  switch (shape) {
    case OrderShape::oneJobMoved: {
      const int from = Below(random, count);
      const int16_t job = numbers[static_cast<size_t>(from)];
      numbers.erase(numbers.begin() + from);
      numbers.insert(numbers.begin() + Below(random, count), job);
      break;
    }
    case OrderShape::someSwaps:
      for (int k = 1 + Below(random, 4); k > 0; --k) {
        std::swap(numbers[static_cast<size_t>(Below(random, count))],
                  numbers[static_cast<size_t>(Below(random, count))]);
      }
      break;
    case OrderShape::reversed:
      std::reverse(numbers.begin(), numbers.end());
      break;
    case OrderShape::shuffled:
      std::shuffle(numbers.begin(), numbers.end(), random);
      break;
    default:
      break;
  }
  return numbers;
}

/// Prerequisites of the job at place i of the topological numbering: up to nine of the
/// jobs before it, sometimes a later one or the job itself (a loop), sometimes one twice,
/// sometimes a number left behind an empty slot.
void PickPrereqs(JobRecord& job, const std::vector<int16_t>& numbers, size_t i, bool loops,
                 std::mt19937& random) {
  const int wanted = Below(random, kPrereqCount + 1);
  int slot = 0;
  for (int k = 0; k < wanted && i > 0; ++k) {
    // Mostly near ones, as in a real network, so that long chains arise.
    const size_t span = std::min<size_t>(i, OneIn(random, 3) ? i : 6);
    job.prereqs[slot++] =
        numbers[i - 1 - static_cast<size_t>(Below(random, static_cast<int>(span)))];
    if (OneIn(random, 12) && slot < kPrereqCount) {
      job.prereqs[slot] = job.prereqs[slot - 1];
      ++slot;
    }
    if (slot >= kPrereqCount) {
      break;
    }
  }
  if (loops && slot < kPrereqCount && OneIn(random, 4)) {
    job.prereqs[slot++] =
        numbers[static_cast<size_t>(Below(random, static_cast<int>(numbers.size())))];
  }
  if (slot + 1 < kPrereqCount && i > 0 && OneIn(random, 20)) {
    job.prereqs[slot + 1] = numbers[static_cast<size_t>(Below(random, static_cast<int>(i)))];
  }
  job.noPrereqs = job.prereqs[0] == 0;
}

/// Stale computed values, as a project changed since its last computation has them.
void StaleTimes(JobRecord& job, std::mt19937& random) {
  for (int16_t* field : {&job.earlyStart, &job.earlyFinish, &job.lateStart, &job.lateFinish,
                         &job.totalSlack, &job.freeSlack, &job.successorCount}) {
    *field = OneIn(random, 3) ? Value(random, 200) : int16_t{0};
  }
}

/// The job's own inputs: length, earliest start, work done, completion, a fixed or
/// levelled start, and now and then lengths that take the times beyond 16 bits.
void PickInputs(JobRecord& job, bool longJobs, std::mt19937& random) {
  job.length = longJobs ? Value(random, 9000) : Value(random, 25);
  job.earliestStart = OneIn(random, 4) ? Value(random, 120) : int16_t{0};
  if (OneIn(random, 30)) {
    job.earliestStart = static_cast<int16_t>(-Value(random, 50));
  }
  job.workDone = OneIn(random, 3) ? Value(random, 10) : int16_t{0};
  job.completed = OneIn(random, 8);
  if (OneIn(random, 4)) {
    job.scheduledStart = Value(random, 150);
    job.levelled = OneIn(random, 2);
  }
  job.manpower[0] = Value(random, 100);
}

/// A random project; `trial` chooses its size and kind.
void BuildRandomProject(int trial, std::mt19937& random) {
  StartTestProject();
  const int jobCount = trial % 50 == 0 ? Below(random, kMaxJobCount + 1) : Below(random, 45);
  // Job numbers scattered over the table, in a random topological numbering.
  std::vector<int16_t> all(kMaxJobCount);
  std::iota(all.begin(), all.end(), int16_t{1});
  std::shuffle(all.begin(), all.end(), random);
  std::vector<int16_t> numbers(all.begin(), all.begin() + jobCount);
  const bool loops = OneIn(random, 5);
  const bool longJobs = OneIn(random, 15);
  const OrderShape shape =
      static_cast<OrderShape>(Below(random, static_cast<int>(OrderShape::count)));
  project.header.slipDate = OneIn(random, 3) ? Value(random, 60) : int16_t{0};
  if (OneIn(random, 40)) {
    project.header.slipDate = static_cast<int16_t>(32000 + Below(random, 768));
  }
  project.header.findCriticalPath = !OneIn(random, 4);
  for (int16_t n : ShapedOrder(numbers, shape, random)) {
    AddJob(n, 0);
  }
  std::vector<int16_t> listOrder = numbers;
  std::shuffle(listOrder.begin(), listOrder.end(), random);
  for (int16_t n : listOrder) {
    UnlinkJob(JobOrder::list, n);
    LinkJobAfter(JobOrder::list, n, PreviousJob(JobOrder::list, 0));
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    JobRecord& job = JobAt(numbers[i]);
    PickInputs(job, longJobs, random);
    PickPrereqs(job, numbers, i, loops, random);
    StaleTimes(job, random);
  }
}

}  // namespace

class ComputationAgainstReference : public ScreenTest {
 protected:
  /// Runs `compute` on the project as it stands and returns what it left.
  template <typename Compute>
  Outcome Run(Compute compute) {
    screen.sounds.clear();
    project.header.projectChanged = false;
    compute();
    Outcome outcome;
    for (const JobTableEntry& entry : project.jobTable) {
      AppendEntryValues(entry, outcome.entries);
    }
    outcome.scheduleOrder = JobsInOrder(JobOrder::schedule);
    outcome.listOrder = JobsInOrder(JobOrder::list);
    outcome.beeps = ErrorBeeps();
    outcome.projectChanged = project.header.projectChanged;
    return outcome;
  }

  /// The reference and the job schedule's own computation from the same project.
  template <typename Compute, typename Reference>
  void Compare(Compute compute, Reference reference, const std::string& what) {
    const ProjectState before = project;
    const Outcome expected = Run(reference);
    project = before;
    const Outcome got = Run(compute);
    ASSERT_EQ(got.beeps, expected.beeps) << what;
    ASSERT_EQ(got.scheduleOrder, expected.scheduleOrder) << what;
    ASSERT_EQ(got.listOrder, expected.listOrder) << what;
    const size_t valuesPerEntry = got.entries.size() / project.jobTable.size();
    const auto differs =
        std::mismatch(got.entries.begin(), got.entries.end(), expected.entries.begin());
    ASSERT_TRUE(differs.first == got.entries.end())
        << what << ": job " << (differs.first - got.entries.begin()) / valuesPerEntry << ", value "
        << (differs.first - got.entries.begin()) % valuesPerEntry << " is " << *differs.first
        << " instead of " << *differs.second;
    ASSERT_TRUE(got == expected) << what;
  }
};

TEST_F(ComputationAgainstReference, RandomProjects) {
  std::mt19937 random(19);
  for (int trial = 0; trial < 4000; ++trial) {
    BuildRandomProject(trial, random);
    const std::string what = "trial " + std::to_string(trial);
    Compare([] { ::ErrorBeeps(computeSchedule()); }, [] { ReferenceComputeSchedule(); }, what);
    // The computed project again: now the order is the reordered one and the values fresh.
    Compare([] { ::ErrorBeeps(computeSchedule()); }, [] { ReferenceComputeSchedule(); },
            what + ", again");
  }
}

TEST_F(ComputationAgainstReference, PassAndReorderingOnTheirOwn) {
  std::mt19937 random(1919);
  for (int trial = 0; trial < 1500; ++trial) {
    BuildRandomProject(trial, random);
    const std::string what = "trial " + std::to_string(trial);
    Compare([] { ::ErrorBeeps(schedulePass()); }, [] { ReferenceSchedulePass(); }, what + ", pass");
    Compare([] { reorderSchedule(); }, [] { ReferenceReorderSchedule(); }, what + ", reordering");
  }
}
