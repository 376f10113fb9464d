// A project file whose jobs do not stand behind their prerequisites: loading and then
// computing must give the schedule order that computing the same jobs in the same order
// gives, while loading alone keeps every stored value.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "project/project.h"
#include "files/files.h"
#include "schedule/schedule.h"
#include "support/project_builder.h"
#include "support/screen_test.h"

namespace {

struct StoredJob {
  int16_t number;
  int16_t length;
  std::initializer_list<int16_t> prereqs;
};

class LoadedOrder : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetLoadedOrderRule(orderLoadedSchedule);
  }
  void TearDown() override {
    ResetFileCommands();
    ScreenTest::TearDown();
  }

  /// A new project with the jobs in schedule order as given, each with stored values
  /// that no computation of them gives.
  static void Build(std::initializer_list<StoredJob> jobs) {
    StartTestProject();
    project.firstStart = false;
    for (const StoredJob& stored : jobs) {
      JobRecord& job = AddJob(stored.number, stored.length, stored.prereqs);
      job.earlyStart = job.lateStart = static_cast<int16_t>(100 + stored.number);
      job.earlyFinish = job.lateFinish = static_cast<int16_t>(200 + stored.number);
      job.successorCount = 7;
    }
  }
};

TEST_F(LoadedOrder, LoadingAndComputingOrdersAsComputingTheJobsAsStored) {
  struct Case {
    const char* what;
    std::initializer_list<StoredJob> jobs;  // in the order of the file
  };
  const Case cases[] = {
      {"the reordering places an unrelated job between the others, unlike a topological "
       "sort",
       {{2, 3, {1}}, {1, 3, {}}, {4, 4, {}}}},
      {"of two unrelated jobs with equal late finish, the later early start comes first",
       {{3, 3, {}}, {2, 1, {1}}, {1, 2, {}}}},
      {"the reordering leaves 2 before 3, which it needs; the topological sort finishes",
       {{2, 1, {3}}, {1, 2, {}}, {3, 1, {1}}}},
      {"a longer network stored backwards",
       {{6, 2, {4, 5}}, {5, 1, {2}}, {4, 3, {1, 3}}, {3, 2, {2}}, {2, 4, {}}, {1, 1, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.jobs);
    computeSchedule();
    const std::vector<int16_t> computed = JobsInOrder(JobOrder::schedule);

    Build(c.jobs);
    const std::vector<int16_t> stored = JobsInOrder(JobOrder::schedule);
    ASSERT_EQ(WriteProject("B:ORDER.DAT"), 0);
    ASSERT_EQ(ReadProject("B:ORDER.DAT"), 0);
    EXPECT_TRUE(ProjectIsConsistent());
    EXPECT_FALSE(project.header.projectChanged);
    for (int16_t n : stored) {  // the stored values stand until the next computation
      EXPECT_EQ(JobAt(n).earlyStart, 100 + n) << "job " << n;
      EXPECT_EQ(JobAt(n).lateFinish, 200 + n) << "job " << n;
      EXPECT_EQ(JobAt(n).successorCount, 7) << "job " << n;
    }
    computeSchedule();
    EXPECT_EQ(JobsInOrder(JobOrder::schedule), computed);
  }
}

TEST_F(LoadedOrder, AnOrderThatIsTopologicalAlreadyIsKept) {
  Build({{5, 1, {}}, {1, 1, {}}, {2, 4, {1, 5}}});
  ASSERT_EQ(WriteProject("B:ORDER.DAT"), 0);
  ASSERT_EQ(ReadProject("B:ORDER.DAT"), 0);
  EXPECT_EQ(JobsInOrder(JobOrder::schedule), (std::vector<int16_t>{5, 1, 2}));
  EXPECT_EQ(Sounds(), 0);
}

TEST_F(LoadedOrder, AFileWithALoopIsStillRefused) {
  Build({{1, 1, {3}}, {2, 1, {1}}, {3, 1, {2}}});
  ASSERT_EQ(WriteProject("B:LOOP.DAT"), 0);
  EXPECT_EQ(ReadProject("B:LOOP.DAT"), kBadInputFormat);
  EXPECT_EQ(project.jobCount, 0);
  EXPECT_TRUE(ProjectIsConsistent());
}

}  // namespace
