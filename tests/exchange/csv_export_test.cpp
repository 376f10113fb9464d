#include <string>
#include <vector>

#include "exchange_test.h"

namespace {

class CsvExportTest : public ExchangeTest {};

const std::vector<std::string> kJobColumns = {
    "Number",      "Name",        "Length",       "Prerequisites",  "Start",
    "Finish",      "Early start", "Early finish", "Late start",     "Late finish",
    "Total slack", "Free slack",  "Successors",   "Earliest start", "Fixed start",
    "Deadline",    "Work done",   "Completed",    "Milestone",      "Direct cost"};

TEST_F(CsvExportTest, TheHeaderNamesEveryColumnAndOneManpowerColumnPerSkillInUse) {
  project.header.skills[1].title.Set("Mason, senior");
  project.header.skills[2].title.Clear();
  project.header.skills[4].title.Set(
      "Man\x9a"
      "ller");  // 9Ah is a capital U umlaut
  JobRecord& job = AddJob(1, 1);
  for (int k : {1, 2, 4}) {
    job.manpower[k - 1] = 5;
  }
  Prepare();
  CsvRows rows;
  ASSERT_TRUE(ReadCsv(CsvJobTable(), rows));
  ASSERT_EQ(rows.size(), 2u);
  std::vector<std::string> expected = kJobColumns;
  // Skill 3 keeps its title but no job uses it; skill 2 has no title.
  expected.insert(expected.end(),
                  {"Manpower Mason, senior", "Manpower Skill 2", "Manpower Man\xc3\x9cller"});
  EXPECT_EQ(rows[0], expected);
}

TEST_F(CsvExportTest, EachJobIsARowInListOrderWithDatesByTheWorkingCalendar) {
  JobRecord& dig = AddJob(1, 3);
  dig.name.Set("Dig, \"deep\" caf\x82");  // 82h is e acute
  dig.directCost = 12;
  dig.manpower[0] = 25;
  JobRecord& pour = AddJob(2, 10, {1});
  pour.milestoneAtEnd = true;
  pour.deadline = 20;
  pour.manpower[8] = 10;
  JobRecord& plan = AddJob(3, 2);
  plan.earliestStart = 4;
  plan.scheduledStart = 6;
  plan.workDone = 1;
  plan.milestoneAtStart = true;
  plan.milestoneAtEnd = true;
  JobRecord& done = AddJob(4, 0, {1, 3});
  done.completed = true;
  // List order 3, 1, 2, 4; schedule order stays 1 to 4.
  UnlinkJob(JobOrder::list, 3);
  LinkJobAfter(JobOrder::list, 3, 0);
  Prepare();

  const std::string text = CsvJobTable();
  CsvRows rows;
  ASSERT_TRUE(ReadCsv(text, rows)) << text;
  ASSERT_EQ(rows.size(), 5u);
  // Units from Monday 17 June 1985: 3 is Thursday 20 June, 4 Friday 21 June, 6 Tuesday 25
  // June, 12 Wednesday 3 July, 13 Friday 5 July (after the holiday on 4 July), 20 Tuesday
  // 16 July. Job 3's fixed start 6 is its late start and where it starts; the completed job
  // 4 keeps its early start 0. Only skills 1 and 9 are in use.
  EXPECT_EQ(rows[1][0], "3");
  EXPECT_EQ(text.substr(text.find("\r\n") + 2),
            "3,Job 3,2,,1985-06-25,1985-06-26,1985-06-21,1985-06-25,1985-06-25,1985-06-27,0,0,1,"
            "1985-06-21,1985-06-25,,1,no,both,0,0.0,0.0\r\n"
            "1,\"Dig, \"\"deep\"\" caf\xc3\xa9\",3,,1985-06-17,1985-06-19,1985-06-17,1985-06-20,"
            "1985-06-17,1985-06-20,0,0,2,,,,0,no,no,12,2.5,0.0\r\n"
            "2,Job 2,10,1,1985-06-20,1985-07-03,1985-06-20,1985-07-05,1985-06-20,1985-07-05,0,0,0,"
            ",,1985-07-16,0,no,end,0,0.0,1.0\r\n"
            "4,Job 4,0,1 3,1985-06-17,1985-06-17,1985-06-17,1985-06-17,1985-06-17,1985-06-17,0,0,"
            "0,,,,0,yes,no,0,0.0,0.0\r\n");
  // The name survives a strict reader whole.
  EXPECT_EQ(rows[2][1], "Dig, \"deep\" caf\xc3\xa9");
}

TEST_F(CsvExportTest, TheLoadTableHoldsTheDifFiguresOfEachUnitUnderTheirNames) {
  project.header.skills[1].title.Set("Mason");
  project.header.skills[1].salary = 100;
  JobRecord& walls = AddJob(1, 2);
  walls.manpower[0] = 20;
  walls.directCost = 5;
  AddJob(2, 1, {1}).manpower[0] = 15;
  Prepare();
  std::string dif;
  RunReportsToText(kindDifData, dif);
  ASSERT_NE(dif.find("\"Mason\""), std::string::npos);

  CsvRows rows;
  ASSERT_TRUE(ReadCsv(CsvLoadTable(), rows));
  // Job 1 uses 2.0 at salary 100, so 200.0 a day; its direct cost 5 counts as 5000 and falls
  // wholly on the first day, making 5200.0. The last row is the finish, unit 3, with no work left.
  const CsvRows expected = {{"Date", "Mason", "Total manpower level", "Project manpower cost",
                             "Project direct cost", "Project total cost", "Days"},
                            {"1985-06-17", "2.0", "2.0", "200.0", "5000", "5200.0", "0"},
                            {"1985-06-18", "2.0", "2.0", "200.0", "0", "200.0", "1"},
                            {"1985-06-19", "1.5", "1.5", "150.0", "0", "150.0", "2"},
                            {"1985-06-20", "0.0", "0.0", "0.0", "0", "0.0", "3"}};
  EXPECT_EQ(rows, expected);
  // Each value is the one the DIF export writes for that vector and unit.
  for (size_t r = 1; r < rows.size(); ++r) {
    // In DIF, -1,0 with BOT opens a tuple and 0,value with V is one number. Searching for the
    // whole tuple also checks the order of the values; the date is left out.
    std::string tuple = "-1,0\r\nBOT\r\n";
    for (size_t c = 1; c < rows[r].size(); ++c) {
      tuple += "0," + rows[r][c] + "\r\nV\r\n";
    }
    EXPECT_NE(dif.find(tuple), std::string::npos) << tuple;
  }
}

TEST_F(CsvExportTest, AProjectWithoutJobsHasTheHeaderAloneAndOneUnitOfLoad) {
  Prepare();
  CsvRows rows;
  ASSERT_TRUE(ReadCsv(CsvJobTable(), rows));
  EXPECT_EQ(rows.size(), 1u);
  ASSERT_TRUE(ReadCsv(CsvLoadTable(), rows));
  // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(rows, (CsvRows{{"Date", "Days"}, {"1985-06-17", "0"}}));
}

}  // namespace
