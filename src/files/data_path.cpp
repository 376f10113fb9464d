// The data path: the drive and directory that hold the project files, the Path command
// that changes it, and making its directory current for one listing, deletion, load or
// save at a time.
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/file_names.h"
#include "files/files.h"

FileCommandState fileCommands;

void ResetFileCommands() {
  fileCommands = FileCommandState{};
}

namespace {

constexpr int kIllegalDeviceName = 2;
constexpr int kPathRoomWithDirectories = 63;
constexpr int kPathRoomDriveOnly = 1;

/// A character that may stand in a directory path: a digit, a capital letter, the at sign,
/// the backslash or one of the signs DOS allows in names.
bool IsPathCharacter(char c) {
  const std::string_view signs = "@!#$%&'()-\\^_`~";
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         signs.find(c) != std::string_view::npos;
}

/// The typed path as far as its first blank, letters in upper case, completed by the colon
/// after a lone drive letter and, on systems with directories, the backslash of the root.
std::string TidyPath(std::string_view typed, bool directories) {
  std::string text = UpperCaseText(typed.substr(0, typed.find(' ')));
  if (text.size() == 1) {
    text += ':';
  }
  if (directories && text.size() == 2) {
    text += '\\';
  }
  return text;
}

}  // namespace

bool CheckPath(std::string_view text) {
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'H' || text[1] != ':') {
    return false;
  }
  if (!DosVersion2() || text.size() == 2) {
    return true;
  }
  if (text[2] != '\\' || (text.back() == '\\' && text.size() != 3)) {
    return false;
  }
  for (char c : text.substr(2)) {
    if (!IsPathCharacter(c)) {
      return false;
    }
  }
  return true;
}

void PathCommand() {
  project.fileError = 0;
  toolkit.areaTop = 20;
  toolkit.statusText.Clear();
  toolkit.errorText.Clear();
  toolkit.helpText.Set("Enter a drive name from A to H");
  toolkit.promptText.Set("What is the filename path?");
  toolkit.textAnswer = project.dataPath;
  const bool directories = DosVersion2();
  while (true) {
    bool escaped = false;
    Ask(askText, directories ? kPathRoomWithDirectories : kPathRoomDriveOnly, false, escaped);
    if (escaped) {
      return;
    }
    if (toolkit.textAnswer.Empty()) {
      toolkit.textAnswer = project.dataPath;
    }
    toolkit.textAnswer.Set(TidyPath(toolkit.textAnswer.View(), directories));
    if (CheckPath(toolkit.textAnswer.View())) {
      project.dataPath = toolkit.textAnswer;
      return;
    }
    toolkit.errorText.Set("E53-Illegal character in path name");
  }
}

int EnterDataDirectory() {
  if (!DosVersion2()) {
    return 0;
  }
  const BoundedString<80>& path = project.dataPath;
  if (path.Empty()) {
    return kIllegalDeviceName;
  }
  int drive = UpCase(static_cast<uint8_t>(path.chars[0])) - 'A' + 1;
  if (!GetCurrentDir(drive, fileCommands.previousDirectory) || !ChangeDir(path.View())) {
    return kIllegalDeviceName;
  }
  return FileErrorNumber(0);
}

void LeaveDataDirectory() {
  const BoundedString<80>& path = project.dataPath;
  if (!DosVersion2() || path.Empty()) {
    return;
  }
  std::string previous =
      std::string(1, path.chars[0]) + ":\\" + fileCommands.previousDirectory.Str();
  // Going back can only fail when the data path names no drive, and then nothing was
  // changed on entering either.
  static_cast<void>(ChangeDir(previous));
}
