// What the exchange formats share: code page 437 to UTF-8, ISO 8601 dates, the span a job
// occupies, CSV fields, the working days of a time unit, skill names and the percentage of
// work done.
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "reports/reports.h"
#include "schedule/schedule.h"
#include "exchange/exchange.h"

namespace {

constexpr int kFirstCenturyYear = 77;  ///< two-digit years from here on are 19yy

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string Utf8FromCp437(std::string_view text) {
  std::string out;
  for (char ch : text) {
    AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(ch)));
  }
  return out;
}

int FullYear(const Date& date) {
  return date.year < kFirstCenturyYear ? 2000 + date.year : 1900 + date.year;
}

std::string IsoDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", FullYear(date), date.month, date.day);
  return text;
}

std::string IsoDateOfUnit(int timeUnit) {
  return IsoDate(ReportDate(timeUnit));
}

Date LastWorkingDayBefore(int timeUnit) {
  const int lastDay = timeUnit * WorkingDaysPerUnit() - 1;
  bool skipped = false;
  const Date first = advanceWorkingDays(reportCalendar, project.header.startDate, 0, skipped);
  return lastDay < 0 ? first : advanceWorkingDays(reportCalendar, first, lastDay, skipped);
}

JobSpan OccupiedSpan(const JobRecord& job) {
  JobSpan span;
  span.startUnit = WorkStart(job);
  span.start = IsoDateOfUnit(span.startUnit);
  if (job.length <= 0) {
    span.finishUnit = span.startUnit;
    span.finish = span.start;
    return span;
  }
  span.finishUnit = span.startUnit + job.length - 1;
  span.finish = IsoDate(LastWorkingDayBefore(span.finishUnit + 1));
  return span;
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string field = "\"";
  for (char ch : text) {
    if (ch == '"') {
      field.push_back('"');
    }
    field.push_back(ch);
  }
  field.push_back('"');
  return field;
}

int WorkingDaysPerUnit() {
  return HolidaysCount() ? 1 : reportCalendar.workingDaysPerWeek;
}

bool HolidaysCount() {
  return project.header.timeScale == "Days";
}

std::string SkillName(int skill) {
  const BoundedString<20>& title = project.header.skills[skill].title;
  return title.Empty() ? "Skill " + std::to_string(skill) : title.Str();
}

bool SkillIsUsed(int skill) {
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    if (JobAt(n).manpower[skill - 1] > 0) {
      return true;
    }
  }
  return false;
}

int PercentComplete(const JobRecord& job) {
  if (job.completed) {
    return 100;
  }
  if (job.length <= 0) {
    return 0;
  }
  const int percent = job.workDone * 100 / job.length;
  return percent > 100 ? 100 : (percent < 0 ? 0 : percent);
}
