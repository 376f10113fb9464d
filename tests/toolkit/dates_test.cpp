/*
 * Checks the toolkit's calendar arithmetic: day numbers counted from 1/1/77, weekdays, month
 * lengths, stepping by one day and the date texts. Tables of fixed cases cover leap years, the
 * change from year 99 to 0 and the 16-bit wrap, and one long walk compares the usable dates with
 * std::chrono. Years have two digits: 77 to 99 are 1977 to 1999, lower ones are 2000 onwards. The
 * toolkit is shared state that holds the day/month order, so the fixture resets it before each
 * test.
 */
#include "support/dates.h"

#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "toolkit/toolkit.h"

// GoogleTest finds this by argument-dependent lookup, so it stands at global scope beside Date and
// not in the unnamed namespace. The int conversions make the fields print as numbers even where
// one has a character type.
static void PrintTo(const Date& d, std::ostream* os) {
  *os << int{d.month} << "/" << int{d.day} << "/" << int{d.year};
}

namespace {

std::string Shown(const Date& d) {
  return ::testing::PrintToString(d);
}

class Dates : public ::testing::Test {
 protected:
  void SetUp() override { ResetToolkit(); }
};

TEST_F(Dates, DayNumbers) {
  struct Case {
    Date date;
    int16_t want;
  };
  // 12/31/76 is day 100 * 365 + 25 leap days = 36525, which 16 bits hold as 36525 - 65536 =
  // -29011. The wrapped values are expected results, not errors.
  const Case cases[] = {
      {D(1, 1, 77), 1},        {D(12, 31, 77), 365},
      {D(1, 1, 80), 1096},     {D(2, 29, 80), 1155},
      {D(3, 1, 80), 1156},     {D(3, 1, 81), 1521},
      {D(2, 29, 0), 8460},  // 00 is a leap year
      {D(3, 1, 0), 8461},      {D(12, 31, 65), kLastDayNumber},
      {D(1, 1, 66), 32508},     // past the last usable date
      {D(12, 31, 76), -29011},  // wrapped in 16 bits
      {D(1, 1, 76), -29376},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumber(c.date), c.want) << Shown(c.date);
  }
}

TEST_F(Dates, WeekDays) {
  struct Case {
    Date date;
    int want;
  };
  const Case cases[] = {
      {D(1, 1, 77), 6}, {D(1, 2, 77), 0},  {D(3, 5, 85), 2},   {D(2, 29, 0), 2},
      {D(1, 1, 0), 6},  {D(12, 25, 3), 4}, {D(12, 31, 65), 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeekDay(c.date), c.want) << Shown(c.date);
  }
}

TEST_F(Dates, WeekDayOfAWrappedDayNumberStaysAWeekDay) {
  for (int day = 1; day <= 31; ++day) {
    // December 76 has negative day numbers, and % in C++ keeps the sign of its left operand, so a
    // plain remainder by 7 could fall below 0.
    int weekDay = WeekDay(D(12, day, 76));
    EXPECT_GE(weekDay, 0) << day;
    EXPECT_LE(weekDay, 6) << day;
  }
}

TEST_F(Dates, LeapYearsAndMonthLengths) {
  struct Case {
    int month;
    int year;
    int want;
  };
  const Case cases[] = {
      {2, 0, 29},  {2, 1, 28},  {2, 84, 29}, {2, 85, 28}, {1, 85, 31},  {4, 85, 30},
      {6, 85, 30}, {7, 85, 31}, {8, 85, 31}, {9, 85, 30}, {11, 85, 30}, {12, 85, 31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MonthLength(c.month, c.year), c.want) << c.month << "/" << c.year;
  }
  EXPECT_TRUE(IsLeapYear(0));
  EXPECT_TRUE(IsLeapYear(76));
  EXPECT_FALSE(IsLeapYear(77));
}

TEST_F(Dates, NextAndPreviousDay) {
  struct Case {
    Date from;
    Date next;
  };
  // Both directions are tested from one pair. The year runs modulo 100, and stepping does not stop
  // at the last usable date: 12/31/65 still goes on to 1/1/66.
  const Case cases[] = {
      {D(1, 15, 85), D(1, 16, 85)}, {D(4, 30, 85), D(5, 1, 85)},  {D(2, 28, 1), D(3, 1, 1)},
      {D(2, 28, 0), D(2, 29, 0)},   {D(2, 29, 0), D(3, 1, 0)},    {D(12, 31, 99), D(1, 1, 0)},
      {D(12, 31, 76), D(1, 1, 77)}, {D(12, 31, 65), D(1, 1, 66)},
  };
  for (const Case& c : cases) {
    Date d = c.from;
    NextDay(d);
    EXPECT_EQ(d, c.next) << "after " << Shown(c.from);
    d = c.next;
    PrevDay(d);
    EXPECT_EQ(d, c.from) << "before " << Shown(c.next);
  }
}

// Every usable date, stepped one by one, against the calendar of the standard library.
TEST_F(Dates, EveryUsableDateAgreesWithTheCivilCalendar) {
  using namespace std::chrono;
  Date d = D(1, 1, 77);
  sys_days civil = sys_days{year{1977} / January / 1};
  for (int n = 1; n <= kLastDayNumber; ++n) {
    year_month_day ymd{civil};
    ASSERT_EQ(DayNumber(d), n) << Shown(d);
    ASSERT_EQ(d.month, static_cast<int>(static_cast<unsigned>(ymd.month()))) << n;
    ASSERT_EQ(d.day, static_cast<int>(static_cast<unsigned>(ymd.day()))) << n;
    ASSERT_EQ(d.year, static_cast<int>(ymd.year()) % 100) << n;
    ASSERT_EQ(WeekDay(d), static_cast<int>(weekday{civil}.c_encoding())) << Shown(d);
    // One step forward and one back must cancel out before the real step is taken, so PrevDay
    // crosses the same month and year ends as NextDay.
    Date back = d;
    NextDay(d);
    PrevDay(d);
    ASSERT_EQ(d, back) << n;
    NextDay(d);
    civil += days{1};
  }
  EXPECT_EQ(d, D(1, 1, 66));
}

TEST_F(Dates, TextsInBothOrders) {
  struct Case {
    Date date;
    bool dayFirst;
    const char* fixed;
    const char* plain;
    const char* longText;
  };
  // The fixed text pads month and day with a blank to two places, the short text drops those
  // blanks, and both keep two year digits, as in "1/1/00". The long text ignores dayFirst.
  const Case cases[] = {
      {D(3, 5, 85), false, " 3/ 5/85", "3/5/85", "Tue Mar 5"},
      {D(3, 5, 85), true, " 5/ 3/85", "5/3/85", "Tue Mar 5"},
      {D(12, 25, 3), false, "12/25/03", "12/25/03", "Thu Dec 25"},
      {D(12, 25, 3), true, "25/12/03", "25/12/03", "Thu Dec 25"},
      {D(1, 1, 0), false, " 1/ 1/00", "1/1/00", "Sat Jan 1"},
      {D(10, 9, 77), true, " 9/10/77", "9/10/77", "Sun Oct 9"},
      {D(12, 31, 65), false, "12/31/65", "12/31/65", "Thu Dec 31"},
  };
  for (const Case& c : cases) {
    toolkit.dayFirst = c.dayFirst;
    SCOPED_TRACE(Shown(c.date) + (c.dayFirst ? " day first" : " month first"));
    EXPECT_EQ(DateText(c.date), c.fixed);
    EXPECT_EQ(ShortDateText(c.date), c.plain);
    EXPECT_EQ(LongDateText(c.date), c.longText);
  }
}

// A date from a damaged file may hold any byte as its month; the month tables are never
// read outside their bounds, the nearest real month stands in.
TEST_F(Dates, DamagedMonthIsReadAsTheNearestRealOne) {
  EXPECT_EQ(LongDateText(D(0, 5, 85)), "Sat Jan 5");
  EXPECT_EQ(LongDateText(D(200, 5, 85)), "Thu Dec 5");
  EXPECT_EQ(DayNumber(D(200, 5, 85)), DayNumber(D(12, 5, 85)));
  EXPECT_EQ(MonthLength(13, 85), 31);
}

}  // namespace
