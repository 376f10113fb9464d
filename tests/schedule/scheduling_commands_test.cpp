/*
 * Drives the scheduling commands with queued keys and checks the prompts, the job records and the
 * flags they leave. The keys are queued before the command runs; a mark taken between them names
 * the screen shown when the next queued key is read, so Row can look at it afterwards. The
 * commands request a recomputation through recomputeRequested, and the tests that check new times
 * call computeSchedule themselves.
 */
#include <cstdint>
#include <string>

#include "schedule/schedule.h"
#include "support/project_builder.h"
#include "support/shell_test.h"

using keys::Enter;
using keys::Esc;

namespace {

class SchedulingCommands : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartTestProject();
    ResetTimeScreen();
  }

  /// Job 1 (length 3) leads to job 2 (length 2) and to job 4 (length 6); job 3 (length 1)
  /// needs job 2 and job 4. Job 2 has slack 4, all its own.
  void BuildNetwork() {
    AddJob(1, 3);
    AddJob(2, 2, {1});
    AddJob(4, 6, {1});
    AddJob(3, 1, {2, 4});
    // Job 1 runs from 0 to 3, job 2 from 3 to 5, job 4 from 3 to 9 and job 3 from 9 to 10. Job 2
    // may finish as late as 9, so its late start is 9 - 2 = 7.
    computeSchedule();
    // Cleared last, so that a true value later comes from the command under test.
    project.header.projectChanged = false;
  }
};

TEST_F(SchedulingCommands, AdviceForTheFixedStart) {
  struct Case {
    int16_t earlyStart, freeSlack, totalSlack, lateStart;
    const char* advice;
  };
  // The first row offers early start plus free slack, 5 + 2 = 7, and the late start 9 beyond it.
  // In the second, free and total slack are equal, so 7 already is the late start and one range is
  // enough. A free slack of -1 is worded like 0.
  const Case cases[] = {
      {5, 2, 4, 9, "Try between 5 and 7 or 9"},
      {5, 2, 2, 7, "Try between 5 and 7"},
      {3, 0, 0, 3, "Critical path job, use 0 to avoid delays"},
      // No free slack: any delay holds up a successor, only the late start is left.
      {5, 0, 4, 9, "No free slack, try 5 or at most 9"},
      {5, -1, 4, 9, "No free slack, try 5 or at most 9"},
  };
  for (const Case& c : cases) {
    JobRecord job;
    job.earlyStart = c.earlyStart;
    job.freeSlack = c.freeSlack;
    job.totalSlack = c.totalSlack;
    job.lateStart = c.lateStart;
    EXPECT_EQ(scheduleAdvice(job), c.advice);
  }
}

TEST_F(SchedulingCommands, ScheduleFixesAStartAndClearsTheLevelledMark) {
  BuildNetwork();
  JobRecord& job = JobAt(2);
  job.scheduledStart = 4;
  job.levelled = true;

  // The job question takes two keys, 2 and Enter, so the mark two further on is the question about
  // the start.
  const size_t asked = Mark() + 2;
  Keys("2" + Enter + "8" + Enter);
  scheduleJob();

  EXPECT_EQ(Row(asked, 20), "Schedule to begin no earlier than when?");
  EXPECT_EQ(Row(asked, 21), "Enter an integer time unit");
  EXPECT_EQ(Row(asked, 22), "4");
  EXPECT_EQ(Row(asked, 23), "Try between 3 and 7");
  EXPECT_EQ(job.scheduledStart, 8);
  EXPECT_FALSE(job.levelled);
  EXPECT_TRUE(project.header.projectChanged);
  EXPECT_TRUE(timeScreen.recomputeRequested);
}

TEST_F(SchedulingCommands, FixedStartBeyondTheLateStartDelaysTheSuccessorAndZeroRemovesIt) {
  BuildNetwork();
  struct Case {
    std::string typed;
    int16_t start, lateStart, successorStart;
  };
  const Case cases[] = {
      // Later than its late start of 7: job 3 waits for it, and the job's late start is
      // its fixed start, so no slack is left behind its bar.
      {"8", 8, 8, 10},
      {"0", 0, 7, 9},  // no fixed start: the schedule is as it was
  };
  // The cases share one network and run in order: 0 takes back the 8. With a start at 8 job 2 ends
  // at 10, past job 4's finish of 9, so job 3 moves from 9 to 10.
  for (const Case& c : cases) {
    Keys("2" + Enter + c.typed + Enter);
    scheduleJob();
    computeSchedule();
    EXPECT_EQ(JobAt(2).scheduledStart, c.start) << c.typed;
    EXPECT_EQ(JobAt(2).lateStart, c.lateStart) << c.typed;
    EXPECT_EQ(JobAt(3).earlyStart, c.successorStart) << c.typed;
  }
}

TEST_F(SchedulingCommands, ScheduleRefusesACompletedJobAndEscapeChangesNothing) {
  BuildNetwork();
  JobAt(1).completed = true;
  // No answer to the start question is queued: the refusal comes right after the job number.
  Keys("1" + Enter);
  scheduleJob();
  EXPECT_EQ(toolkit.errorText.Str(), "E79-Can't schedule a completed job");
  EXPECT_FALSE(timeScreen.recomputeRequested);
  toolkit.errorText.Clear();

  Keys("2" + Enter + Esc);
  scheduleJob();
  EXPECT_EQ(JobAt(2).scheduledStart, 0);
  EXPECT_FALSE(timeScreen.recomputeRequested);
  EXPECT_FALSE(project.header.projectChanged);
}

TEST_F(SchedulingCommands, SlipStartsUnfinishedWorkNoEarlierThanTheSlipDate) {
  JobRecord& job = AddJob(1, 6);
  job.earliestStart = 8;
  job.workDone = 2;
  JobRecord& done = AddJob(2, 3);
  done.completed = true;
  done.workDone = 3;
  computeSchedule();

  const size_t asked = Mark();
  Keys("12" + Enter);
  slipSchedule();
  EXPECT_EQ(Row(asked, 20), "Slip all jobs as of what date?");
  EXPECT_EQ(Row(asked, 22), "0");
  EXPECT_EQ(project.header.slipDate, 12);
  EXPECT_TRUE(timeScreen.recomputeRequested);
  computeSchedule();
  // The work already done is taken off the slip date: 12 - 2 = 10, later than the earliest start
  // of 8. The completed job keeps its start at 0.
  EXPECT_EQ(job.earlyStart, 10);
  EXPECT_EQ(done.earlyStart, 0);

  timeScreen.recomputeRequested = false;
  // Esc drops the typed 5, so the slip date stays 12.
  Keys("5" + Esc);
  slipSchedule();
  EXPECT_EQ(project.header.slipDate, 12);
  EXPECT_FALSE(timeScreen.recomputeRequested);
}

TEST_F(SchedulingCommands, MilestoneMarksTheStartOrTheEndOrNeither) {
  struct Case {
    bool atStart, atEnd;
    std::string key;
    bool expectStart, expectEnd, changed;
  };
  // Enter takes the entry under the cursor and so repeats the job's present mark, and Q leaves the
  // menu. Neither counts as a change, nor does N on a job without marks.
  const Case cases[] = {
      {true, false, "E", false, true, true},  // the start mark goes away
      {false, true, "S", true, false, true},
      {true, false, "N", false, false, true},
      {false, false, "N", false, false, false},
      {false, true, Enter, false, true, false},  // the cursor starts on the current mark
      {true, false, "Q", true, false, false},
  };
  for (const Case& c : cases) {
    StartTestProject();
    AddJob(1, 2);
    JobRecord& job = AddJob(2, 3);
    job.milestoneAtStart = c.atStart;
    job.milestoneAtEnd = c.atEnd;
    project.header.projectChanged = false;

    Keys("2" + Enter + c.key);
    markMilestone();

    EXPECT_EQ(job.milestoneAtStart, c.expectStart) << c.key;
    EXPECT_EQ(job.milestoneAtEnd, c.expectEnd) << c.key;
    EXPECT_EQ(project.header.projectChanged, c.changed) << c.key;
    EXPECT_FALSE(timeScreen.recomputeRequested);
  }
}

TEST_F(SchedulingCommands, MilestoneMenuStartsOnTheCurrentMark) {
  struct Case {
    bool atStart, atEnd;
    const char* explanation;
  };
  const Case cases[] = {
      {true, false, "Mark a milestone at the start"},
      {false, true, "Mark a milestone at the end"},
      {false, false, "Don't mark any milestones"},
  };
  for (const Case& c : cases) {
    StartTestProject();
    JobRecord& job = AddJob(1, 2);
    job.milestoneAtStart = c.atStart;
    job.milestoneAtEnd = c.atEnd;
    Keys("1" + Enter);
    // Taken once the job question is answered; Q then leaves the menu without a choice, so row 20
    // explains the entry the cursor started on.
    const size_t menu = Mark();
    Keys("Q");
    markMilestone();
    EXPECT_EQ(Row(menu, 20), c.explanation);
    EXPECT_EQ(Row(menu, 22).substr(64), "Quit");
  }
}

TEST_F(SchedulingCommands, HighlightAJobOrNone) {
  BuildNetwork();
  timeScreen.highlightJob = 2;
  // The work copy holds job 4 while job 2 is highlighted; the prompt offers 4, so its default
  // comes from the work copy.
  project.workCopy = JobAt(4);

  const size_t asked = Mark();
  // One call takes both answers: job 9 is refused and the question stays open for job 1.
  Keys("9" + Enter);
  const size_t refused = Mark();
  Keys(" 1" + Enter);
  highlightJob();

  EXPECT_EQ(Row(asked, 20), "Highlight which job?");
  EXPECT_EQ(Row(asked, 21), "Enter a job number");
  EXPECT_EQ(Row(asked, 22), "4");
  EXPECT_EQ(Row(asked, 23), "Enter 0 to cancel highlighting");
  EXPECT_EQ(Row(refused, 23).substr(0, 25), "E58-Job 9 does not exist ");
  EXPECT_EQ(timeScreen.highlightJob, 1);
  EXPECT_EQ(project.workCopy.number, 1);
  EXPECT_TRUE(timeScreen.forceRedraw);
  EXPECT_TRUE(timeScreen.recomputeRequested);

  timeScreen.recomputeRequested = false;
  Keys("0" + Enter);
  highlightJob();
  EXPECT_EQ(timeScreen.highlightJob, 0);
  EXPECT_EQ(project.workCopy.number, 1);
  EXPECT_TRUE(timeScreen.recomputeRequested);

  timeScreen.recomputeRequested = false;
  Keys("2" + Esc);
  highlightJob();
  EXPECT_EQ(timeScreen.highlightJob, 0);
  EXPECT_FALSE(timeScreen.recomputeRequested);
}

TEST_F(SchedulingCommands, DisplayChoosesWhatTheTwoLinesShow) {
  BuildNetwork();
  // Manpower is in tenths and indexed from 0, so skill 3 is entry 2: all skills give 15 + 20 = 35,
  // skill 3 alone gives 20.
  JobAt(1).manpower[0] = 15;
  JobAt(1).manpower[2] = 20;
  JobAt(1).directCost = 40;
  // Other, Display, Manpower for all skills.
  Keys(
      "OD"
      "M"
      "0" +
      Enter);
  const size_t allSkills = Mark();
  // Display, Salary, Esc at the skill question keeps the mode, then Quit.
  Keys(
      "D"
      "S" +
      Esc);
  const size_t afterEscape = Mark();
  Keys("Q");
  const size_t salaryKept = Mark();
  // Display, Manpower for skill 3.
  Keys(
      "D"
      "M"
      "3" +
      Enter);
  const size_t skillThree = Mark();
  Keys(
      "D"
      "C");
  const size_t costs = Mark();
  Keys(
      "D"
      "N");
  const size_t none = Mark();
  // One Q leaves the Other menu and one the schedule menu.
  Keys("QQ");
  scheduleScreen();

  EXPECT_EQ(Row(allSkills, 18).substr(0, 14), "Manpower level");
  EXPECT_EQ(Row(allSkills, 18).substr(17, 6), displayValueText(displayManpower, 35));
  EXPECT_EQ(Row(allSkills, 19).substr(0, 5), "Total");
  EXPECT_EQ(Row(afterEscape, 21).substr(16, 8), "Manpower");  // the menu again
  // Esc came after S had switched the mode, so the lines already show manpower cost.
  EXPECT_EQ(Row(salaryKept, 18).substr(0, 15), "Manpower cost $");
  EXPECT_EQ(Row(skillThree, 18).substr(17, 6), displayValueText(displayManpower, 20));
  EXPECT_EQ(Row(skillThree, 19).substr(0, 9), "Skill # 3");
  EXPECT_EQ(Row(costs, 18).substr(0, 14), "Direct cost K$");
  EXPECT_EQ(Row(costs, 18).substr(17, 6), displayValueText(displayDirectCost, 40));
  EXPECT_EQ(Row(costs, 19).substr(0, 16), std::string(16, ' '));
  EXPECT_EQ(Row(none, 18), "");
  EXPECT_EQ(Row(none, 19), "");
  EXPECT_EQ(Row(none, 3).substr(0, 9), "  1 Job 1");
  EXPECT_EQ(timeScreen.displayMode, displayNone);
  EXPECT_EQ(timeScreen.displaySkill, 3);
}

}  // namespace
