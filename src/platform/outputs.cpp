// The batch commands' output files (outputs.h): looked at with stat alone before they
// are written, written whole beside their place and renamed into it; and the signals of
// a batch command.
#include "platform/outputs.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/host_files.h"
#include "platform/platform.h"

namespace {

constexpr int kNameTaken = 11;

/// The file an output path leads to, as it stands.
struct OutputTarget {
  std::string path;  ///< the host path to write: a symbolic link's target, when it has one
  bool exists = false;
  mode_t mode = 0;  ///< the permission bits of the existing file
};

OutputStatus Problem(OutputProblem problem, int fileClass = 0) {
  OutputStatus status;
  status.problem = problem;
  status.fileClass = fileClass;
  return status;
}

/// The path with a directory part, "./" for a bare name, so that the temporary file and
/// the directory brought to the disk are found beside it.
std::string WithDirectory(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

/// The canonical path that a symbolic link leads to, or the path itself.
std::string LinkTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return path;
  }
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    return path;
  }
  std::string target(resolved);
  std::free(resolved);
  return target;
}

/// The input of the same device and inode as the file, when there is one.
OutputStatus SameFileAsInput(const struct stat& file, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    struct stat info {};
    if (stat(input.c_str(), &info) == 0 && info.st_dev == file.st_dev &&
        info.st_ino == file.st_ino) {
      OutputStatus status = Problem(OutputProblem::sameAsInput);
      status.input = input;
      return status;
    }
  }
  return OutputStatus{};
}

/// A missing output: the directory it would be in must exist.
OutputStatus MissingOutput(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    return Problem(OutputProblem::notRegularFile);  // a symbolic link that leads nowhere
  }
  const std::string directory = path.substr(0, path.rfind('/') + 1);
  if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return Problem(OutputProblem::noDirectory);
  }
  return OutputStatus{};
}

OutputStatus Examine(const HostOutput& output, OutputTarget& target) {
  target = OutputTarget{};
  target.path = WithDirectory(output.path);
  struct stat info {};
  if (stat(target.path.c_str(), &info) != 0) {
    return errno == ENOENT ? MissingOutput(target.path)
                           : Problem(OutputProblem::failed, WriteClassOfErrno(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return Problem(OutputProblem::notRegularFile);
  }
  OutputStatus status = SameFileAsInput(info, output.inputs);
  if (!status.Ok()) {
    return status;
  }
  if (!output.replace) {
    return Problem(OutputProblem::exists);
  }
  target.exists = true;
  target.mode = info.st_mode & 07777;
  target.path = WithDirectory(LinkTarget(target.path));
  return OutputStatus{};
}

/// Writes the bytes to a new temporary file beside the target and brings it to the
/// disk; 0 or the failure class, the temporary file's path in temp either way.
int WriteTemporary(const OutputTarget& target, std::string_view bytes, std::string& temp) {
  const int fd = CreateHostTemporary(target.path, temp);
  if (fd < 0) {
    temp.clear();
    return WriteClassOfErrno(-fd);
  }
  FileHandle file;
  file.fd = fd;
  if (target.exists) {
    fchmod(fd, target.mode);
  }
  int status = WriteFile(file, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const int closed = CloseFile(file, true);
  return status != 0 ? status : closed;
}

void OnBatchEndingSignal(int sig) {
  RemoveNotedTemporaries();
  signal(sig, SIG_DFL);
  raise(sig);  // taken once the handler returns: the program ends as the signal ends it
}

}  // namespace

OutputStatus CheckHostOutput(const HostOutput& output) {
  OutputTarget target;
  return Examine(output, target);
}

OutputStatus WriteHostOutput(const HostOutput& output, std::string_view bytes) {
  OutputTarget target;
  OutputStatus status = Examine(output, target);
  if (!status.Ok()) {
    return status;
  }
  // What an earlier run ended by force left beside the file goes first.
  const size_t slash = target.path.rfind('/');
  static_cast<void>(
      SweepHostDirectory(target.path.substr(0, slash), target.path.substr(slash + 1)));
  std::string temp;
  int written = WriteTemporary(target, bytes, temp);
  if (written == 0) {
    // Looked at again: the file may have been changed for another while the bytes were
    // written.
    OutputTarget now;
    status = Examine(output, now);
    written = status.Ok() ? PlaceHostTemporary(temp, target.path, {}, output.replace) : 0;
  }
  if (!status.Ok() || written != 0) {
    DiscardHostTemporary(temp);
  }
  if (written == kNameTaken) {
    return Problem(OutputProblem::exists);
  }
  return written != 0 ? Problem(OutputProblem::failed, written) : status;
}

void PrepareBatchSignals() {
  signal(SIGXFSZ, SIG_IGN);
  for (int sig :
       {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM}) {
    struct sigaction action {};
    sigaction(sig, nullptr, &action);
    if (action.sa_handler == SIG_IGN) {
      continue;  // a signal the caller has the program ignore stays ignored
    }
    action = {};
    action.sa_handler = OnBatchEndingSignal;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}
