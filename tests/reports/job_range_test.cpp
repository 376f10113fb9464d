/*
 * Checks which jobs a report covers, by walking the range the way a report does and collecting the
 * jobs that pass the skill filter. The jobs are listed out of number order, so a walk by job
 * number would give different results.
 */
#include <vector>

#include "report_options_test.h"

namespace {

using Numbers = std::vector<int16_t>;

/// The jobs of the range that pass the skill filter, as a report walks them.
Numbers CoveredJobs() {
  // Job number 0 ends the walk, so it can never be a real job.
  Numbers covered;
  for (int16_t n = FirstJobInRange(); n != 0; n = NextJobInRange(n)) {
    if (JobIsCovered(n)) {
      covered.push_back(n);
    }
  }
  return covered;
}

class JobRangeTest : public ReportOptionsTest {
 protected:
  /// Five jobs listed as 3, 1, 4, 5, 2.
  void SetUp() override {
    ReportOptionsTest::SetUp();
    for (int16_t n = 1; n <= 5; ++n) {
      AddJob(n, 1);
    }
    SetListOrder({3, 1, 4, 5, 2});
  }
};

TEST_F(JobRangeTest, TheRangeRunsAlongTheListOrderFromFirstToLast) {
  struct Case {
    const char* name;
    int16_t first;
    int16_t last;
    Numbers covered;
  };
  // A bound of 0 leaves that end open. The last job ends the walk only when it is met: from 5 to 1
  // it is never met, so the walk runs to the end. From 4 to 1 is empty, because 1 stands directly
  // before 4.
  const Case cases[] = {
      {"whole list", 0, 0, {3, 1, 4, 5, 2}},
      {"first and last named", 1, 5, {1, 4, 5}},
      {"from the first in list", 0, 4, {3, 1, 4}},
      {"to the last in list", 4, 0, {4, 5, 2}},
      {"last naming the last job", 1, 2, {1, 4, 5, 2}},
      {"first naming the first job", 3, 1, {3, 1}},
      {"one job", 4, 4, {4}},
      {"last before first runs to the end", 5, 1, {5, 2}},
      {"first right after last is empty", 4, 1, {}},
      {"last job to first job", 2, 3, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reportOptions.firstJob = c.first;
    reportOptions.lastJob = c.last;
    EXPECT_EQ(CoveredJobs(), c.covered);
  }
}

TEST_F(JobRangeTest, TheSkillFilterKeepsOnlyJobsWithManpowerInTheSkill) {
  // manpower counts from 0, so index 6 is skill 7.
  JobAt(1).manpower[6] = 5;  // skill 7
  JobAt(5).manpower[6] = 1;
  JobAt(4).manpower[5] = 9;  // skill 6 only
  reportOptions.skillFilter = 7;
  EXPECT_EQ(CoveredJobs(), (Numbers{1, 5}));
  reportOptions.firstJob = 4;
  EXPECT_EQ(CoveredJobs(), (Numbers{5}));
  reportOptions.skillFilter = 0;
  EXPECT_EQ(CoveredJobs(), (Numbers{4, 5, 2}));
}

TEST_F(JobRangeTest, AnEmptyListHasAnEmptyRange) {
  StartTestProject();
  EXPECT_EQ(FirstJobInRange(), 0);
}

}  // namespace
