/*
 * Checks how the project model fills itself with starting values: the defaults and holidays of
 * NewProject, the job capacity worked out from free memory, the emptied job store, and the small
 * helpers for units, holidays and clock dates. The functions work on the global project, so a test
 * sets the fields that matter, makes the call and reads the same global back. The fixture resets
 * that state and fixes today at 15 June 1985, from which NewProject takes its dates.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "project/project.h"
#include "support/dates.h"
#include "support/screen_test.h"

namespace {

std::string Text(const Date& d) {
  return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}

// The holiday list counts from 1, so slot 0 is skipped and holidayCount is also the index of the
// last entry.
std::vector<std::string> Holidays() {
  std::vector<std::string> list;
  for (int k = 1; k <= project.header.holidayCount; ++k) {
    list.push_back(Text(project.header.holidays[k]));
  }
  return list;
}

}  // namespace

class ProjectModel : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ResetProject();
    ComputeJobCapacity();
    SetUpJobTable();
    project.today = D(6, 15, 85);
  }
};

// In these cases a holiday belongs to this year when its month is not before today's month, even
// if its day is past: 26 December 1999 still gets 12/25/99, while New Year moves on to 2000.
TEST_F(ProjectModel, DefaultHolidaysFollowToday) {
  struct Case {
    Date today;
    std::vector<std::string> expected;  // in the order held, ascending
  };
  const Case cases[] = {
      // Mid-year: New Year and Memorial Day fall in the following year.
      {D(6, 15, 85), {"7/4/85", "9/2/85", "11/28/85", "12/25/85", "1/1/86", "5/26/86"}},
      // January: New Year is this year's, although it is past; 1 September 1986 is a
      // Monday and stays.
      {D(1, 20, 86), {"1/1/86", "5/26/86", "7/4/86", "9/1/86", "11/27/86", "12/25/86"}},
      // 22 November 1984 is a Thursday and stays; February is past January.
      {D(2, 29, 84), {"5/28/84", "7/4/84", "9/3/84", "11/22/84", "12/25/84", "1/1/85"}},
      // December of 99: the following year is 0 (2000), ordered after 99.
      {D(12, 26, 99), {"12/25/99", "1/1/0", "5/29/0", "7/4/0", "9/4/0", "11/23/0"}},
  };
  for (const Case& c : cases) {
    // NewProject reads today, so the date has to be in place before the call. The list of the case
    // before is replaced, not added to, which the count of 6 confirms.
    project.today = c.today;
    NewProject();
    EXPECT_EQ(project.header.holidayCount, 6);
    EXPECT_EQ(Holidays(), c.expected) << Text(c.today);
  }
}

TEST_F(ProjectModel, NewProjectValues) {
  // These fields start with values a new project must not have, so the checks below show that
  // NewProject resets them and does not merely leave a fresh header alone.
  project.header.title.Set("Old");
  project.header.revisionNumber = 7;
  project.header.projectChanged = true;
  project.header.nonworkingWeekCount = 3;
  toolkit.versionNumber = 121;
  NewProject();
  const ProjectHeader& h = project.header;
  EXPECT_EQ(h.formatVersion, 121);
  EXPECT_TRUE(h.title.Empty());
  EXPECT_TRUE(h.leader.Empty());
  EXPECT_EQ(h.timeScale, "Days");
  EXPECT_EQ(h.manUnitName, "Man-Day");
  EXPECT_EQ(h.startDate, D(6, 15, 85));
  EXPECT_EQ(h.dateStamp, D(6, 15, 85));
  EXPECT_EQ(h.revisionDate, D(6, 15, 85));
  EXPECT_EQ(h.slipDate, 0);
  EXPECT_EQ(h.directCostUnit, "K$");
  EXPECT_EQ(h.directCostScale, 3);
  EXPECT_EQ(h.manpowerCostUnit, "$");
  EXPECT_EQ(h.manpowerCostScale, 0);
  EXPECT_TRUE(h.findCriticalPath);
  for (int k = 1; k <= kSkillCount; ++k) {
    EXPECT_EQ(h.skills[k].title, "Skill # " + std::to_string(k));
    EXPECT_EQ(h.skills[k].salary, 0);
  }
  EXPECT_EQ(h.revisionNumber, 0);
  EXPECT_FALSE(h.projectLoaded);
  EXPECT_FALSE(h.projectChanged);
  const bool workingDays[7] = {false, true, true, true, true, true, false};
  for (int day = 0; day < 7; ++day) {
    EXPECT_EQ(h.workingDays[day], workingDays[day]) << day;
  }
  EXPECT_EQ(h.nonworkingWeekCount, 0);
}

// The direct cost unit is K and the first character of the symbol, so "DM" gives "KD" and an empty
// symbol leaves "K". The manpower unit takes the whole symbol.
TEST_F(ProjectModel, CostUnitsFollowTheCurrencySymbol) {
  struct Case {
    const char* symbol;
    const char* directUnit;
  };
  const Case cases[] = {{"E", "KE"}, {"DM", "KD"}, {"", "K"}};
  for (const Case& c : cases) {
    project.currencySymbol.Set(c.symbol);
    NewProject();
    EXPECT_EQ(project.header.directCostUnit, c.directUnit) << c.symbol;
    EXPECT_EQ(project.header.manpowerCostUnit, c.symbol);
  }
}

// The same call keeps or clears the name depending on firstStart, so a caller has to set that flag
// before NewProject.
TEST_F(ProjectModel, TheFileNameIsKeptOnlyAtStartUp) {
  project.projectFileName.Set("PLAN.DAT");
  project.firstStart = true;
  NewProject();
  EXPECT_EQ(project.projectFileName, "PLAN.DAT");
  project.firstStart = false;
  NewProject();
  EXPECT_TRUE(project.projectFileName.Empty());
}

TEST_F(ProjectModel, CapacityForFreeMemory) {
  struct Case {
    int32_t freeBytes;
    int16_t expected;
  };
  // The result is the free memory less a reserve, divided by 116 and rounded down. For 29999 that
  // is (29999 - 2900) / 116 = 233, more than for 30000, where the reserve is larger. Results from
  // 101 to 149 are cut to 100, while 150 stands; 300 is the ceiling and 0 the floor. The two
  // int32_t limits guard the arithmetic: taking the reserve from the lowest value would overflow
  // in 32 bits.
  const Case cases[] = {
      {30000, 229},  // (30000 - 3350) div 116
      {29999, 233},  // the smaller reserve below 30000
      {20000, 100},  // 147 is cut to 100
      {2900 + 149 * 116, 100},
      {2900 + 150 * 116, 150},
      {2900 + 101 * 116, 100},
      {2900 + 100 * 116, 100},
      {2900 + 99 * 116, 99},
      {3350 + 300 * 116, 300},
      {1000000, 300},
      {2900 + 115, 0},
      {0, 0},
      {-5000, 0},
      {std::numeric_limits<int32_t>::min(), 0},
      {std::numeric_limits<int32_t>::max(), 300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CapacityForFreeMemory(c.freeBytes), c.expected) << c.freeBytes;
  }
}

// The extra entry is record 0, the head of the job orders, which lets a job number serve directly
// as an index.
TEST_F(ProjectModel, TheJobTableHoldsEveryJobNumber) {
  EXPECT_EQ(project.jobCapacity, kMaxJobCount);
  EXPECT_EQ(project.jobTable.size(), static_cast<size_t>(kMaxJobCount) + 1);
}

TEST_F(ProjectModel, SingularUnit) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Trailing spaces go first, then a single s of either case: "Weeks " gives "Week" and "Dayss"
  // gives "Days". The trimming is not repeated after that, so "Days s" keeps its inner space at
  // the end.
  const Case cases[] = {
      {"Days", "Day"}, {"Weeks ", "Week"}, {"WEEKS", "WEEK"},
      {"Day", "Day"},  {"Dayss", "Days"},  {"s", ""},
      {"   ", ""},     {"", ""},           {"Days s", "Days "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SingularUnit(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST_F(ProjectModel, InsertHolidayKeepsDateOrderAndTheListLimit) {
  // Setting the count to 0 is enough to empty the list; old dates in the slots are ignored. The
  // dates then arrive out of order, so they have to go in at the front, in the middle and at the
  // end.
  project.header.holidayCount = 0;
  InsertHoliday(D(3, 1, 86));
  InsertHoliday(D(12, 31, 85));
  InsertHoliday(D(3, 2, 86));
  InsertHoliday(D(1, 1, 0));  // 2000, after 1986
  InsertHoliday(D(2, 1, 86));
  EXPECT_EQ(Holidays(),
            (std::vector<std::string>{"12/31/85", "2/1/86", "3/1/86", "3/2/86", "1/1/0"}));

  // One holiday more than fits is offered, in ascending order. The last slot still holds 24
  // January, so the 25th was dropped and pushed nothing out.
  project.header.holidayCount = 0;
  for (int day = 1; day <= kListLimit + 1; ++day) {
    InsertHoliday(D(1, day, 86));
  }
  EXPECT_EQ(project.header.holidayCount, kListLimit);
  EXPECT_EQ(project.header.holidays[kListLimit], D(1, 24, 86));
  EXPECT_EQ(project.header.nonworkingWeekCount, 0);  // the next field is untouched
}

TEST_F(ProjectModel, ClearJobStoreResetsJobZeroAndTheTable) {
  // Marks every entry including record 0 with values other than the cleared ones, so that a field
  // ClearJobStore skips would show.
  for (int n = 0; n <= project.jobCapacity; ++n) {
    JobTableEntry& entry = project.jobTable[n];
    entry.inUse = true;
    entry.position = static_cast<int16_t>(n + 1);
    entry.record.name.Set("Job " + std::to_string(n));
    entry.record.length = 5;
    entry.record.scheduleNext = 1;
    entry.record.listPrev = 2;
    entry.record.prereqs[0] = 3;
    entry.record.manpower[8] = 40;
    entry.record.completed = true;
    entry.record.milestoneAtEnd = true;
  }
  project.workCopy.name.Set("Work");
  project.workCopy.length = 9;
  project.jobCount = 12;
  project.maxJobNumber = 5;

  ClearJobStore();

  // Record 0 stays in use as the head. Its four links of 0 point back to itself, which is how both
  // orders look when they are empty.
  const JobTableEntry& head = project.jobTable[0];
  EXPECT_TRUE(head.inUse);
  EXPECT_EQ(head.position, 0);
  EXPECT_EQ(head.record.name, "Start of project");
  EXPECT_TRUE(head.record.noPrereqs);
  EXPECT_FALSE(head.record.completed);
  EXPECT_FALSE(head.record.milestoneAtEnd);
  EXPECT_EQ(head.record.length, 0);
  EXPECT_EQ(head.record.prereqs[0], 0);
  EXPECT_EQ(head.record.manpower[8], 0);
  EXPECT_EQ(head.record.scheduleNext, 0);
  EXPECT_EQ(head.record.schedulePrev, 0);
  EXPECT_EQ(head.record.listNext, 0);
  EXPECT_EQ(head.record.listPrev, 0);
  EXPECT_EQ(head.record.number, 0);

  // For the other entries, leaving use and losing the position is enough; a job is counted by
  // inUse, not by what its record holds.
  for (int n = 1; n <= project.jobCapacity; ++n) {
    EXPECT_FALSE(project.jobTable[n].inUse) << n;
    EXPECT_EQ(project.jobTable[n].position, 0) << n;
  }
  // A record out of use stays in its entry for reuse.
  EXPECT_EQ(project.jobTable[7].record.name, "Job 7");

  EXPECT_TRUE(project.workCopy.name.Empty());
  EXPECT_EQ(project.workCopy.length, 0);
  EXPECT_TRUE(project.workCopy.noPrereqs);
  EXPECT_EQ(project.jobCount, 0);
  EXPECT_EQ(project.maxJobNumber, project.jobCapacity);
}

TEST_F(ProjectModel, DateFromClockGivesTheTwoDigitYear) {
  struct Case {
    ClockDate clock;
    Date expected;
  };
  // The year is kept modulo 100, so 2000 becomes 0 and 2003 becomes 3. The century is lost: 2076
  // and 1976 would give the same date.
  const Case cases[] = {
      {{6, 15, 1985}, D(6, 15, 85)}, {{12, 31, 1999}, D(12, 31, 99)}, {{3, 4, 2000}, D(3, 4, 0)},
      {{1, 2, 2003}, D(1, 2, 3)},    {{7, 1, 2076}, D(7, 1, 76)},
  };
  for (const Case& c : cases) {
    screen.today = c.clock;
    EXPECT_EQ(Text(DateFromClock()), Text(c.expected)) << c.clock.year;
  }
}
