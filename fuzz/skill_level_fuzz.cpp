// Feeds bytes to the skill level reader as the text typed for one skill of the job form,
// twice: as they are, and each byte taken as one of the digits, the point and the blank, so
// that runs without a fuzzing engine also reach past the character check. Whatever the text, the
// reader either refuses it with one of its own messages or reads a level of 0 to 999.9 persons in
// tenths; only digits and at most one decimal point, with one blank at the end, are ever read. The
// level read, typed again with its one decimal, gives the same level.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "project/project.h"
#include "schedule/schedule.h"
#include "fuzz_checks.h"

namespace {

/// Digits and decimal points only, after one blank at the end is taken off.
bool OnlyDigitsAndPoints(std::string_view text) {
  if (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  for (char c : text) {
    if ((c < '0' || c > '9') && c != '.') {
      return false;
    }
  }
  return true;
}

/// The level as the user would type it, "12.5" for 125.
std::string TypedAgain(int16_t tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void CheckEntry(std::string_view text) {
  int16_t tenths = 0;
  const std::string error = parseSkillLevel(text, tenths);
  if (!OnlyDigitsAndPoints(text)) {
    Require(error == "E62-Illegal character in decimal number");
    return;
  }
  if (!error.empty()) {
    Require(error == "E63-Too many decimal points" || error == "E64-Too many digits");
    return;
  }
  Require(tenths >= 0 && tenths <= 9999);
  int16_t again = -1;
  Require(parseSkillLevel(TypedAgain(tenths), again).empty() && again == tenths);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckEntry(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckEntry(InAlphabet(data, size, "0123456789. "));
  return 0;
}
