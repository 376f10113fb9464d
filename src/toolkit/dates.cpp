// Calendar arithmetic on two-digit dates and the three ways of writing a date as text.
//
// Years 77-99 stand for 1977-1999 and 0-76 for 2000-2076; a year is a leap year when its
// two digits are divisible by 4, which holds for every year from 1901 to 2099. Day
// numbers are kept in 16-bit signed arithmetic, so a date after 31 December 2065 lies
// above kLastDayNumber or, after wrapping, below 1: either way outside the usable range.
#include <string>

#include "toolkit/toolkit.h"

namespace {

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::string_view kWeekDayNames = "SunMonTueWedThuFriSat";
constexpr std::string_view kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";

/// Index 0-11 of the month into the month tables. A damaged month (from a damaged file)
/// is held to the nearest real one, so that no table is read outside its bounds.
int MonthIndex(int month) {
  if (month < 1) {
    return 0;
  }
  return month > 12 ? 11 : month - 1;
}

/// The number with the fill character in front when it has one digit.
std::string TwoPlaces(int n, char fill) {
  std::string text = std::to_string(n);
  if (n < 10) {
    text.insert(text.begin(), fill);
  }
  return text;
}

/// The number with a blank in front when it has one digit.
std::string TwoWide(int n) {
  return TwoPlaces(n, ' ');
}

/// The number with a zero in front when it has one digit.
std::string TwoDigits(int n) {
  return TwoPlaces(n, '0');
}

/// The three fields joined by "/", in the order the user chose.
std::string JoinedDate(const std::string& month, const std::string& day, const std::string& year) {
  if (toolkit.dayFirst) {
    return day + "/" + month + "/" + year;
  }
  return month + "/" + day + "/" + year;
}

}  // namespace

int16_t DayNumber(const Date& date) {
  int n = kDaysBeforeMonth[MonthIndex(date.month)] + date.day;
  if (date.month >= 3 && IsLeapYear(date.year)) {
    ++n;
  }
  int years = (date.year < 77 ? date.year + 100 : date.year) - 77;
  n += 365 * years + years / 4;
  return static_cast<int16_t>(n);  // wraps as 16-bit arithmetic does
}

int WeekDay(const Date& date) {
  // A wrapped day number is negative; the weekday still lies in 0-6.
  int weekDay = (DayNumber(date) + 5) % 7;
  return weekDay < 0 ? weekDay + 7 : weekDay;
}

bool IsLeapYear(int year) {
  return year % 4 == 0;
}

int MonthLength(int month, int year) {
  if (month == 2 && IsLeapYear(year)) {
    return 29;
  }
  return kMonthLength[MonthIndex(month)];
}

bool IsCalendarDate(const Date& date) {
  return date.month >= 1 && date.month <= 12 && date.year <= 99 && date.day >= 1 &&
         date.day <= MonthLength(date.month, date.year);
}

void NextDay(Date& date) {
  if (date.day < MonthLength(date.month, date.year)) {
    ++date.day;
    return;
  }
  date.day = 1;
  if (date.month < 12) {
    ++date.month;
    return;
  }
  date.month = 1;
  date.year = date.year == 99 ? 0 : date.year + 1;
}

void PrevDay(Date& date) {
  if (date.day > 1) {
    --date.day;
    return;
  }
  if (date.month > 1) {
    --date.month;
  } else {
    date.month = 12;
    date.year = date.year == 0 ? 99 : date.year - 1;
  }
  date.day = static_cast<uint8_t>(MonthLength(date.month, date.year));
}

std::string DateText(const Date& date) {
  return JoinedDate(TwoWide(date.month), TwoWide(date.day), TwoDigits(date.year));
}

std::string ShortDateText(const Date& date) {
  return JoinedDate(std::to_string(date.month), std::to_string(date.day), TwoDigits(date.year));
}

std::string LongDateText(const Date& date) {
  std::string s(kWeekDayNames.substr(3 * WeekDay(date), 3));
  s += ' ';
  s += MonthName(date.month);
  s += ' ';
  s += std::to_string(date.day);
  return s;
}

std::string_view MonthName(int month) {
  return kMonthNames.substr(static_cast<size_t>(3 * MonthIndex(month)), 3);
}
