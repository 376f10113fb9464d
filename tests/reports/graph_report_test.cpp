/*
 * Checks the graph report by printing it to OUT.TXT and comparing whole text lines, found by page
 * and line number or by how they begin. The fixture fixes the start date and builds the calendar;
 * each test then places jobs whose schedule values are filled in directly, since no scheduling
 * calculation runs here. The earliest start and the latest late finish of the covered jobs set the
 * time axis, so tests often stretch one job's late finish to get a window of known size. After
 * that they print, and check the date header, the bars, the totals rows and the closing lines.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "report_options_test.h"

namespace {

constexpr int kPageLength = 66;
// Stands where the name column would be on lines that carry no name, such as the month line, the
// unit numbers and the second row of each total.
const std::string kNoNames(35, ' ');

/// The text with blanks added up to the width.
std::string Padded(std::string text, size_t width) {
  // Text longer than the width is kept whole, because the larger of the two sizes is taken;
  // resizing to the bare width would cut it.
  text.resize(width > text.size() ? width : text.size(), ' ');
  return text;
}

/// The name column of a bar line: the number in 3, a blank, the name, blanks up to 35.
std::string NameColumn(const std::string& numberAndName) {
  return Padded(numberAndName, 35);
}

/// A totals row's label, right-aligned in the name column.
std::string Label(const std::string& label) {
  // The label may have at most 35 characters, since the difference is unsigned and would wrap
  // round to a huge count. "Mason=" gets 29 blanks.
  return std::string(35 - label.size(), ' ') + label;
}

const std::string kDayLineStart = Padded("Job Description ", 35);

class GraphReportTest : public ReportOptionsTest {
 protected:
  void SetUp() override {
    ReportOptionsTest::SetUp();
    // The start date and the holidays must be in place before the calendar tables are built from
    // them. With a Monday start, units 0 to 4 are 6/3 to 6/7 and unit 5 is 6/10.
    project.header.startDate = Date{6, 3, 85, 0};  // a Monday
    project.header.holidayCount = 0;
    BuildRevisionLine();
    PrepareCalendar();
  }

  // Kept apart from SetUp so that a test that changes the holidays can build the tables again.
  // ASSERT_TRUE needs a function that returns void.
  static void PrepareCalendar() { ASSERT_TRUE(buildCalendarTables(reportCalendar)); }

  /// Job n with its computed schedule: early start, length, total slack and successors;
  /// the late finish is the end of its slack.
  static JobRecord& PlaceJob(int16_t n, int16_t earlyStart, int16_t length, int16_t slack = 0,
                             int16_t successors = 1) {
    JobRecord& job = AddJob(n, length);
    // For PlaceJob(2, 10, 30, 5) this gives early start 10, early finish 40, late start 15 and
    // late finish 45. Free slack is set equal to total slack. The returned reference lets a test
    // override single values, most often the late finish, which moves the end of the axis.
    job.earlyStart = earlyStart;
    job.earlyFinish = static_cast<int16_t>(earlyStart + length);
    job.lateStart = static_cast<int16_t>(earlyStart + slack);
    job.lateFinish = static_cast<int16_t>(earlyStart + length + slack);
    job.totalSlack = slack;
    job.freeSlack = slack;
    job.successorCount = successors;
    return job;
  }

  /// Prints the graph to OUT.TXT (answering no to the preview) and returns its lines.
  std::vector<std::string> PrintGraph() {
    // Without this, a run that wrote nothing would be judged by the file of the print before it;
    // several tests print more than once.
    std::remove(StartPath("OUT.TXT").c_str());
    // The answer has to be queued before the run starts, as RunReports does not return to the test
    // until the report is finished.
    Keys("n");
    RunReports(kindGraph);
    EXPECT_EQ(reportOutput.outputError, 0);
    return Lines(FileText(StartPath("OUT.TXT")));
  }

  /// Line `line` (from 1) of page `page` (from 1).
  static std::string PageLine(const std::vector<std::string>& lines, int page, int line) {
    size_t at = static_cast<size_t>((page - 1) * kPageLength + line - 1);
    return at < lines.size() ? lines[at] : std::string("<no line>");
  }

  /// The line that begins with the text, and the one after it.
  static std::vector<std::string> LinesFrom(const std::vector<std::string>& lines,
                                            const std::string& start, size_t count = 2) {
    for (size_t i = 0; i < lines.size(); ++i) {
      // rfind with position 0 matches only at the start of the line, so a label found further
      // along a line does not count. The first match wins.
      if (lines[i].rfind(start, 0) == 0) {
        // The caller must ask for no more lines than follow the match, because the end of the copy
        // is not checked against the end of the text.
        return std::vector<std::string>(lines.begin() + static_cast<long>(i),
                                        lines.begin() + static_cast<long>(i + count));
      }
    }
    // An empty result means that no line begins with the text; the totals test uses this to show
    // that a row is absent.
    return {};
  }
};

TEST_F(GraphReportTest, AProjectWithoutJobsPrintsUnitZeroTheSelectionLinesAndTheLegend) {
  project.reporterName.Set("Ann Smith");
  const std::vector<std::string> lines = PrintGraph();
  std::vector<std::string> expected = {
      " ",
      " ",
      " ",
      "Bridge, " + reportOutput.revisionLine.Str(),
      "Prepared by Ann Smith",
      " ",
      kNoNames + "Jun",
      kDayLineStart + "3  ",
      kNoNames + "0  ",
      " ",
      " ",
      "Sorting order is Current order",
      "From the first job to the last job ",
      "Jobs using all skills",
      " ",
      "Symbol-Explanation",
      ">-->   Duration of a normal job",
      ">..>   Slack time for a normal job",
      ">==>   Duration of a critical path job",
      ">::>   Duration of a completed job",
      "*      Job with zero duration",
      "+      Job deadline",
      "O-->   Job with no prerequisites",
      ">--X   Job with no successors",
      "!      Time break due to holiday or week-off",
  };
  // The closing lines end early on the page. The rest, up to 66 lines, are single blanks apart
  // from the footer.
  expected.resize(kPageLength, " ");
  expected[62] = Footer79(1);  // line 63; the footer is centred on 78 characters
  EXPECT_EQ(reportOutput.revisionLine, "Revision 0,  6/15/85, File PLAN.DAT");
  EXPECT_EQ(lines, expected);
}

TEST_F(GraphReportTest, TheAxisIsCutIntoWindowsThatFitThePageWidth) {
  struct Window {
    int firstUnit;
    int units;
    bool names;
  };
  struct Case {
    const char* name;
    int16_t pageWidth;
    bool nameEachPage;
    int16_t lastUnit;
    std::vector<Window> windows;
  };
  // Each unit takes three characters and the names take 35. At width 79 a page with names holds 14
  // units (35 + 42 = 77, and a fifteenth would need 80). Units 0 to 30 are 31 units, so 17 remain:
  // one page without names, or 14 and 3 when every page repeats them. At width 218 a page holds 60
  // units with names (215 characters) and 72 without (216).
  const Case cases[] = {
      {"width 79", 79, false, 30, {{0, 14, true}, {14, 17, false}}},
      {"width 79, names", 79, true, 30, {{0, 14, true}, {14, 14, true}, {28, 3, true}}},
      {"width 218", 218, false, 150, {{0, 60, true}, {60, 72, false}, {132, 19, false}}},
      {"width 218, names", 218, true, 150, {{0, 60, true}, {60, 60, true}, {120, 31, true}}},
  };
  PlaceJob(1, 0, 10);
  PlaceJob(2, 5, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project.printerSetup.pageWidth = c.pageWidth;
    project.nameEachPage = c.nameEachPage;
    // Job 2 ends the axis; its bar stays at units 5 to 15, so only the number of windows changes
    // from case to case.
    JobAt(2).lateFinish = c.lastUnit;
    const std::vector<std::string> lines = PrintGraph();
    // Two bars and the closing lines fit on one page, so every window takes exactly one page.
    ASSERT_EQ(lines.size(), c.windows.size() * kPageLength);
    int page = 0;
    for (const Window& w : c.windows) {
      ++page;
      SCOPED_TRACE("page " + std::to_string(page));
      const size_t nameWidth = w.names ? 35 : 0;
      // Lines 7 to 9: the date header, three characters a unit.
      EXPECT_EQ(PageLine(lines, page, 7).size(), nameWidth + 3 * w.units);
      EXPECT_EQ(PageLine(lines, page, 8).rfind("Job Description ", 0) == 0, w.names);
      // The number must begin at the first character of the window's first unit, right after the
      // name column where there is one.
      EXPECT_EQ(PageLine(lines, page, 9).substr(nameWidth, 3).find(std::to_string(w.firstUnit)),
                0u);
      if (page > 1) {  // a later window begins under the title headings
        EXPECT_EQ(PageLine(lines, page, 4), "Bridge ");
        EXPECT_EQ(PageLine(lines, page, 5), reportOutput.revisionLine.Str() + " ");
      }
    }
  }
}

// Up to 99 each unit is numbered. From 100 on, odd units stay blank, because a number of three
// digits fills its field and would touch the next one.
TEST_F(GraphReportTest, TheUnitNumbersOfTheHeaderFollowTheEvenNumberRules) {
  PlaceJob(1, 95, 3);
  PlaceJob(2, 998, 5);  // units 998 to 1003, 1003 the window's last
  JobAt(1).lateFinish = 101;
  // Leaving job 1 out moves the start of the axis from 95 to 998, the early start of the first
  // covered job.
  reportOptions.firstJob = 2;
  std::vector<std::string> lines = PrintGraph();
  // Units 999, 1001 and 1003 are left blank. The fourth digit of 1000 runs into the field of 1001,
  // which gives up one blank for it. The last unit keeps its three blanks, so the six units take
  // 19 characters instead of 18.
  EXPECT_EQ(PageLine(lines, 1, 9), kNoNames + "998   1000  1002   ");

  reportOptions.firstJob = 1;
  reportOptions.lastJob = 1;
  lines = PrintGraph();
  // Job 1's overridden late finish makes the axis 95 to 101. Unit 101 is odd and has three digits,
  // so it stays blank.
  EXPECT_EQ(PageLine(lines, 1, 9), kNoNames + "95 96 97 98 99 100   ");
}

// Job 2 starts at character 3 of the bar and ends on the first character of its finish unit: with
// length 2 that is unit 3, character 9. A missing successor turns the closing arrow into X, and at
// length 0 the X takes the place of the star. Switching the critical path option off removes the
// leading O as well as the "=" signs.
TEST_F(GraphReportTest, BarsShowTheSameMarksAsTheScheduleScreenWithGridDots) {
  struct Case {
    const char* name;
    bool findCriticalPath;
    int16_t length;
    int16_t slack;
    int16_t successors;
    bool noPrereqs;
    const char* bar;
  };
  // A window of five units; the job starts at its second unit.
  const Case cases[] = {
      {"critical, no prerequisites", true, 2, 0, 1, true, ".  O=====>  .  "},
      {"critical, no successors", true, 2, 0, 0, true, ".  O=====X  .  "},
      {"option off", false, 2, 0, 1, true, ".  >----->  .  "},
      {"length 0 with successors and slack", true, 0, 2, 1, false, ".  *.....>  .  "},
      {"length 0 without successors or slack", true, 0, 0, 0, false, ".  X  .  .  .  "},
      {"slack after the bar", true, 1, 1, 1, false, ".  >-->..>  .  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case adds jobs 1 and 2 afresh, so those of the case before must go first.
    ClearJobStore();
    project.header.findCriticalPath = c.findCriticalPath;
    PlaceJob(1, 0, 0).lateFinish = 4;  // the window: units 0 to 4
    JobRecord& job = PlaceJob(2, 1, c.length, c.slack, c.successors);
    job.noPrereqs = c.noPrereqs;
    const std::vector<std::string> lines = PrintGraph();
    EXPECT_EQ(PageLine(lines, 1, 11), NameColumn("  2 Job 2") + c.bar);
  }
}

TEST_F(GraphReportTest, ABarRunsOnAcrossAWindowWiderThanTheScheduleScreen) {
  project.printerSetup.pageWidth = 218;
  PlaceJob(1, 0, 0).lateFinish = 59;  // the first window: units 0 to 59
  PlaceJob(2, 10, 30, 5);
  const std::vector<std::string> lines = PrintGraph();
  std::string bar;
  for (int unit = 0; unit < 10; ++unit) {
    bar += ".  ";
  }
  // The bar starts at unit 10, character 30. One O and 89 dashes lead to the arrow at character
  // 120, which is unit 40; 14 dots lead to the late finish at character 135, unit 45. Two blanks
  // fill that unit, and the grid goes on at 46.
  bar += "O" + std::string(89, '-') + ">" + std::string(14, '.') + ">  ";
  for (int unit = 46; unit < 60; ++unit) {
    bar += ".  ";
  }
  EXPECT_EQ(PageLine(lines, 1, 11), NameColumn("  2 Job 2") + bar);
}

TEST_F(GraphReportTest, ADelayedJobShowsItsDelayAsSlackItsDoneWorkAndItsDeadline) {
  PlaceJob(1, 0, 0).lateFinish = 9;  // units 0 to 9
  JobRecord& delayed = PlaceJob(2, 1, 2, 3);
  // The early start stays at 1 and the late finish at 6. The job now runs from unit 3 to 5, which
  // leaves only unit 5 to 6 of the slack after it.
  delayed.scheduledStart = 3;  // two units late: one unit of slack left
  delayed.workDone = 1;
  delayed.deadline = 7;
  delayed.noPrereqs = false;
  const std::vector<std::string> lines = PrintGraph();
  // Dots run from the early start at unit 1 to the real start at unit 3. The one unit done gives
  // three colons, the remaining work two dashes up to the arrow at unit 5. Two dots reach the late
  // finish at unit 6, and the deadline mark is at unit 7.
  EXPECT_EQ(PageLine(lines, 1, 11), NameColumn("  2 Job 2") + ".  >.....>:::-->..>  +  .  .  ");
}

TEST_F(GraphReportTest, AJobOutsideAWindowShowsOnlyTheGridAndItsDeadline) {
  PlaceJob(1, 0, 5);                    // ends before the second window
  PlaceJob(2, 20, 5, 5).deadline = 10;  // starts after the first; units 0 to 30
  const std::vector<std::string> lines = PrintGraph();
  std::string dots;
  for (int unit = 0; unit < 17; ++unit) {
    dots += ".  ";
  }
  // The first window has units 0 to 13: ten grid units, the deadline at unit 10, then three more
  // grid units.
  EXPECT_EQ(PageLine(lines, 1, 11),
            NameColumn("  2 Job 2") + dots.substr(0, 30) + "+  " + dots.substr(0, 9));
  EXPECT_EQ(PageLine(lines, 2, 10), dots);
}

TEST_F(GraphReportTest, AHolidayMarksTheFirstBlankPositionOfTheLaterUnit) {
  project.header.holidays[1] = Date{6, 5, 85, 0};  // the Wednesday
  project.header.holidayCount = 1;
  // The tables built in SetUp know no holidays, so they are built again once both the date and the
  // count are set.
  PrepareCalendar();
  PlaceJob(1, 0, 1, 0, 0);
  PlaceJob(2, 3, 1, 0, 0).noPrereqs = false;
  const std::vector<std::string> lines = PrintGraph();
  EXPECT_EQ(PageLine(lines, 1, 7), kNoNames + "Jun            ");
  EXPECT_EQ(PageLine(lines, 1, 8), kDayLineStart + "3  4  6  7  10 ");
  // Unit 1 is 6/4 and unit 2 is 6/6, so the mark stands at the start of unit 2 in place of the
  // grid dot. The weekend between unit 3 (6/7) and unit 4 (6/10) leaves no mark.
  EXPECT_EQ(PageLine(lines, 1, 10), NameColumn("  1 Job 1") + "O==X  !  .  .  ");
  EXPECT_EQ(PageLine(lines, 1, 11), NameColumn("  2 Job 2") + ".  .  !  >==X  ");
}

TEST_F(GraphReportTest, ABlankLineFollowsEveryFifthBarAndPageBreaksRepeatTheDateHeader) {
  for (int16_t n = 1; n <= 60; ++n) {
    PlaceJob(n, 0, 2);
  }
  const std::vector<std::string> lines = PrintGraph();
  for (int line = 10; line <= 61;) {
    for (int bar = 0; bar < 5 && line <= 61; ++bar, ++line) {
      EXPECT_NE(PageLine(lines, 1, line), " ") << "line " << line;
    }
    if (line <= 61) {
      EXPECT_EQ(PageLine(lines, 1, line++), " ");
    }
  }
  EXPECT_EQ(PageLine(lines, 2, 4), PageLine(lines, 1, 7) + " ");
  EXPECT_EQ(PageLine(lines, 2, 5), PageLine(lines, 1, 8) + " ");
  EXPECT_EQ(PageLine(lines, 2, 6), PageLine(lines, 1, 9) + " ");
  // Page 1 held 44 bars and 8 blank lines; page 2 goes on with job 45.
  EXPECT_EQ(PageLine(lines, 2, 7).substr(0, 9), " 45 Job 4");
}

TEST_F(GraphReportTest, TotalsRowsShowManpowerInTenthsAndCostsCompact) {
  // Titles count skills from 1 and a job's manpower from 0, so manpower[0] belongs to skills[1].
  project.header.skills[1].title.Set("Mason");
  PlaceJob(1, 0, 1).manpower[0] = 25;
  PlaceJob(2, 1, 1).manpower[0] = 120;
  PlaceJob(3, 2, 1).manpower[0] = 5;
  PlaceJob(4, 3, 1).manpower[0] = 1500;
  PlaceJob(5, 4, 1).manpower[0] = 12345;  // units 0 to 5
  const std::vector<std::string> lines = PrintGraph();
  // An amount can take five characters but a unit has only three, so even units go on the first
  // row and odd ones on the second, shifted by three. 25 tenths print as 2.5, 5 as .5, and 12345,
  // which is 1234.5, is cut to 1.2K.
  EXPECT_EQ(LinesFrom(lines, Label("Mason=")),
            (std::vector<std::string>{Label("Mason=") + "2.5   .5    1.2K  ",
                                      kNoNames + "   12    150   0"}));
  // Without salaries the manpower costs are 0; without direct costs there is no such row.
  EXPECT_EQ(LinesFrom(lines, Label("Project manpower cost=")),
            (std::vector<std::string>{Label("Project manpower cost=") + "0     0     0     ",
                                      kNoNames + "   0     0     0"}));
  EXPECT_TRUE(LinesFrom(lines, Label("Project direct cost=")).empty());
  EXPECT_EQ(LinesFrom(lines, Label("Project total cost="), 1),
            (std::vector<std::string>{Label("Project total cost=") + "0     0     0     "}));
}

TEST_F(GraphReportTest, CostsAreRoundedToWholeUnitsAndDirectCostFallsOnTheStartUnit) {
  project.header.skills[1].salary = 1;
  project.header.skills[2].salary = 3;
  // At salary 1 the cost equals the manpower, so 10.5 shows rounding up to 11 and 10.4 rounding
  // down to 10.
  PlaceJob(1, 0, 1).manpower[0] = 105;  // 10.5 a unit
  PlaceJob(2, 1, 1).manpower[0] = 104;  // 10.4
  JobRecord& paid = PlaceJob(3, 4, 1);  // units 0 to 5
  paid.directCost = 5;                  // thousands
  // At unit 4 the manpower cost is 1.0 x 1 + 2.0 x 3 = 7 and the level is 1 + 2 = 3. The total of
  // 5000 + 7 still prints as 5K.
  paid.manpower[0] = 10;
  paid.manpower[1] = 20;          // skill 2 has no row of its own, but counts in the project
  reportOptions.skillFilter = 1;  // rows
  const std::vector<std::string> lines = PrintGraph();
  const std::string second = kNoNames + "   ";
  const std::vector<std::string> expected = {
      Label("Skill # 1=") + "10.5  0     1     ",
      second + "10.4  0     0",
      Label("Project manpower level=") + "10.5  0     3     ",
      second + "10.4  0     0",
      Label("Project manpower cost=") + "11    0     7     ",
      second + "10    0     0",
      Label("Project direct cost=") + "0     0     5K    ",
      second + "0     0     0",
      Label("Project total cost=") + "11    0     5K    ",
      second + "10    0     0",
      " ",
      "Sorting order is Current order",
      "From the first job to the last job ",
      "Only jobs using Skill # 1",
  };
  EXPECT_EQ(LinesFrom(lines, expected[0], expected.size()), expected);
}

TEST_F(GraphReportTest, ASaturatedCostPrintsAsArrows) {
  project.header.skills[1].salary = 9999;
  project.header.manpowerCostScale = 6;
  // 999.9 persons at 9999, scaled by a million, is far beyond 32 bits, so the sum stays at the
  // limit instead of wrapping.
  PlaceJob(1, 0, 1).manpower[0] = 9999;  // units 0 and 1
  const std::vector<std::string> lines = PrintGraph();
  EXPECT_EQ(LinesFrom(lines, Label("Project manpower cost="), 1),
            (std::vector<std::string>{Label("Project manpower cost=") + ">>>>> "}));
  // The total is built on the saturated manpower cost and has to stay saturated too.
  EXPECT_EQ(LinesFrom(lines, Label("Project total cost="), 1),
            (std::vector<std::string>{Label("Project total cost=") + ">>>>> "}));
}

}  // namespace
