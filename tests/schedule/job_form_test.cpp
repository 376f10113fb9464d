// The job form: reading prerequisite lists and skill levels, the checks of each
// prerequisite, the loop check with the jobs it moves, and the skill level menu.
#include <string>
#include <vector>

#include "schedule/job_flow_test.h"

using keys::Enter;
using keys::Esc;

namespace {

TEST(PrereqList, Parsing) {
  struct Case {
    const char* text;
    std::vector<int16_t> numbers;
    const char* error;
  };
  const Case cases[] = {
      {"3", {3}, ""},
      {"3,,5,", {3, 5}, ""},
      {",3", {3}, ""},
      {",,,", {}, ""},
      {"", {}, ""},
      {"5,5", {5, 5}, ""},
      {"1234", {123}, ""},
      {"007", {7}, ""},
      {"2,0,4", {2, 0, 4}, ""},
      {"1,2,3,4,5,6,7,8,9", {1, 2, 3, 4, 5, 6, 7, 8, 9}, ""},
      {"1,2,3,4,5,6,7,8,9,10", {}, "E77-Too many prerequisites, 9 maximum"},
      {"1,2,3,4,5,6,7,8,9,", {1, 2, 3, 4, 5, 6, 7, 8, 9}, ""},
      {"3a", {}, "E57-Illegal character in prereq list"},
      {"3 5", {}, "E57-Illegal character in prereq list"},
      {"-3", {}, "E57-Illegal character in prereq list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PrereqList list;
    EXPECT_EQ(parsePrereqList(c.text, list), c.error);
    if (*c.error == '\0') {
      EXPECT_EQ(std::vector<int16_t>(list.numbers, list.numbers + list.count), c.numbers);
    }
  }
}

TEST(SkillLevel, Parsing) {
  struct Case {
    const char* text;
    int16_t tenths;
    const char* error;
  };
  const Case cases[] = {
      {"2.5", 25, ""},
      {"12", 120, ""},
      {"12.", 120, ""},
      {".5", 5, ""},
      {"12.345", 123, ""},
      {"1.234", 12, ""},
      {"999.9", 9999, ""},
      {"", 0, ""},
      {".", 0, ""},
      {"12 ", 120, ""},
      {"0.1", 1, ""},
      {"999", 9990, ""},
      {"1000", 0, "E64-Too many digits"},
      {"1000.", 0, "E64-Too many digits"},
      {"12345", 0, "E64-Too many digits"},
      {"1000.5", 0, "E64-Too many digits"},
      {"1.2.3", 0, "E63-Too many decimal points"},
      {"1..", 0, "E63-Too many decimal points"},
      {"1,5", 0, "E62-Illegal character in decimal number"},
      {"-1", 0, "E62-Illegal character in decimal number"},
      {" 1", 0, "E62-Illegal character in decimal number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int16_t tenths = -1;
    EXPECT_EQ(parseSkillLevel(c.text, tenths), c.error);
    if (*c.error == '\0') {
      EXPECT_EQ(tenths, c.tenths);
    }
  }
}

using JobForm = JobFlowTest;

/// Keys that open the form of Modify on a job and its "Prereq" field.
std::string ModifyPrereqs(int job) {
  return "M" + std::to_string(job) + Enter + "P";
}

TEST_F(JobForm, PrerequisiteEntriesThatAreStored) {
  struct Case {
    const char* entry;
    std::vector<int16_t> stored;
  };
  const Case cases[] = {
      {"3,,5,", {3, 5}}, {",5", {5}}, {"5,5,3", {5, 3}}, {"3,0,5", {}},
      {"0", {}},         {"5 ", {5}}, {"1005", {100}},   {",,", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    StartTestProject();
    ResetTimeScreen();
    AddJob(3, 1);
    AddJob(5, 1);
    AddJob(100, 1);
    AddJob(7, 2, {3});
    RunScreen(ModifyPrereqs(7) + c.entry + Enter + "A");
    EXPECT_EQ(Prereqs(7), c.stored);
    EXPECT_EQ(JobAt(7).noPrereqs, c.stored.empty());
    EXPECT_TRUE(ProjectIsConsistent());
  }
}

TEST_F(JobForm, PrerequisiteEntriesThatAreRefused) {
  struct Case {
    const char* entry;
    const char* error;
  };
  const Case cases[] = {
      {"3a", "E57-Illegal character in prereq list"},
      {"1,2,3,4,5,6,7,8,9,10", "E77-Too many prerequisites, 9 maximum"},
      {"1,12", "E58-Job 12 does not exist"},
      {"400", "E58-Job 400 does not exist"},
      {"1,7", "E59-Job 7 can't be its own prereq"},
      {"8", "E60-Job 8 would create a loop"},
      {"9", "E60-Job 9 would create a loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    StartTestProject();
    ResetTimeScreen();
    for (int16_t n = 1; n <= 6; ++n) {
      AddJob(n, 1);
    }
    AddJob(7, 2, {1});
    AddJob(8, 2, {7});
    AddJob(9, 2, {8});
    Keys(ModifyPrereqs(7) + c.entry + Enter);
    size_t refused = Mark();
    Keys(" ");
    size_t again = Mark();
    RunScreen(Esc + "A");

    EXPECT_EQ(MessageAt(refused, 20), c.error);
    EXPECT_EQ(HeadlessPlatform::TextAt(At(again), 0, 23, 35).substr(0, std::string(c.entry).size()),
              c.entry);
    EXPECT_EQ(Prereqs(7), Numbers({1}));
    EXPECT_TRUE(ProjectIsConsistent());
  }
}

TEST_F(JobForm, APrerequisiteOfACompletedJobMustBeCompleted) {
  AddJob(1, 2);
  AddJob(2, 6, {1}).workDone = 4;
  Keys("M2" + Enter + "J3" + Enter);  // the shorter length completes job 2
  Keys(Enter + "1" + Enter);
  size_t refused = Mark();
  RunScreen(" " + Esc + "Q");

  EXPECT_EQ(MessageAt(refused, 20), "E61-Prerequisite job 1 isn't completed");
  EXPECT_EQ(JobAt(2).length, 6);  // "Quit" keeps the job as it was
  EXPECT_FALSE(JobAt(2).completed);
}

TEST_F(JobForm, TheDefaultEntryListsTheCurrentPrerequisites) {
  AddJob(1, 2);
  AddJob(2, 2);
  AddJob(3, 2, {2, 1});
  Keys(ModifyPrereqs(3));
  size_t entry = Mark();
  RunScreen(Enter + "A");

  EXPECT_EQ(MessageAt(entry, 20), "Enter job numbers separated by commas");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(entry), 0, 23, 4), "2,1 ");
  EXPECT_EQ(Prereqs(3), Numbers({2, 1}));
}

TEST_F(JobForm, ALaterJobThatDoesNotDependOnTheJobIsMovedInFront) {
  AddJob(1, 2);
  AddJob(4, 2, {1});
  AddJob(6, 2, {4});
  AddJob(7, 2, {1});
  Keys(ModifyPrereqs(4) + "6" + Enter);
  size_t loop = Mark();
  RunScreen(" " + Esc + "P" + "1,7" + Enter + "A");

  EXPECT_EQ(MessageAt(loop, 20), "E60-Job 6 would create a loop");
  EXPECT_EQ(Prereqs(4), Numbers({1, 7}));
  EXPECT_EQ(JobsInOrder(JobOrder::schedule), Numbers({1, 7, 4, 6}));
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({1, 4, 6, 7}));
  EXPECT_EQ(JobAt(6).earlyStart, 6);
  EXPECT_TRUE(ProjectIsConsistent());
}

TEST_F(JobForm, JobsMovedByTheLoopCheckStayMovedAfterQuit) {
  AddJob(1, 2);
  AddJob(4, 2, {1});
  AddJob(6, 2, {4});
  AddJob(7, 2, {1});
  AddJob(8, 2, {7});
  RunScreen(ModifyPrereqs(4) + "8" + Enter + "Q");

  EXPECT_EQ(Prereqs(4), Numbers({1}));
  EXPECT_EQ(JobsInOrder(JobOrder::schedule), Numbers({1, 4, 7, 8, 6}));
  EXPECT_TRUE(ProjectIsConsistent());
}

// An inserted job will be listed by its reference's successors (after) or by the
// reference itself (before), so it may not depend on any of them.
TEST_F(JobForm, AnInsertedJobMayNotDependOnTheJobsThatWillListIt) {
  struct Case {
    const char* name;
    std::string reference;  // keys of the reference menu
    const char* entry;
    const char* error;
    std::vector<int16_t> scheduleOrder;
  };
  const Case cases[] = {
      {"after 1, on a successor of 1",
       "J1" + Enter + "A",
       "3",
       "E60-Job 3 would create a loop",
       {1, 2, 3, 5, 4}},
      {"after 1, on 1's successor itself",
       "J1" + Enter + "A",
       "2",
       "E60-Job 2 would create a loop",
       {1, 2, 3, 5, 4}},
      {"after 1, on an unrelated job", "J1" + Enter + "A", "1,5", "", {1, 5, 6, 2, 3, 4}},
      {"before 2, on 2 itself",
       "J2" + Enter + "B",
       "2",
       "E60-Job 2 would create a loop",
       {1, 2, 3, 5, 4}},
      {"before 2, on a successor of 2",
       "J2" + Enter + "B",
       "4",
       "E60-Job 4 would create a loop",
       {1, 5, 2, 3, 4}},
      {"before 2, on an unrelated job", "J2" + Enter + "B", "5", "", {1, 5, 6, 2, 3, 4}},
      {"after 2, on a job 2's successor does not need",
       "J2" + Enter + "A",
       "5",
       "",
       {1, 2, 5, 6, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartTestProject();
    ResetTimeScreen();
    AddJob(1, 1);
    AddJob(2, 1, {1});
    AddJob(3, 1, {2});
    AddJob(5, 1);
    AddJob(4, 1, {3, 5});
    const bool refused = *c.error != '\0';
    Keys("I" + c.reference + "P" + c.entry + Enter);
    size_t result = Mark();
    RunScreen(refused ? " " + Esc + "Q" : "A");

    if (refused) {
      EXPECT_EQ(MessageAt(result, 20), c.error);
      EXPECT_FALSE(project.jobTable[6].inUse);
    } else {
      EXPECT_TRUE(project.jobTable[6].inUse);
    }
    EXPECT_EQ(JobsInOrder(JobOrder::schedule), c.scheduleOrder);
    EXPECT_TRUE(ProjectIsConsistent());
  }
}

TEST_F(JobForm, SkillLevelsAreEnteredInTenths) {
  project.header.skills[1].title.Set("Welder");
  AddJob(1, 2).manpower[1] = 35;
  Keys("M1" + Enter + "S");
  size_t menu = Mark();
  Keys("1");
  size_t question = Mark();
  Keys("2.5" + Enter);
  size_t next = Mark();
  Keys(Enter + "1000" + Enter);
  size_t refused = Mark();
  Keys(" ");
  size_t again = Mark();
  Keys(Esc);
  size_t afterEsc = Mark();
  RunScreen(Enter + "A");

  EXPECT_EQ(Row(menu, 20).substr(0, 33), "Leave skill levels as shown below");
  EXPECT_EQ(Row(menu, 21).substr(0, 32), "Continue         1=0.0          ");
  EXPECT_EQ(Row(menu, 22).substr(0, 22), " 5=0.0           6=0.0");
  EXPECT_EQ(Row(question, 20), "Number of Welder?");
  EXPECT_EQ(Row(question, 21).substr(0, 36), "Enter a number between 0.1 and 999.9");
  EXPECT_EQ(Row(question, 22), "0.0");
  EXPECT_TRUE(SlotIsCurrent(next, 2));
  EXPECT_EQ(Row(next, 21).substr(0, 38), "Continue         1=2.5           2=3.5");
  EXPECT_EQ(MessageAt(refused, 23), "E64-Too many digits");
  EXPECT_EQ(Row(again, 22), "1000");
  EXPECT_TRUE(SlotIsCurrent(afterEsc, 0));
  EXPECT_EQ(JobAt(1).manpower[0], 25);
  EXPECT_EQ(JobAt(1).manpower[1], 35);
}

TEST_F(JobForm, TheFormShowsTheUnitsOfTheProject) {
  project.header.timeScale.Set("Weeks");
  project.header.directCostUnit.Set("K$");
  AddJob(1, 2);
  Keys("M1" + Enter + "N" + Esc);
  size_t length = Mark();
  Keys("J");
  size_t lengthHelp = Mark();
  Keys(Esc + "E");
  size_t earliest = Mark();
  Keys(Esc + "C");
  size_t cost = Mark();
  RunScreen(Esc + "Q");

  EXPECT_EQ(MessageAt(length, 20), "Job length in integer Weeks");
  EXPECT_EQ(MessageAt(lengthHelp, 20), "Enter an integer number of Weeks");
  EXPECT_EQ(MessageAt(earliest, 20), "Enter the integer week number");
  EXPECT_EQ(MessageAt(cost, 20), "Enter the job cost in K$");
}

}  // namespace
