// The output devices: parallel printers, serial ports and the print spooler, reached
// through a device table that tests replace with files of their own.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"

extern char** environ;

namespace {

constexpr int kSuccess = 0;
constexpr int kBadDeviceName = 2;
constexpr int kDeviceOffLine = 5;
constexpr int kFileNotOpen = 13;
/// How long a wait on a device lasts before it looks again whether the program is asked
/// to end.
constexpr int kLookAgainMs = 100;

constexpr const char* kDeviceNames[kDeviceCount] = {"LPT1:", "LPT2:", "LPT3:", "COM1:", "COM2:"};

/// The most the spooler's words on a refused job are read and kept.
constexpr size_t kRefusalLength = 160;

/// The state of the devices: the table device names lead through (the system's devices
/// until a test replaces it) and the spooler's words on the last job it refused.
struct DeviceState {
  DeviceTable table = SystemDeviceTable();
  std::string refusal;
};

DeviceState& Devices() {
  static DeviceState state;
  return state;
}

DeviceTable& ActiveTable() {
  return Devices().table;
}

char UpperLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Exists(const std::string& hostPath) {
  struct stat info {};
  return stat(hostPath.c_str(), &info) == 0;
}

/// Whether a program can be started by the name: a path that is executable, or a name
/// found executable in one of the directories of PATH.
bool ProgramInstalled(const std::string& program) {
  if (program.empty()) {
    return false;
  }
  if (program.find('/') != std::string::npos) {
    return access(program.c_str(), X_OK) == 0;
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) {
      end = dirs.size();
    }
    std::string dir = dirs.substr(start, end - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

/// Opens a device file for writing without waiting for a carrier or a reader, then makes
/// its writes wait again as a printer's do. Stand-in files are created when missing and
/// written at their end.
int OpenDeviceFile(const DeviceRoute& route, int& fd) {
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  if (route.readiness == DeviceReadiness::always) {
    flags |= O_CREAT | O_APPEND;
  } else {
    flags |= O_NONBLOCK;
  }
  do {
    fd = open(route.hostPath.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return WriteClassOfErrno(errno);
  }
  if ((flags & O_NONBLOCK) != 0) {
    int current = fcntl(fd, F_GETFL);
    if (current >= 0) {
      (void)fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
    }
  }
  return kSuccess;
}

bool PrinterPortReady(int fd) {
  int status = 0;
  if (ioctl(fd, LPGETSTATUS, &status) != 0) {
    return false;
  }
  // The busy line is inverted: the bit is set while the printer is not busy.
  return (status & LP_PBUSY) != 0 && (status & LP_PSELECD) != 0 && (status & LP_POUTPA) == 0;
}

bool SerialPortReady(int fd) {
  int lineStatus = 0;
  int modemLines = 0;
  if (ioctl(fd, TIOCSERGETLSR, &lineStatus) != 0 || ioctl(fd, TIOCMGET, &modemLines) != 0) {
    return false;
  }
  return (lineStatus & TIOCSER_TEMT) != 0 && (modemLines & TIOCM_CTS) != 0 &&
         (modemLines & TIOCM_DSR) != 0;
}

/// The spooler's words as one line of printable ASCII: each run of line ends, tabs and
/// other control characters one blank, any other byte "?", blanks at the ends dropped.
std::string RefusalLine(const char* text, size_t size) {
  std::string line;
  for (size_t i = 0; i < size && line.size() < kRefusalLength; ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch < ' ' || ch == 0x7F) {
      if (!line.empty() && line.back() != ' ') {
        line.push_back(' ');
      }
    } else {
      line.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    }
  }
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}

/// What the spooler wrote on its standard error, kept in errorFd, as RefusalLine makes it.
std::string ReadRefusal(int errorFd) {
  char text[kRefusalLength * 2];
  ssize_t size = 0;
  if (lseek(errorFd, 0, SEEK_SET) == 0) {
    do {
      size = read(errorFd, text, sizeof text);
    } while (size < 0 && errno == EINTR);
  }
  return size > 0 ? RefusalLine(text, static_cast<size_t>(size)) : std::string();
}

/// Runs the spooler with the collected output on its standard input, its standard output
/// discarded and its standard error kept in errorFd (discarded too when it is -1); 0 when it ran
/// and ended with status 0, else class 5.
int RunSpooler(const std::vector<std::string>& command, int inputFd, int errorFd) {
  if (command.empty() || lseek(inputFd, 0, SEEK_SET) != 0) {
    return kDeviceOffLine;
  }
  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    return kDeviceOffLine;
  }
  posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errorFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  pid_t child = 0;
  int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    return kDeviceOffLine;
  }
  // A request to end the program leaves a slow spooler to finish on its own.
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(child, &status, WNOHANG)) == 0 || (ended < 0 && errno == EINTR)) {
    if (EndRequest() != 0) {
      return kDeviceOffLine;
    }
    poll(nullptr, 0, kLookAgainMs);
  }
  bool accepted = ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return accepted ? kSuccess : kDeviceOffLine;
}

bool RegularFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

/// Writes all bytes to a device, which may take them slowly or not at all, without ever
/// waiting long in one call: a request to end the program gives the write up (class 5).
int WriteWithoutHanging(int fd, const uint8_t* buffer, size_t size) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  size_t written = 0;
  int status = kSuccess;
  while (written < size && status == kSuccess) {
    if (EndRequest() != 0) {
      status = kDeviceOffLine;
      break;
    }
    ssize_t n = write(fd, buffer + written, size - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd room{fd, POLLOUT, 0};
      if (poll(&room, 1, kLookAgainMs) > 0) {
        poll(nullptr, 0, 1);  // a driver that says it has room while it has none
      }
    } else {
      status = n < 0 ? WriteClassOfErrno(errno) : kDeviceOffLine;
    }
  }
  fcntl(fd, F_SETFL, flags);
  return status;
}

/// Hands the collected output to the device's spooler, raw when the writer asks for it,
/// and keeps the spooler's words when it does not take the job.
int HandToSpooler(const DeviceHandle& device) {
  const DeviceRoute& route = ActiveTable().routes[device.device];
  std::vector<std::string> command = route.spooler;
  if (device.raw) {
    command.insert(command.end(), route.rawArguments.begin(), route.rawArguments.end());
  }
  Devices().refusal.clear();
  const int errorFd = memfd_create("spooler-errors", MFD_CLOEXEC);
  const int status = RunSpooler(command, device.fd, errorFd);
  if (errorFd >= 0) {
    if (status != kSuccess) {
      Devices().refusal = ReadRefusal(errorFd);
    }
    close(errorFd);
  }
  return status;
}

}  // namespace

std::string SpoolerRefusal() {
  return Devices().refusal;
}

DeviceTable SystemDeviceTable() {
  DeviceTable table;
  const std::vector<std::string> spooler = {"lp", "-s"};
  const std::vector<std::string> raw = {"-o", "raw"};
  for (int port = 0; port < 3; ++port) {
    table.routes[port] = {"/dev/lp" + std::to_string(port), DeviceReadiness::printerPort, spooler,
                          raw};
  }
  for (int port = 0; port < 2; ++port) {
    table.routes[3 + port] = {"/dev/ttyS" + std::to_string(port), DeviceReadiness::serialPort, {}, {}};
  }
  return table;
}

DeviceTable StandInDeviceTable(const std::string& hostDir) {
  DeviceTable table;
  for (int i = 0; i < kDeviceCount; ++i) {
    std::string name(kDeviceNames[i], 4);
    table.routes[i] = {hostDir + "/" + name + ".OUT", DeviceReadiness::always, {}, {}};
  }
  return table;
}

void SetDeviceTable(const DeviceTable& table) {
  ActiveTable() = table;
}

int DeviceIndex(std::string_view name) {
  for (int i = 0; i < kDeviceCount; ++i) {
    std::string_view known = kDeviceNames[i];
    bool same = name.size() == known.size();
    for (size_t c = 0; same && c < known.size(); ++c) {
      same = UpperLetter(name[c]) == known[c];
    }
    if (same) {
      return i;
    }
  }
  return -1;
}

int OpenDevice(std::string_view name, DeviceHandle& device) {
  device = DeviceHandle{};
  int index = DeviceIndex(name);
  if (index < 0) {
    return kBadDeviceName;
  }
  device.device = index;
  const DeviceRoute& route = ActiveTable().routes[index];
  if (route.readiness == DeviceReadiness::always) {
    return OpenDeviceFile(route, device.fd);
  }
  if (Exists(route.hostPath)) {
    // A device file that is there but cannot be opened (off line, or not ours to use)
    // is a device that is not ready, not a fault of a file.
    if (OpenDeviceFile(route, device.fd) != kSuccess) {
      device.fd = -1;
    }
    return kSuccess;
  }
  if (route.spooler.empty()) {
    return kSuccess;  // unavailable: DeviceReady says so
  }
  int fd = memfd_create("report", MFD_CLOEXEC);
  if (fd < 0) {
    return FileClassOfErrno(errno);
  }
  device.fd = fd;
  device.spooled = true;
  return kSuccess;
}

bool DeviceReady(const DeviceHandle& device) {
  if (device.fd < 0 || device.device < 0) {
    return false;
  }
  const DeviceRoute& route = ActiveTable().routes[device.device];
  if (device.spooled) {
    return ProgramInstalled(route.spooler.front());
  }
  switch (route.readiness) {
    case DeviceReadiness::printerPort:
      return PrinterPortReady(device.fd);
    case DeviceReadiness::serialPort:
      return SerialPortReady(device.fd);
    case DeviceReadiness::always:
      return true;
  }
  return false;
}

int WriteDevice(DeviceHandle& device, const uint8_t* buffer, size_t size) {
  if (device.fd >= 0 && !RegularFile(device.fd)) {
    return WriteWithoutHanging(device.fd, buffer, size);
  }
  FileHandle file{device.fd};
  return WriteFile(file, buffer, size);
}

int CloseDevice(DeviceHandle& device) {
  if (device.fd < 0) {
    device = DeviceHandle{};
    return kFileNotOpen;
  }
  int status = kSuccess;
  if (device.spooled) {
    off_t collected = lseek(device.fd, 0, SEEK_END);
    if (collected > 0) {
      status = HandToSpooler(device);
    }
  }
  FileHandle file{device.fd};
  int closed = CloseFile(file);
  device = DeviceHandle{};
  return status != kSuccess ? status : closed;
}
