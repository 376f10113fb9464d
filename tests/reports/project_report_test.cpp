/*
 * Prints the project description report to a text file and compares its lines with the expected
 * text. A test shapes the project header and its jobs, calls EnterMenu, then gets the file's lines
 * from Printed(kindSummary). The order matters: the totals are worked out once for a visit of the
 * menu, so the jobs have to be complete before the first print. One test compares a whole page;
 * the others look at chosen lines, and a line that LineStarting or LinesAfter cannot find comes
 * back empty and fails the comparison.
 */
#include <string>
#include <vector>

#include "report_bodies_test.h"
#include "support/dates.h"

namespace {

class ProjectReportTest : public ReportBodiesTest {
 protected:
  /// A skill line of a skill without manpower: salary 0, manpower 0 and cost $0.0.
  static std::string UnusedSkill(const std::string& start, const std::string& title) {
    // After the opening 21 characters the columns are 22 wide for the title, 8 for the salary, 14
    // for the effort and 12 for the cost. The title may not exceed 22 characters, or Blanks is
    // asked for a negative number. "Skill # 1" has 9 and gets 13 blanks.
    return start + " Skill category = " + title + Blanks(22 - static_cast<int>(title.size())) +
           "       0" + Blanks(13) + "0" + Blanks(8) + "$0.0";
  }
};

TEST_F(ProjectReportTest, ProjectWithoutJobs) {
  EnterMenu();
  const Lines_ lines = Printed(kindSummary);
  // The whole report is one page. ExpectPage alone would accept further pages, since it only asks
  // for enough lines to hold the page it checks.
  ASSERT_EQ(lines.size(), 66u);
  const std::string grid = Blanks(10);
  ExpectPage(
      lines, 1,
      Joined({TitleBlock("PROJECT DESCRIPTION REPORT"),
              {" ", "Description data fields:", "    Name of project = Bridge",
               "  Leader of project = ", "         Time scale = Days",
               "         Start date =  6/15/85", "  Direct cost units = K$",
               "Manpower cost units = $", " Find critical path = Yes", " ", "Skill categories:",
               Blanks(21) + "DESCRIPTION           $/Man-Day     Man-Days    TOTAL COST",
               UnusedSkill("1st", "Skill # 1"), UnusedSkill("2nd", "Skill # 2"),
               UnusedSkill("3rd", "Skill # 3"), UnusedSkill("4th", "Skill # 4"),
               UnusedSkill("5th", "Skill # 5"), UnusedSkill("6th", "Skill # 6"),
               UnusedSkill("7th", "Skill # 7"), UnusedSkill("8th", "Skill # 8"),
               UnusedSkill("9th", "Skill # 9"), " ", "Working days:",
               "    Days of the week=MTuWThF", " ", "Holidays:", grid + " 7/ 4/85    1/ 1/86   ",
               grid + " 9/ 2/85    5/26/86   ", grid + "11/28/85   ", grid + "12/25/85   ",
               Blanks(11), " ", "Nonworking weeks:", Blanks(11), " ", "Schedule Summary:",
               // The start is a Saturday: the project completes on the Monday after.
               "   Completion date =  6/17/85", "    Number of jobs = " + Blanks(13) + "0",
               "    Total manpower = 0.0 Man-Days", "     Manpower cost = $0.0",
               "       Direct cost = $0", "        Total cost = $0"}}));
}

TEST_F(ProjectReportTest, SkillTotalsAndScheduleSummary) {
  ProjectHeader& h = project.header;
  h.skills[1].title.Set("Welder");
  h.skills[1].salary = 15;
  h.skills[4].title.Clear();
  // manpower counts tenths of a worker, and its element 0 belongs to skills[1]: 25 * 4 / 10 = 10.0
  // man-days, which at a salary of 15 cost $150.0.
  ScheduledJob(1, "Weld", 4, 0).manpower[0] = 25;  // 2.5 welders for 4 days
  JobRecord& check = ScheduledJob(2, "Check", 0, 4, {1});
  check.directCost = 12;   // thousands
  check.manpower[0] = 30;  // a job without length has no effort and no cost
  project.reporterName.Set("Ann Lee");
  EnterMenu();
  const Lines_ lines = Printed(kindSummary);

  EXPECT_EQ(lines[7], Centered("Prepared By Ann Lee"));
  EXPECT_EQ(LineStarting(lines, "1st"), "1st Skill category = Welder" + Blanks(16) + "      15" +
                                            Blanks(10) + "10.0" + Blanks(6) + "$150.0");
  EXPECT_EQ(LineStarting(lines, "4th"), UnusedSkill("4th", ""));
  // Check adds only its direct cost, 12 in K$ or $12000, so the total is 12000 + 150 = 12150. Four
  // working days from Monday 17 June complete on the 21st.
  EXPECT_EQ(LinesAfter(lines, "Schedule Summary:", 6),
            (Lines_{"   Completion date =  6/21/85", "    Number of jobs = " + Blanks(13) + "2",
                    "    Total manpower = 10.0 Man-Days", "     Manpower cost = $150.0",
                    "       Direct cost = $12000", "        Total cost = $12150"}));
}

TEST_F(ProjectReportTest, TotalsThatOverflowPrintAsSaturated) {
  struct Case {
    int16_t directCost, directScale, salary, manpowerScale;
    std::vector<std::string> summary;
  };
  // The scales are powers of ten. 32767 with scale 6 is too large and prints as a row of > signs,
  // while with scale 3 it still fits as 32767000. When one part overflows, the total cost does
  // too.
  const Case cases[] = {
      {32767,
       6,
       0,
       0,
       {"     Manpower cost = $0.0", "       Direct cost = $>>>>>>>>",
        "        Total cost = $>>>>>>>>"}},
      {0,
       0,
       9999,
       6,
       {"     Manpower cost = $>>>>>>>>", "       Direct cost = $0",
        "        Total cost = $>>>>>>>>"}},
      // The sum of the two parts stops at the limit too.
      {32767,
       3,
       9999,
       3,
       {"     Manpower cost = $>>>>>>>>", "       Direct cost = $32767000",
        "        Total cost = $>>>>>>>>"}},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh project, so that no job or cost carries over from the one before.
    StartTestProject();
    project.dataPath.Set("B:\\");
    project.header.title.Set("Bridge");
    project.projectFileName.Set("PLAN.DAT");
    project.header.directCostScale = c.directScale;
    project.header.manpowerCostScale = c.manpowerScale;
    project.header.skills[1].salary = c.salary;
    JobRecord& job = ScheduledJob(1, "Big", 999, 0);
    job.directCost = c.directCost;
    job.manpower[0] = 9999;
    EnterMenu();
    const Lines_ lines = Printed(kindSummary);
    // The effort is checked along the way: 999 days * 999.9 workers = 998900.1. With another total
    // the line is not found and `summary` stays empty.
    const Lines_ summary = LinesAfter(lines, "    Total manpower = 998900.1 Man-Days", 3);
    EXPECT_EQ(summary, c.summary) << c.directCost << " " << c.salary;
  }
}

TEST_F(ProjectReportTest, HolidayGridFillsItsColumnsDownwards) {
  // Holidays on the first days of January 1986, "H(d)" being that day's cell.
  auto H = [](int d) {
    return std::string(d < 10 ? " 1/ " : " 1/") + std::to_string(d) + "/86   ";
  };
  const std::string grid = Blanks(10);
  struct Case {
    int count;
    Lines_ rows;
  };
  // Four rows are filled before the next column starts, so holiday 5 stands beside holiday 1, and
  // 24 holidays fill six columns. Rows without a holiday are not printed, but a line of 11 blanks
  // closes the grid, even an empty one.
  const Case cases[] = {
      {0, {Blanks(11)}},
      {1, {grid + H(1), Blanks(11)}},
      {5, {grid + H(1) + H(5), grid + H(2), grid + H(3), grid + H(4), Blanks(11)}},
      {24,
       {grid + H(1) + H(5) + H(9) + H(13) + H(17) + H(21),
        grid + H(2) + H(6) + H(10) + H(14) + H(18) + H(22),
        grid + H(3) + H(7) + H(11) + H(15) + H(19) + H(23),
        grid + H(4) + H(8) + H(12) + H(16) + H(20) + H(24), Blanks(11)}},
  };
  for (const Case& c : cases) {
    ProjectHeader& h = project.header;
    h.holidayCount = static_cast<int16_t>(c.count);
    for (int i = 1; i <= c.count; ++i) {
      h.holidays[i] = D(1, i, 86);
    }
    EnterMenu();
    const Lines_ lines = Printed(kindSummary);
    // Two lines more than the grid are read, so a surplus row would push the next heading out of
    // place and fail the test.
    EXPECT_EQ(LinesAfter(lines, "Holidays:", c.rows.size() + 2),
              Joined({c.rows, {" ", "Nonworking weeks:"}}))
        << c.count << " holidays";
  }
}

TEST_F(ProjectReportTest, WeeksProjectNotesThatHolidaysAreIgnored) {
  ProjectHeader& h = project.header;
  h.timeScale.Set("Weeks");
  h.manUnitName.Set("Man-Week");
  h.nonworkingWeekCount = 2;
  h.nonworkingWeeks[1] = D(8, 5, 85);
  h.nonworkingWeeks[2] = D(8, 19, 85);
  ScheduledJob(1, "Survey", 2, 0).manpower[2] = 10;
  EnterMenu();
  const Lines_ lines = Printed(kindSummary);

  EXPECT_EQ(LineStarting(lines, Blanks(21) + "DESCRIPTION"),
            Blanks(21) + "DESCRIPTION           $/Man-Week    Man-Weeks   TOTAL COST");
  EXPECT_EQ(LineStarting(lines, "Holidays:"),
            "Holidays:  Since the time scale is WEEKS, holidays are ignored");
  EXPECT_EQ(LinesAfter(lines, "Holidays:  Since the time scale is WEEKS, holidays are ignored", 1),
            Lines_{Blanks(10) + " 7/ 4/85    1/ 1/86   "});
  // Only the first day of a nonworking week is stored; the report works out the last one, six days
  // later, as in 8/5 to 8/11.
  EXPECT_EQ(LinesAfter(lines, "Nonworking weeks:", 3),
            (Lines_{Blanks(10) + " 8/ 5/85 -  8/11/85   ", Blanks(10) + " 8/19/85 -  8/25/85   ",
                    Blanks(11)}));
  // Two weeks of five working days from Monday 17 June.
  EXPECT_EQ(LineStarting(lines, "   Completion date = "), "   Completion date =  7/ 1/85");
  EXPECT_EQ(LineStarting(lines, "    Total manpower = "), "    Total manpower = 2.0 Man-Weeks");
}

TEST_F(ProjectReportTest, WorkingWeekListsItsDaysSundayFirst) {
  // Element 0 is Sunday: the second case sets 2, 4 and 6, which print as Tu, Th and Sa with
  // nothing between them.
  const struct {
    bool days[7];
    const char* text;
  } cases[] = {
      {{true, true, true, true, true, true, true}, "SuMTuWThFSa"},
      {{false, false, true, false, true, false, true}, "TuThSa"},
  };
  for (const auto& c : cases) {
    for (int k = 0; k < 7; ++k) {
      project.header.workingDays[k] = c.days[k];
    }
    EnterMenu();
    EXPECT_EQ(LineStarting(Printed(kindSummary), "    Days of the week="),
              std::string("    Days of the week=") + c.text);
  }
}

TEST_F(ProjectReportTest, TotalsAreWorkedOutOncePerVisitOfTheReportsMenu) {
  ScheduledJob(1, "Dig", 2, 0).directCost = 1;
  EnterMenu();
  EXPECT_EQ(LineStarting(Printed(kindSummary), "       Direct cost = "),
            "       Direct cost = $1000");
  // The job changes after the first print, yet a second print in the same visit still shows $1000:
  // the totals are kept until EnterMenu has them computed again.
  JobAt(1).directCost = 2;
  EXPECT_EQ(LineStarting(Printed(kindSummary), "       Direct cost = "),
            "       Direct cost = $1000");
  EnterMenu();
  EXPECT_EQ(LineStarting(Printed(kindSummary), "       Direct cost = "),
            "       Direct cost = $2000");
}

}  // namespace
