#include <cstdint>
#include <initializer_list>
#include <string>

#include "schedule/schedule.h"
#include "support/project_builder.h"
#include "support/shell_test.h"

using keys::Enter;
using keys::Esc;

namespace {

class Levelling : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartTestProject();
    ResetTimeScreen();
  }

  /// A job with its manpower (tenths) in one skill.
  JobRecord& AddWorker(int16_t number, int16_t length, int skill, int16_t manpower,
                       std::initializer_list<int16_t> prereqs = {}) {
    JobRecord& job = AddJob(number, length, prereqs);
    job.manpower[skill - 1] = manpower;
    return job;
  }

  /// Job 2 (length 2, 5 tenths of skill 1) has slack 4 beside the critical job 1 of length
  /// 6; the critical jobs 4 and 5 load skill 1 with 3 in units 0, 1 and 5 of job 2's window.
  void BuildLoadExample() {
    AddJob(1, 6);
    AddWorker(2, 2, 1, 5);
    AddJob(3, 1, {1, 2});
    AddWorker(4, 2, 1, 3);
    AddWorker(5, 1, 1, 3).earliestStart = 5;
    computeSchedule();
  }

  static int16_t StartOf(int16_t number) { return JobAt(number).scheduledStart; }
  static bool Levelled(int16_t number) { return JobAt(number).levelled; }
};

TEST_F(Levelling, JobGoesToTheLatestStartOfLeastLoad) {
  BuildLoadExample();
  ASSERT_EQ(JobAt(2).totalSlack, 4);

  const size_t asked = Mark();
  Keys("1" + Enter);
  levelManpower();

  EXPECT_EQ(Row(asked, 20), "Which skill do you want to level?");
  EXPECT_EQ(Row(asked, 21), "Enter a number between 1 and 9");
  EXPECT_EQ(Row(asked, 23), "Use 0 to \"undo\" leveling, Esc to quit");
  // Starts 0 to 4 meet peaks of 3, 3, 0, 0 and 3: the later of the two quiet starts wins.
  EXPECT_EQ(StartOf(2), 3);
  EXPECT_TRUE(Levelled(2));
  EXPECT_EQ(JobAt(2).earlyStart, 0);
  for (int16_t critical : {1, 3, 4, 5}) {
    EXPECT_EQ(StartOf(critical), 0) << "job " << critical;
    EXPECT_FALSE(Levelled(critical)) << "job " << critical;
  }
  // One job placed: one progress mark behind the title.
  EXPECT_EQ(screen.TextAt(0, 20, 10), "Leveling. ");
  EXPECT_EQ(screen.AttrAt(8, 20), toolkit.activeColors[roleInfo]);
  EXPECT_TRUE(timeScreen.recomputeRequested);
  EXPECT_EQ(JobAt(3).earlyFinish, 7);  // the project does not get longer
}

TEST_F(Levelling, ChartShowsTheLevelledStart) {
  BuildLoadExample();
  Keys("OL1" + Enter);
  const size_t levelled = Mark();
  Keys("QQ");
  scheduleScreen();

  // Job 2 on the second chart line: slack dots from its early start to its new start.
  EXPECT_EQ(Row(levelled, 4).substr(17, 10), "O........>");
  EXPECT_EQ(Row(levelled, 20), "Automatically level manpower peaks");  // the menu is back
}

TEST_F(Levelling, EscapeAtTheSkillQuestionChangesNothing) {
  BuildLoadExample();
  Keys(Esc);
  levelManpower();
  EXPECT_EQ(StartOf(2), 0);
  EXPECT_FALSE(timeScreen.recomputeRequested);
}

TEST_F(Levelling, NoJobUsesTheSkill) {
  BuildLoadExample();
  Keys("7" + Enter);
  levelManpower();
  for (int16_t n = 1; n <= 5; ++n) {
    EXPECT_FALSE(Levelled(n)) << "job " << n;
  }
  EXPECT_EQ(screen.TextAt(0, 20, 10), "Leveling  ");
  EXPECT_TRUE(timeScreen.recomputeRequested);
}

TEST_F(Levelling, HeavierThenLongerThenEarlierJobIsPlacedFirst) {
  // Jobs 2 and 3 share the slack beside the critical job 1 (length 10); whichever is placed
  // first sees the other at its early start, the second sees the first at its new place.
  struct Case {
    const char* what;
    int16_t length2, manpower2, length3, manpower3;
    int16_t start2, start3;
  };
  const Case cases[] = {
      {"equal manpower, job 3 longer", 2, 4, 3, 4, 5, 7},
      {"equal manpower and length, job 2 first in order", 2, 4, 2, 4, 8, 6},
      {"job 3 heavier though shorter", 3, 4, 2, 5, 5, 8},
  };
  for (const Case& c : cases) {
    StartTestProject();
    AddJob(1, 10);
    AddWorker(2, c.length2, 1, c.manpower2);
    AddWorker(3, c.length3, 1, c.manpower3);
    AddJob(9, 1, {1, 2, 3});
    computeSchedule();

    levelSkill(1);

    EXPECT_EQ(StartOf(2), c.start2) << c.what;
    EXPECT_EQ(StartOf(3), c.start3) << c.what;
    EXPECT_EQ(JobAt(9).earlyStart, 10) << c.what;
  }
}

TEST_F(Levelling, WindowEndsSixtyUnitsAfterTheEarlyStart) {
  AddJob(1, 100);
  AddWorker(2, 2, 1, 1);                     // slack 98, but only 60 units are looked at
  AddWorker(4, 70, 2, 1).earliestStart = 5;  // longer than its 60-unit window
  AddJob(3, 1, {1, 2, 4});
  computeSchedule();

  levelSkill(1);
  EXPECT_EQ(StartOf(2), 58);
  EXPECT_FALSE(Levelled(4));

  levelSkill(2);
  EXPECT_EQ(StartOf(4), 5);  // no start fits: the job stays at its early start
  EXPECT_TRUE(Levelled(4));
  EXPECT_EQ(StartOf(2), 58);  // levelling skill 2 leaves skill 1's result alone
  EXPECT_TRUE(Levelled(2));
}

TEST_F(Levelling, UndoReleasesLevelledStartsAndOnRequestEveryFixedStart) {
  struct Case {
    std::string answer;
    bool fixedStartRemoved;
  };
  const Case cases[] = {{"N", false}, {Enter, false}, {"Y", true}};
  for (const Case& c : cases) {
    StartTestProject();
    BuildLoadExample();
    levelSkill(1);
    JobRecord& fixed = JobAt(1);
    fixed.scheduledStart = 2;  // a start given with "Schedule"
    computeSchedule();
    ASSERT_TRUE(Levelled(2));

    Keys("0" + Enter);
    const size_t question = Mark();
    Keys(c.answer);
    levelManpower();

    EXPECT_EQ(Row(question, 20), "Want to \"undo\" scheduling too?");
    EXPECT_EQ(Row(question, 23), "");
    EXPECT_EQ(StartOf(2), 0);
    EXPECT_FALSE(Levelled(2));
    EXPECT_EQ(StartOf(1), c.fixedStartRemoved ? 0 : 2);
    EXPECT_TRUE(timeScreen.recomputeRequested);
  }
}

TEST_F(Levelling, EscapeAtTheUndoQuestionChangesNothing) {
  BuildLoadExample();
  levelSkill(1);
  Keys("0" + Enter + Esc);
  levelManpower();
  EXPECT_EQ(StartOf(2), 3);
  EXPECT_TRUE(Levelled(2));
  EXPECT_FALSE(timeScreen.recomputeRequested);
}

TEST_F(Levelling, LevellingASkillAgainStartsFromTheEarlyStarts) {
  BuildLoadExample();
  for (JobRecord* job : {&JobAt(2), &JobAt(4), &JobAt(5)}) {
    job->manpower[2] = job->manpower[0];
    job->manpower[0] = 0;
  }
  // Job 6 has slack and was levelled for skill 2 only.
  JobRecord& other = AddWorker(6, 1, 2, 4);
  JobAt(3).prereqs[2] = 6;
  computeSchedule();
  other.scheduledStart = 2;
  other.levelled = true;

  levelSkill(3);
  ASSERT_EQ(StartOf(2), 3);

  // The load moves from unit 5 to unit 3 of the window: 3, 3, 0, 3, 0, 0.
  JobAt(5).earliestStart = 3;
  computeSchedule();
  levelSkill(3);

  EXPECT_EQ(StartOf(2), 4);
  EXPECT_TRUE(Levelled(2));
  EXPECT_EQ(StartOf(6), 2);
  EXPECT_TRUE(Levelled(6));
}

TEST_F(Levelling, ProgressMarksWrapWithinThePromptArea) {
  // A chain of 80 one-unit jobs beside a critical job long enough for every delay: each
  // is placed in turn, so 72 marks fill row 20 from column 8 and the other 8 start row 21.
  AddJob(1, 6000);
  for (int16_t n = 2; n <= 81; ++n) {
    if (n == 2) {
      AddWorker(n, 1, 1, 1);
    } else {
      AddWorker(n, 1, 1, 1, {static_cast<int16_t>(n - 1)});
    }
  }
  AddJob(100, 1, {1, 81});
  computeSchedule();

  levelSkill(1);

  EXPECT_EQ(screen.TextAt(8, 20, 72), std::string(72, '.'));
  EXPECT_EQ(screen.TextAt(0, 21, 9), "........ ");
  EXPECT_TRUE(Levelled(81));
}

}  // namespace
