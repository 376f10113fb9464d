// The file layer: DOS names resolved below the start directory, and opening, reading,
// writing and closing the files they name, with POSIX failures turned into the file
// layer's failure classes.
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

struct FileLayerState {
  std::string startDirectory;  ///< host directory that every drive names as its root
  /// Each drive's current directory as the DOS names of its directories below the
  /// root, outermost first; empty is the root.
  std::vector<std::string> currentDirs[kDriveCount];
};

FileLayerState fileLayer;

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

/// The host path of a DOS name; 0 or the failure class.
int ResolveName(std::string_view dosName, std::string& hostPath) {
  if (fileLayer.startDirectory.empty()) {
    return kDeviceOffLine;
  }
  DosPath path;
  int status = ParseDosName(dosName, path);
  if (status != kSuccess) {
    return status;
  }
  std::vector<std::string_view> names;
  if (!path.fromRoot) {
    const std::vector<std::string>& current = fileLayer.currentDirs[path.drive];
    names.assign(current.begin(), current.end());
  }
  names.insert(names.end(), path.names.begin(), path.names.end());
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

int OpenFlags(FileMode mode) {
  switch (mode) {
    case FileMode::read:
      return O_RDONLY | O_CLOEXEC;
    case FileMode::create:
      return O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    case FileMode::createNew:
      return O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  }
  return O_RDONLY | O_CLOEXEC;
}

}  // namespace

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
  if (status != kSuccess) {
    return status;
  }
  int fd = -1;
  do {
    fd = open(hostPath.c_str(), OpenFlags(mode), 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return FileClassOfErrno(errno);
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
  size_t written = 0;
  while (written < size) {
    ssize_t n = write(file.fd, buffer + written, size - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return FileClassOfErrno(errno);
    }
    if (n == 0) {
      return kDeviceFull;  // nothing more is taken: the medium has no room left
    }
    written += static_cast<size_t>(n);
  }
  return kSuccess;
}

int CloseFile(FileHandle& file, bool flush) {
  if (file.fd < 0) {
    return kFileNotOpen;
  }
  int status = kSuccess;
  // EINVAL: a pipe or device, which has nothing to bring to a disk.
  if (flush && fsync(file.fd) != 0 && errno != EINVAL) {
    status = FileClassOfErrno(errno);
  }
  // The descriptor is released even when close reports a failure, so it is not retried.
  if (close(file.fd) != 0 && status == kSuccess && errno != EINTR) {
    status = FileClassOfErrno(errno);
  }
  file.fd = -1;
  return status;
}

int FileClassOfErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case EACCES:
    case EPERM:
    case EEXIST:  // a file that must be created anew is already there
      return kProtectedFile;
    case EROFS:
      return kWriteProtected;
    case ENOSPC:
    case EDQUOT:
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
