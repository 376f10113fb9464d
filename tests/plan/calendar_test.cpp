/*
 * Checks the calendar arithmetic of the schedule: day numbers to dates, the weekday step table,
 * and moving a date forward by working days or time units. The fixture writes working days,
 * holidays and weeks off into the global project header, then builds its own tables from that
 * header. The tests query those tables, so header changes have to come before the build. Dates are
 * compared as month/day/year text.
 */
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

#include "schedule/schedule.h"
#include "support/dates.h"
#include "support/project_builder.h"

namespace {

std::string Text(const Date& d) {
  return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}

class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override { StartTestProject(); }

  /// A working week (Sunday first), holidays and weeks off, and the tables built from them.
  void SetCalendar(std::initializer_list<Date> holidays, std::initializer_list<Date> weeks,
                   const char* timeScale = "Days") {
    ProjectHeader& h = project.header;
    h.timeScale.Set(timeScale);
    h.holidayCount = 0;
    for (const Date& d : holidays) {
      // The count is raised before the store, so entries start at index 1 and slot 0 is not
      // written. The weeks off below follow the same rule.
      h.holidays[++h.holidayCount] = d;
    }
    h.nonworkingWeekCount = 0;
    for (const Date& d : weeks) {
      h.nonworkingWeeks[++h.nonworkingWeekCount] = d;
    }
    ASSERT_TRUE(buildCalendarTables(tables));
  }

  // Changes only the header, Sunday at index 0; the tables keep their old week until they are
  // built again, so call this before SetCalendar.
  void SetWorkingDays(std::initializer_list<bool> days) {
    int k = 0;
    for (bool working : days) {
      project.header.workingDays[k++] = working;
    }
  }

  CalendarTables tables;
};

TEST_F(CalendarTest, DayNumbersTurnBackIntoTheirDatesOverTheWholeRange) {
  Date d = D(1, 1, 77);
  for (int n = 1; n <= kLastDayNumber; ++n) {
    ASSERT_EQ(Text(dateOfDayNumber(n)), Text(d)) << n;
    NextDay(d);
  }
  // A number past the end gives the last date of the range, year 65, which follows 77 to 99 and 0
  // to 64.
  EXPECT_EQ(Text(dateOfDayNumber(kLastDayNumber + 400)), "12/31/65");
}

TEST_F(CalendarTest, StepTableOfAMondayToFridayWeek) {
  SetCalendar({}, {});
  EXPECT_EQ(tables.workingDaysPerWeek, 5);
  // First index is the weekday with Sunday as 0, second the working days to go, and the value is
  // calendar days. Friday plus 4 passes Monday, Tuesday and Wednesday to reach Thursday, 6 days
  // on.
  const auto& step = tables.stepTable;
  EXPECT_EQ(step[1][0], 0);  // Monday is a working day
  EXPECT_EQ(step[1][4], 4);  // Monday to Friday
  EXPECT_EQ(step[5][1], 3);  // Friday to Monday
  EXPECT_EQ(step[4][2], 4);  // Thursday to Monday
  EXPECT_EQ(step[5][4], 6);  // Friday to Thursday
  EXPECT_EQ(step[6][0], 2);  // Saturday waits for Monday
  EXPECT_EQ(step[0][0], 1);  // Sunday waits for Monday
}

TEST_F(CalendarTest, AWorkingWeekWithDaysOffInItsMiddleCountsEveryWorkingDay) {
  SetWorkingDays({false, true, false, true, false, true, false});  // Mon, Wed, Fri
  SetCalendar({}, {});
  EXPECT_EQ(tables.workingDaysPerWeek, 3);
  EXPECT_EQ(tables.stepTable[1][1], 2);  // Monday to Wednesday
  EXPECT_EQ(tables.stepTable[1][2], 4);  // Monday to Friday
  EXPECT_EQ(tables.stepTable[3][2], 5);  // Wednesday to Monday
  bool skipped = true;
  EXPECT_EQ(Text(advanceWorkingDays(tables, D(7, 1, 85), 2, skipped)), "7/5/85");
  // Seven working days are two whole weeks of three, to 15 July, and one more step from Monday to
  // Wednesday the 17th.
  EXPECT_EQ(Text(advanceWorkingDays(tables, D(7, 1, 85), 7, skipped)), "7/17/85");
  EXPECT_FALSE(skipped);
}

TEST_F(CalendarTest, AdvancingSkipsHolidaysAndWeeksOffButNotWeekends) {
  // 1 July 1985 is a Monday; 4 July a Thursday; the week of 15 July is off and its
  // Wednesday holiday does not count; a Saturday holiday does not count either.
  SetCalendar({D(7, 4, 85), D(7, 17, 85), D(8, 3, 85), D(8, 6, 85)}, {D(7, 15, 85)});
  EXPECT_EQ(tables.holidayCount, 2);  // 4 July and 6 August

  struct Case {
    Date from;
    int days;
    const char* expected;
    // True when a holiday or week off was passed over; a weekend alone leaves it false.
    bool skipped;
  };
  // Ten days from 1 July count 2, 3, 5, 8 to 12, 22 and 23 July.
  const Case cases[] = {
      {D(7, 1, 85), 0, "7/1/85", false}, {D(7, 1, 85), 2, "7/3/85", false},
      {D(7, 1, 85), 3, "7/5/85", true},  {D(7, 3, 85), 1, "7/5/85", true},
      {D(7, 5, 85), 1, "7/8/85", false}, {D(7, 6, 85), 0, "7/8/85", false},
      {D(7, 6, 85), 1, "7/9/85", false}, {D(7, 12, 85), 1, "7/22/85", true},
      {D(7, 8, 85), 5, "7/22/85", true}, {D(8, 2, 85), 1, "8/5/85", false},
      {D(8, 5, 85), 1, "8/7/85", true},  {D(7, 1, 85), 10, "7/23/85", true},
      {D(7, 4, 85), 0, "7/5/85", true},  {D(12, 30, 65), 10, "12/31/65", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
    // fails.
    bool skipped = !c.skipped;
    Date to = advanceWorkingDays(tables, c.from, c.days, skipped);
    EXPECT_EQ(Text(to), c.expected) << Text(c.from) << " + " << c.days;
    EXPECT_EQ(skipped, c.skipped) << Text(c.from) << " + " << c.days;
  }
}

TEST_F(CalendarTest, TimeUnitsInWeeksStepWholeWorkingWeeksAndIgnoreHolidays) {
  project.header.startDate = D(7, 1, 85);
  SetCalendar({D(7, 9, 85)}, {D(7, 15, 85)}, "Weeks");
  EXPECT_EQ(tables.holidayCount, 0);
  EXPECT_EQ(Text(dateOfTimeUnit(tables, 0)), "7/1/85");
  EXPECT_EQ(Text(dateOfTimeUnit(tables, 1)), "7/8/85");
  // The week of 15 July is off, so unit 2 lands a week later.
  EXPECT_EQ(Text(dateOfTimeUnit(tables, 2)), "7/22/85");
  EXPECT_EQ(Text(dateOfTimeUnit(tables, 3)), "7/29/85");
}

TEST_F(CalendarTest, TimeUnitsInDaysCountWorkingDaysFromAStartOnADayOff) {
  project.header.startDate = D(6, 15, 85);  // a Saturday
  SetCalendar({D(7, 4, 85)}, {});
  EXPECT_EQ(Text(dateOfTimeUnit(tables, 0)), "6/17/85");
  // Unit 10 is 1 July and unit 12 is 3 July; the holiday on the 4th moves unit 13 to the 5th.
  EXPECT_EQ(Text(dateOfTimeUnit(tables, 13)), "7/5/85");
}

TEST_F(CalendarTest, ACalendarWithoutWorkingDaysCountsEveryDay) {
  SetWorkingDays({false, false, false, false, false, false, false});
  // Built directly because SetCalendar asserts a true result. The tables remain usable after
  // false, with all seven days counted.
  EXPECT_FALSE(buildCalendarTables(tables));
  EXPECT_EQ(tables.workingDaysPerWeek, 7);
  bool skipped = true;
  EXPECT_EQ(Text(advanceWorkingDays(tables, D(7, 5, 85), 3, skipped)), "7/8/85");
}

}  // namespace
