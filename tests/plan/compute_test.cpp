#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "project/project.h"
#include "schedule/schedule.h"
#include "support/project_builder.h"
#include "support/screen_test.h"

namespace {

/// The computed values of one job, in the order early start, early finish, late start,
/// late finish, total slack, free slack, successors.
struct Times {
  int earlyStart, earlyFinish, lateStart, lateFinish, totalSlack, freeSlack, successors;
  bool operator==(const Times&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Times& t) {
  return out << "{ES " << t.earlyStart << ", EF " << t.earlyFinish << ", LS " << t.lateStart
             << ", LF " << t.lateFinish << ", TS " << t.totalSlack << ", FS " << t.freeSlack
             << ", successors " << t.successors << "}";
}

Times TimesOf(int16_t number) {
  const JobRecord& j = JobAt(number);
  return {j.earlyStart, j.earlyFinish, j.lateStart,     j.lateFinish,
          j.totalSlack, j.freeSlack,   j.successorCount};
}

int16_t Position(int16_t number) {
  return project.jobTable[static_cast<size_t>(number)].position;
}

/// One job of a hand-made network, added in the order given.
struct JobSpec {
  int16_t number;
  int16_t length;
  std::initializer_list<int16_t> prereqs;
};

}  // namespace

class ScheduleComputation : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartTestProject();
  }

  void Add(std::initializer_list<JobSpec> jobs) {
    for (const JobSpec& job : jobs) {
      AddJob(job.number, job.length, job.prereqs);
    }
  }

  /// Every job's values against the expected ones, by job number.
  void ExpectTimes(std::initializer_list<std::pair<int16_t, Times>> expected) {
    for (const auto& [number, times] : expected) {
      EXPECT_EQ(TimesOf(number), times) << "job " << number;
    }
  }

  /// The schedule order and the positions that count it.
  void ExpectScheduleOrder(const std::vector<int16_t>& expected) {
    EXPECT_EQ(JobsInOrder(JobOrder::schedule), expected);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(Position(expected[i]), static_cast<int16_t>(i + 1)) << "job " << expected[i];
    }
  }
};

TEST_F(ScheduleComputation, ProjectWithoutJobs) {
  project.header.projectChanged = false;
  computeSchedule();
  EXPECT_TRUE(project.header.projectChanged);
  EXPECT_EQ(TimesOf(0), (Times{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Sounds(), 0);
}

TEST_F(ScheduleComputation, StartOfAJobWithoutPrerequisites) {
  struct Case {
    int16_t earliestStart, slipDate, workDone, length;
    int expectedStart;
  };
  const Case cases[] = {
      {0, 0, 0, 4, 0},           // nothing holds the job back
      {5, 12, 4, 3, 8},          // the slip date less the work done is later
      {9, 12, 4, 3, 9},          // the earliest start is later
      {0, 3, 5, 6, 0},           // more work done than the slip: the project start
      {-7, 0, 3, 2, 0},          // an empty prerequisite slot keeps starts at 0 or later
      {0, 32767, 0, 10, 32767},  // finishing beyond the last time unit is held there
  };
  for (const Case& c : cases) {
    StartTestProject();
    JobRecord& job = AddJob(1, c.length);
    job.earliestStart = c.earliestStart;
    job.workDone = c.workDone;
    project.header.slipDate = c.slipDate;
    computeSchedule();
    const int finish = std::min(c.expectedStart + c.length, 32767);
    // Without successors the job has no slack: its late times are its early times.
    EXPECT_EQ(TimesOf(1), (Times{c.expectedStart, finish, c.expectedStart, finish, 0, 0, 0}))
        << "earliest " << c.earliestStart << ", slip " << c.slipDate << ", done " << c.workDone;
  }
}

TEST_F(ScheduleComputation, NetworkWithAndWithoutCriticalPath) {
  // 1 leads to 2, 3 and 5; 2 and 3 lead to 4. 5 has no successor.
  Add({{1, 3, {}}, {2, 2, {1}}, {3, 5, {1}}, {4, 1, {2, 3}}, {5, 2, {1}}});
  computeSchedule();
  EXPECT_EQ(Sounds(), 0);
  ExpectTimes({
      {1, {0, 3, 0, 3, 0, 0, 3}},
      {2, {3, 5, 6, 8, 3, 3, 1}},
      {3, {3, 8, 3, 8, 0, 0, 1}},
      {4, {8, 9, 8, 9, 0, 0, 0}},
      // A job without successors gets no slack, so it counts as critical.
      {5, {3, 5, 3, 5, 0, 0, 0}},
  });

  project.header.findCriticalPath = false;
  computeSchedule();
  ExpectTimes({
      {1, {0, 3, 0, 3, 0, 0, 3}},
      {2, {3, 5, 3, 5, 0, 0, 1}},
      {3, {3, 8, 3, 8, 0, 0, 1}},
      {4, {8, 9, 8, 9, 0, 0, 0}},
      {5, {3, 5, 3, 5, 0, 0, 0}},
  });
  ExpectScheduleOrder({1, 2, 3, 4, 5});
}

TEST_F(ScheduleComputation, ScheduledPrerequisiteDelaysItsSuccessors) {
  JobRecord& first = AddJob(1, 3);
  first.earliestStart = 3;
  first.scheduledStart = 10;
  AddJob(2, 2, {1});
  computeSchedule();
  // The scheduled start does not move job 1's own early start; job 2 waits for 10 + 3.
  ExpectTimes({
      {1, {3, 6, 10, 13, 7, 7, 1}},
      {2, {13, 15, 13, 15, 0, 0, 0}},
  });
  EXPECT_EQ(JobAt(1).scheduledStart, 10);
}

TEST_F(ScheduleComputation, CompletedJobKeepsItsEarlyStart) {
  // 1 leads through 2 to 3; 3 and the long job 4 lead to 5, so 3 has slack.
  Add({{1, 4, {}}, {2, 3, {1}}, {3, 1, {2}}, {4, 20, {}}, {5, 1, {3, 4}}});
  JobRecord& done = JobAt(2);
  done.completed = true;
  done.workDone = 3;
  done.earlyStart = 6;  // from an earlier computation; job 1 now finishes at 4
  computeSchedule();
  ExpectTimes({
      {1, {0, 4, 2, 6, 2, 2, 1}},
      // A completed job has no slack: its late start is its early start.
      {2, {6, 9, 6, 9, 0, 0, 1}},
      {3, {9, 10, 19, 20, 10, 10, 1}},
      {4, {0, 20, 0, 20, 0, 0, 1}},
      {5, {20, 21, 20, 21, 0, 0, 0}},
  });
}

TEST_F(ScheduleComputation, ScheduledStartBeyondTheLateStart) {
  // Job 2 (early and late start 8, no successor) is scheduled at 11; job 3 sets the
  // project end at 20.
  struct Case {
    bool levelled;
    Times first, second;
    int scheduledStart;
  };
  const Case cases[] = {
      // The late start follows the scheduled start and limits job 1's late finish.
      {false, {0, 8, 3, 11, 3, 0, 1}, {8, 11, 11, 14, 0, 0, 0}, 11},
      // Levelling never pushes a job past its late start: the scheduled start comes back.
      {true, {0, 8, 0, 8, 0, 0, 1}, {8, 11, 8, 11, 0, 0, 0}, 8},
  };
  for (const Case& c : cases) {
    StartTestProject();
    AddJob(1, 8);
    JobRecord& second = AddJob(2, 3, {1});
    second.scheduledStart = 11;
    second.levelled = c.levelled;
    AddJob(3, 20);
    computeSchedule();
    SCOPED_TRACE(c.levelled ? "levelled" : "not levelled");
    ExpectTimes({{1, c.first}, {2, c.second}, {3, {0, 20, 0, 20, 0, 0, 0}}});
    EXPECT_EQ(JobAt(2).scheduledStart, c.scheduledStart);
  }
}

TEST_F(ScheduleComputation, TimesBeyondSixteenBitsAreHeldAtTheLimit) {
  // A chain of 40 jobs of 999 units: from job 33 on the finishes pass 32767. The slacks
  // are computed from the full values, so the whole chain stays critical.
  AddJob(1, 999);
  for (int16_t n = 2; n <= 40; ++n) {
    AddJob(n, 999, {static_cast<int16_t>(n - 1)});
  }
  computeSchedule();
  EXPECT_EQ(TimesOf(32), (Times{30969, 31968, 30969, 31968, 0, 0, 1}));
  EXPECT_EQ(TimesOf(33), (Times{31968, 32767, 31968, 32767, 0, 0, 1}));
  for (int16_t n = 34; n <= 40; ++n) {
    EXPECT_EQ(TimesOf(n), (Times{32767, 32767, 32767, 32767, 0, 0, n < 40 ? 1 : 0})) << "job " << n;
  }
}

TEST_F(ScheduleComputation, BrokenOrderIsReorderedAndComputedAgain) {
  struct Case {
    const char* what;
    std::initializer_list<JobSpec> jobs;  // in schedule order
    std::vector<int16_t> order;           // after the computation
    int beeps;
  };
  const Case cases[] = {
      {"the first job needs a later one: one reordering fixes it",
       {{2, 2, {1}}, {1, 3, {}}},
       {1, 2},
       1},
      {"an unrelated job with a late finish between the others goes between them",
       {{2, 3, {1}}, {1, 3, {}}, {4, 4, {}}},
       {1, 4, 2},
       1},
      {"of two unrelated jobs with equal late finish, the later early start comes first",
       {{3, 3, {}}, {2, 1, {1}}, {1, 2, {}}},
       {1, 2, 3},
       1},
      {"2 needs 3 and 3 needs 1: the insertion sort leaves 2 first, the sort finishes it",
       {{2, 1, {3}}, {1, 2, {}}, {3, 1, {1}}},
       {1, 3, 2},
       1},
      {"one beep for each prerequisite out of order",
       {{3, 1, {1, 2}}, {2, 1, {}}, {1, 1, {}}},
       {2, 1, 3},
       2},
      {"an order that is already topological stays, without a beep",
       {{5, 1, {}}, {1, 1, {}}, {2, 4, {1, 5}}},
       {5, 1, 2},
       0},
      {"prerequisites in a loop: the reordering still ends, and the second pass beeps again",
       {{1, 1, {2}}, {2, 1, {1}}},
       {1, 2},
       2},
  };
  for (const Case& c : cases) {
    StartTestProject();
    screen.sounds.clear();
    Add(c.jobs);
    // The core counts the prerequisites out of order; the screen sounds one beep for each.
    ::ErrorBeeps(computeSchedule());
    SCOPED_TRACE(c.what);
    ExpectScheduleOrder(c.order);
    EXPECT_EQ(ErrorBeeps(), c.beeps);
    EXPECT_EQ(Sounds(), c.beeps);
  }
}

TEST_F(ScheduleComputation, SecondPassComputesTheReorderedSchedule) {
  // Schedule order 2, 1, 3 with 2 needing 3 and 3 needing 1.
  Add({{2, 1, {3}}, {1, 2, {}}, {3, 1, {1}}});
  computeSchedule();
  ExpectScheduleOrder({1, 3, 2});
  ExpectTimes({
      {1, {0, 2, 0, 2, 0, 0, 1}},
      {3, {2, 3, 2, 3, 0, 0, 1}},
      {2, {3, 4, 3, 4, 0, 0, 0}},
  });
  screen.sounds.clear();
  EXPECT_FALSE(schedulePass());
  EXPECT_EQ(Sounds(), 0);
}

TEST_F(ScheduleComputation, RandomNetworksInRandomOrders) {
  std::mt19937 random(20240611);
  for (int trial = 0; trial < 300; ++trial) {
    StartTestProject();
    const int jobCount = 1 + static_cast<int>(random() % 40);
    // Job n may need any lower-numbered job; the schedule order is shuffled.
    std::vector<int16_t> numbers;
    for (int16_t n = 1; n <= jobCount; ++n) {
      numbers.push_back(n);
    }
    std::shuffle(numbers.begin(), numbers.end(), random);
    project.header.slipDate = static_cast<int16_t>(random() % 4 == 0 ? random() % 30 : 0);
    for (int16_t n : numbers) {
      JobRecord& job = AddJob(n, static_cast<int16_t>(random() % 20));
      int slot = 0;
      for (int16_t p = 1; p < n && slot < kPrereqCount; ++p) {
        if (random() % 4 == 0) {
          job.prereqs[slot++] = p;
        }
      }
      job.earliestStart = static_cast<int16_t>(random() % 3 == 0 ? random() % 50 : 0);
      job.workDone = static_cast<int16_t>(random() % 5);
    }
    computeSchedule();
    SCOPED_TRACE("trial " + std::to_string(trial));

    const std::vector<int16_t> order = JobsInOrder(JobOrder::schedule);
    ASSERT_EQ(order.size(), static_cast<size_t>(jobCount));
    int projectEnd = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      ASSERT_EQ(Position(order[i]), static_cast<int16_t>(i + 1));
      projectEnd = std::max<int>(projectEnd, JobAt(order[i]).earlyFinish);
    }
    for (int16_t n : order) {
      const JobRecord& job = JobAt(n);
      int start = std::max({0, int{job.earliestStart}, project.header.slipDate - job.workDone});
      for (int16_t p : job.prereqs) {
        if (p != 0) {
          ASSERT_LT(Position(p), Position(n)) << "job " << n << " needs " << p;
          start = std::max<int>(start, JobAt(p).earlyFinish);
        }
      }
      int successors = 0;
      int lateFinish = projectEnd;
      int freeSlack = 32767;
      for (int16_t s : order) {
        const JobRecord& successor = JobAt(s);
        if (std::count(std::begin(successor.prereqs), std::end(successor.prereqs), n) > 0) {
          ++successors;
          lateFinish = std::min<int>(lateFinish, successor.lateStart);
          freeSlack = std::min(freeSlack, successor.earlyStart - (start + job.length));
        }
      }
      const Times expected =
          successors == 0 ? Times{start, start + job.length, start, start + job.length, 0, 0, 0}
                          : Times{start,
                                  start + job.length,
                                  lateFinish - job.length,
                                  lateFinish,
                                  lateFinish - job.length - start,
                                  freeSlack,
                                  successors};
      ASSERT_EQ(TimesOf(n), expected) << "job " << n;
      EXPECT_GE(expected.totalSlack, 0) << "job " << n;
      EXPECT_GE(expected.freeSlack, 0) << "job " << n;
      EXPECT_LE(expected.freeSlack, expected.totalSlack) << "job " << n;
    }
  }
}
