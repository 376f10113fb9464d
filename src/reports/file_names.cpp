// The output file names the user types: the printer setup's file and the DIF file. Both
// are asked for the same way and completed with their extension.
#include <string>

#include "reports/reports.h"

namespace {

constexpr int kTypedNameSize = 8;

/// Checks that the answer is not empty and puts it into upper case.
bool TakeTypedName(std::string& answer) {
  if (answer.empty()) {
    toolkit.errorText.Set("E20-Name can't be blank");
    return false;
  }
  for (char& ch : answer) {
    ch = static_cast<char>(UpCase(static_cast<uint8_t>(ch)));
  }
  return true;
}

}  // namespace

bool AskOutputFileName(BoundedString<80>& fileName, std::string_view extension,
                       bool (*complete)(std::string& answer)) {
  std::string start = fileName.Str();
  if (start.find(extension) != std::string::npos) {
    start.erase(start.size() - extension.size());
  }
  toolkit.textAnswer.Set(start);
  bool stored = false;
  while (!stored) {
    bool escaped = false;
    Ask(askText, kTypedNameSize, false, escaped);
    if (escaped) {
      break;
    }
    toolkit.errorText.Clear();
    std::string answer = toolkit.textAnswer.Str();
    stored = TakeTypedName(answer) && complete(answer);
    toolkit.textAnswer.Set(answer);
    if (stored) {
      fileName.Set(answer);
    }
  }
  toolkit.statusText.Clear();
  ClearFromRow(toolkit.areaTop);
  return stored;
}

bool CompleteFileName(std::string& name, std::string_view extension, bool (*allowed)(char)) {
  if (name.find(extension, 1) == std::string::npos) {
    name.append(extension);
  }
  const size_t stem = name.size() - extension.size();
  for (size_t i = 0; i < stem; ++i) {
    if (!allowed(name[i])) {
      toolkit.errorText.Set("E7-Illegal filename");
      name.erase(stem);
      return false;
    }
  }
  return true;
}
