// Keeping the unsaved project when the program must end without the user: its terminal
// went away, a hangup or a termination request came, or the keyboard input was closed.
// The project goes to a file of its own in the data directory (the start directory when
// that cannot be entered or written), in the project file's format, so that Load offers
// it the next time; nothing that exists is written over.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/files.h"

namespace {

constexpr int kLastRecoveryNumber = 999;
constexpr int kFileNotFound = 10;
constexpr int kNameTaken = 11;

/// The recovery file name with the number, "RECOV001.DAT" for 1.
std::string RecoveryName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "RECOV%03d.DAT", number);
  return name;
}

/// A directory's name as the user knows it, ending in a backslash on a system with
/// directories.
std::string ShownDirectory(std::string path) {
  if (DosVersion2() && !path.empty() && path.back() != '\\') {
    path += '\\';
  }
  return path;
}

/// True when no file of the name exists; a name that cannot be looked at counts as taken.
bool NameIsFree(const std::string& dosName) {
  FileHandle file;
  int status = OpenFile(dosName, FileMode::read, file);
  if (status == 0) {
    static_cast<void>(CloseFile(file));
  }
  return status == kFileNotFound;
}

/// Writes the project under the first free recovery name in the directory that place
/// names ("B:"), shown to the user as shown ("C:\\PLANS\\").
int WriteFirstFreeName(const std::string& place, const std::string& shown, std::string& fileName,
                       std::string& hostPath) {
  for (int number = 1; number <= kLastRecoveryNumber; ++number) {
    const std::string name = RecoveryName(number);
    // The project's own file is skipped even when it is not on the disk now.
    if (project.projectFileName == name || !NameIsFree(place + name)) {
      continue;
    }
    int status = WriteNewProjectFile(place + name);
    if (status == 0) {
      fileName = shown + name;
      static_cast<void>(ResolveDosName(place + name, hostPath));
    }
    return status;
  }
  return kNameTaken;  // every name is taken
}

/// Writes the project to the data directory; its failure, when it has one.
int WriteToDataDirectory(std::string& fileName, std::string& hostPath) {
  const std::string dataPath = project.dataPath.Str();
  if (!DosVersion2()) {
    return WriteFirstFreeName(dataPath, dataPath, fileName, hostPath);
  }
  int status = EnterDataDirectory();
  if (status == 0) {
    status =
        WriteFirstFreeName(dataPath.substr(0, 2), ShownDirectory(dataPath), fileName, hostPath);
  }
  LeaveDataDirectory();
  return status;
}

}  // namespace

int WriteRecoveryFile(std::string& fileName, std::string& hostPath) {
  fileName.clear();
  hostPath.clear();
  static_cast<void>(FileErrorNumber(0));  // a failure left from before is not this one's
  int status = WriteToDataDirectory(fileName, hostPath);
  // A data directory that cannot be entered or written keeps nothing: the start
  // directory, the root of every drive, takes the work instead.
  const std::string root = project.dataPath.Str().substr(0, 2) + "\\";
  if (status != 0 && DosVersion2() && ShownDirectory(project.dataPath.Str()) != root &&
      WriteFirstFreeName(root, root, fileName, hostPath) == 0) {
    return 0;
  }
  return status;
}

std::string KeepUnsavedWork() {
  if (!project.header.projectChanged) {
    return std::string();
  }
  std::string fileName;
  std::string hostPath;
  int status = WriteRecoveryFile(fileName, hostPath);
  if (status != 0) {
    return "The unsaved changes could not be kept: " + FileErrorMessage(status);
  }
  return "The unsaved changes were kept in " + fileName + " (" + hostPath + ")";
}
