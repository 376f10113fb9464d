#include <climits>
#include <gtest/gtest.h>
#include <string>

#include "schedule/schedule.h"
#include "support/project_builder.h"

namespace {

/// Colour roles of bar cells written as letters: n Noncrit, c Critical, s Slack,
/// f Finished, b Break.
char RoleLetter(int role) {
  switch (role) {
    case roleNoncrit:
      return 'n';
    case roleCritical:
      return 'c';
    case roleSlack:
      return 's';
    case roleFinished:
      return 'f';
    case roleBreak:
      return 'b';
    default:
      return '?';
  }
}

/// Pads a bar text with blanks, or its roles with "n", to the 60 cells of a bar.
std::string Padded(std::string s, char fill) {
  s.resize(kChartBarWidth, fill);
  return s;
}

struct BarCase {
  const char* what;
  int16_t earlyStart;
  int16_t length;
  int16_t totalSlack;
  int16_t scheduledStart;
  int16_t workDone;
  int16_t deadline;
  int16_t successorCount;
  bool completed;
  bool noPrereqs;
  int firstTimeUnit;
  bool findCriticalPath;
  std::string chars;
  std::string roles;
};

/// Blanks (or "n" roles) before bar position pos, then the text.
std::string From(int pos, const std::string& text, char fill = ' ') {
  return std::string(pos - 1, fill) + text;
}

const BarCase kBarCases[] = {
    {"critical bar", 0, 3, 0, 0, 0, 0, 1, false, false, 0, true, ">========>", "cccccccccc"},
    {"first job, no prereqs, work done", 0, 4, 0, 0, 2, 0, 1, false, true, 0, true, "O::::::=====>",
     "fffffffcccccc"},
    {"zero length with successors", 2, 0, 0, 0, 0, 0, 1, false, false, 0, true, "      *",
     "nnnnnnn"},
    {"zero length completed", 2, 0, 0, 0, 0, 0, 1, true, false, 0, true, "      *", "nnnnnnf"},
    {"zero length without successors", 2, 0, 0, 0, 0, 0, 0, false, true, 0, true, "      X",
     "nnnnnnc"},
    {"zero length completed without successors", 2, 0, 0, 0, 0, 0, 0, true, true, 0, true,
     "      X", "nnnnnnf"},
    {"without successors ends in X", 0, 2, 0, 0, 0, 0, 0, false, true, 0, true, "O=====X",
     "ccccccc"},
    {"scheduled delay and slack", 1, 2, 5, 3, 0, 0, 1, false, false, 0, true,
     "   >.....>----->........>", "nnnsssssssnnnnnnsssssssss"},
    {"option off: no slack, no marks", 1, 2, 5, 3, 0, 0, 1, false, false, 0, false,
     "         >----->", "nnnnnnnnnnnnnnnn"},
    {"slack and deadline", 0, 2, 3, 0, 0, 9, 1, false, true, 0, true,
     "O----->........>           +", "nnnnnnnsssssssss"},
    {"started before the window", 0, 4, 0, 0, 0, 0, 1, false, false, 2, true, "======>", "ccccccc"},
    {"ended before the window", 0, 2, 0, 0, 0, 0, 1, false, false, 5, true, "", ""},
    {"slack reaching into the window", 0, 2, 4, 0, 0, 0, 1, false, false, 3, true, ".........>",
     "ssssssssss"},
    {"starts beyond the window", 25, 3, 0, 0, 0, 0, 1, false, false, 0, true, "", ""},
    {"deadline of a job beyond the window", 25, 3, 0, 0, 0, 21, 1, false, false, 2, true,
     From(58, "+"), ""},
    {"deadline past the last column", 0, 1, 0, 0, 0, 20, 1, false, false, 0, true, ">==>", "cccc"},
    {"starts in the last column", 19, 1, 0, 0, 0, 0, 1, false, false, 0, true, From(58, ">=="),
     From(58, "ccc", 'n')},
    {"runs past the window", 15, 10, 0, 0, 0, 0, 1, false, false, 0, true,
     From(46, ">" + std::string(14, '=')), From(46, std::string(15, 'c'), 'n')},
};

TEST(ChartBarTest, BarsFollowEveryRule) {
  StartTestProject();
  ChartHeader header;
  for (const BarCase& c : kBarCases) {
    JobRecord job;
    job.earlyStart = c.earlyStart;
    job.length = c.length;
    job.totalSlack = c.totalSlack;
    job.scheduledStart = c.scheduledStart;
    job.workDone = c.workDone;
    job.deadline = c.deadline;
    job.successorCount = c.successorCount;
    job.completed = c.completed;
    job.noPrereqs = c.noPrereqs;
    ChartBar bar;
    buildChartBar(job, c.firstTimeUnit, c.findCriticalPath, header, bar);
    std::string chars(bar.chars, bar.chars + kChartBarWidth);
    std::string roles;
    for (uint8_t role : bar.roles) {
      roles += RoleLetter(role);
    }
    EXPECT_EQ(chars, Padded(c.chars, ' ')) << c.what;
    EXPECT_EQ(roles, Padded(c.roles, 'n')) << c.what;
  }
}

TEST(ChartBarTest, BreaksMarkTheFirstCellOfAColumnWhereItIsBlank) {
  StartTestProject();
  ChartHeader header;
  header.breakFlags[2] = true;
  header.breakFlags[5] = true;
  header.anyBreak = true;
  JobRecord job;
  job.length = 4;
  job.successorCount = 1;
  job.noPrereqs = true;
  ChartBar bar;
  buildChartBar(job, 0, true, header, bar);
  EXPECT_EQ(std::string(bar.chars, bar.chars + kChartBarWidth), Padded("O===========>  !", ' '));
  EXPECT_EQ(bar.roles[6], roleCritical);  // column 2 lies under the bar
  EXPECT_EQ(bar.roles[15], roleBreak);
}

TEST(ChartBarTest, HighlightCoversTheJobItsPrereqsAndItsSuccessors) {
  StartTestProject();
  AddJob(1, 2);
  AddJob(2, 2, {1});
  AddJob(3, 2, {2});
  AddJob(4, 2, {1});
  EXPECT_TRUE(nameIsHighlighted(JobAt(1), 2));   // its prerequisite
  EXPECT_TRUE(nameIsHighlighted(JobAt(2), 2));   // the job itself
  EXPECT_TRUE(nameIsHighlighted(JobAt(3), 2));   // its successor
  EXPECT_FALSE(nameIsHighlighted(JobAt(4), 2));  // a successor of its prerequisite
  EXPECT_FALSE(nameIsHighlighted(JobAt(2), 0));
  EXPECT_FALSE(nameIsHighlighted(JobAt(2), 9));  // not in use
}

// ---------------------------------------------------------------------------------------
// Display lines.

class DisplayTotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartTestProject();
    project.header.skills[1].salary = 25;
    project.header.skills[2].salary = 3;
    JobRecord& first = AddJob(1, 3);
    first.manpower[0] = 15;
    first.manpower[1] = 10;
    first.directCost = 100;
    JobRecord& second = AddJob(2, 2);
    second.earlyStart = 1;
    second.scheduledStart = 2;
    second.manpower[0] = 5;
    second.directCost = 50;
  }

  std::string Totals(int mode, int skill, int firstTimeUnit, int columns) {
    int32_t totals[kChartColumns];
    displayTotals(mode, skill, firstTimeUnit, totals);
    std::string text;
    for (int i = 0; i < columns; ++i) {
      text += (i > 0 ? " " : "") + std::to_string(totals[i]);
    }
    return text;
  }
};

TEST_F(DisplayTotalsTest, TotalsPerTimeUnitForEachMode) {
  EXPECT_EQ(Totals(displayManpower, 0, 0, 5), "25 25 30 5 0");
  EXPECT_EQ(Totals(displayManpower, 1, 0, 5), "15 15 20 5 0");
  EXPECT_EQ(Totals(displayManpower, 2, 0, 5), "10 10 10 0 0");
  // 405 and 125 tenths round half up to 41 and 13.
  EXPECT_EQ(Totals(displayManpowerCost, 0, 0, 5), "41 41 53 13 0");
  EXPECT_EQ(Totals(displayDirectCost, 0, 0, 5), "100 0 50 0 0");
  EXPECT_EQ(Totals(displayDirectCost, 0, 1, 3), "0 50 0");  // job 1 started before
  EXPECT_EQ(Totals(displayManpower, 0, 1, 3), "25 30 5");
}

TEST_F(DisplayTotalsTest, TotalsStopAtTheLargest32BitValue) {
  for (int16_t n = 3; n <= 5; ++n) {
    JobRecord& job = AddJob(n, 1);
    for (int16_t& tenths : job.manpower) {
      tenths = 9999;
    }
  }
  for (int skill = 1; skill <= kSkillCount; ++skill) {
    project.header.skills[skill].salary = 9999;
  }
  int32_t totals[kChartColumns];
  displayTotals(displayManpowerCost, 0, 0, totals);
  EXPECT_EQ(totals[0], INT_MAX);
  EXPECT_EQ(displayValueText(displayManpowerCost, totals[0]), ">>>>> ");
}

TEST(DisplayValueTextTest, SixWideWithTenthsForManpower) {
  struct Case {
    int mode;
    int32_t value;
    const char* text;
  };
  const Case cases[] = {
      {displayManpower, 0, "   0.0"},        {displayManpower, 15, "   1.5"},
      {displayManpower, 99999, "9999.9"},    {displayManpower, 100000, ">>>>> "},
      {displayDirectCost, 123, "   123"},    {displayManpowerCost, 99999, " 99999"},
      {displayDirectCost, 100000, ">>>>> "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayValueText(c.mode, c.value), c.text) << c.value;
  }
}

}  // namespace
