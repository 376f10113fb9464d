// Working-day arithmetic for the chart header and the dated reports and exports: the calendar
// tables built from the project's working week, holidays and weeks off, advancing a date by working
// days, and the date of a day number.
//
// Advancing never steps day by day: whole weeks and the step table give the plain
// advance, and one merged walk over the holidays and weeks off pushes the result past
// every break that lies in between.
#include <climits>

#include "plan/plan.h"

namespace {

constexpr int kDaysInCycle = 1461;  ///< four years, one of them a leap year

int weekDayOfDayNumber(int dayNumber) {
  // Day 1, 1 January 1977, was a Saturday (6).
  int weekDay = (dayNumber + 5) % 7;
  return weekDay < 0 ? weekDay + 7 : weekDay;
}

/// Calendar days from the weekday to the next working weekday, 7 when it is the only one.
int16_t daysToNextWorkingDay(const bool (&workingDays)[7], int weekDay) {
  int16_t distance = 1;
  while (distance < 7 && !workingDays[(weekDay + distance) % 7]) {
    ++distance;
  }
  return distance;
}

void buildStepTable(CalendarTables& t) {
  for (int k = 0; k < 7; ++k) {
    t.stepTable[k][1] = daysToNextWorkingDay(t.workingDays, k);
    if (t.workingDays[k]) {
      t.stepTable[k][0] = 0;
    } else {
      t.stepTable[k][0] = t.stepTable[k][1];
      t.stepTable[k][1] = 1;
    }
  }
  // Each further working day is one step on from the working day reached so far, so the
  // table holds for any working week, also one with days off in its middle.
  for (int k = 0; k < 7; ++k) {
    for (int r = 2; r < 7; ++r) {
      int16_t reached = t.stepTable[k][r - 1];
      t.stepTable[k][r] = static_cast<int16_t>(reached + t.stepTable[(k + reached) % 7][1]);
    }
  }
}

/// True when the day lies within the seven days from the first day of a week off.
bool inNonworkingWeek(const CalendarTables& t, int dayNumber) {
  for (int i = 0; i < t.nonworkingWeekCount; ++i) {
    int first = t.nonworkingWeekDays[i];
    if (dayNumber >= first && dayNumber < first + 7) {
      return true;
    }
  }
  return false;
}

void takeHolidaysThatCount(CalendarTables& t) {
  const ProjectHeader& h = project.header;
  t.holidayCount = 0;
  if (!(h.timeScale == "Days")) {
    return;
  }
  for (int i = 1; i <= h.holidayCount && i <= kListLimit; ++i) {
    int day = DayNumber(h.holidays[i]);
    if (t.workingDays[weekDayOfDayNumber(day)] && !inNonworkingWeek(t, day)) {
      t.holidayDays[t.holidayCount++] = static_cast<int16_t>(day);
    }
  }
}

/// Pushes the day past every holiday and week off from the origin day up to it; true
/// when it had to move. The two lists are walked together in date order, a holiday
/// before a week off of the same day.
bool skipBreaks(const CalendarTables& t, int origin, int& day) {
  bool skipped = false;
  int h = 0;
  int w = 0;
  while (true) {
    int nextHoliday = h < t.holidayCount ? t.holidayDays[h] : INT_MAX;
    int nextWeek = w < t.nonworkingWeekCount ? t.nonworkingWeekDays[w] : INT_MAX;
    bool takeWeek = nextWeek < nextHoliday;
    int breakDay = takeWeek ? nextWeek : nextHoliday;
    if (breakDay > day) {
      return skipped;
    }
    if (breakDay >= origin) {
      day += takeWeek ? 7 : t.stepTable[weekDayOfDayNumber(day)][1];
      skipped = true;
    }
    if (takeWeek) {
      ++w;
    } else {
      ++h;
    }
  }
}

}  // namespace

bool buildCalendarTables(CalendarTables& t) {
  const ProjectHeader& h = project.header;
  t = CalendarTables{};
  for (int k = 0; k < 7; ++k) {
    t.workingDays[k] = h.workingDays[k];
    t.workingDaysPerWeek = static_cast<int16_t>(t.workingDaysPerWeek + (h.workingDays[k] ? 1 : 0));
  }
  const bool convertible = t.workingDaysPerWeek > 0;
  if (!convertible) {
    for (bool& working : t.workingDays) {
      working = true;
    }
    t.workingDaysPerWeek = 7;
  }
  for (int i = 1; i <= h.nonworkingWeekCount && i <= kListLimit; ++i) {
    t.nonworkingWeekDays[t.nonworkingWeekCount++] = DayNumber(h.nonworkingWeeks[i]);
  }
  buildStepTable(t);
  takeHolidaysThatCount(t);
  return convertible;
}

Date dateOfDayNumber(int dayNumber) {
  int d = dayNumber < 1 ? 1 : (dayNumber > kLastDayNumber ? kLastDayNumber : dayNumber);
  int cycles = (d - 1) / kDaysInCycle;
  int lastDayOfCycle = (d - 1) % kDaysInCycle == kDaysInCycle - 1 ? 1 : 0;
  int yearOffset = (d - cycles - lastDayOfCycle - 1) / 365;
  int dayOfYear = d - 365 * yearOffset - cycles;
  int year = (77 + yearOffset) % 100;
  Date date{1, 1, static_cast<uint8_t>(year), 0};
  int month = 1;
  while (month < 12 && dayOfYear > MonthLength(month, year)) {
    dayOfYear -= MonthLength(month, year);
    ++month;
  }
  date.month = static_cast<uint8_t>(month);
  date.day = static_cast<uint8_t>(dayOfYear);
  return date;
}

Date advanceWorkingDays(const CalendarTables& t, const Date& date, int workingDays,
                        bool& skippedBreak) {
  const int perWeek = t.workingDaysPerWeek > 0 ? t.workingDaysPerWeek : 1;
  const int n = workingDays > 0 ? workingDays : 0;
  const int origin = DayNumber(date);
  int day = origin;
  int weekDay = weekDayOfDayNumber(day);
  if (!t.workingDays[weekDay]) {
    day += t.stepTable[weekDay][0];
    weekDay = weekDayOfDayNumber(day);
  }
  day += 7 * (n / perWeek) + t.stepTable[weekDay][n % perWeek];
  skippedBreak = skipBreaks(t, origin, day);
  return dateOfDayNumber(day);
}

Date dateOfTimeUnit(const CalendarTables& t, int timeUnit) {
  const int factor = project.header.timeScale == "Days" ? 1 : t.workingDaysPerWeek;
  bool skipped = false;
  return advanceWorkingDays(t, project.header.startDate, timeUnit * factor, skipped);
}
