/*
 * Checks the schedule screen by the characters and attributes it draws. Some tests queue keys, run
 * scheduleScreen until a queued Q leaves it, and then look at the kept screens by their marks;
 * others open the chart without its menu, change the state directly, redraw and read the live
 * screen. The expected positions rest on the chart's layout: a time unit takes three columns,
 * counted from column 17, and the 17 job lines start at row 3.
 */
#include <string>

#include "schedule/schedule.h"
#include "support/dates.h"
#include "support/project_builder.h"
#include "support/shell_test.h"

using keys::End;
using keys::F;
using keys::Home;
using keys::PgDn;
using keys::PgUp;

namespace {

constexpr uint8_t kJobnameColour = 0x03;
constexpr uint8_t kHighlightColour = 0x1B;

class TimeScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartTestProject();  // starts on Saturday 15 June 1985, with 4 July a holiday
    ResetTimeScreen();
  }

  /// Jobs 1 to count, job n starting at time unit n - 1 and lasting 2 units.
  void AddJobs(int count) {
    for (int16_t n = 1; n <= count; ++n) {
      JobRecord& job = AddJob(n, 2, {});
      // The times are written straight into the records, since computed jobs without prerequisites
      // would all start together. Job 1 runs from 0 to 2, job 2 from 1 to 3, and so on, so
      // neighbours overlap by one unit.
      job.earlyStart = static_cast<int16_t>(n - 1);
      job.earlyFinish = static_cast<int16_t>(n + 1);
      job.totalSlack = 1;
      job.successorCount = 1;
    }
  }

  /// The chart as entering the screen draws it, without its menu.
  void OpenChart() {
    buildCalendarTables(timeScreen.calendar);
    timeScreen.resetView = true;
    redrawSchedule();
  }

  /// The job number on a chart line of the current screen or of a kept one.
  std::string NumberOnLine(int line) const { return screen.TextAt(0, kChartTopRow + line, 3); }
  std::string NumberOnLine(size_t mark, int line) const {
    return HeadlessPlatform::TextAt(At(mark), 0, kChartTopRow + line, 3);
  }
  std::string Cells(size_t mark, int col, int row, int count) const {
    return HeadlessPlatform::TextAt(At(mark), col, row, count);
  }
};

TEST_F(TimeScreenTest, EnteringShowsHeaderJobsAndTheScheduleMenu) {
  AddJobs(20);
  size_t entered = Mark();
  Keys("Q");
  scheduleScreen();

  // Working days from Monday 17 June; 4 July is skipped, so 5 July has a break.
  EXPECT_EQ(Row(entered, 0), std::string(17, ' ') + "Jun" + std::string(27, ' ') + "Jul");
  EXPECT_EQ(Row(entered, 1),
            std::string(17, ' ') + " 17 18 19 20 21 24 25 26 27 28  1  2  3  5  8  9 10 11 12 15");
  EXPECT_EQ(Row(entered, 2), std::string(17, ' ') +
                                 "  0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19Job");
  EXPECT_EQ(Attr(entered, 17, 1), 0x71);  // "Date"
  EXPECT_EQ(Attr(entered, 77, 2), 0x60);  // "Menu text"

  // The bar fills columns 17 to 22 for units 0 and 1, closes at unit 2 and shows one unit of slack
  // up to the second closing mark. The break mark stands at column 56 = 17 + 13 * 3, the column of
  // 5 July.
  EXPECT_EQ(Row(entered, 3), "  1 Job 1" + std::string(8, ' ') + "O----->..>" +
                                 std::string(29, ' ') + "!" + std::string(20, ' ') + "  1");
  EXPECT_EQ(Cells(entered, 0, 19, 16), " 17 Job 17      ");
  EXPECT_EQ(Attr(entered, 4, 3), kJobnameColour);

  EXPECT_EQ(Row(entered, 20), "Add a new job to the list");
  EXPECT_EQ(Row(entered, 21).substr(0, 16), "Add             ");
  EXPECT_EQ(Row(entered, 23), "To scroll, enter a number then U D L R" + std::string(10, ' ') +
                                  "(or F9 F10 PgUp PgDn Home End)");
  EXPECT_TRUE(timeScreen.quitRequested);
}

TEST_F(TimeScreenTest, ScrollKeysMoveTheJobsAndTheTimeWindow) {
  AddJobs(25);
  // The top job follows from the keys: 3U goes from 1 to 4, D without a number back by one to 3,
  // PgDn on by a chart of 17 to 20. 99U stops at the last job, 25; PgUp goes back 17 to 8, and 9D
  // stops at job 1.
  Keys("3");
  size_t counting = Mark();
  Keys("U");
  size_t afterUp = Mark();
  Keys("D");
  size_t afterDown = Mark();
  Keys(PgDn);
  size_t afterPgDn = Mark();
  Keys("99U");
  size_t pastTheEnd = Mark();
  Keys(PgUp);
  size_t afterPgUp = Mark();
  Keys("9D");
  size_t beforeTheStart = Mark();
  Keys(End);
  size_t afterEnd = Mark();
  Keys(Home);
  size_t afterHome = Mark();
  Keys("5L");
  size_t afterLeft = Mark();
  Keys(F(9));
  size_t afterF9 = Mark();
  Keys("R");
  size_t belowZero = Mark();
  // The window stops at unit 9999, so F10 moves it no further; the label 10000 checked below
  // belongs to the second column.
  Keys("9999L" + F(10));
  size_t atTheLimit = Mark();
  Keys("Q");
  scheduleScreen();

  EXPECT_EQ(Cells(counting, 0, 23, 34), "U, D, L & R will scroll 3 units   ");
  EXPECT_EQ(NumberOnLine(afterUp, 0), "  4");
  EXPECT_EQ(NumberOnLine(afterUp, 16), " 20");
  EXPECT_EQ(NumberOnLine(afterDown, 0), "  3");
  EXPECT_EQ(NumberOnLine(afterPgDn, 0), " 20");
  EXPECT_EQ(NumberOnLine(afterPgDn, 5), " 25");
  EXPECT_EQ(Row(afterPgDn, kChartTopRow + 6), "");  // past the last job
  EXPECT_EQ(NumberOnLine(pastTheEnd, 0), " 25");
  EXPECT_EQ(NumberOnLine(afterPgUp, 0), "  8");
  EXPECT_EQ(NumberOnLine(beforeTheStart, 0), "  1");

  EXPECT_EQ(NumberOnLine(afterEnd, 0), " 25");
  EXPECT_EQ(Cells(afterEnd, 17, 2, 3), " 24");  // the window starts at its early start
  EXPECT_EQ(NumberOnLine(afterHome, 0), "  1");
  EXPECT_EQ(Cells(afterHome, 17, 2, 3), "  0");
  EXPECT_EQ(Cells(afterLeft, 17, 2, 3), "  5");
  EXPECT_EQ(Cells(afterF9, 17, 2, 3), "  0");
  EXPECT_EQ(Cells(belowZero, 17, 2, 3), "  0");
  EXPECT_EQ(timeScreen.firstTimeUnit, 9999);
  EXPECT_EQ(Cells(atTheLimit, 17, 2, 3), "   ");  // odd units above 999 are not labelled
  EXPECT_EQ(Cells(atTheLimit, 20, 2, 5), "10000");
}

TEST_F(TimeScreenTest, TheOtherMenuComesAndGoes) {
  AddJobs(2);
  Keys("O");
  size_t other = Mark();
  Keys("Q");
  size_t back = Mark();
  Keys("Q");
  scheduleScreen();

  EXPECT_EQ(Row(other, 20), "Highlight a job's prereqs and successors");
  EXPECT_EQ(Row(other, 21).substr(0, 16), "Highlight       ");
  EXPECT_EQ(Row(other, 23), "");
  EXPECT_EQ(Row(back, 20), "Highlight, slip, level, and more options");
  // Quitting the Other menu leaves the cursor on the entry that opened it.
  EXPECT_TRUE(SlotIsCurrent(back, 8));
}

TEST_F(TimeScreenTest, EnteringWithoutJobsShowsAnEmptyChart) {
  size_t entered = Mark();
  Keys("Q");
  scheduleScreen();
  for (int row = kChartTopRow; row < kChartTopRow + kChartLines; ++row) {
    EXPECT_EQ(Row(entered, row), "") << row;
  }
  EXPECT_EQ(timeScreen.topJob, 0);
  EXPECT_EQ(project.workCopy.number, 0);
}

TEST_F(TimeScreenTest, OnlyLinesWhoseJobChangedAreRewritten) {
  AddJobs(5);
  OpenChart();
  // Text planted over job 2's line survives a redraw that skips the line and is overwritten by one
  // that draws it.
  ShowText("untouched", 0, kChartTopRow + 1, 9, roleNormal);
  JobAt(3).earlyStart = 6;
  redrawSchedule();
  EXPECT_EQ(screen.TextAt(0, kChartTopRow + 1, 9), "untouched");
  EXPECT_EQ(screen.TextAt(kChartBarCol + 18, kChartTopRow + 2, 1), "O");  // job 3 at unit 6

  JobAt(2).scheduleNext = 4;  // the schedule links are not drawn
  redrawSchedule();
  EXPECT_EQ(screen.TextAt(0, kChartTopRow + 1, 9), "untouched");

  timeScreen.firstTimeUnit = 1;  // a moved window redraws every line
  redrawSchedule();
  EXPECT_EQ(screen.TextAt(0, kChartTopRow + 1, 9), "  2 Job 2");
}

TEST_F(TimeScreenTest, TheFocusJobIsKeptOnTheChart) {
  AddJobs(30);
  OpenChart();
  // Job 22 lies below the chart, so it comes in on the last line: the top is 22 - 16 = 6. Job 3
  // lies above and becomes the top itself; the chart then reaches 3 + 16 = 19, so job 19 needs no
  // move.
  timeScreen.focusJob = 22;
  redrawSchedule();
  EXPECT_EQ(timeScreen.topJob, 6);  // job 22 on the last line
  EXPECT_EQ(NumberOnLine(16), " 22");

  timeScreen.focusJob = 3;
  redrawSchedule();
  EXPECT_EQ(timeScreen.topJob, 3);

  timeScreen.focusJob = 19;  // already on the chart
  redrawSchedule();
  EXPECT_EQ(timeScreen.topJob, 3);
}

TEST_F(TimeScreenTest, AnErasedTopJobGivesWayToTheJobAtItsPlace) {
  AddJobs(10);
  OpenChart();
  scrollSchedule(3, 4);  // job 5 at the top, position 5
  ASSERT_EQ(timeScreen.topJob, 5);
  // Erases job 5 by hand: out of both orders, its number free, and the positions behind it lowered
  // so that job 6 stands at 5. The redraw then settles on job 4 as the top, with job 6 on the next
  // line.
  UnlinkJob(JobOrder::schedule, 5);
  UnlinkJob(JobOrder::list, 5);
  project.jobTable[5].inUse = false;
  for (int16_t n = 6; n <= 10; ++n) {
    --project.jobTable[n].position;
  }
  redrawSchedule();
  EXPECT_EQ(timeScreen.topJob, 4);
  EXPECT_EQ(NumberOnLine(0), "  4");
  EXPECT_EQ(NumberOnLine(1), "  6");
}

TEST_F(TimeScreenTest, HighlightColoursTheJobAndTheNamesOfItsNeighbours) {
  AddJob(1, 2);
  AddJob(2, 2, {1});
  AddJob(3, 2, {2});
  // Job 4 shares prerequisite 1 with job 2 but is neither its prerequisite nor its successor, so
  // its name keeps the plain colour.
  AddJob(4, 2, {1});
  OpenChart();
  timeScreen.highlightJob = 2;
  // The highlight changes no job record, so the redraw is forced to have the lines drawn again.
  timeScreen.forceRedraw = true;
  redrawSchedule();
  const int first = kChartTopRow;
  EXPECT_EQ(screen.AttrAt(0, first + 1), kHighlightColour);  // job 2's number
  EXPECT_EQ(screen.AttrAt(78, first + 1), kHighlightColour);
  EXPECT_EQ(screen.AttrAt(0, first + 2), kJobnameColour);  // job 3's number
  for (int line : {0, 1, 2}) {
    EXPECT_EQ(screen.AttrAt(4, first + line), kHighlightColour) << line;
  }
  EXPECT_EQ(screen.AttrAt(4, first + 3), kJobnameColour);
}

TEST_F(TimeScreenTest, DisplayLinesTakeTheLastTwoChartRows) {
  AddJobs(20);
  JobAt(1).manpower[0] = 15;
  for (int16_t n : {2, 3}) {
    for (int16_t& tenths : JobAt(n).manpower) {
      tenths = 9999;
    }
  }
  timeScreen.displayMode = displayManpower;
  OpenChart();
  // A value takes six columns, so even units go on row 18 and odd ones on row 19. Unit 0 has job
  // 1's 1.5; unit 1 adds job 2's nine skills at 999.9, together 8999.1, for 9000.6; unit 2 has
  // jobs 2 and 3, 17998.2, too wide and so filled with marks; unit 3 has job 3 alone.
  EXPECT_EQ(screen.RowText(18).substr(0, 29), "Manpower level      1.5>>>>> ");
  EXPECT_EQ(screen.RowText(19).substr(0, 32), "Total" + std::string(15, ' ') + "9000.68999.1");
  EXPECT_EQ(screen.AttrAt(17, 18), 0x2F);  // "Projcost"
  EXPECT_EQ(NumberOnLine(14), " 15");

  timeScreen.displayMode = displayNone;
  redrawSchedule();
  EXPECT_EQ(NumberOnLine(15), " 16");
  EXPECT_EQ(NumberOnLine(16), " 17");
}

TEST_F(TimeScreenTest, DisplayLinesForCostsNameTheirUnit) {
  AddJobs(1);
  JobAt(1).directCost = 250;
  project.header.skills[3].title.Set("Welders");
  timeScreen.displayMode = displayDirectCost;
  OpenChart();
  // The whole direct cost falls in the job's first unit: 250 at unit 0 and 0 at unit 1, though the
  // job lasts two.
  EXPECT_EQ(screen.TextAt(0, 18, 23), "Direct cost K$      250");
  EXPECT_EQ(screen.TextAt(0, 19, 26), std::string(20, ' ') + "     0");
  for (int col = 0; col < kChartBarCol - 1; ++col) {  // no label: the cleared row's blanks
    EXPECT_EQ(screen.AttrAt(col, 19), screen.AttrAt(kChartBarCol - 1, 19)) << col;
  }
  EXPECT_NE(screen.AttrAt(0, 18), screen.AttrAt(kChartBarCol - 1, 19));

  timeScreen.displayMode = displayManpowerCost;
  timeScreen.displaySkill = 3;
  redrawSchedule();
  EXPECT_EQ(screen.TextAt(0, 18, 16), "Manpower cost $ ");
  EXPECT_EQ(screen.TextAt(0, 19, 16), "Welders         ");
  EXPECT_EQ(screen.AttrAt(0, 19), screen.AttrAt(0, 18));
}

TEST_F(TimeScreenTest, HeaderLabelsOnlyEvenUnitsFromOneHundred) {
  AddJobs(1);
  OpenChart();
  scrollSchedule(1, 95);
  EXPECT_EQ(screen.TextAt(17, 2, 15), " 95 96 97 98 99");
  EXPECT_EQ(screen.TextAt(32, 2, 9), "100   102");
  scrollSchedule(1, 903);
  // The window now starts at 95 + 903 = 998. A four-digit label runs into the next column, which
  // is free because its odd unit has no label; 1016 stands at column 71 = 17 + 18 * 3.
  EXPECT_EQ(screen.TextAt(17, 2, 14), "998   1000  10");
  EXPECT_EQ(screen.TextAt(71, 2, 9), "1016  Job");
}

TEST_F(TimeScreenTest, HeaderInWeeksSkipsNonworkingWeeks) {
  AddJobs(1);
  JobAt(1).length = 1;  // the bar leaves the first cell of column 2 blank
  JobAt(1).totalSlack = 0;
  project.header.timeScale.Set("Weeks");
  project.header.startDate = D(7, 1, 85);
  // With the week of 15 July left out, the columns are 1, 8, 22 and 29 July and 5 August, so the
  // break falls on column 2, the week of 22 July.
  project.header.nonworkingWeeks[1] = D(7, 15, 85);
  project.header.nonworkingWeekCount = 1;
  OpenChart();
  EXPECT_EQ(screen.TextAt(17, 0, 12), "Jul         ");
  EXPECT_EQ(screen.TextAt(17, 1, 15), "  1  8 22 29  5");
  EXPECT_EQ(screen.TextAt(29, 0, 3), "Aug");
  EXPECT_TRUE(timeScreen.header.breakFlags[2]);
  EXPECT_FALSE(timeScreen.header.breakFlags[3]);
  EXPECT_EQ(screen.TextAt(kChartBarCol + 6, kChartTopRow, 1), "!");
}

// ---------------------------------------------------------------------------------------
// Through the program: the Modify menu's "Schedule" opens the screen, "Quit" comes back.

TEST_F(TimeScreenTest, ScheduleFromTheModifyMenuOpensTheScreenAndQuitReturns) {
  ResetProject();
  // The keys are queued before RunProgram, so they must also lead out again: Q goes back to the
  // Modify menu, and QE ends the program.
  Keys("y" + keys::Enter + "M" + "S");
  size_t onScreen = Mark();
  Keys("Q");
  size_t modifyAgain = Mark();
  Keys("QE");
  RunProgram();

  // Reached through the program, the header carries its titles in columns 0 to 16; the direct call
  // in the first test leaves them blank.
  EXPECT_EQ(Row(onScreen, 0).substr(0, 20), "Project Schedule Jun");
  EXPECT_EQ(Row(onScreen, 2).substr(0, 20), "Job Description    0");
  EXPECT_EQ(Row(onScreen, 20), "Add a new job to the list");
  EXPECT_NE(Row(modifyAgain, 0).find("Modify Menu"), std::string::npos);
  EXPECT_TRUE(SlotIsCurrent(modifyAgain, 0));
  EXPECT_TRUE(shell.exitRequested);
}

}  // namespace
