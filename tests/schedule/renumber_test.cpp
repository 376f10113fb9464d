/*
 * Tests that renumbering gives the jobs numbers from 1 upwards in list order and translates the
 * numbers held elsewhere: prerequisites, both linked orders, the time screen's jobs and the work
 * copy. The fixture builds four jobs whose list and schedule orders differ, so a mix-up of the two
 * would show. The first two tests call renumberInListOrder directly; the last goes through
 * renumberJobs, which asks for confirmation first.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "schedule/schedule.h"
#include "support/project_builder.h"
#include "support/shell_test.h"

using keys::Enter;
using keys::Esc;

namespace {

class Renumbering : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    BuildJobs();
  }

  static void BuildJobs() {
    StartTestProject();
    ResetTimeScreen();
    // Schedule order 1, 3, 8, 5; list order 3, 8, 5, 1. Job 8 needs 3, job 5 needs 8 and 1.
    AddJob(1, 2);
    AddJob(3, 4);
    AddJob(8, 1, {3});
    AddJob(5, 3, {8, 1});
    // Moves job 1 to the end of the list order alone, leaving it first in the schedule order, so
    // that the new numbers 1 to 4 go to the old jobs 3, 8, 5 and 1.
    UnlinkJob(JobOrder::list, 1);
    LinkJobAfter(JobOrder::list, 1, 5);
    computeSchedule();
  }

  static std::vector<int16_t> Prereqs(int16_t number) {
    std::vector<int16_t> prereqs;
    for (int16_t p : JobAt(number).prereqs) {
      if (p == 0) {
        break;
      }
      prereqs.push_back(p);
    }
    return prereqs;
  }

  static int16_t Position(int16_t number) {
    return project.jobTable[static_cast<size_t>(number)].position;
  }
};

TEST_F(Renumbering, JobsAreNumberedInListOrderWithEveryReferenceTranslated) {
  timeScreen.topJob = 8;
  timeScreen.focusJob = 5;
  timeScreen.highlightJob = 1;
  project.workCopy = JobAt(8);

  renumberInListOrder();

  EXPECT_EQ(JobsInOrder(JobOrder::list), (std::vector<int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(JobsInOrder(JobOrder::schedule), (std::vector<int16_t>{4, 1, 2, 3}));
  // Indexed by new number; the name still carries the old number and so tells which job ended up
  // there.
  const char* names[] = {"", "Job 3", "Job 8", "Job 5", "Job 1"};
  for (int16_t n = 1; n <= 4; ++n) {
    EXPECT_EQ(JobAt(n).name.Str(), names[n]);
    EXPECT_EQ(JobAt(n).number, n);
  }
  EXPECT_EQ(Prereqs(2), (std::vector<int16_t>{1}));     // job 8 listed 3
  EXPECT_EQ(Prereqs(3), (std::vector<int16_t>{2, 4}));  // job 5 listed 8 and 1
  EXPECT_EQ(Prereqs(1), (std::vector<int16_t>{}));
  EXPECT_EQ(Position(4), 1);
  EXPECT_EQ(Position(1), 2);
  EXPECT_EQ(Position(2), 3);
  EXPECT_EQ(Position(3), 4);
  EXPECT_EQ(timeScreen.topJob, 2);
  EXPECT_EQ(timeScreen.focusJob, 3);
  EXPECT_EQ(timeScreen.highlightJob, 4);
  EXPECT_EQ(project.workCopy.number, 2);
  EXPECT_EQ(project.workCopy.name.Str(), "Job 8");

  // The free numbers follow the jobs, each with a record ready.
  EXPECT_EQ(project.jobCount, 4);
  for (size_t n = 5; n < project.jobTable.size(); ++n) {
    EXPECT_FALSE(project.jobTable[n].inUse) << "number " << n;
    EXPECT_EQ(project.jobTable[n].position, 0) << "number " << n;
  }
  EXPECT_TRUE(ProjectIsConsistent());
}

TEST_F(Renumbering, ScheduleIsTheSameUnderTheNewNumbers) {
  // Both values are copied out first, since after the renumbering old job 5 is number 3 and old
  // job 1 is number 4.
  const int16_t finishOf5 = JobAt(5).earlyFinish;
  const int16_t slackOf1 = JobAt(1).totalSlack;
  renumberInListOrder();
  computeSchedule();
  EXPECT_EQ(JobAt(3).earlyFinish, finishOf5);
  EXPECT_EQ(JobAt(4).totalSlack, slackOf1);
  EXPECT_EQ(Sounds(), 0);  // the schedule order stays topological
}

TEST_F(Renumbering, CommandAsksFirstWithABeep) {
  struct Case {
    std::string answer;
    bool renumbered;
  };
  const Case cases[] = {{"Y", true}, {"N", false}, {Enter, false}, {Esc, false}};
  for (const Case& c : cases) {
    // Builds the old numbers anew for each answer, because the Y case leaves the jobs renumbered.
    BuildJobs();
    const int beepsBefore = ErrorBeeps();
    const size_t asked = Mark();
    Keys(c.answer);
    renumberJobs();

    EXPECT_EQ(Row(asked, 20), "Are you sure you want to renumber?");
    EXPECT_EQ(ErrorBeeps(), beepsBefore + 1);
    EXPECT_EQ(JobAt(1).name.Str(), c.renumbered ? "Job 3" : "Job 1");
    EXPECT_EQ(timeScreen.recomputeRequested, c.renumbered);
  }
}

}  // namespace
