/*
 * Checks the job description report by scheduling a few jobs, entering the menu and comparing the
 * printed lines. Each job prints as a block: its name line, a rule, the schedule, prerequisites,
 * skills and costs, followed after the last job by the selection lines. Options that a test wants
 * to change are set after EnterMenu, while project data is set before it. The tests cover the
 * content of a block, the critical mark, the move of a block to a new page and the choice of jobs.
 */
#include <string>

#include "report_bodies_test.h"

namespace {

class JobReportTest : public ReportBodiesTest {
 protected:
  /// The selection lines as a new visit of the Reports menu leaves the options.
  static Lines_ DefaultSelection() {
    return {" ", "Sorting order is Current order", "From the first job to the last job ",
            "Jobs using all skills"};
  }

  /// The block of job lines after the job's name line, as many as asked for.
  static Lines_ BlockAfter(const Lines_& lines, const std::string& nameLine, size_t count) {
    return LinesAfter(lines, nameLine, count);
  }
};

TEST_F(JobReportTest, CriticalJobWithoutPrerequisitesOrManpower) {
  // Unit 0 falls on 6/17/85, so a job of one day finishes on 6/18/85.
  ScheduledJob(7, "Pour", 1, 0);
  EnterMenu();
  const Lines_ lines = Printed(kindListing);
  ASSERT_EQ(lines.size(), 66u);
  // The mark begins after 45 characters whatever the name is: "Job #7, Pour" has 12, so 33 blanks
  // follow. Values without content print as "none", but the two costs still print as amounts.
  ExpectPage(
      lines, 1,
      Joined({TitleBlock("JOB DESCRIPTION REPORT"),
              {" ", "Job #7, Pour" + Blanks(33) + "***** CRITICAL *****", "------------",
               "        Job length = 1 Day" + Blanks(17) + "Earliest start =  6/17/85",
               "    Work Completed = 0 Days" + Blanks(15) + "Earliest finish =  6/18/85",
               "  On critical path = Yes" + Blanks(21) + "Latest start =  6/17/85",
               "        Slack time = none " + Blanks(18) + "Latest finish =  6/18/85",
               "     Prerequisites = none", "   Manpower skills = none",
               "      Total effort = none", "     Manpower cost = $0.0", "       Direct cost = $0"},
              DefaultSelection()}));
}

TEST_F(JobReportTest, PrerequisitesSkillsAndCostsOneLineEach) {
  ProjectHeader& h = project.header;
  // skills counts from 1 and manpower from 0: skills[2] goes with manpower[1], and skills[5] with
  // manpower[4].
  h.skills[2].title.Set("Labourer");
  h.skills[2].salary = 15;
  h.skills[5].title.Set("Driver");
  h.skills[5].salary = 20;
  ScheduledJob(1, "Dig", 3, 0);
  ScheduledJob(2, "Form", 1, 0);
  JobRecord& pour = ScheduledJob(3, "Pour", 2, 3, {1, 2});
  pour.manpower[1] = 25;
  pour.manpower[4] = 10;
  pour.directCost = 4;
  // The slack and late dates are set by hand to fit together: start 3 + 3 = 6 and finish 5 + 3 =
  // 8. Only the total slack of 3 appears in the block, not the free slack of 1.
  pour.totalSlack = 3;
  pour.freeSlack = 1;
  pour.lateStart = 6;
  pour.lateFinish = 8;
  EnterMenu();
  const Lines_ lines = Printed(kindListing);
  // Units skip the weekend: unit 3 is 6/20, unit 5 is 6/24, unit 6 is 6/25 and unit 8 is 6/27.
  // Further prerequisites and skills are indented by 21, the width of the label with its equals
  // sign. Skill titles are right-aligned in 20 characters, and the direct cost of 4 is in
  // thousands.
  EXPECT_EQ(
      BlockAfter(lines, "Job #3, Pour ", 12),
      (Lines_{"------------",
              "        Job length = 2 Days" + Blanks(16) + "Earliest start =  6/20/85",
              "    Work Completed = 0 Days" + Blanks(15) + "Earliest finish =  6/24/85",
              "  On critical path = No " + Blanks(21) + "Latest start =  6/25/85",
              "        Slack time = 3 Days" + Blanks(17) + "Latest finish =  6/27/85",
              "     Prerequisites = Job #1, Dig", Blanks(21) + "Job #2, Form",
              "   Manpower skills = Skill #2, " + Blanks(12) + "Labourer, 2.5 @ 15$ per Man-Day",
              Blanks(21) + "Skill #5, " + Blanks(14) + "Driver, 1.0 @ 20$ per Man-Day",
              // (2.5 + 1.0) x 2 days; 15 x 2.5 x 2 + 20 x 1.0 x 2
              "      Total effort = 7.0 Man-Days", "     Manpower cost = $115.0",
              "       Direct cost = $4000"}));
}

TEST_F(JobReportTest, CriticalMarkAndCriticalPathLine) {
  struct Case {
    const char* what;
    bool findCriticalPath;
    bool completed;
    int16_t totalSlack;
    std::string nameLine;
    std::string criticalLine;
    std::string slackLine;
  };
  const std::string mark = "Job #1, Dig" + Blanks(34) + "***** CRITICAL *****";
  // The mark needs the option on, no slack and a job not yet completed. A completed job loses the
  // mark but still says Yes on the critical path line; with the option off that line says No even
  // without slack.
  const Case cases[] = {
      {"critical", true, false, 0, mark, "  On critical path = Yes", "        Slack time = none "},
      {"completed", true, true, 0, "Job #1, Dig ", "  On critical path = Yes",
       "        Slack time = none "},
      {"with slack", true, false, 1, "Job #1, Dig ", "  On critical path = No ",
       "        Slack time = 1 Day"},
      {"option off", false, false, 0, "Job #1, Dig ", "  On critical path = No ",
       "        Slack time = none "},
  };
  for (const Case& c : cases) {
    // Each case starts from a new project, so the path and title have to be set again before the
    // menu is entered.
    StartTestProject();
    project.dataPath.Set("B:\\");
    project.header.title.Set("Bridge");
    project.header.findCriticalPath = c.findCriticalPath;
    JobRecord& dig = ScheduledJob(1, "Dig", 0, 0);
    dig.completed = c.completed;
    dig.totalSlack = c.totalSlack;
    EnterMenu();
    const Lines_ lines = Printed(kindListing);
    EXPECT_EQ(lines[9], c.nameLine) << c.what;
    EXPECT_EQ(LineStarting(lines, "  On critical path = "),
              c.criticalLine + Blanks(21) + "Latest start =  6/17/85")
        << c.what;
    // Only the start is compared, because the latest finish follows on the same line and moves
    // with the slack.
    EXPECT_TRUE(LineStarting(lines, "        Slack time = ").starts_with(c.slackLine)) << c.what;
    // A job without length tells whether it is completed instead of the work done.
    EXPECT_EQ(LineStarting(lines, "         Completed = "),
              std::string("         Completed = ") + (c.completed ? "Yes" : "No ") + Blanks(18) +
                  "Earliest finish =  6/17/85")
        << c.what;
  }
}

TEST_F(JobReportTest, BlockThatDoesNotFitStartsOnANewPage) {
  PrinterSetup& setup = project.printerSetup;
  setup.pageLength = 43;  // body lines 1 to 41, footer on line 43
  setup.topMargin = 0;
  setup.bottomMargin = 0;
  project.header.skills[1].title.Set("Mason");
  ScheduledJob(1, "Dig", 1, 0);
  ScheduledJob(2, "Form", 1, 0);
  JobRecord& wall = ScheduledJob(3, "Wall", 1, 1, {1, 2});
  wall.manpower[0] = 10;
  EnterMenu();
  const Lines_ lines = Printed(kindListing);
  // The title block takes lines 1 to 5; the blocks of Dig and Form take 12 lines each with
  // their blank line. Wall's blank line is line 30: its block asks for 9 + 2 prerequisites
  // + 1 skill lines, one more than the 11 body lines left.
  ASSERT_EQ(lines.size(), 86u);
  EXPECT_EQ(lines[5], " ");
  EXPECT_EQ(lines[6], "Job #1, Dig" + Blanks(34) + "***** CRITICAL *****");
  EXPECT_EQ(lines[17], " ");
  EXPECT_EQ(lines[18], "Job #2, Form" + Blanks(33) + "***** CRITICAL *****");
  EXPECT_EQ(lines[28], "       Direct cost = $0");
  for (size_t i = 29; i < 42; ++i) {
    EXPECT_EQ(lines[i], " ") << i;
  }
  EXPECT_EQ(lines[42], Footer79(1));
  // Page 2: the page headings, then the whole block and the selection lines.
  EXPECT_EQ(lines[43], "Bridge ");
  EXPECT_EQ(lines[44], std::string(kRevision) + " ");
  EXPECT_EQ(lines[45], " ");
  EXPECT_EQ(lines[46], " ");
  // The block takes 12 lines, from here to index 58: name, rule, four schedule lines, two
  // prerequisites, one skill and three totals.
  EXPECT_EQ(lines[47], "Job #3, Wall" + Blanks(33) + "***** CRITICAL *****");
  EXPECT_EQ(lines[53], "     Prerequisites = Job #1, Dig");
  EXPECT_EQ(lines[54], Blanks(21) + "Job #2, Form");
  EXPECT_EQ(lines[55],
            "   Manpower skills = Skill #1, " + Blanks(15) + "Mason, 1.0 @ 0$ per Man-Day");
  EXPECT_EQ(lines[58], "       Direct cost = $0");
  EXPECT_EQ(Lines_(lines.begin() + 59, lines.begin() + 63), DefaultSelection());
  EXPECT_EQ(lines[85], Footer79(2));
}

TEST_F(JobReportTest, SkillFilterAndRangeChooseTheBlocks) {
  project.header.skills[3].title.Set("Carpenter");
  // Dig has no manpower in skill 3 and Paint lies past the last job of the range, so one is
  // dropped by the filter and the other by the range.
  ScheduledJob(1, "Dig", 1, 0).manpower[0] = 10;
  JobRecord& form = ScheduledJob(2, "Form", 1, 1);
  form.manpower[0] = 5;
  form.manpower[2] = 20;
  ScheduledJob(3, "Roof", 1, 2).manpower[2] = 10;
  ScheduledJob(4, "Paint", 1, 3).manpower[2] = 10;
  EnterMenu();
  // Set after EnterMenu, since a new visit of the menu puts the options back to their defaults.
  reportOptions.skillFilter = 3;
  reportOptions.firstJob = 2;
  reportOptions.lastJob = 3;
  const Lines_ lines = Printed(kindListing);
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    if (line.starts_with("Job #")) {
      // Cutting at the comma keeps only the number, so the check does not depend on names or
      // critical marks.
      names.push_back(line.substr(0, line.find(',')));
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Job #2", "Job #3"}));
  // The job's other skills are listed too.
  EXPECT_EQ(
      LinesAfter(lines, "     Prerequisites = none", 2),
      (Lines_{"   Manpower skills = Skill #1, " + Blanks(11) + "Skill # 1, 0.5 @ 0$ per Man-Day",
              Blanks(21) + "Skill #3, " + Blanks(11) + "Carpenter, 2.0 @ 0$ per Man-Day"}));
  EXPECT_EQ(LinesAfter(lines, "Sorting order is Current order", 2),
            (Lines_{"From job" + Blanks(14) + "2 to job" + Blanks(14) + "3",
                    "Only jobs using Carpenter"}));
}

}  // namespace
