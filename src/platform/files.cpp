// The file layer: DOS names resolved below the start directory, opening, reading,
// writing and closing the files they name, the directories of the drives (listing, the
// current directory of each drive, rename and delete), with POSIX failures turned into
// the file layer's failure classes.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "platform/host_files.h"
#include "platform/platform.h"

namespace {

// Failure classes of the file layer.
constexpr int kSuccess = 0;
constexpr int kReadFailure = 1;
constexpr int kBadDeviceName = 2;
constexpr int kFileSystemFailure = 4;
constexpr int kDeviceOffLine = 5;
constexpr int kBadFileName = 7;
constexpr int kDeviceFull = 8;
constexpr int kUnknownDevice = 9;
constexpr int kFileNotFound = 10;
constexpr int kProtectedFile = 11;
constexpr int kFileInUse = 12;
constexpr int kFileNotOpen = 13;
constexpr int kWriteProtected = 16;

constexpr char kFirstDrive = 'A';
constexpr char kLastDrive = 'H';
constexpr int kDriveCount = kLastDrive - kFirstDrive + 1;
constexpr int kDefaultDrive = 'C' - kFirstDrive;

constexpr int kFileStepCount = static_cast<int>(FileStep::remove) + 1;

/// A failure waiting for its turn: the step fails after passes more uses that work.
struct FileFault {
  int passes = -1;  ///< negative: no fault is set
  int failureClass = kSuccess;
};

struct FileLayerState {
  std::string startDirectory;  ///< host directory that every drive names as its root
  /// Each drive's current directory as the DOS names of its directories below the
  /// root, outermost first; empty is the root.
  std::vector<std::string> currentDirs[kDriveCount];
  int64_t writeBudget = -1;  ///< bytes WriteFile may still store; negative: no limit
  FileFault faults[kFileStepCount];
};

FileLayerState fileLayer;

/// The failure class of a fault set for the step whose turn has come, which is then used
/// up; 0 when the step is to work.
int TakeFault(FileStep step) {
  FileFault& fault = fileLayer.faults[static_cast<int>(step)];
  if (fault.passes < 0) {
    return kSuccess;
  }
  if (fault.passes > 0) {
    --fault.passes;
    return kSuccess;
  }
  fault.passes = -1;
  return fault.failureClass;
}

/// A DOS name taken apart.
struct DosPath {
  int drive = kDefaultDrive;
  bool fromRoot = false;                ///< began with a backslash
  std::vector<std::string_view> names;  ///< directory and file names in order
};

char UpperLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    c = UpperLetter(c);
  }
  return upper;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperLetter(a[i]) != UpperLetter(b[i])) {
      return false;
    }
  }
  return true;
}

/// Takes "X:" off the front of the name; 0, or the class of a drive that does not exist.
int TakeDrive(std::string_view& rest, DosPath& path) {
  if (rest.size() < 2 || rest[1] != ':') {
    return kSuccess;
  }
  char letter = UpperLetter(rest[0]);
  if (letter < 'A' || letter > 'Z') {
    return kBadDeviceName;
  }
  if (letter > kLastDrive) {
    return kUnknownDevice;
  }
  path.drive = letter - kFirstDrive;
  rest.remove_prefix(2);
  return kSuccess;
}

/// A directory or file name that can only stand for an entry of its own directory.
int CheckName(std::string_view name) {
  if (name.find(':') != std::string_view::npos) {
    return kBadDeviceName;  // a device name such as LPT1: is not a file
  }
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    return kBadFileName;
  }
  return kSuccess;
}

/// Splits a DOS name into drive, root flag and names; 0 or the failure class.
int ParseDosName(std::string_view dosName, DosPath& path) {
  std::string_view rest = dosName;
  int status = TakeDrive(rest, path);
  if (status != kSuccess) {
    return status;
  }
  if (!rest.empty() && rest.front() == '\\') {
    path.fromRoot = true;
    rest.remove_prefix(1);
  }
  if (rest.empty()) {
    return kSuccess;  // the drive's root or current directory itself
  }
  for (;;) {
    size_t cut = rest.find('\\');
    std::string_view name = rest.substr(0, cut);
    status = CheckName(name);
    if (status != kSuccess) {
      return status;
    }
    path.names.push_back(name);
    if (cut == std::string_view::npos) {
      return kSuccess;
    }
    rest.remove_prefix(cut + 1);
  }
}

/// The real name of the entry of hostDir that matches name without regard to case, or
/// the upper-case name when there is none. An entry spelt in upper case is preferred,
/// then the first of the others in byte order, so the choice does not depend on the
/// order of the directory.
std::string EntryName(const std::string& hostDir, std::string_view name) {
  std::string upper = UpperName(name);
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) {
    return upper;  // a missing directory: the open that follows reports it
  }
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    std::string_view entryName = entry->d_name;
    if (entryName == upper) {
      found = upper;
      break;
    }
    if (SameNameIgnoringCase(entryName, name) && (found.empty() || entryName < found)) {
      found = entryName;
    }
  }
  closedir(dir);
  return found.empty() ? upper : found;
}

/// True when hostPath is the root or lies below it.
bool InsideDirectory(const std::string& hostPath, const std::string& root) {
  return hostPath == root ||
         (hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 &&
          (root.back() == '/' || hostPath[root.size()] == '/'));
}

/// The canonical form of a host path, or empty when it does not resolve.
std::string CanonicalPath(const std::string& hostPath) {
  char* resolved = realpath(hostPath.c_str(), nullptr);
  if (resolved == nullptr) {
    return std::string();
  }
  std::string canonical(resolved);
  std::free(resolved);
  return canonical;
}

/// False when hostPath is a symbolic link whose target is missing or lies outside the
/// start directory: following it could reach files the program must not touch.
bool StaysInside(const std::string& hostPath) {
  struct stat info {};
  if (lstat(hostPath.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return true;
  }
  std::string target = CanonicalPath(hostPath);
  std::string root = CanonicalPath(fileLayer.startDirectory);
  return !target.empty() && !root.empty() && InsideDirectory(target, root);
}

/// The names of a path from the root of its drive: the drive's current directory first
/// unless the path began with a backslash.
std::vector<std::string_view> NamesFromRoot(const DosPath& path) {
  std::vector<std::string_view> names;
  if (!path.fromRoot) {
    const std::vector<std::string>& current = fileLayer.currentDirs[path.drive];
    names.assign(current.begin(), current.end());
  }
  names.insert(names.end(), path.names.begin(), path.names.end());
  return names;
}

/// The host path of names taken from the root; 0 or the failure class.
int ResolveNames(const std::vector<std::string_view>& names, std::string& hostPath) {
  if (fileLayer.startDirectory.empty()) {
    return kDeviceOffLine;
  }
  std::string resolved = fileLayer.startDirectory;
  for (std::string_view name : names) {
    std::string entry = EntryName(resolved, name);
    resolved += '/';
    resolved += entry;
    if (!StaysInside(resolved)) {
      return kProtectedFile;
    }
  }
  hostPath = resolved;
  return kSuccess;
}

/// The host path of a DOS name; 0 or the failure class.
int ResolveName(std::string_view dosName, std::string& hostPath) {
  DosPath path;
  int status = ParseDosName(dosName, path);
  if (status != kSuccess) {
    return status;
  }
  return ResolveNames(NamesFromRoot(path), hostPath);
}

/// The host path of a DOS name for a step that can be made to fail; 0 or the failure
/// class.
int ResolveForStep(std::string_view dosName, FileStep step, std::string& hostPath) {
  int status = ResolveName(dosName, hostPath);
  return status == kSuccess ? TakeFault(step) : status;
}

/// Writes all size bytes; 0 or the failure class.
int WriteAll(int fd, const uint8_t* buffer, size_t size) {
  size_t written = 0;
  while (written < size) {
    ssize_t n = write(fd, buffer + written, size - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return WriteClassOfErrno(errno);
    }
    if (n == 0) {
      return kDeviceFull;  // nothing more is taken: the medium has no room left
    }
    written += static_cast<size_t>(n);
  }
  return kSuccess;
}

/// The index into the drive tables of a drive number (0 the default drive, 1 A:), or -1.
int DriveIndex(int drive) {
  if (drive == 0) {
    return kDefaultDrive;
  }
  return drive >= 1 && drive <= kDriveCount ? drive - 1 : -1;
}

/// True for the characters a DOS file name may hold besides letters and digits.
bool NameSymbol(char c) {
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool NameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         NameSymbol(c);
}

/// True when the entry of the directory is a regular file that may be read: a symbolic
/// link counts only when it leads to a regular file inside the start directory.
bool ListableFile(const std::string& hostPath) {
  struct stat info {};
  return StaysInside(hostPath) && stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// True when the spelling found is the one EntryName takes over the one kept so far.
bool PreferredSpelling(const std::string& found, const DirectoryEntry& kept) {
  if (kept.hostName == kept.dosName) {
    return false;
  }
  return found == kept.dosName || found < kept.hostName;
}

/// Keeps one entry per DOS name, the spelling EntryName would open.
void AddEntry(std::vector<DirectoryEntry>& entries, const std::string& hostName) {
  std::string dosName = UpperName(hostName);
  auto same = std::find_if(entries.begin(), entries.end(),
                           [&](const DirectoryEntry& e) { return e.dosName == dosName; });
  if (same == entries.end()) {
    entries.push_back(DirectoryEntry{dosName, hostName});
  } else if (PreferredSpelling(hostName, *same)) {
    same->hostName = hostName;
  }
}

/// One open(2) that does not wait on a FIFO or device and never makes it the terminal.
int OpenOnce(const std::string& hostPath, int flags) {
  int fd = -1;
  do {
    fd = open(hostPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? -errno : fd;
}

/// True when the file exists and is something other than a regular file.
bool SpecialFile(const std::string& hostPath) {
  struct stat info {};
  return stat(hostPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

int OpenFlags(FileMode mode) {
  switch (mode) {
    case FileMode::read:
      return O_RDONLY;
    case FileMode::create:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case FileMode::createNew:
      return O_WRONLY | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

}  // namespace

int OpenRegularFile(const std::string& hostPath, int flags) {
  // A special file is refused before it is opened: opening some devices acts on them.
  // (A file that must be new is refused by the open as one that exists.)
  const bool mustBeNew = (flags & O_EXCL) != 0;
  if (!mustBeNew && SpecialFile(hostPath)) {
    return -EISDIR;
  }
  // An existing file is opened as it is; only a missing one is created, and that with
  // O_EXCL, which refuses a symbolic link even when it leads nowhere.
  const bool creates = (flags & O_CREAT) != 0;
  int fd = OpenOnce(hostPath, creates && !mustBeNew ? flags & ~O_CREAT : flags);
  if (fd == -ENOENT && creates) {
    fd = OpenOnce(hostPath, flags | O_EXCL);
  }
  if (fd < 0) {
    return fd;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -EISDIR;  // it was changed for a special file between the two looks
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool ValidShortName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3 ||
      (dot != std::string_view::npos && extension.empty())) {
    return false;
  }
  return std::all_of(base.begin(), base.end(), NameCharacter) &&
         std::all_of(extension.begin(), extension.end(), NameCharacter);
}

void SetStartDirectory(const std::string& hostPath) {
  fileLayer = FileLayerState{};
  fileLayer.startDirectory = hostPath;
}

const std::string& StartDirectory() {
  return fileLayer.startDirectory;
}

bool ResolveDosName(std::string_view dosName, std::string& hostPath) {
  return ResolveName(dosName, hostPath) == kSuccess;
}

int OpenFile(std::string_view dosName, FileMode mode, FileHandle& file) {
  std::string hostPath;
  int status = ResolveName(dosName, hostPath);
  if (status == kSuccess && mode != FileMode::read) {
    status = TakeFault(FileStep::create);
  }
  if (status != kSuccess) {
    return status;
  }
  int fd = OpenRegularFile(hostPath, OpenFlags(mode));
  if (fd < 0) {
    return mode == FileMode::read ? FileClassOfErrno(-fd) : WriteClassOfErrno(-fd);
  }
  file.fd = fd;
  return kSuccess;
}

int ReadFile(FileHandle& file, uint8_t* buffer, size_t size, size_t& got) {
  got = 0;
  if (file.fd < 0) {
    return kFileNotOpen;
  }
  while (got < size) {
    ssize_t n = read(file.fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return FileClassOfErrno(errno);
    }
    if (n == 0) {
      break;
    }
    got += static_cast<size_t>(n);
  }
  return kSuccess;
}

int WriteFile(FileHandle& file, const uint8_t* buffer, size_t size) {
  if (file.fd < 0) {
    return kFileNotOpen;
  }
  int fault = TakeFault(FileStep::write);
  if (fault != kSuccess) {
    static_cast<void>(WriteAll(file.fd, buffer, size / 2));  // part is stored, as on a real fault
    return fault;
  }
  int64_t& budget = fileLayer.writeBudget;
  bool overBudget = budget >= 0 && static_cast<uint64_t>(budget) < size;
  size_t allowed = overBudget ? static_cast<size_t>(budget) : size;
  int status = WriteAll(file.fd, buffer, allowed);
  if (budget >= 0 && status == kSuccess) {
    budget -= static_cast<int64_t>(allowed);
  }
  return status == kSuccess && overBudget ? kDeviceFull : status;
}

void SetWriteBudget(int64_t bytes) {
  fileLayer.writeBudget = bytes;
}

void SetFileFault(FileStep step, int passes, int failureClass) {
  fileLayer.faults[static_cast<int>(step)] = FileFault{passes, failureClass};
}

int CloseFile(FileHandle& file, bool flush) {
  if (file.fd < 0) {
    return kFileNotOpen;
  }
  int status = flush ? TakeFault(FileStep::flush) : kSuccess;
  // EINVAL: a pipe or device, which has nothing to bring to a disk.
  if (flush && status == kSuccess && fsync(file.fd) != 0 && errno != EINVAL) {
    status = WriteClassOfErrno(errno);
  }
  int closeFault = TakeFault(FileStep::close);
  // The descriptor is released even when close reports a failure, so it is not retried.
  if (close(file.fd) != 0 && status == kSuccess && errno != EINTR) {
    status = flush ? WriteClassOfErrno(errno) : FileClassOfErrno(errno);
  }
  file.fd = -1;
  return status == kSuccess ? closeFault : status;
}

int WriteClassOfErrno(int err) {
  return err == EACCES || err == EPERM ? kWriteProtected : FileClassOfErrno(err);
}

int FileClassOfErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case EACCES:
    case EPERM:
      return kReadFailure;
    case EEXIST:  // a file that must be created anew is already there
      return kProtectedFile;
    case EROFS:
      return kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // beyond the largest file this process may write
      return kDeviceFull;
    case EIO:
      return kFileSystemFailure;
    case ENAMETOOLONG:
      return kBadFileName;
    case EBUSY:
    case ETXTBSY:
      return kFileInUse;
    case ENOTDIR:
      return kBadDeviceName;
    case ENXIO:
    case ENODEV:
      return kDeviceOffLine;
    default:
      return kReadFailure;
  }
}

int DriveNumber(char letter) {
  char upper = UpperLetter(letter);
  return upper >= kFirstDrive && upper <= kLastDrive ? upper - kFirstDrive + 1 : -1;
}

int ListDirectory(int drive, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  int index = DriveIndex(drive);
  if (index < 0) {
    return kUnknownDevice;
  }
  DosPath here;
  here.drive = index;
  std::string hostDir;
  int status = ResolveNames(NamesFromRoot(here), hostDir);
  if (status != kSuccess) {
    return status;
  }
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) {
    return FileClassOfErrno(errno);
  }
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (ValidShortName(name) && ListableFile(hostDir + "/" + name)) {
      AddEntry(entries, name);
    }
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.dosName < b.dosName; });
  return kSuccess;
}

bool DriveDirectory(int drive, std::string& path) {
  int index = DriveIndex(drive);
  if (index < 0) {
    return false;
  }
  path.clear();
  for (const std::string& name : fileLayer.currentDirs[index]) {
    path += (path.empty() ? "" : "\\") + name;
  }
  return true;
}

bool SetDriveDirectory(std::string_view dosPath) {
  DosPath path;
  std::string hostPath;
  if (ParseDosName(dosPath, path) != kSuccess) {
    return false;
  }
  std::vector<std::string_view> names = NamesFromRoot(path);
  struct stat info {};
  if (ResolveNames(names, hostPath) != kSuccess || stat(hostPath.c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode)) {
    return false;
  }
  std::vector<std::string> current;
  for (std::string_view name : names) {
    current.push_back(UpperName(name));
  }
  fileLayer.currentDirs[path.drive] = std::move(current);
  return true;
}

int RenameDosFile(std::string_view oldDosName, std::string_view newDosName) {
  std::string oldPath;
  std::string newPath;
  int status = ResolveName(oldDosName, oldPath);
  if (status == kSuccess) {
    status = ResolveName(newDosName, newPath);
  }
  if (status != kSuccess) {
    return status;
  }
  struct stat info {};
  if (lstat(oldPath.c_str(), &info) != 0) {
    return FileClassOfErrno(errno);
  }
  status = TakeFault(FileStep::rename);
  if (status != kSuccess) {
    return status;
  }
  // DOS refuses to rename onto a name that is taken; rename(2) would replace it.
  if (lstat(newPath.c_str(), &info) == 0) {
    return kProtectedFile;
  }
  return std::rename(oldPath.c_str(), newPath.c_str()) == 0 ? kSuccess : WriteClassOfErrno(errno);
}

int DeleteFile(std::string_view dosName) {
  std::string hostPath;
  int status = ResolveForStep(dosName, FileStep::remove, hostPath);
  if (status != kSuccess) {
    return status;
  }
  return unlink(hostPath.c_str()) == 0 ? kSuccess : WriteClassOfErrno(errno);
}

// ---------------------------------------------------------------------------------------
// Temporary files put in place.

namespace {

/// The number that makes each temporary name of this process its own.
int temporaryCount = 0;

/// The temporaries this process is writing, in slots of fixed size, so that a handler of
/// a signal that ends the program can remove them with safe calls only.
constexpr int kNotedLimit = 4;
struct NotedTemporaries {
  char paths[kNotedLimit][PATH_MAX] = {};
  volatile sig_atomic_t used[kNotedLimit] = {};
};
NotedTemporaries noted;

void NoteTemporary(const std::string& hostPath) {
  for (int i = 0; i < kNotedLimit; ++i) {
    if (noted.used[i] == 0 && hostPath.size() < sizeof noted.paths[i]) {
      std::memcpy(noted.paths[i], hostPath.c_str(), hostPath.size() + 1);
      noted.used[i] = 1;
      return;
    }
  }
}

void ForgetTemporary(const std::string& hostPath) {
  for (int i = 0; i < kNotedLimit; ++i) {
    if (noted.used[i] != 0 && hostPath == noted.paths[i]) {
      noted.used[i] = 0;
    }
  }
}

/// While it lives, every signal that could end the program waits (the faults of the
/// program itself excepted), so that a renaming that replaces a file is never cut in two.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) {
      sigdelset(&all, sig);
    }
    sigprocmask(SIG_BLOCK, &all, &saved);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &saved, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t saved{};
};

/// A temporary name beside hostPath: a leading dot and a second dot keep it out of every
/// listing, kTemporaryMark tells it for ours, and the process number and a count keep it
/// apart from every other. The second name of a previous version ends in kPreviousMark.
std::string TemporaryName(const std::string& hostPath, bool previous) {
  const size_t slash = hostPath.rfind('/');
  return hostPath.substr(0, slash + 1) + "." + hostPath.substr(slash + 1) + "." + kTemporaryMark +
         std::to_string(getpid()) + "-" + std::to_string(++temporaryCount) +
         (previous ? kPreviousMark : "");
}

/// Brings the directory of hostPath to the disk, so that the renamings in it last. A
/// failure is not reported: the file is in place and whole either way.
void SyncDirectoryOf(const std::string& hostPath) {
  const std::string dir = hostPath.substr(0, hostPath.rfind('/'));
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

/// rename(2), as a step that can be made to fail; 0 or the failure class.
int RenameHost(const std::string& from, const std::string& to) {
  int status = TakeFault(FileStep::rename);
  if (status != kSuccess) {
    return status;
  }
  return std::rename(from.c_str(), to.c_str()) == 0 ? kSuccess : WriteClassOfErrno(errno);
}

/// Gives from the name to when no file has it, as one step; 0 or the failure class.
int RenameToFreeName(const std::string& from, const std::string& to) {
  int status = TakeFault(FileStep::rename);
  if (status != kSuccess) {
    return status;
  }
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return kSuccess;
  }
  if (errno != EINVAL) {
    return WriteClassOfErrno(errno);
  }
  // A file system that cannot rename without replacing: a second link is made instead.
  if (link(from.c_str(), to.c_str()) != 0) {
    return WriteClassOfErrno(errno);
  }
  unlink(from.c_str());
  return kSuccess;
}

/// True when a file or link of the name exists.
bool EntryExists(const std::string& hostPath) {
  struct stat info {};
  return lstat(hostPath.c_str(), &info) == 0;
}

/// The target of a replacement and its backup must each be a regular file or missing: a
/// directory, FIFO or device is never moved aside or written over for a file.
int CheckReplaceable(const std::string& hostPath) {
  return SpecialFile(hostPath) ? kReadFailure : kSuccess;
}

/// Resolves the name and brings the temporary file to the disk; 0 or the failure class,
/// after which the temporary file is gone.
int FinishTemporaryFile(TemporaryFile& temp, std::string_view dosName, std::string& target) {
  int status = ResolveName(dosName, target);
  if (status == kSuccess && temp.file.fd >= 0) {
    status = CloseFile(temp.file, true);
  }
  if (status != kSuccess) {
    DiscardTemporaryFile(temp);
  }
  return status;
}

/// The previous version moved to the backup name first, then the temporary file into
/// its place: for a file system without hard links. When the second renaming fails the
/// previous version is taken back, and the older backup is lost.
int RotateByRenaming(const std::string& temp, const std::string& target,
                     const std::string& backup) {
  int status = RenameHost(target, backup);
  if (status != kSuccess) {
    return status;
  }
  status = RenameHost(temp, target);
  if (status != kSuccess) {
    std::rename(backup.c_str(), target.c_str());
  }
  return status;
}

/// Gives the temporary file the name of target and the previous version the name of
/// backup, so that the name always stands for a whole version: the previous version
/// gets a second, hidden name (a hard link) first, the temporary file then takes the
/// name, and the previous version the backup name last. 0 or the failure class, with the
/// file and its backup as they were.
int RotateToBackup(const std::string& temp, const std::string& target, const std::string& backup) {
  std::string previous;
  int linked = -1;
  for (int tries = 0; tries < 100 && linked != 0; ++tries) {
    previous = TemporaryName(target, true);
    linked = link(target.c_str(), previous.c_str());
    if (linked != 0 && errno != EEXIST) {
      break;
    }
  }
  if (linked != 0) {
    return errno == EPERM || errno == EOPNOTSUPP ? RotateByRenaming(temp, target, backup)
                                                 : WriteClassOfErrno(errno);
  }
  int status = RenameHost(temp, target);
  if (status == kSuccess) {
    status = RenameHost(previous, backup);
    if (status == kSuccess) {
      return kSuccess;
    }
    std::rename(previous.c_str(), target.c_str());  // the previous version back in its place
  }
  unlink(previous.c_str());
  return status;
}

}  // namespace

int CreateHostTemporary(const std::string& besideHostPath, std::string& name) {
  int fd = -EEXIST;
  for (int tries = 0; tries < 100 && fd == -EEXIST; ++tries) {
    name = TemporaryName(besideHostPath, false);
    fd = OpenRegularFile(name, O_WRONLY | O_CREAT | O_EXCL);
  }
  if (fd >= 0) {
    NoteTemporary(name);
  }
  return fd;
}

int PlaceHostTemporary(const std::string& temp, const std::string& target,
                       const std::string& backup, bool replace) {
  int status = kSuccess;
  {
    EndingSignalsHeld held;
    if (replace) {
      status = CheckReplaceable(target);
    }
    if (status == kSuccess && !backup.empty()) {
      status = CheckReplaceable(backup);
    }
    if (status == kSuccess) {
      if (!replace) {
        status = RenameToFreeName(temp, target);
      } else if (!backup.empty() && EntryExists(target)) {
        status = RotateToBackup(temp, target, backup);
      } else {
        status = RenameHost(temp, target);
      }
    }
    if (status == kSuccess) {
      ForgetTemporary(temp);
    }
  }
  if (status == kSuccess) {
    SyncDirectoryOf(target);
  }
  return status;
}

void DiscardHostTemporary(const std::string& temp) {
  if (!temp.empty()) {
    unlink(temp.c_str());
    ForgetTemporary(temp);
  }
}

void RemoveNotedTemporaries() {
  for (int i = 0; i < kNotedLimit; ++i) {
    if (noted.used[i] != 0) {
      unlink(noted.paths[i]);
      noted.used[i] = 0;
    }
  }
}

int CreateTemporaryFile(std::string_view besideDosName, TemporaryFile& temp) {
  std::string target;
  int status = ResolveForStep(besideDosName, FileStep::create, target);
  if (status != kSuccess) {
    return status;
  }
  std::string name;
  int fd = CreateHostTemporary(target, name);
  if (fd < 0) {
    return WriteClassOfErrno(-fd);
  }
  temp.file.fd = fd;
  temp.hostPath = name;
  return kSuccess;
}

namespace {

/// Puts the temporary file in place as PlaceHostTemporary does; 0 or the failure class,
/// after which the temporary file is gone.
int PlaceTemporaryFile(TemporaryFile& temp, std::string_view dosName,
                       std::string_view backupDosName, bool replace) {
  std::string target;
  std::string backup;
  int status = FinishTemporaryFile(temp, dosName, target);
  if (status == kSuccess && !backupDosName.empty()) {
    status = ResolveName(backupDosName, backup);
  }
  if (status == kSuccess) {
    status = PlaceHostTemporary(temp.hostPath, target, backup, replace);
  }
  if (status != kSuccess) {
    DiscardTemporaryFile(temp);
    return status;
  }
  temp.hostPath.clear();  // it took its name: it is no longer the caller's to remove
  return kSuccess;
}

}  // namespace

int ReplaceWithTemporaryFile(TemporaryFile& temp, std::string_view dosName,
                             std::string_view backupDosName) {
  return PlaceTemporaryFile(temp, dosName, backupDosName, true);
}

int NameTemporaryFile(TemporaryFile& temp, std::string_view dosName) {
  return PlaceTemporaryFile(temp, dosName, {}, false);
}

void DiscardTemporaryFile(TemporaryFile& temp) {
  if (temp.file.fd >= 0) {
    close(temp.file.fd);
    temp.file.fd = -1;
  }
  DiscardHostTemporary(temp.hostPath);
  temp.hostPath.clear();
}

// ---------------------------------------------------------------------------------------
// The lock of a run.

namespace {

/// The descriptor that holds the lock of this run; -1 while there is none.
int runLock = -1;

/// The process that holds an advisory lock on the file or directory, as the system's
/// table of locks tells it; 0 when it does not.
long LockHolder(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return 0;
  }
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
    std::istringstream fields(line);
    std::string number, kind, mode, access, pid, where;
    fields >> number >> kind >> mode >> access >> pid >> where;
    if (kind == "FLOCK" && where == file) {
      return std::atol(pid.c_str());
    }
  }
  return 0;
}

}  // namespace

bool LockStartDirectory(long& holder) {
  holder = 0;
  int fd = open(fileLayer.startDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return true;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    if (runLock >= 0) {
      close(runLock);
    }
    runLock = fd;
    return true;
  }
  // A file system that keeps no locks lets every run go on, as before locks.
  const bool held = errno == EWOULDBLOCK;
  if (held) {
    holder = LockHolder(fd);
  }
  close(fd);
  return !held;
}

// ---------------------------------------------------------------------------------------
// Temporary files left by runs that were ended by force.

namespace {

/// The parts of a temporary file's name ".NAME.ztk-PID-N", with kPreviousMark at its end for
/// a previous version's second name.
struct TemporaryParts {
  std::string fileName;  ///< NAME, the file it was written beside
  long pid = 0;
  bool previous = false;
};

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The parts of an entry's name; false when it is not a temporary file's name.
bool TemporaryNameParts(std::string_view name, TemporaryParts& parts) {
  const std::string_view mark = kPreviousMark;
  parts.previous = name.size() > mark.size() && name.ends_with(mark);
  if (parts.previous) {
    name.remove_suffix(mark.size());
  }
  const size_t dot = name.rfind('.');
  if (name.size() < 2 || name[0] != '.' || dot == std::string_view::npos || dot < 2) {
    return false;
  }
  std::string_view number = name.substr(dot + 1);
  if (!number.starts_with(kTemporaryMark)) {
    return false;
  }
  number.remove_prefix(std::string_view(kTemporaryMark).size());
  const size_t dash = number.find('-');
  if (dash == std::string_view::npos || !AllDigits(number.substr(0, dash)) ||
      !AllDigits(number.substr(dash + 1)) || dash > 9) {
    return false;
  }
  parts.fileName = std::string(name.substr(1, dot - 1));
  parts.pid = std::atol(std::string(number.substr(0, dash)).c_str());
  return true;
}

/// True while the process runs (or cannot be told to be gone).
bool ProcessRuns(long pid) {
  return pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

/// What is done with one entry of the directory: a temporary file of this user's whose
/// run is gone is removed, unless it is the only copy of a previous version, which is
/// added to kept.
void SweepEntry(const std::string& hostDir, const std::string& name, const std::string& onlyOf,
                std::vector<LeftoverVersion>& kept) {
  TemporaryParts parts;
  if (!TemporaryNameParts(name, parts) || (!onlyOf.empty() && parts.fileName != onlyOf) ||
      ProcessRuns(parts.pid)) {
    return;
  }
  const std::string hostPath = hostDir + "/" + name;
  struct stat info {};
  if (lstat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    return;
  }
  if (parts.previous && info.st_nlink == 1) {
    kept.push_back(LeftoverVersion{hostPath, parts.fileName});
  } else {
    unlink(hostPath.c_str());
  }
}

}  // namespace

std::vector<LeftoverVersion> SweepHostDirectory(const std::string& hostDir,
                                                const std::string& onlyOf) {
  std::vector<LeftoverVersion> kept;
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) {
    return kept;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') {
      names.emplace_back(entry->d_name);
    }
  }
  closedir(dir);
  for (const std::string& name : names) {
    SweepEntry(hostDir, name, onlyOf, kept);
  }
  return kept;
}

std::vector<LeftoverVersion> SweepLeftovers(std::string_view dosDirectory) {
  std::string hostDir;
  if (ResolveName(dosDirectory, hostDir) != kSuccess) {
    return {};
  }
  return SweepHostDirectory(hostDir, {});
}

int AdoptLeftover(const LeftoverVersion& leftover, std::string_view dosName) {
  std::string target;
  int status = ResolveName(dosName, target);
  if (status == kSuccess) {
    status = PlaceHostTemporary(leftover.hostPath, target, {}, false);
  }
  return status;
}
