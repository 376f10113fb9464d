// File services: the page-by-page listing of the files of a drive, the failure a listing
// leaves for FileErrorNumber, the current directory of each drive, renaming, and the few
// facts about the system the file commands ask for.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/toolkit.h"

namespace {

constexpr size_t kBaseRoom = 8;
constexpr size_t kExtensionRoom = 3;
/// Where the extension, with its dot, stands in a listed name.
constexpr size_t kExtensionAt = kBaseRoom;
constexpr int kUnknownDevice = 9;

/// The 12-character form of an 8.3 name: "PLAN.DAT" gives "PLAN    .DAT".
FileListName ListedName(const std::string& dosName) {
  size_t dot = dosName.find('.');
  std::string base = dosName.substr(0, dot);
  std::string extension = dot == std::string::npos ? std::string() : dosName.substr(dot + 1);
  base.resize(kBaseRoom, ' ');
  extension.resize(kExtensionRoom, ' ');
  return FileListName(base + "." + extension);
}

bool HasExtension(const FileListName& name, std::string_view extension) {
  return name.View().substr(kExtensionAt) == extension;
}

bool Wanted(const FileListName& name, bool any, bool txt, bool dat, bool bak) {
  return any || (txt && HasExtension(name, ".TXT")) || (dat && HasExtension(name, ".DAT")) ||
         (bak && HasExtension(name, ".BAK"));
}

/// Keeps a failure for the next FileErrorNumber unless one is kept already.
void CaptureFileError(int status) {
  if (toolkit.capturedFileError == 0) {
    toolkit.capturedFileError = static_cast<int16_t>(status);
  }
}

/// The drive number of the drive letter that begins path; the default drive for an empty
/// path.
int DriveOfPath(std::string_view path) {
  return path.empty() ? kDefaultDriveNumber : DriveNumber(path.front());
}

}  // namespace

int FileErrorNumber(int status) {
  int captured = toolkit.capturedFileError;
  toolkit.capturedFileError = 0;
  return captured != 0 ? captured : status;
}

void ListFiles(std::string_view path, int firstOne, int max, bool any, bool txt, bool dat, bool bak,
               std::span<FileListName> names, int& count, bool& more) {
  count = 0;
  more = false;
  int room = max < static_cast<int>(names.size()) ? max : static_cast<int>(names.size());
  int drive = DriveOfPath(path);
  std::vector<DirectoryEntry> entries;
  int status = drive < 0 ? kUnknownDevice : ListDirectory(drive, entries);
  if (status != 0) {
    CaptureFileError(status);
    return;
  }
  int skipped = 0;
  for (const DirectoryEntry& entry : entries) {
    FileListName name = ListedName(entry.dosName);
    if (!Wanted(name, any, txt, dat, bak)) {
      continue;
    }
    if (skipped < firstOne - 1) {
      ++skipped;
    } else if (count < room) {
      names[static_cast<size_t>(count++)] = name;
    } else {
      more = true;
      return;
    }
  }
}

bool GetCurrentDir(int drive, BoundedString<80>& path) {
  std::string current;
  // A path too long for the field could not be made current again, so it is not given.
  if (!DriveDirectory(drive, current) || current.size() > BoundedString<80>::maxLength) {
    return false;
  }
  path.Set(current);
  return true;
}

bool ChangeDir(std::string_view path) {
  return SetDriveDirectory(path);
}

bool DosVersion2() {
  return true;
}
