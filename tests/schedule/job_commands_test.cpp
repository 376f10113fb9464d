// The job list commands on the time schedule screen: Add, Insert, Erase, Jobmove,
// Complete, Modify and Goto with their prompts, reference menu and refusals.
#include <string>

#include "schedule/job_flow_test.h"

using keys::Enter;
using keys::Esc;

namespace {

using JobCommands = JobFlowTest;

// Every check runs after RunScreen: a mark taken between two stretches of keys names that point in
// the typing, so its rows and current slot can be examined once all keys are used. The project is
// empty, so the reference on offer is job 0.
TEST_F(JobCommands, AddToAnEmptyProjectWalksThroughTheForm) {
  size_t reference = Mark();
  Keys("A");
  size_t form = Mark();
  Keys(Enter);  // "After" job 0
  size_t name = Mark();
  // Enter opens the current slot and a finished entry moves on by one: Name is slot 1, the length
  // slot 2, and the form then stands on slot 3.
  Keys(Enter + "Design" + Enter);
  size_t length = Mark();
  Keys(Enter + "5" + Enter);
  size_t afterLength = Mark();
  RunScreen("A");

  EXPECT_EQ(Row(reference, 20), "Add a new job to the list");
  EXPECT_EQ(Row(form, 20), "Add after job 0");
  EXPECT_TRUE(SlotIsCurrent(form, 1));
  EXPECT_EQ(Row(name, 20).substr(0, 15), "Name of the job");
  EXPECT_TRUE(SlotIsCurrent(name, 1));
  EXPECT_EQ(Row(name, 20).substr(62), "Working on job 1");
  EXPECT_EQ(Row(name, 21).substr(0, 32), "Accept          Name            ");
  EXPECT_EQ(MessageAt(length, 20), "Job length in integer Days");
  EXPECT_TRUE(SlotIsCurrent(afterLength, 3));

  ASSERT_EQ(project.jobCount, 1);
  const JobRecord& job = JobAt(1);
  EXPECT_EQ(job.name, "Design");
  EXPECT_EQ(job.length, 5);
  EXPECT_TRUE(job.noPrereqs);
  // Start 0 plus length 5. Accepting the form must have led to a new schedule computation, because
  // the test never calls one itself.
  EXPECT_EQ(job.earlyFinish, 5);
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({1}));
  EXPECT_TRUE(project.header.projectChanged);
  EXPECT_TRUE(ProjectIsConsistent());
  // Row 3 is the first job line: the number is right-aligned in three columns and the name begins
  // in column 4.
  EXPECT_EQ(Row(Mark() - 1, 3).substr(0, 10), "  1 Design");
}

// Covers the shortest way to add: Enter takes the offered reference and "A" accepts the untouched
// form. The new job gets the lowest free number, 4, and the default length of 1.
TEST_F(JobCommands, AddAfterTheCurrentJobListsIt) {
  AddJob(1, 2);
  AddJob(2, 3, {1});
  AddJob(3, 1, {2});
  Keys("A");
  size_t form = Mark();
  RunScreen(Enter + "A");  // the reference starts at the last job in schedule order

  EXPECT_EQ(Row(form, 20), "Add after job 3");
  // "After" makes the reference the new job's sole prerequisite, and noPrereqs has to be false to
  // agree with that list.
  EXPECT_EQ(Prereqs(4), Numbers({3}));
  EXPECT_FALSE(JobAt(4).noPrereqs);
  EXPECT_EQ(JobAt(4).length, 1);
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({1, 2, 3, 4}));
  EXPECT_EQ(JobsInOrder(JobOrder::schedule), Numbers({1, 2, 3, 4}));
  EXPECT_EQ(timeScreen.focusJob, 4);
  EXPECT_TRUE(ProjectIsConsistent());
}

// "Before" copies the reference's prerequisites, so jobs 4 and 3 both end up with 1 and 2. Job 3
// does not come to depend on job 4, which is what separates Add from Insert.
TEST_F(JobCommands, AddBeforeAJobTakesItsPrerequisitesAndChangesNoOtherJob) {
  AddJob(1, 2);
  AddJob(2, 3);
  AddJob(3, 1, {1, 2});
  Keys("A");
  size_t menu = Mark();
  Keys("J");
  size_t question = Mark();
  Keys("3" + Enter);
  RunScreen("B" + std::string("A"));

  EXPECT_EQ(Row(menu, 20), "Add after job 3");
  EXPECT_EQ(Row(question, 20), "Add before or after what other job?");
  EXPECT_EQ(Row(question, 21), "Enter up to a 3 digit number");
  EXPECT_EQ(Prereqs(4), Numbers({1, 2}));
  EXPECT_EQ(Prereqs(3), Numbers({1, 2}));
  // Job 4 stands directly before its reference in the list, not at the end where its number would
  // put it.
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({1, 2, 4, 3}));
  EXPECT_TRUE(ProjectIsConsistent());
}

// Job 0 stands for the start of the list and is not stored as a prerequisite. The first "A"
// chooses the side "After", the second accepts the form.
TEST_F(JobCommands, AddAfterJobZeroComesFirstWithoutPrerequisites) {
  AddJob(1, 2);
  AddJob(2, 3, {1});
  RunScreen("A" + std::string("J") + "0" + Enter + "A" + "A");

  EXPECT_TRUE(Prereqs(3).empty());
  EXPECT_TRUE(JobAt(3).noPrereqs);
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({3, 1, 2}));
  EXPECT_EQ(JobsInOrder(JobOrder::schedule), Numbers({3, 1, 2}));
  EXPECT_TRUE(ProjectIsConsistent());
}

// With both places taken the command stops at the error, so one key to acknowledge it is all the
// input needed. More keys would be required if the reference menu or the form had opened.
TEST_F(JobCommands, AddWhenTheTableIsFullShowsNoForm) {
  StartSmallProject(2);
  AddJob(1, 2);
  AddJob(2, 2);
  Keys("A");
  size_t error = Mark();
  RunScreen(" ");

  EXPECT_EQ(MessageAt(error, 23), "E22-No more room in memory");
  EXPECT_EQ(project.jobCount, 2);
  EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(JobCommands, ReferenceRefusals) {
  AddJob(1, 2);
  AddJob(2, 3, {1});
  Keys("A" + std::string("J") + "9" + Enter);
  size_t missing = Mark();
  // The missing number is refused while its question is still open, so Esc must leave that
  // question before "J" can ask again. Job 0 passes as a number and is refused later, when "B"
  // chooses the side; there a key and "Q" are enough.
  Keys(" " + Esc + "J" + "0" + Enter + "B");
  size_t beforeZero = Mark();
  RunScreen(" Q");  // acknowledge, quit the reference menu

  EXPECT_EQ(MessageAt(missing, 23), "E58-Job number 9 does not exist");
  EXPECT_EQ(MessageAt(beforeZero, 23), "E66-Can't add or insert before job 0");
  EXPECT_EQ(project.jobCount, 2);
  // Quitting from the reference menu leaves the command mode on Add, unlike a refused Erase, which
  // ends in modeEntered.
  EXPECT_EQ(timeScreen.commandMode, modeAdd);
}

// Insert puts the new job into the chain: whatever listed job 3 now lists job 6 instead. Job 4
// hangs on job 1 and must stay as it was.
TEST_F(JobCommands, InsertAfterAJobTakesItsPlaceInTheSuccessors) {
  AddJob(1, 2);
  AddJob(2, 3, {1});
  AddJob(3, 1, {2});
  AddJob(4, 1, {1});
  AddJob(5, 2, {3, 4});
  Keys("I");
  size_t menu = Mark();
  RunScreen("J3" + Enter + "A" + "A");

  EXPECT_EQ(Row(menu, 20), "Insert before or after job 5");
  EXPECT_EQ(Prereqs(6), Numbers({3}));
  // The new number takes over the slot that held 3, so the order of the other prerequisites is
  // kept.
  EXPECT_EQ(Prereqs(5), Numbers({6, 4}));
  EXPECT_EQ(Prereqs(3), Numbers({2}));
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({1, 2, 3, 6, 4, 5}));
  // Jobs 1, 2 and 3 finish at 2, 5 and 6. Job 6 has length 1 and runs from 6 to 7, which moves job
  // 5 from 6 to 7; job 4, finishing at 3, does not matter.
  EXPECT_EQ(JobAt(6).earlyStart, 6);
  EXPECT_EQ(JobAt(5).earlyStart, 7);
  EXPECT_TRUE(ProjectIsConsistent());
}

// Number 4 was left free on purpose and goes to the new job. It takes 2 and 3 from job 5, whose
// list shrinks to job 4 alone, so the dependencies still hold through the new job.
TEST_F(JobCommands, InsertBeforeAJobTakesOverItsPrerequisites) {
  AddJob(1, 2);
  AddJob(2, 3, {1});
  AddJob(3, 1, {1});
  AddJob(5, 2, {2, 3});
  // The form opens on Name in slot 1, so one step left reaches "Accept" in slot 0, where row 20
  // describes the whole insertion.
  Keys("I" + std::string("J") + "5" + Enter + "B" + keys::Left);  // onto "Accept"
  size_t form = Mark();
  RunScreen(Enter);

  EXPECT_EQ(Row(form, 20).substr(0, 20), "Insert before job 5 ");
  EXPECT_EQ(Prereqs(4), Numbers({2, 3}));
  EXPECT_EQ(Prereqs(5), Numbers({4}));
  EXPECT_FALSE(JobAt(5).noPrereqs);
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({1, 2, 3, 4, 5}));
  EXPECT_TRUE(ProjectIsConsistent());
}

TEST_F(JobCommands, InsertBetweenCompletedJobsIsRefused) {
  struct Case {
    const char* name;
    std::string keys;   // up to the refusal
    std::string after;  // acknowledging it and leaving the reference menu
  };
  for (const Case& c : {
           // The two refusals come at different moments. "Before" is checked when "B" is typed,
           // back in the menu. "After" is the side already set, so job 1 is refused as soon as its
           // number is entered, and Esc must first close the number question.
           Case{"before a completed job", "IJ2" + Enter + "B", " Q"},
           Case{"after a job with a completed successor", "IJ1" + Enter, " " + Esc + "Q"},
       }) {
    SCOPED_TRACE(c.name);
    StartTestProject();
    ResetTimeScreen();
    for (int16_t n = 1; n <= 2; ++n) {
      JobRecord& job = AddJob(
          n, 2, n == 2 ? std::initializer_list<int16_t>{1} : std::initializer_list<int16_t>{});
      job.completed = true;
      // Work done equals the length of 2, so the completed flag and the work recorded agree.
      job.workDone = 2;
    }
    Keys(c.keys);
    size_t refused = Mark();
    RunScreen(c.after);
    EXPECT_EQ(MessageAt(refused, 23), "E65-Can't insert between completed jobs");
    EXPECT_EQ(project.jobCount, 2);
  }
}

// A successor keeps its own remaining prerequisites first and then gets those of the erased job
// that it lacks, in their order. Job 6 goes from 4, 2 to 2 and then adds 1; the 2 is not entered
// twice. Job 7 goes from 4 to 1, 2.
TEST_F(JobCommands, EraseHandsThePrerequisitesOnToTheSuccessors) {
  AddJob(1, 2);
  AddJob(2, 2);
  AddJob(4, 3, {1, 2});
  AddJob(6, 1, {4, 2});
  AddJob(7, 1, {4});
  Keys("E");
  size_t prompt = Mark();
  RunScreen("4" + Enter);

  EXPECT_EQ(MessageAt(prompt, 20), "Erase which job?");
  EXPECT_FALSE(project.jobTable[4].inUse);
  EXPECT_EQ(project.jobCount, 4);
  EXPECT_EQ(Prereqs(6), Numbers({2, 1}));
  EXPECT_EQ(Prereqs(7), Numbers({1, 2}));
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({1, 2, 6, 7}));
  // The focus cannot stay on an erased job, so it passes to the one that followed it in the list.
  EXPECT_EQ(timeScreen.focusJob, 6);
  EXPECT_TRUE(ProjectIsConsistent());
}

// Job 1 has nothing to hand on, so job 2 loses its last prerequisite. Its noPrereqs flag must then
// be set, and its start falls to 0 instead of waiting for job 1 to finish at 4.
TEST_F(JobCommands, EraseLeavingASuccessorWithoutPrerequisitesMarksIt) {
  AddJob(1, 4);
  AddJob(2, 2, {1});
  RunScreen("E" + std::string("1") + Enter);

  EXPECT_TRUE(Prereqs(2).empty());
  EXPECT_TRUE(JobAt(2).noPrereqs);
  EXPECT_EQ(JobAt(2).earlyStart, 0);
  EXPECT_TRUE(ProjectIsConsistent());
}

// The limit applies to the successor after the erasure. Job 12 has nine prerequisites and loses
// job 11, leaving eight; one inherited number makes nine and fits, two make ten and the erasure is
// refused.
TEST_F(JobCommands, EraseThatWouldGiveMoreThanNinePrerequisites) {
  struct Case {
    int lacking;  // prerequisites of the erased job that its successor lacks
    bool refused;
  };
  for (const Case& c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.lacking);
    StartTestProject();
    ResetTimeScreen();
    for (int16_t n = 1; n <= 10; ++n) {
      AddJob(n, 1);
    }
    // Job 11 lists 1 to 8; job 12 lists job 11 and 1 to 8, nine in all.
    JobRecord& erased = AddJob(11, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    // Index 8 is the ninth and last slot. With 9 there, job 12 lacks one number; replacing the 8
    // at index 7 by 10 makes it lack two, while job 11 still holds nine.
    erased.prereqs[8] = 9;
    if (c.lacking == 2) {
      erased.prereqs[7] = 10;
    }
    AddJob(12, 1, {1, 2, 3, 4, 5, 6, 7, 8, 11});
    Keys("E" + std::string("11") + Enter);
    size_t after = Mark();
    RunScreen(c.refused ? " " : "");

    if (c.refused) {
      EXPECT_EQ(MessageAt(after, 23), "E67-Erasing 11 gives 12 >9 prereqs");
      // The refusal must come before anything is changed: job 11 stays in use and the project
      // remains consistent.
      EXPECT_TRUE(project.jobTable[11].inUse);
      EXPECT_EQ(timeScreen.commandMode, modeEntered);
    } else {
      EXPECT_FALSE(project.jobTable[11].inUse);
      EXPECT_EQ(Prereqs(12), Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
    EXPECT_TRUE(ProjectIsConsistent());
  }
}

// Numbers are reused, so a highlight left on number 2 would pass to the new, unrelated job 2.
// Erasing therefore has to reset highlightJob to 0.
TEST_F(JobCommands, ErasingTheHighlightedJobEndsTheHighlight) {
  AddJob(1, 2);
  AddJob(2, 2, {1});
  AddJob(3, 2);
  Keys("OH2" + Enter + "Q");  // highlight job 2 from the "Other" menu
  size_t highlighted = Mark();
  Keys("E2" + Enter);
  size_t erased = Mark();
  RunScreen("A" + Enter + "A");  // a new job 2 after job 3

  ASSERT_TRUE(project.jobTable[2].inUse);
  EXPECT_EQ(timeScreen.highlightJob, 0);
  const uint8_t jobname = toolkit.activeColors[roleJobname];
  // Column 4 of row 3 is the name of job 1. Highlighting job 2 colours its prerequisite as well,
  // so that colour must go too when job 2 is erased.
  EXPECT_EQ(Attr(highlighted, 4, 3), toolkit.activeColors[roleHighlight]);
  EXPECT_EQ(Attr(erased, 4, 3), jobname);  // job 1, the erased job's prerequisite
  // The three rows now hold jobs 1, 3 and the new 2; column 0 lies in the number and column 4 in
  // the name.
  for (int row = 3; row <= 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.AttrAt(0, row), jobname);
    EXPECT_EQ(screen.AttrAt(4, row), jobname);
  }
}

// An Add straight after an Erase offers the erased job's values, which allows a job to be put back
// elsewhere. Name, length, cost and manpower return, but the prerequisites come from the new
// reference.
TEST_F(JobCommands, AddAfterEraseStartsFromTheErasedJob) {
  for (int16_t n = 1; n <= 6; ++n) {
    AddJob(n, 2);
  }
  JobRecord& seven = AddJob(7, 4, {6});
  seven.directCost = 12;
  seven.manpower[2] = 15;
  AddJob(8, 1, {7});
  Keys("E" + std::string("7") + Enter + "A" + Enter + "N");
  size_t name = Mark();
  // Esc leaves the name entry without a change, so the old name shown in row 23 is kept.
  RunScreen(Esc + "A");

  EXPECT_EQ(HeadlessPlatform::TextAt(At(name), 0, 23, 5), "Job 7");
  const JobRecord& job = JobAt(7);
  EXPECT_TRUE(project.jobTable[7].inUse);
  EXPECT_EQ(job.name, "Job 7");
  EXPECT_EQ(job.length, 4);
  EXPECT_EQ(job.directCost, 12);
  EXPECT_EQ(job.manpower[2], 15);
  EXPECT_EQ(Prereqs(7), Numbers({8}));  // after the last job in schedule order
  // Job 8 inherited 6 when job 7 was erased. Without that handover the new job 7, which needs 8,
  // would close a loop.
  EXPECT_EQ(Prereqs(8), Numbers({6}));
  EXPECT_TRUE(ProjectIsConsistent());
}

// Complete comes between, with 0 units of work so that job 1 stays open. It also makes job 1 the
// offered reference, although job 2 is last in schedule order.
TEST_F(JobCommands, AddAfterAnotherCommandStartsFromTheDefaults) {
  AddJob(1, 2);
  JobRecord& two = AddJob(2, 4, {1});
  two.directCost = 12;
  RunScreen("C" + std::string("1") + Enter + "0" + Enter + "A" + Enter + "A");

  EXPECT_EQ(JobAt(3).name, "");
  EXPECT_EQ(JobAt(3).length, 1);
  EXPECT_EQ(JobAt(3).directCost, 0);
  EXPECT_EQ(Prereqs(3), Numbers({1}));  // the job last picked
}

// The list order is free of the dependencies: job 4 may stand before job 2 although it needs job
// 3. The schedule order must still keep prerequisites first, so it does not change.
TEST_F(JobCommands, JobmoveChangesOnlyTheListOrder) {
  AddJob(1, 2);
  AddJob(2, 2, {1});
  AddJob(3, 2, {2});
  AddJob(4, 2, {3});
  AddJob(5, 2, {4});
  Keys("J" + std::string("4") + Enter);
  size_t menu = Mark();
  RunScreen("J" + std::string("2") + Enter + "B");

  // The menu starts from job 3, the one directly before the job being moved.
  EXPECT_EQ(Row(menu, 20).substr(0, 26), "Move before or after job 3");
  EXPECT_EQ(Row(menu, 20).substr(62), "Working on job 4");
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({1, 4, 2, 3, 5}));
  EXPECT_EQ(JobsInOrder(JobOrder::schedule), Numbers({1, 2, 3, 4, 5}));
  EXPECT_EQ(Prereqs(4), Numbers({3}));
  EXPECT_EQ(timeScreen.focusJob, 4);
  EXPECT_TRUE(toolkit.helpNote.Empty());
  EXPECT_TRUE(ProjectIsConsistent());
}

// Job 2 already stands directly before job 3, so taking it out and putting it back has to give the
// same list with no job lost or repeated.
TEST_F(JobCommands, JobmoveBeforeTheJobThatFollowsItKeepsTheOrder) {
  AddJob(1, 2);
  AddJob(2, 2);
  AddJob(3, 2);
  RunScreen("J" + std::string("2") + Enter + "J" + "3" + Enter + "B");
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({1, 2, 3}));
  EXPECT_TRUE(ProjectIsConsistent());
}

TEST_F(JobCommands, JobmoveBeforeOrAfterItselfIsRefused) {
  AddJob(1, 2);
  AddJob(4, 2);
  Keys("J" + std::string("4") + Enter + "J" + "4" + Enter);
  size_t refused = Mark();
  // The refusal comes on entering the number, before a side is chosen, so Esc closes the question
  // and "Q" the menu.
  RunScreen(" " + Esc + "Q");

  EXPECT_EQ(MessageAt(refused, 23), "E74-Can't move a job before/after itself");
  EXPECT_EQ(JobsInOrder(JobOrder::list), Numbers({1, 4}));
}

TEST_F(JobCommands, CompleteRecordsWorkDoneUpToTheLength) {
  AddJob(1, 5);
  Keys("C" + std::string("1") + Enter);
  size_t question = Mark();
  // The second "C" takes the offered job 1 with a bare Enter. An entry of 7 exceeds the length of
  // 5, so 5 is recorded and the job counts as completed.
  RunScreen("3" + Enter + "C" + Enter + "7" + Enter);

  EXPECT_EQ(Row(question, 20), "How many Days of work are completed?");
  EXPECT_EQ(Row(question, 21), "Enter an integer number");
  EXPECT_EQ(Row(question, 23), "The job duration is 5 Days");
  EXPECT_EQ(JobAt(1).workDone, 5);
  EXPECT_TRUE(JobAt(1).completed);
}

TEST_F(JobCommands, CompletePartOfAJob) {
  AddJob(1, 5);
  RunScreen("C" + std::string("1") + Enter + "3" + Enter);
  EXPECT_EQ(JobAt(1).workDone, 3);
  EXPECT_FALSE(JobAt(1).completed);
  EXPECT_TRUE(timeScreen.focusJob == 1);
}

// The prerequisites are checked before the question about the work done, so no number is typed
// here and one key ends the command.
TEST_F(JobCommands, CompleteNeedsCompletedPrerequisites) {
  AddJob(1, 5);
  AddJob(2, 5, {1});
  Keys("C" + std::string("2") + Enter);
  size_t refused = Mark();
  RunScreen(" ");

  EXPECT_EQ(MessageAt(refused, 23), "E68-Can't, a prereq isn't completed");
  EXPECT_EQ(JobAt(2).workDone, 0);
}

// One unit of work in a successor is enough to keep job 1 completed: job 2 has done 1 of 3 and is
// not itself completed. When uncompleting is allowed, the work done goes back to 0 along with the
// flag.
TEST_F(JobCommands, UncompleteAJob) {
  struct Case {
    const char* name;
    int16_t successorWork;
    bool uncompleted;
  };
  for (const Case& c :
       {Case{"no successor started", 0, true}, Case{"a successor has work done", 1, false}}) {
    SCOPED_TRACE(c.name);
    StartTestProject();
    ResetTimeScreen();
    JobRecord& one = AddJob(1, 2);
    one.completed = true;
    one.workDone = 2;
    AddJob(2, 3, {1}).workDone = c.successorWork;
    Keys("C" + std::string("1") + Enter);
    size_t question = Mark();
    Keys("Y");
    size_t after = Mark();
    RunScreen(c.uncompleted ? "" : " ");

    EXPECT_EQ(Row(question, 20), "Would you like to uncomplete it?");
    // The answer starts as NO, so uncompleting takes an explicit "Y".
    EXPECT_EQ(Row(question, 22), "NO");
    EXPECT_EQ(Row(question, 23), "1 is already completed");
    EXPECT_EQ(JobAt(1).completed, !c.uncompleted);
    EXPECT_EQ(JobAt(1).workDone, c.uncompleted ? 0 : 2);
    if (!c.uncompleted) {
      EXPECT_EQ(MessageAt(after, 23), "E73-Can't, a successor is completed");
    }
  }
}

TEST_F(JobCommands, ModifyACompletedJobIsRefused) {
  JobRecord& job = AddJob(1, 2);
  job.completed = true;
  job.workDone = 2;
  Keys("M" + std::string("1") + Enter);
  size_t refused = Mark();
  RunScreen(" ");
  EXPECT_EQ(MessageAt(refused, 23), "E78-Can't modify a completed job");
}

// Here the error takes the place of the question in row 20, and any acknowledgement brings the
// question back until Esc leaves it. The reference menu's question reports a missing job in row 23
// instead.
TEST_F(JobCommands, PickingAJobThatDoesNotExistAsksAgain) {
  AddJob(1, 2);
  Keys("M" + std::string("7") + Enter);
  size_t refused = Mark();
  Keys(" ");
  size_t again = Mark();
  RunScreen(Esc);

  EXPECT_EQ(MessageAt(refused, 20), "E58-Job 7 does not exist");
  EXPECT_EQ(MessageAt(again, 20), "Modify which job?");
  EXPECT_TRUE(toolkit.errorText.Empty());
}

// Modify opens on "Accept" in slot 0, whereas Add opens on Name. The name typed into the form must
// not reach the stored job unless the form is accepted.
TEST_F(JobCommands, ModifyStartsOnAcceptAndQuitKeepsTheJob) {
  AddJob(1, 2);
  AddJob(2, 3, {1});
  Keys("M" + std::string("2") + Enter);
  size_t form = Mark();
  RunScreen("N" + std::string("Other") + Enter + "Q");

  EXPECT_EQ(Row(form, 20).substr(0, 6), "Modify");
  EXPECT_TRUE(SlotIsCurrent(form, 0));
  EXPECT_EQ(JobAt(2).name, "Job 2");
}

TEST_F(JobCommands, ModifyChangesTheFields) {
  AddJob(1, 2);
  AddJob(2, 3, {1});
  Keys("M" + std::string("2") + Enter + "J" + "9" + Enter + "\r");  // Joblength, then Prereq
  // An entry of 0 empties the whole list, so accepting it must also set noPrereqs.
  Keys("0" + Enter);                                                // no prerequisites
  size_t earliest = Mark();
  // A bare Enter opens the slot that the last entry moved on to, first the earliest start and then
  // the direct cost. The deadline is reached by its letter.
  Keys(Enter + "4" + Enter);
  Keys(Enter + "250" + Enter);
  Keys("D");
  size_t deadline = Mark();
  RunScreen("30" + Enter + "A");

  const JobRecord& job = JobAt(2);
  EXPECT_EQ(job.length, 9);
  EXPECT_TRUE(Prereqs(2).empty());
  EXPECT_TRUE(job.noPrereqs);
  EXPECT_EQ(job.earliestStart, 4);
  EXPECT_EQ(job.directCost, 250);
  EXPECT_EQ(job.deadline, 30);
  EXPECT_EQ(job.earlyStart, 4);
  EXPECT_EQ(Row(earliest, 20).substr(0, 33), "Can't start until after this date");
  EXPECT_EQ(MessageAt(deadline, 20), "Enter the integer day number");
  EXPECT_TRUE(ProjectIsConsistent());
}

// Work done of 4 is more than the new length of 3, so it is cut to 3 and the job becomes completed
// without the Complete command.
TEST_F(JobCommands, ShorteningAJobToItsWorkDoneCompletesIt) {
  AddJob(1, 6).workDone = 4;
  RunScreen("M" + std::string("1") + Enter + "J" + "3" + Enter + "A");
  EXPECT_EQ(JobAt(1).length, 3);
  EXPECT_EQ(JobAt(1).workDone, 3);
  EXPECT_TRUE(JobAt(1).completed);
}

TEST_F(JobCommands, GotoPutsTheJobOnTheFirstLine) {
  for (int16_t n = 1; n <= 5; ++n) {
    // The starts are set by hand, as these jobs have no prerequisites and a computation would put
    // them all at 0. Job 4 gets 8, which Goto must use as the first time unit shown.
    AddJob(n, 2).earlyStart = static_cast<int16_t>(2 * n);
  }
  RunScreen("G" + std::string("4") + Enter);
  EXPECT_EQ(timeScreen.topJob, 4);
  EXPECT_EQ(timeScreen.firstTimeUnit, 8);
  EXPECT_EQ(screen.TextAt(0, 3, 8), "  4 Job ");
}

}  // namespace
