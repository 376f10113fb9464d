// Option scanning over getopt_long, whose state is global: each scan starts the C
// library's scanner afresh and asks it for silence, so that one scan never sees what is
// left of another and the messages are the caller's. The paths of the command line are
// looked at with stat and entered with chdir.
#include "platform/options.h"

#include <cerrno>
#include <cstring>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<option> LibraryOptions(std::span<const LongOption> longOptions) {
  std::vector<option> options;
  for (const LongOption& longOption : longOptions) {
    options.push_back({longOption.name, longOption.takesArgument ? required_argument : no_argument,
                       nullptr, longOption.code});
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

/// The text of the option getopt_long has just refused: a long one as it was written,
/// without any "=VALUE", a short one by its letter, which getopt_long names in optopt.
std::string OffendingOption(const OptionScan& scan) {
  std::string last = optind > 0 && optind <= scan.argc ? scan.argv[optind - 1] : "";
  if (last.starts_with("--") || optopt == 0) {
    return last.substr(0, last.find('='));
  }
  return std::string("-") + static_cast<char>(optopt);
}

}  // namespace

OptionScan StartOptionScan(int argc, char** argv, const char* shortOptions,
                           std::span<const LongOption> longOptions, bool stopAtOperand) {
  OptionScan scan;
  scan.argc = argc;
  scan.argv = argv;
  scan.shortOptions = shortOptions;
  scan.longOptions = longOptions;
  scan.stopAtOperand = stopAtOperand;
  return scan;
}

int NextOption(OptionScan& scan) {
  if (!scan.started) {
    optind = 0;  // a full restart of the scanner, as for a new argument vector
    scan.started = true;
  }
  opterr = 0;
  // ':' first: a missing argument is told from an unknown option; '+' stops at the first
  // operand.
  std::string letters = std::string(scan.stopAtOperand ? "+:" : ":") + scan.shortOptions;
  std::vector<option> options = LibraryOptions(scan.longOptions);
  int code = getopt_long(scan.argc, scan.argv, letters.c_str(), options.data(), nullptr);
  scan.nextIndex = optind;
  scan.argument = optarg != nullptr ? optarg : "";
  if (code == '?' || code == ':') {
    scan.offending = OffendingOption(scan);
    return code == '?' ? kUnknownOption : kMissingArgument;
  }
  return code == -1 ? kOptionsEnd : code;
}

HostEntryKind HostEntryKindOf(const std::string& hostPath) {
  struct stat status {};
  if (stat(hostPath.c_str(), &status) != 0) {
    return HostEntryKind::missing;
  }
  if (S_ISDIR(status.st_mode)) {
    return HostEntryKind::directory;
  }
  return S_ISREG(status.st_mode) ? HostEntryKind::regularFile : HostEntryKind::other;
}

bool EnterHostDirectory(const std::string& hostPath, std::string& problem) {
  if (chdir(hostPath.c_str()) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  problem.clear();
  return true;
}
