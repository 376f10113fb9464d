// Keeping the unsaved project when the program must end without the user: its terminal
// went away, a hangup or a termination request came, or the keyboard input was closed.
// The project goes to a file of its own in the data directory (the start directory when
// that cannot be entered or written), in the project file's format, so that Load offers
// it the next time; nothing that exists is written over. Each file kept is noted in
// ZENTROV.RCV beside the settings file, so that the next start tells of it until it is
// loaded, deleted or renamed: the message of the end went to a terminal that was gone.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/file_names.h"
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

/// The note of the recovery files kept, at the root of the default drive: the directory
/// the program was started in, beside the settings file. One DOS name to a line.
const std::string kRecoveryNoteName = "\\ZENTROV.RCV";
constexpr size_t kRecoveryNoteLimit = 4096;  ///< more is not a note the program wrote
constexpr size_t kLongestNotedName = 80;

/// The names the note holds; none when there is no note or it is not one.
std::vector<std::string> ReadRecoveryNote() {
  std::vector<std::string> names;
  FileHandle file;
  if (OpenFile(kRecoveryNoteName, FileMode::read, file) != 0) {
    return names;
  }
  std::string text(kRecoveryNoteLimit + 1, '\0');
  size_t got = 0;
  int status = ReadFile(file, reinterpret_cast<uint8_t*>(text.data()), text.size(), got);
  static_cast<void>(CloseFile(file));
  if (status != 0 || got > kRecoveryNoteLimit) {
    return names;
  }
  text.resize(got);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      break;  // a line without its end was not written whole
    }
    std::string name = text.substr(start, end - start);
    if (!name.empty() && name.size() <= kLongestNotedName) {
      names.push_back(name);
    }
    start = end + 1;
  }
  return names;
}

/// Writes the note with the names, put in place whole; no names remove it.
void WriteRecoveryNote(const std::vector<std::string>& names) {
  if (names.empty()) {
    static_cast<void>(DeleteFile(kRecoveryNoteName));
    return;
  }
  std::string text;
  for (const std::string& name : names) {
    text += name + "\n";
  }
  TemporaryFile temp;
  int status = CreateTemporaryFile(kRecoveryNoteName, temp);
  if (status == 0) {
    status = WriteFile(temp.file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  if (status == 0) {
    static_cast<void>(ReplaceWithTemporaryFile(temp, kRecoveryNoteName));
  }
  DiscardTemporaryFile(temp);
}

/// True when the file of the DOS name is there to be loaded.
bool FileIsThere(const std::string& dosName) {
  FileHandle file;
  if (OpenFile(dosName, FileMode::read, file) != 0) {
    return false;
  }
  static_cast<void>(CloseFile(file));
  return true;
}

/// The noted files still there, the note brought up to date when some are gone.
std::vector<std::string> NotedFilesThere() {
  std::vector<std::string> noted = ReadRecoveryNote();
  std::vector<std::string> there;
  for (const std::string& name : noted) {
    if (FileIsThere(name)) {
      there.push_back(name);
    }
  }
  if (there.size() != noted.size()) {
    WriteRecoveryNote(there);
  }
  return there;
}

/// Adds the file just kept to the note.
void NoteKeptFile(const std::string& fileName) {
  std::vector<std::string> names = ReadRecoveryNote();
  names.push_back(fileName);
  WriteRecoveryNote(names);
}

/// Gives the leftover version in the directory that place names ("B:\\PLANS\\") the
/// first free recovery name and notes it; the name given, empty when none could be.
std::string AdoptAsRecoveryFile(const LeftoverVersion& leftover, const std::string& place) {
  for (int number = 1; number <= kLastRecoveryNumber; ++number) {
    const std::string name = place + RecoveryName(number);
    if (!NameIsFree(name)) {
      continue;
    }
    if (AdoptLeftover(leftover, name) != 0) {
      return std::string();
    }
    NoteKeptFile(name);
    return name;
  }
  return std::string();
}

/// Names the leftover versions of the directory that place names; a line for each.
void RescueIn(const std::string& place, std::vector<std::string>& lines) {
  for (const LeftoverVersion& leftover : SweepLeftovers(place)) {
    const std::string fileName = UpperCaseText(leftover.fileName);
    const std::string opening =
        "The previous version of " + place + fileName + ", left hidden when a run was cut short, ";
    if (fileName.ends_with(".DAT") && AdoptLeftover(leftover, place + BackupName(fileName)) == 0) {
      lines.push_back(opening + "is now " + place + BackupName(fileName));
      continue;
    }
    const std::string kept = AdoptAsRecoveryFile(leftover, place);
    if (!kept.empty()) {
      lines.push_back(opening + "was kept in " + kept);
    }
  }
}

}  // namespace

std::vector<std::string> RescueLeftVersions() {
  std::vector<std::string> lines;
  const std::string dataPath = project.dataPath.Str();
  const std::string root = dataPath.substr(0, 2) + "\\";
  RescueIn(root, lines);
  if (DosVersion2() && ShownDirectory(dataPath) != root) {
    RescueIn(ShownDirectory(dataPath), lines);
  }
  return lines;
}

std::string RecoveryNotice(size_t room) {
  std::vector<std::string> there = NotedFilesThere();
  if (there.empty()) {
    return std::string();
  }
  const std::string more =
      there.size() > 1 ? " and " + std::to_string(there.size() - 1) + " more" : "";
  std::string name = there.front();
  const std::string opening = "Unsaved work was kept in ";
  // A long directory is shortened to its drive, so that the file's own name is seen.
  size_t lastBackslash = name.find_last_of('\\');
  if (opening.size() + name.size() + more.size() > room && lastBackslash != std::string::npos &&
      lastBackslash > 2) {
    name = name.substr(0, 3) + "..." + name.substr(lastBackslash);
  }
  return (opening + name + more).substr(0, room);
}

void ForgetKeptFile(std::string_view loadedName) {
  std::string loaded;
  if (!ResolveDosName(loadedName, loaded)) {
    return;
  }
  std::vector<std::string> noted = ReadRecoveryNote();
  std::vector<std::string> kept;
  for (const std::string& name : noted) {
    std::string hostPath;
    if (!ResolveDosName(name, hostPath) || hostPath != loaded) {
      kept.push_back(name);
    }
  }
  if (kept.size() != noted.size()) {
    WriteRecoveryNote(kept);
  }
}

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
  NoteKeptFile(fileName);
  return "The unsaved changes were kept in " + fileName + " (" + hostPath + ")";
}
