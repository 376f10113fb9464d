/*
 * Runs `SortJobs` over a small project and checks the list order it leaves behind. Each test fills
 * in the fields that serve as sort key, sorts by an order number and compares the job numbers read
 * back through `ListOrder`. Ties matter as much as keys: jobs with equal keys must stay as they
 * were listed, so the list order before the sort is part of each expected result where keys tie.
 */
#include <string>
#include <vector>

#include "report_options_test.h"

namespace {

using Numbers = std::vector<int16_t>;

class SortJobsTest : public ReportOptionsTest {
 protected:
  void SetUp() override {
    ReportOptionsTest::SetUp();
    MakeJobs();
  }

  /// A new project with six jobs listed as 2, 5, 1, 6, 4, 3.
  static void MakeJobs() {
    StartTestProject();
    for (int16_t n = 1; n <= 6; ++n) {
      AddJob(n, 1);
    }
    // Job 6 stands before job 3 here, so a tie broken by job number instead of listed position
    // shows up as a wrong result.
    SetListOrder({2, 5, 1, 6, 4, 3});
  }
};

TEST_F(SortJobsTest, EveryNumberKeySortsAscendingAndKeepsEqualKeysInTheirOrder) {
  using Setter = void (*)(JobRecord&, int16_t);
  struct Case {
    int order;
    Setter set;
  };
  const Case cases[] = {
      {3, [](JobRecord& j, int16_t v) { j.length = v; }},
      {4, [](JobRecord& j, int16_t v) { j.earliestStart = v; }},
      {5, [](JobRecord& j, int16_t v) { j.earlyStart = v; }},
      {6, [](JobRecord& j, int16_t v) { j.lateFinish = v; }},
      {7, [](JobRecord& j, int16_t v) { j.scheduledStart = v; }},
      {8, [](JobRecord& j, int16_t v) { j.deadline = v; }},
      {9, [](JobRecord& j, int16_t v) { j.earlyStart = v; }},  // no fixed start, no end mark
      {10, [](JobRecord& j, int16_t v) { j.totalSlack = v; }},
      {11, [](JobRecord& j, int16_t v) { j.successorCount = v; }},
  };
  // Keys of jobs 1 to 6: jobs 1, 6 and 3 share a key and keep their listed order.
  const int16_t keys[] = {7, -3, 7, 0, 300, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    // Each case needs a new project: the list must be unsorted again, and a fixed start left over
    // from order 7 would hide the early starts that order 9 is to sort by.
    MakeJobs();
    for (int16_t n = 1; n <= 6; ++n) {
      c.set(JobAt(n), keys[n - 1]);
    }
    SortJobs(c.order);
    // Keys in this order: -3, 0, 7, 7, 7, 300. The negative key comes first, so keys compare as
    // signed numbers.
    EXPECT_EQ(ListOrder(), (Numbers{2, 4, 1, 6, 3, 5}));
    EXPECT_EQ(JobsInOrder(JobOrder::schedule), (Numbers{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(reportOptions.appliedOrder, c.order);
    EXPECT_TRUE(ProjectIsConsistent());
  }
}

TEST_F(SortJobsTest, JobNumberAndCurrentOrder) {
  EnterReportOptions();  // positions: the listed order 2, 5, 1, 6, 4, 3
  // The positions must be recorded before this sort, as it overwrites the listed order that
  // `kCurrentOrder` brings back.
  SortJobs(1);
  EXPECT_EQ(ListOrder(), (Numbers{1, 2, 3, 4, 5, 6}));
  SortJobs(kCurrentOrder);
  EXPECT_EQ(ListOrder(), (Numbers{2, 5, 1, 6, 4, 3}));
  EXPECT_EQ(reportOptions.appliedOrder, kCurrentOrder);
}

TEST_F(SortJobsTest, NamesCompareByCharacterCodesWithAPrefixFirst) {
  // Code 82h has to sort after the letters, which fails if characters compare as signed values.
  const char* names[] = {"Beam", "Be", "beam", "Axle", "Beam", "\x82tude"};
  for (int16_t n = 1; n <= 6; ++n) {
    JobAt(n).name.Set(names[n - 1]);
  }
  SortJobs(2);
  // Listed 2 Be, 5 Beam, 1 Beam, 6 (code 82h), 4 Axle, 3 beam.
  EXPECT_EQ(ListOrder(), (Numbers{4, 2, 5, 1, 3, 6}));
}

TEST_F(SortJobsTest, SlashTagGroupsByTheTagAndPutsUntaggedNamesLast) {
  const char* names[] = {"Pour/B", "Dig/A", "Plan", "Roof/B", "Wall", "Frame/A/2"};
  for (int16_t n = 1; n <= 6; ++n) {
    JobAt(n).name.Set(names[n - 1]);
  }
  SetListOrder({1, 2, 3, 4, 5, 6});
  // Job 6 with tag A/2 is expected before job 2 with tag A, so a shorter tag does not go first
  // here as a shorter name does in order 2.
  SortJobs(12);
  // Keys: B|Pour, A|Dig, |Plan, B|Roof, |Wall, A/2|Frame.
  EXPECT_EQ(ListOrder(), (Numbers{6, 2, 1, 4, 3, 5}));
}

TEST_F(SortJobsTest, TheExampleOfThreeSlashTaggedNames) {
  // `AddNamedJobs` numbers from 1, so the six jobs of the fixture must go first.
  StartTestProject();
  AddNamedJobs({"Pour/B", "Dig/A", "Plan"});
  SortJobs(12);
  EXPECT_EQ(ListOrder(), (Numbers{2, 1, 3}));
}

TEST_F(SortJobsTest, MilestoneTimeIsTheFixedStartOrTheEarlyStartPlusTheLengthAtTheEnd) {
  struct Milestone {
    int16_t scheduledStart;
    int16_t earlyStart;
    int16_t length;
    bool atEnd;
  };
  // In 16 bits the sum for job 3 would wrap to -32756 and put it first. Job 4 counts as 14, not
  // 23, because its length is ignored without the end mark.
  const Milestone jobs[] = {
      {0, 10, 5, true},      // 15
      {12, 30, 5, false},    // 12: the fixed start counts, not the early start
      {32760, 0, 20, true},  // 32780: later than every other, no wrap round
      {0, 14, 9, false},     // 14
      {0, 20, 0, false},     // 20
      {16, 0, 4, true},      // 20, listed after job 5
  };
  for (int16_t n = 1; n <= 6; ++n) {
    const Milestone& m = jobs[n - 1];
    JobRecord& job = JobAt(n);
    job.scheduledStart = m.scheduledStart;
    job.earlyStart = m.earlyStart;
    job.length = m.length;
    job.milestoneAtEnd = m.atEnd;
  }
  SortJobs(9);
  EXPECT_EQ(ListOrder(), (Numbers{2, 4, 1, 5, 6, 3}));
}

TEST_F(SortJobsTest, ShowsSortingWithADotPerJobAfterTheFirst) {
  ClearScreen();
  SortJobs(1);
  // Six jobs give five dots.
  EXPECT_EQ(screen.RowText(20), "Sorting.....");
  EXPECT_EQ(screen.AttrAt(0, 20), toolkit.activeColors[roleInfo]);
}

TEST_F(SortJobsTest, ASingleJobStaysAndTheOrderCountsAsApplied) {
  StartTestProject();
  AddJob(1, 1);
  ClearScreen();
  SortJobs(2);
  EXPECT_EQ(ListOrder(), (Numbers{1}));
  EXPECT_EQ(reportOptions.appliedOrder, 2);
  // With one job no message appears, yet the order is still recorded.
  EXPECT_EQ(screen.RowText(20), "");
}

}  // namespace
