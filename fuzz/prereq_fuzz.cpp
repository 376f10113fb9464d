// Feeds bytes to the prerequisite entry reader as the text typed into the "Prereq" field,
// twice: as they are, and each byte taken as one of the digits and the comma, so that runs
// without a fuzzing engine also reach past the character check. Whatever the text, the reader
// either refuses it with one of its own messages or reads at most nine numbers of at most three
// digits, each 0 to 999, leaving the unused places 0; only digits and commas are ever read. The
// numbers read, typed again as a plain list, give the same list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "project/project.h"
#include "schedule/schedule.h"
#include "fuzz_checks.h"

namespace {

bool OnlyDigitsAndCommas(std::string_view text) {
  for (char c : text) {
    if ((c < '0' || c > '9') && c != ',') {
      return false;
    }
  }
  return true;
}

bool SameList(const PrereqList& a, const PrereqList& b) {
  if (a.count != b.count) {
    return false;
  }
  for (int i = 0; i < kPrereqCount; ++i) {
    if (a.numbers[i] != b.numbers[i]) {
      return false;
    }
  }
  return true;
}

/// The numbers as the user would type them: separated by commas, without leading zeros.
std::string TypedAgain(const PrereqList& list) {
  std::string text;
  for (int i = 0; i < list.count; ++i) {
    text += (i > 0 ? "," : "") + std::to_string(list.numbers[i]);
  }
  return text;
}

void CheckEntry(std::string_view text) {
  PrereqList list;
  const std::string error = parsePrereqList(text, list);
  if (!OnlyDigitsAndCommas(text)) {
    Require(error == "E57-Illegal character in prereq list");
    return;
  }
  if (!error.empty()) {
    Require(error == "E77-Too many prerequisites, 9 maximum");
    return;
  }
  Require(list.count >= 0 && list.count <= kPrereqCount);
  for (int i = 0; i < kPrereqCount; ++i) {
    Require(i < list.count ? list.numbers[i] >= 0 && list.numbers[i] <= 999 : list.numbers[i] == 0);
  }
  PrereqList again;
  Require(parsePrereqList(TypedAgain(list), again).empty() && SameList(list, again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckEntry(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckEntry(InAlphabet(data, size, "0123456789,"));
  return 0;
}
