// Readers of the fields that are typed on the job form and read again from imported
// tables: a list of prerequisite numbers and a manpower level in tenths. Each returns the
// error message the form shows, so that every reader refuses the same entries alike.
#include <string>
#include <string_view>

#include "project/project.h"
#include "plan/plan.h"

namespace {

constexpr int kPrereqItemDigits = 3;
constexpr int kMaxLevelDigits = 4;  ///< digits of a level in tenths, 999.9 being 9999

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string parsePrereqList(std::string_view text, PrereqList& list) {
  list = PrereqList{};
  for (char c : text) {
    if (!isDigit(c) && c != ',') {
      return "E57-Illegal character in prereq list";
    }
  }
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view item = text.substr(at, end - at);
    at = end + 1;
    if (item.empty()) {
      continue;
    }
    if (list.count == kPrereqCount) {
      return "E77-Too many prerequisites, 9 maximum";
    }
    const int digits = static_cast<int>(item.size()) < kPrereqItemDigits
                           ? static_cast<int>(item.size())
                           : kPrereqItemDigits;
    list.numbers[list.count++] = DigitsValue(item, digits);
  }
  return "";
}

std::string parseSkillLevel(std::string_view text, int16_t& tenths) {
  std::string_view entry = text;
  if (!entry.empty() && entry.back() == ' ') {
    entry.remove_suffix(1);
  }
  int points = 0;
  for (char c : entry) {
    if (!isDigit(c) && c != '.') {
      return "E62-Illegal character in decimal number";
    }
    points += c == '.' ? 1 : 0;
  }
  if (points > 1) {
    return "E63-Too many decimal points";
  }
  // The digits in front of the point and the first one behind it, a 0 standing in for a
  // missing tenth.
  const size_t point = entry.find('.');
  std::string digits(entry.substr(0, point));
  const bool hasTenth = point != std::string_view::npos && point + 1 < entry.size();
  digits += hasTenth ? entry[point + 1] : '0';
  if (static_cast<int>(digits.size()) > kMaxLevelDigits) {
    return "E64-Too many digits";
  }
  tenths = DigitsValue(digits, static_cast<int>(digits.size()));
  return "";
}
