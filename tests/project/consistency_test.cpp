/*
 * Builds a project of three linked jobs and checks that ProjectIsConsistent accepts it, then
 * damages it in one way after another and expects a refusal for each. The cases change the global
 * project directly through Entry and Job, so damage would carry over from one to the next; the
 * loop therefore runs SetUp again before each change. An empty project straight from NewProject
 * must pass too.
 */
#include <functional>
#include <gtest/gtest.h>

#include "project/project.h"
#include "support/dates.h"
#include "support/screen_test.h"

namespace {

JobTableEntry& Entry(int n) {
  return project.jobTable[static_cast<size_t>(n)];
}

JobRecord& Job(int n) {
  return Entry(n).record;
}

class Consistency : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ResetProject();
    ComputeJobCapacity();
    SetUpJobTable();
    project.today = D(6, 15, 85);
    NewProject();
    BuildThreeJobs();
  }

  /// Jobs 1, 2 and 3 in schedule order 2, 3, 1, listed 1, 2, 3; 3 needs 2, 1 needs 2 and 3.
  void BuildThreeJobs() {
    // Both orders are linked in one pass. For k = 1 the schedule half handles job 3: position 2,
    // next job 1, previous job 2. A link of 0 leads back to record 0.
    const int schedule[] = {2, 3, 1};
    const int list[] = {1, 2, 3};
    for (int k = 0; k < 3; ++k) {
      int n = schedule[k];
      Entry(n).inUse = true;
      Entry(n).position = static_cast<int16_t>(k + 1);
      Job(n).number = static_cast<int16_t>(n);
      Job(n).scheduleNext = static_cast<int16_t>(k < 2 ? schedule[k + 1] : 0);
      Job(n).schedulePrev = static_cast<int16_t>(k > 0 ? schedule[k - 1] : 0);
      int m = list[k];
      Job(m).listNext = static_cast<int16_t>(k < 2 ? list[k + 1] : 0);
      Job(m).listPrev = static_cast<int16_t>(k > 0 ? list[k - 1] : 0);
    }
    // Record 0 closes both circles: its next links name the first job and its previous links the
    // last, so schedule 2, 3, 1 gives 2 and 1.
    Job(0).scheduleNext = 2;
    Job(0).schedulePrev = 1;
    Job(0).listNext = 1;
    Job(0).listPrev = 3;
    Job(3).prereqs[0] = 2;
    Job(1).prereqs[0] = 2;
    Job(1).prereqs[1] = 3;
    project.jobCount = 3;
  }
};

TEST_F(Consistency, ANewProjectAndABuiltOneAreConsistent) {
  EXPECT_TRUE(ProjectIsConsistent());
  NewProject();
  EXPECT_TRUE(ProjectIsConsistent());
}

TEST_F(Consistency, EveryBrokenRuleIsFound) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"jobCount too high", [] { project.jobCount = 4; }},
      {"a job out of use", [] { Entry(3).inUse = false; }},
      {"a job in use in no order",
       [] {
         // The number is right and jobCount includes the job, so neither of these gives it away;
         // its missing place in the two orders has to.
         Entry(7).inUse = true;
         Job(7).number = 7;
         project.jobCount = 4;
       }},
      {"a wrong number", [] { Job(3).number = 4; }},
      {"a wrong position", [] { Entry(3).position = 3; }},
      {"a schedule link outside the table", [] { Job(3).scheduleNext = 999; }},
      {"a negative list link", [] { Job(2).listNext = -1; }},
      {"a backward link that disagrees", [] { Job(3).listPrev = 1; }},
      {"a short circle",
       [] {
         // Record 0 and job 1 now point at each other in both directions, so these links agree.
         // Jobs 2 and 3 are simply not reached, which shows against a jobCount of 3.
         Job(1).listNext = 0;
         Job(0).listPrev = 1;
       }},
      {"a prerequisite after its job", [] { Job(2).prereqs[0] = 1; }},
      {"itself as prerequisite", [] { Job(3).prereqs[1] = 3; }},
      {"a prerequisite not in use", [] { Job(3).prereqs[1] = 9; }},
      {"a prerequisite beyond the table", [] { Job(3).prereqs[1] = 301; }},
      {"a prerequisite twice", [] { Job(1).prereqs[2] = 2; }},
      {"prerequisites not packed", [] { Job(3).prereqs[5] = 2; }},
      {"holidays out of order", [] { project.header.holidays[2] = project.header.holidays[1]; }},
      {"25 holidays", [] { project.header.holidayCount = 25; }},
      {"weeks out of order",
       [] {
         project.header.nonworkingWeekCount = 2;
         project.header.nonworkingWeeks[1] = D(8, 12, 85);
         project.header.nonworkingWeeks[2] = D(8, 5, 85);
       }},
      {"maxJobNumber beyond the table", [] { project.maxJobNumber = 301; }},
  };
  for (const Case& c : cases) {
    SetUp();
    c.change();
    EXPECT_FALSE(ProjectIsConsistent()) << c.what;
  }
}

}  // namespace
