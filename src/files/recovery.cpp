// Keeping the unsaved project when the program must end without the user: its terminal
// went away, a hangup or a termination request came, or the keyboard input was closed.
// The project goes to a file of its own in the data directory, in the project file's
// format, so that Load offers it the next time; nothing that exists is written over.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/files.h"

namespace {

constexpr int kLastRecoveryNumber = 999;
/// The file error number of a name that is taken (or a directory that may not be written).
constexpr int kNameTaken = 11;

/// The recovery file name with the number, "RECOV001.DAT" for 1.
std::string RecoveryName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "RECOV%03d.DAT", number);
  return name;
}

/// The file's name as the user knows it: the data path followed by the name.
std::string WithDataPath(const std::string& name) {
  std::string path = project.dataPath.Str();
  if (DosVersion2() && !path.empty() && path.back() != '\\') {
    path += '\\';
  }
  return path + name;
}

/// Tries the recovery names in turn in the directory that place names ("B:"), until one is
/// free and written or a failure other than a taken name ends the search.
int WriteFirstFreeName(const std::string& place, std::string& fileName, std::string& hostPath) {
  int status = kNameTaken;
  for (int number = 1; number <= kLastRecoveryNumber && status == kNameTaken; ++number) {
    const std::string name = RecoveryName(number);
    if (project.projectFileName == name) {
      continue;  // the project's own file, even when it is not on the disk now
    }
    status = WriteNewProjectFile(place + name);
    if (status == 0) {
      fileName = WithDataPath(name);
      static_cast<void>(ResolveDosName(place + name, hostPath));
    }
  }
  return status;
}

}  // namespace

int WriteRecoveryFile(std::string& fileName, std::string& hostPath) {
  fileName.clear();
  hostPath.clear();
  static_cast<void>(FileErrorNumber(0));  // a failure left from before is not this one's
  if (!DosVersion2()) {
    return WriteFirstFreeName(project.dataPath.Str(), fileName, hostPath);
  }
  int status = EnterDataDirectory();
  if (status == 0) {
    status = WriteFirstFreeName(project.dataPath.Str().substr(0, 2), fileName, hostPath);
  }
  LeaveDataDirectory();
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
