// The stable topological sort of the schedule order: hand-made orders, and random ones
// compared with the reference search (networks without and with loops, prerequisites
// outside the order or the table, repeated prerequisites, numbers behind an empty slot).
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "project/project.h"
#include "support/project_builder.h"
#include "support/reference_order_sort.h"

namespace {

struct JobSpec {
  int16_t number;
  std::initializer_list<int16_t> prereqs;
};

/// The positions of every job table entry and the links of the schedule order.
std::vector<int16_t> PositionsAndLinks() {
  std::vector<int16_t> values;
  for (const JobTableEntry& entry : project.jobTable) {
    values.insert(values.end(),
                  {entry.position, entry.record.scheduleNext, entry.record.schedulePrev});
  }
  return values;
}

/// A random prerequisite: mostly a job earlier in `numbers` (so the network has no loop),
/// with `loops` any job of the order, and now and then a job outside the order or a
/// number outside the table.
int16_t RandomPrereq(const std::vector<int16_t>& numbers, size_t i, bool loops,
                     std::mt19937& random) {
  const unsigned pick = random() % 40;
  if (pick == 0) {
    return static_cast<int16_t>(kMaxJobCount + 1 + random() % 5);
  }
  if (pick == 1) {
    return static_cast<int16_t>(-static_cast<int>(1 + random() % 5));
  }
  if (pick == 2 || pick == 3) {
    return static_cast<int16_t>(1 + random() % kMaxJobCount);  // maybe not in the order
  }
  if (loops || i == 0) {
    return numbers[random() % numbers.size()];
  }
  return numbers[random() % i];
}

}  // namespace

TEST(TopologicalSort, HandMadeOrders) {
  struct Case {
    const char* what;
    std::initializer_list<JobSpec> jobs;  // in schedule order
    std::vector<int16_t> sorted;
    bool placeable;
  };
  const Case cases[] = {
      {"an empty order", {}, {}, true},
      {"a topological order stays", {{3, {}}, {1, {3}}, {2, {3, 1}}}, {3, 1, 2}, true},
      {"each job goes right behind its last prerequisite",
       {{4, {2}}, {1, {}}, {3, {}}, {2, {1}}},
       {1, 3, 2, 4},
       true},
      {"a job waits for both of its prerequisites",
       {{3, {1, 2}}, {2, {}}, {1, {}}},
       {2, 1, 3},
       true},
      {"a loop: the first remaining job is taken",
       {{5, {}}, {1, {2}}, {2, {1}}, {3, {1}}},
       {5, 1, 2, 3},
       false},
      {"a prerequisite outside the order", {{1, {}}, {2, {7}}, {3, {1}}}, {1, 3, 2}, false},
  };
  for (const Case& c : cases) {
    StartTestProject();
    for (const JobSpec& job : c.jobs) {
      AddJob(job.number, 1, job.prereqs);
    }
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SortScheduleByPrerequisites(), c.placeable);
    EXPECT_EQ(JobsInOrder(JobOrder::schedule), c.sorted);
    for (size_t i = 0; i < c.sorted.size(); ++i) {
      EXPECT_EQ(project.jobTable[static_cast<size_t>(c.sorted[i])].position,
                static_cast<int16_t>(i + 1));
    }
  }
}

TEST(TopologicalSort, AgreesWithTheReferenceOnRandomOrders) {
  std::mt19937 random(2026);
  for (int trial = 0; trial < 3000; ++trial) {
    StartTestProject();
    const int jobCount =
        static_cast<int>(trial % 40 == 0 ? random() % (kMaxJobCount + 1) : random() % 40);
    std::vector<int16_t> all(kMaxJobCount);
    std::iota(all.begin(), all.end(), int16_t{1});
    std::shuffle(all.begin(), all.end(), random);
    const std::vector<int16_t> numbers(all.begin(), all.begin() + jobCount);
    std::vector<int16_t> order = numbers;
    if (random() % 4 != 0) {
      std::shuffle(order.begin(), order.end(), random);
    }
    for (int16_t n : order) {
      AddJob(n, 1);
    }
    const bool loops = random() % 4 == 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
      JobRecord& job = JobAt(numbers[i]);
      const int wanted = static_cast<int>(random() % (kPrereqCount + 1));
      for (int k = 0; k < wanted; ++k) {
        job.prereqs[k] = RandomPrereq(numbers, i, loops, random);
      }
      if (wanted + 1 < kPrereqCount && random() % 10 == 0) {
        job.prereqs[wanted + 1] = numbers[random() % numbers.size()];
      }
    }
    const ProjectState before = project;
    const bool expectedPlaceable = ReferenceSortScheduleByPrerequisites();
    const std::vector<int16_t> expectedOrder = JobsInOrder(JobOrder::schedule);
    const std::vector<int16_t> expectedPositions = PositionsAndLinks();
    project = before;
    SCOPED_TRACE("trial " + std::to_string(trial));
    ASSERT_EQ(SortScheduleByPrerequisites(), expectedPlaceable);
    ASSERT_EQ(JobsInOrder(JobOrder::schedule), expectedOrder);
    ASSERT_EQ(PositionsAndLinks(), expectedPositions);
    ASSERT_EQ(JobsInOrder(JobOrder::list), order);
  }
}
