// The main menu's Load, Save and Delete: the file picker that lists the files of the data
// directory page by page with its special items, the new-name dialog, and the deletion of
// the marked files after a question for each.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/file_names.h"
#include "files/files.h"

namespace {

constexpr int kIllegalFilename = 7;
constexpr int kFileNotFound = 10;
/// Files listed on one page: the special items fill the picker's other rows.
constexpr int kLoadSavePageSize = 16;
constexpr int kDeletePageSize = 17;
/// A listed name keeps at most this many characters once its blanks are taken out.
constexpr size_t kListedNameRoom = 20;
constexpr int kNewNameRoom = 8;
/// The new-name dialog scrolls the list up by this many rows, out of the prompt area.
constexpr int kNewNameScroll = 5;

constexpr std::string_view kNewNameItem = "[New name]";
constexpr std::string_view kMoreItem = "[More]";
constexpr std::string_view kBackupsItem = "[\".BAK\" files]";
constexpr std::string_view kNoneItem = "[None]";
constexpr std::string_view kDataExtension = ".DAT";
constexpr std::string_view kBackupExtension = ".BAK";

/// One run of the file picker: which files it lists and where the page starts.
struct FilePicker {
  FileCommandMode mode = loadMode;
  int firstOne = 1;  ///< 1-based number of the first file of the page
  bool dat = true;
  bool bak = false;
  bool txt = false;
  bool backupsOnly = false;  ///< the ".BAK" switch has been used
};

/// One page of the picker: the listed names followed by the special items.
struct PickerPage {
  std::array<PickerItem, kPickerMaxItems> items;
  int itemCount = 0;
  int nameCount = 0;  ///< the listed files among the items, which come first
  int first = 0;      ///< the item the cursor starts on
};

FilePicker StartPicker(FileCommandMode mode) {
  FilePicker picker;
  picker.mode = mode;
  picker.bak = mode == deleteMode;
  picker.txt = mode == deleteMode;
  return picker;
}

int PageSize(FileCommandMode mode) {
  return mode == deleteMode ? kDeletePageSize : kLoadSavePageSize;
}

/// The listed 12-character name without its blanks, "PLAN    .DAT" giving "PLAN.DAT".
PickerItem WithoutBlanks(std::string_view listed) {
  std::string name;
  for (char c : listed) {
    if (c != ' ' && name.size() < kListedNameRoom) {
      name += c;
    }
  }
  return PickerItem(name);
}

/// The drive of the data path, "B:", which names a file in its current directory.
std::string DataDrive() {
  return project.dataPath.Str().substr(0, 2);
}

/// Lists one page of the wanted files of the data directory. 0 or the file error number.
int ListPage(const FilePicker& picker, PickerPage& page, bool& more) {
  int status = EnterDataDirectory();
  if (status != 0) {
    return status;
  }
  std::array<FileListName, kDeletePageSize> names;
  int count = 0;
  ListFiles(project.dataPath.View(), picker.firstOne, PageSize(picker.mode), false, picker.txt,
            picker.dat, picker.bak, names, count, more);
  LeaveDataDirectory();
  status = FileErrorNumber(0);
  if (status != 0) {
    return status == kFileNotFound ? kIllegalFilename : status;
  }
  // In save and delete mode the special items need the row of the last name.
  if (more && picker.mode != loadMode) {
    --count;
  }
  for (int i = 0; i < count; ++i) {
    page.items[static_cast<size_t>(i)] = WithoutBlanks(names[static_cast<size_t>(i)].View());
  }
  page.nameCount = count;
  page.itemCount = count;
  return 0;
}

void AppendItem(PickerPage& page, std::string_view item) {
  page.items[static_cast<size_t>(page.itemCount++)] = PickerItem(item);
}

/// Appends the special items and decides where the cursor starts: on "[None]" when
/// deleting, else on the file in memory, or on the last special item before "[None]".
void AppendSpecialItems(const FilePicker& picker, bool more, PickerPage& page) {
  page.first = 0;
  if (picker.mode == saveMode) {
    AppendItem(page, kNewNameItem);
  }
  if (more) {
    AppendItem(page, kMoreItem);
  } else if (picker.mode == loadMode && !picker.backupsOnly) {
    AppendItem(page, kBackupsItem);
  }
  if (page.itemCount > page.nameCount) {
    page.first = page.itemCount - 1;
  }
  AppendItem(page, kNoneItem);
  if (picker.mode == deleteMode) {
    page.first = page.itemCount - 1;
    return;
  }
  for (int i = 0; i < page.nameCount; ++i) {
    if (page.items[static_cast<size_t>(i)] == project.projectFileName) {
      page.first = i;
    }
  }
}

std::string_view PickerPrompt(FileCommandMode mode) {
  switch (mode) {
    case saveMode:
      return "Pick the file you want to save to";
    case deleteMode:
      return "Pick the files you want to delete";
    case loadMode:
      break;
  }
  return "Pick the file you want to load";
}

/// Deletes one file of the data directory after the user said yes. False when the file
/// could not be opened or the data directory not entered, which ends the command; the
/// first failure of a deletion is kept in fileError while the other files are still
/// offered, so that a later deletion that works does not hide it.
bool DeleteMarkedFile(std::string_view name, PickerPage& page) {
  ClearScreen();
  toolkit.statusText.Set("Filename is \"" + std::string(name) + "\"");
  if (!ConfirmDelete()) {
    return true;
  }
  int status = EnterDataDirectory();
  if (status != 0) {
    LeaveDataDirectory();
    project.fileError = static_cast<int16_t>(status);
    return false;
  }
  const std::string fullName = DataDrive() + std::string(name);
  FileHandle file;
  status = OpenFile(fullName, FileMode::read, file);
  if (status != 0) {
    LeaveDataDirectory();
    project.fileError = static_cast<int16_t>(FileErrorNumber(status));
    return false;
  }
  // Nothing was written to the file, so closing it cannot lose anything.
  static_cast<void>(CloseFile(file));
  status = FileErrorNumber(DeleteFile(fullName));
  LeaveDataDirectory();
  if (status == 0) {
    // The next page starts at the first file not shown yet.
    --page.nameCount;
  } else if (project.fileError == 0) {
    project.fileError = static_cast<int16_t>(status);
  }
  return true;
}

/// Goes through the marked items in list order, deleting the marked files in delete mode.
/// name becomes the last marked item. False when the command must end.
bool TakeMarkedItems(const FilePicker& picker, PickerPage& page, const bool* picked,
                     PickedFileName& name) {
  project.fileError = 0;
  const int itemCount = page.itemCount;
  for (int i = 0; i < itemCount; ++i) {
    if (!picked[i]) {
      continue;
    }
    name = page.items[static_cast<size_t>(i)];
    bool special = name == kMoreItem || name == kNoneItem;
    if (picker.mode == deleteMode && !special && !DeleteMarkedFile(name.View(), page)) {
      return false;
    }
  }
  return true;
}

/// The typed name with ".DAT" appended, unless it holds ".DAT" after its first character.
std::string WithDataExtension(std::string answer) {
  if (answer.find(kDataExtension, 1) == std::string::npos) {
    answer += kDataExtension;
  }
  return answer;
}

/// The names of the devices, which a file of any extension cannot take.
constexpr std::string_view kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1",
                                             "COM2", "COM3", "COM4", "LPT1", "LPT2",   "LPT3"};

}  // namespace

bool IsNewProjectFileName(std::string_view name) {
  const std::string upper = UpperCaseText(name);
  if (!upper.ends_with(kDataExtension)) {
    return false;
  }
  const std::string_view base =
      std::string_view(upper).substr(0, upper.size() - kDataExtension.size());
  const auto nameCharacter = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  return !base.empty() && base.size() <= static_cast<size_t>(kNewNameRoom) &&
         std::all_of(base.begin(), base.end(), nameCharacter) &&
         std::find(std::begin(kDeviceNames), std::end(kDeviceNames), base) ==
             std::end(kDeviceNames);
}

bool ConfirmDelete() {
  toolkit.areaTop = 20;
  return AskYesNoQuestion(toolkit.statusText.View(), "Do you really want to delete this file?", 2);
}

void AskNewFileName(PickedFileName& name) {
  SetCursor(0, 23);
  ScrollScreenUp(kNewNameScroll);
  toolkit.areaTop = 20;
  toolkit.errorText.Clear();
  toolkit.helpText.Clear();
  toolkit.statusText.Set("\".DAT\" is appended automatically");
  toolkit.promptText.Set("Enter new file name  (ESC to cancel)");
  while (true) {
    name.Clear();
    toolkit.textAnswer.Clear();
    bool escaped = false;
    Ask(askText, kNewNameRoom, false, escaped);
    if (escaped) {
      return;
    }
    toolkit.errorText.Clear();
    if (toolkit.textAnswer.Empty()) {
      toolkit.errorText.Set("E20-Name can't be blank");
      continue;
    }
    std::string answer = WithDataExtension(UpperCaseText(toolkit.textAnswer.View()));
    if (!IsNewProjectFileName(answer)) {
      toolkit.errorText.Set("E7-Illegal filename");
      continue;
    }
    name.Set(answer);
    return;
  }
}

void PickFile(FileCommandMode mode, PickedFileName& name) {
  FilePicker picker = StartPicker(mode);
  toolkit.statusText.Clear();
  name.Clear();
  while (project.fileError == 0) {
    PickerPage page;
    bool more = false;
    project.fileError = static_cast<int16_t>(ListPage(picker, page, more));
    if (project.fileError != 0) {
      return;
    }
    AppendSpecialItems(picker, more, page);
    bool picked[kPickerMaxItems] = {};
    picked[page.first] = true;
    toolkit.promptText.Set(PickerPrompt(mode));
    toolkit.statusText.Clear();
    toolkit.areaTop = 0;
    ClearScreen();
    PickItems(page.items.data(), page.first, page.itemCount, mode != deleteMode, false, picked);
    if (!TakeMarkedItems(picker, page, picked, name)) {
      return;
    }
    if (name == kMoreItem) {
      picker.firstOne += page.nameCount;
    } else if (name == kBackupsItem) {
      picker.dat = false;
      picker.bak = true;
      picker.backupsOnly = true;
      picker.firstOne = 1;
    } else if (name == kNewNameItem) {
      AskNewFileName(name);
      if (!name.Empty()) {
        return;
      }
    } else {
      if (name == kNoneItem) {
        name.Clear();
      }
      return;
    }
  }
}

namespace {

/// Loads or saves the file the picker gave ("PLAN.DAT") in the data directory; on success
/// it becomes projectFileName (a loaded backup under its ".DAT" name), a failure is left
/// in fileError and the pending error.
void ReadOrWriteFile(FileCommandMode mode, const PickedFileName& name) {
  std::string fullName = project.dataPath.Str();
  if (DosVersion2()) {
    int status = EnterDataDirectory();
    if (status != 0) {
      project.fileError = static_cast<int16_t>(status);
      ShowFileError(status);
      LeaveDataDirectory();
      return;
    }
    fullName = DataDrive();
  }
  fullName.append(name.View());
  int status = mode == saveMode ? WriteProject(fullName) : ReadProject(fullName);
  project.fileError = static_cast<int16_t>(status);
  if (status == 0) {
    std::string fileName = name.Str();
    size_t backup = fileName.find(kBackupExtension);
    if (mode == loadMode && backup != std::string::npos) {
      fileName.replace(backup, kBackupExtension.size(), kDataExtension);
    }
    if (mode == loadMode) {
      ForgetKeptFile(fullName);
    }
    project.projectFileName.Set(fileName);
  } else {
    ShowFileError(status);
  }
  LeaveDataDirectory();
}

}  // namespace

void FileCommand(FileCommandMode mode) {
  static_cast<void>(FileErrorNumber(0));  // a failure left from before is not this one's
  project.fileError = 0;
  PickedFileName name;
  PickFile(mode, name);
  if (project.fileError != 0) {
    ShowFileError(project.fileError);
    return;
  }
  if (mode == deleteMode || name.Empty()) {
    return;
  }
  ReadOrWriteFile(mode, name);
}

void LoadNamedFile(std::string_view fileName) {
  static_cast<void>(FileErrorNumber(0));  // a failure left from before is not this one's
  project.fileError = 0;
  PickedFileName name;
  name.Set(fileName);
  ReadOrWriteFile(loadMode, name);
}

void LoadCommand() {
  FileCommand(loadMode);
}

void SaveCommand() {
  FileCommand(saveMode);
}

void DeleteCommand() {
  FileCommand(deleteMode);
}
