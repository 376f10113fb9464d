#include <string>
#include <vector>

#include "report_bodies_test.h"

namespace {

class TableReportTest : public ReportBodiesTest {
 protected:
  /// Selects exactly the columns given (indices 0 to 13).
  static void SelectColumns(std::initializer_list<int> columns) {
    for (bool& selected : reportOptions.columnSelected) {
      selected = false;
    }
    for (int column : columns) {
      reportOptions.columnSelected[column] = true;
    }
  }

  /// The job lines between the column headings and the selection lines of page 1.
  static Lines_ JobLines(const Lines_& lines) {
    Lines_ jobs;
    for (size_t i = 11; i < lines.size() && lines[i] != " "; ++i) {
      jobs.push_back(lines[i]);
    }
    return jobs;
  }
};

TEST_F(TableReportTest, DefaultColumnsPrintNumberAndName) {
  ScheduledJob(1, "Dig", 2, 0);
  ScheduledJob(12, "Pour", 1, 2, {1});
  EnterMenu();
  const Lines_ lines = Printed(kindTable);
  ASSERT_EQ(lines.size(), 66u);
  ExpectPage(lines, 1,
             Joined({TitleBlock("TABULAR JOB REPORT"),
                     {" ", Blanks(9), "JOB NAME ", "  1 Dig  ", " 12 Pour ", " ",
                      "Sorting order is Current order", "From the first job to the last job ",
                      "Jobs using all skills"}}));
}

TEST_F(TableReportTest, NameColumnIsAsWideAsTheLongestName) {
  ScheduledJob(1, "Dig", 2, 0);
  ScheduledJob(2, "Steel frames", 1, 2, {1});
  EnterMenu();
  const Lines_ lines = Printed(kindTable);
  EXPECT_EQ(lines[9], Blanks(3 + 5 + 8));
  EXPECT_EQ(lines[10], "JOB NAME" + Blanks(8));
  EXPECT_EQ(JobLines(lines), (Lines_{"  1 Dig" + Blanks(9), "  2 Steel frames"}));
}

TEST_F(TableReportTest, EveryColumnOfOneJob) {
  ProjectHeader& h = project.header;
  h.skills[1].salary = 15;
  JobRecord& job = ScheduledJob(12, "Frame", 4, 2, {3, 11});
  job.workDone = 1;
  job.earliestStart = 2;
  job.lateStart = 3;
  job.lateFinish = 7;
  job.deadline = 9;
  job.totalSlack = 1;
  job.successorCount = 2;
  job.directCost = 3;
  job.manpower[0] = 25;
  EnterMenu();
  struct Case {
    std::initializer_list<int> columns;
    bool printDates;
    std::string heading1, heading2, line;
  };
  // The time columns, as numbers and as dates.
  const std::string timeHeading1 =
      "           JOB WORK  EARLIEST     EARLY     EARLY      LATE      LATE SCHEDULED"
      "                  MILESTONES  ";
  const std::string timeHeading2 =
      "JOB NAME  LENG DONE     START     START    FINISH     START    FINISH     START  DEADLINE"
      "      DATE    STATUS";
  // The other columns.
  const std::string manpower =
      " " + std::string("   2.5") + "   0.0   0.0   0.0   0.0" + "   0.0   0.0   0.0   0.0" + " ";
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7, 8},
       false,
       timeHeading1,
       timeHeading2,
       " 12 Frame    4    1         2         2         6         3         7" + Blanks(10) +
           "         9" + Blanks(20)},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8},
       true,
       timeHeading1,
       timeHeading2,
       " 12 Frame    4    1   6/19/85   6/19/85   6/25/85   6/20/85   6/26/85" + Blanks(10) +
           "   6/28/85" + Blanks(20)},
      {{0, 1, 9, 10, 11, 12, 13},
       true,
       Blanks(9) + "   SLACK   # OF    DIRECT  MANPOWER  PREREQUISITES" + Blanks(25) +
           "  SKILL CATEGORIES" + Blanks(37),
       "JOB NAME   TOT FREE SUCC      COST      COST     1   2   3   4   5   6   7   8   9"
       "        1     2     3     4     5     6     7     8     9",
       " 12 Frame    1    0    2      3000     150.0     3  11" + Blanks(28) + "  " + manpower},
  };
  for (const Case& c : cases) {
    SelectColumns(c.columns);
    reportOptions.printDates = c.printDates;
    const Lines_ lines = Printed(kindTable);
    EXPECT_EQ(lines[9], c.heading1);
    EXPECT_EQ(lines[10], c.heading2);
    EXPECT_EQ(JobLines(lines), Lines_{c.line}) << "dates " << c.printDates;
  }
}

TEST_F(TableReportTest, MilestoneColumnAndTheMilestoneOnlyTable) {
  ScheduledJob(1, "Plan", 2, 0);
  ScheduledJob(2, "Dig", 3, 2).milestoneAtStart = true;
  JobRecord& pour = ScheduledJob(3, "Pour", 2, 4);
  pour.milestoneAtEnd = true;
  pour.scheduledStart = 5;  // ends at 7
  JobRecord& ready = ScheduledJob(4, "Ready", 0, 6);
  ready.milestoneAtStart = true;
  EnterMenu();
  reportOptions.printDates = false;
  struct Case {
    std::initializer_list<int> columns;
    Lines_ jobs;
  };
  const Case cases[] = {
      {{0, 1, 8},
       {"  2 Dig           2   STARTED", "  3 Pour          7  FINISHED",
        "  4 Ready         6          "}},
      {{0, 1, 2, 8},
       {"  1 Plan     2    0" + Blanks(20), "  2 Dig      3    0         2   STARTED",
        "  3 Pour     2    0         7  FINISHED", "  4 Ready    0   No         6          "}},
  };
  for (const Case& c : cases) {
    SelectColumns(c.columns);
    EXPECT_EQ(JobLines(Printed(kindTable)), c.jobs) << c.columns.size() << " columns";
  }
}

TEST_F(TableReportTest, LengthColumnOfAZeroLengthJobTellsWhetherItIsCompleted) {
  ScheduledJob(1, "Start", 0, 0).completed = true;
  ScheduledJob(2, "Check", 0, 0);
  EnterMenu();
  SelectColumns({0, 2});
  EXPECT_EQ(JobLines(Printed(kindTable)), (Lines_{"  1    0  Yes", "  2    0   No"}));
}

TEST_F(TableReportTest, HeadingsRepeatOnEveryPage) {
  PrinterSetup& setup = project.printerSetup;
  setup.pageLength = 20;  // body lines 1 to 18
  setup.topMargin = 0;
  setup.bottomMargin = 0;
  for (int16_t n = 1; n <= 12; ++n) {
    ScheduledJob(n, "Job", 1, 0);
  }
  EnterMenu();
  const Lines_ lines = Printed(kindTable);
  // Title block on lines 1 to 5, a blank line, the headings and ten jobs.
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[6], Blanks(9));
  EXPECT_EQ(lines[7], "JOB NAME ");
  EXPECT_EQ(lines[8], "  1 Job  ");
  EXPECT_EQ(lines[17], " 10 Job  ");
  EXPECT_EQ(lines[18], " ");
  EXPECT_EQ(lines[19], Blanks(37) + "-1- ");
  EXPECT_EQ(lines[20], Blanks(9) + " ");
  EXPECT_EQ(lines[21], "JOB NAME  ");
  EXPECT_EQ(lines[22], " 11 Job  ");
  EXPECT_EQ(lines[23], " 12 Job  ");
  EXPECT_EQ(lines[24], " ");
  EXPECT_EQ(lines[25], "Sorting order is Current order");
  EXPECT_EQ(lines[39], Blanks(37) + "-2- ");
}

TEST_F(TableReportTest, WithoutHeadingsAFileHoldsTheTopMarginAndTheJobsOnly) {
  for (int16_t n = 1; n <= 70; ++n) {  // more than a page
    ScheduledJob(n, "Job", 1, 0);
  }
  EnterMenu();
  reportOptions.printHeadings = false;
  const Lines_ lines = Printed(kindTable);
  ASSERT_EQ(lines.size(), 73u);
  EXPECT_EQ(Lines_(lines.begin(), lines.begin() + 3), (Lines_{" ", " ", " "}));
  EXPECT_EQ(lines[3], "  1 Job  ");
  EXPECT_EQ(lines[72], " 70 Job  ");
}

TEST_F(TableReportTest, SkillFilterLeavesOutJobsWithoutTheSkill) {
  project.header.skills[2].title.Set("Painter");
  ScheduledJob(1, "Dig", 1, 0);
  ScheduledJob(2, "Paint", 1, 1).manpower[1] = 10;
  EnterMenu();
  reportOptions.skillFilter = 2;
  const Lines_ lines = Printed(kindTable);
  EXPECT_EQ(JobLines(lines), Lines_{"  2 Paint"});
  EXPECT_EQ(LineStarting(lines, "Only jobs using "), "Only jobs using Painter");
}

}  // namespace
