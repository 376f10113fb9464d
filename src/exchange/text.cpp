// What the exchange formats share: code page 437 (and Windows-1252) to UTF-8, ISO 8601 dates, the
// span a job occupies, CSV fields, the working days of a time unit, skill names and the percentage
// of work done.
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/host_text.h"
#include "reports/reports.h"
#include "exchange/exchange.h"
#include "plan/plan.h"

namespace {

// So 76 is 2076 and 77 is 1977.
constexpr int kFirstCenturyYear = 77;  ///< two-digit years from here on are 19yy

/// The characters of Windows-1252 at 80h-9Fh (the rest are those of Latin-1); the five
/// bytes it leaves undefined are the replacement character.
// clang-format off
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80h
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 88h
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90h
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 98h
};
// clang-format on

}  // namespace

std::string Utf8FromWindows1252(std::string_view text) {
  std::string out;
  for (char ch : text) {
    // Through uint8_t, because a plain char may be signed and bytes from 80h up would then be
    // negative.
    const auto byte = static_cast<uint8_t>(ch);
    // Outside 80h to 9Fh the byte is already the code point: 80h gives U+20AC, E9h stays U+00E9.
    AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
  }
  return out;
}

std::string Utf8FromCp437(std::string_view text) {
  std::string out;
  for (char ch : text) {
    AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(ch)));
  }
  return out;
}

// Going byte by byte works because the bytes of a multi-byte UTF-8 character are all 80h or above
// and match no case. The single pass also keeps the ampersands it adds from being escaped again.
std::string XmlTextOfUtf8(std::string_view utf8) {
  std::string text;
  for (char ch : utf8) {
    switch (ch) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      case '\'':
        text += "&apos;";
        break;
      default:
        text.push_back(ch);
    }
  }
  return text;
}

std::string XmlText(std::string_view cp437) {
  return XmlTextOfUtf8(Utf8FromCp437(cp437));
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

Date WorkEndDay(int timeUnit) {
  // timeUnit is where the work ends, not the last unit worked: 2 on a scale of five-day weeks
  // gives 9, the tenth working day. For 0 it is -1 and the first day is returned.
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
  // Both finish values are inclusive: start 3 and length 2 occupy units 3 and 4, while WorkEndDay
  // takes the end, 5.
  span.finishUnit = span.startUnit + job.length - 1;
  span.finish = IsoDate(WorkEndDay(span.finishUnit + 1));
  return span;
}

std::string CsvField(std::string_view text) {
  // Only a comma, a quote or a line break calls for quotes; inside them a quote is doubled, so a"b
  // becomes "a""b".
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

// Any scale name other than exactly "Days" makes a unit a working week and leaves the holidays
// out.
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
  // A completed job counts as 100 whatever work is recorded.
  if (job.completed) {
    return 100;
  }
  // Keeps a zero length out of the division below.
  if (job.length <= 0) {
    return 0;
  }
  // Rounds down, 3 of 7 units giving 42; the result is then held between 0 and 100.
  const int percent = job.workDone * 100 / job.length;
  return percent > 100 ? 100 : (percent < 0 ? 0 : percent);
}
