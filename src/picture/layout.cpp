// The calendar axis of the charts: one column per calendar day, from the first day a job
// or a time unit of the load table reaches to the last, and what kind of day each is.
#include <algorithm>
#include <cstdlib>

#include "reports/reports.h"
#include "exchange/exchange.h"
#include "picture/picture_parts.h"

namespace {

// Places the project's schedule on a pixel axis. Time units and ISO dates become day numbers, and
// DayX turns a day number into an x coordinate through a PictureScale. ScaleOfProject walks the
// jobs once to fix the first and last day, and DayX and ChartWidth measure against that result.
// Day kinds are read from the shared reportCalendar, so they hold for the calendar loaded there at
// the time.
constexpr int kDayWidthOnDays = 16;
constexpr int kDayWidthOnWeeks = 4;
constexpr int kRightMargin = 24;
constexpr int kDaysInWeekOff = 7;

/// Sunday 0 to Saturday 6; day 1, 1 January 1977, was a Saturday.
int WeekdayOfDay(int day) {
  return (day + 5) % 7;
}

bool HolidayCounts(int day) {
  const CalendarTables& tables = reportCalendar;
  const int16_t* end = tables.holidayDays + tables.holidayCount;
  return std::find(tables.holidayDays, end, day) != end;
}

bool InWeekOff(int day) {
  const CalendarTables& tables = reportCalendar;
  for (int i = 0; i < tables.nonworkingWeekCount; ++i) {
    const int first = tables.nonworkingWeekDays[i];
    if (day >= first && day < first + kDaysInWeekOff) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The order of the tests decides overlaps: a Sunday or holiday inside a week off is weekOff.
DayKind KindOfDay(int day) {
  if (InWeekOff(day)) {
    return DayKind::weekOff;
  }
  if (!reportCalendar.workingDays[WeekdayOfDay(day)]) {
    return DayKind::weekdayOff;
  }
  return HolidayCounts(day) ? DayKind::holiday : DayKind::working;
}

int DayOfUnit(int timeUnit) {
  return DayNumber(ReportDate(timeUnit));
}

// Turns an exclusive end into the last day worked: with weekends off, a Monday steps back to
// Friday.
int LastWorkingDayBefore(int day) {
  int before = day - 1;
  // A calendar with no working day at all counts every day as one.
  for (int tries = 0; tries < kDaysInWeekOff * (kListLimit + 2); ++tries) {
    if (KindOfDay(before) == DayKind::working) {
      return before;
    }
    --before;
  }
  return day - 1;
}

int DayOfIsoDate(const std::string& iso) {
  const int year = std::atoi(iso.substr(0, 4).c_str());
  // The year keeps two digits, so 1985-03-09 becomes month 3, day 9, year 85.
  const Date date{static_cast<uint8_t>(std::atoi(iso.substr(5, 2).c_str())),
                  static_cast<uint8_t>(std::atoi(iso.substr(8, 2).c_str())),
                  static_cast<uint8_t>(year % 100), 0};
  return DayNumber(date);
}

OccupiedDays OccupiedDaysOf(const JobRecord& job) {
  const JobSpan span = OccupiedSpan(job);
  return OccupiedDays{DayOfIsoDate(span.start), DayOfIsoDate(span.finish)};
}

std::string IsoDateOfDay(int day) {
  return IsoDate(dateOfDayNumber(day));
}

std::vector<int16_t> JobsInListOrder() {
  std::vector<int16_t> jobs;
  // Job number 0 both starts the walk and ends it.
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    jobs.push_back(n);
  }
  return jobs;
}

PictureScale ScaleOfProject() {
  const RangeSpan span = SpanOfRange(false);
  PictureScale scale;
  scale.dayWidth = HolidaysCount() ? kDayWidthOnDays : kDayWidthOnWeeks;
  scale.firstDay = DayOfUnit(span.firstUnit);
  // The last load step ends where the following unit begins, so that day must be on the axis.
  scale.lastDay = DayOfUnit(span.lastUnit + 1);
  for (int16_t n : JobsInListOrder()) {
    const JobRecord& job = JobAt(n);
    const OccupiedDays days = OccupiedDaysOf(job);
    scale.firstDay = std::min(scale.firstDay, days.start);
    scale.lastDay = std::max({scale.lastDay, days.finish, DayOfUnit(job.lateFinish)});
  }
  return scale;
}

// Gives the left edge of the day's column; the right edge is DayX of the next day.
int DayX(const PictureScale& scale, int day) {
  return kPictureLabelWidth + (day - scale.firstDay) * scale.dayWidth;
}

// lastDay is inclusive, hence the extra column.
int ChartWidth(const PictureScale& scale) {
  return DayX(scale, scale.lastDay + 1) + kRightMargin;
}
