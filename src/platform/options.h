// Command-line option scanning for the program's arguments and those of its batch
// commands: a thin layer over getopt_long that keeps the C library's scanner state out
// of the callers and reports unknown options and missing arguments instead of printing.
// Also what a path named on the command line is, and entering the directory the program
// is to start in.
//
// Called by the command line (cli/) only.
#pragma once

#include <span>
#include <string>

/// One long option: --name, or --name=VALUE / --name VALUE when it takes an argument.
struct LongOption {
  const char* name;
  bool takesArgument;
  int code;  ///< returned by NextOption when the option is found; often its short letter
};

/// The scan of one argument vector. argv[0] names the program or the command and is
/// never scanned.
struct OptionScan {
  int argc = 0;
  char** argv = nullptr;
  const char* shortOptions = "";  ///< getopt letters, ':' after one that takes an argument
  std::span<const LongOption> longOptions;
  bool stopAtOperand = false;  ///< the first operand ends the options (a command follows)
  std::string argument;        ///< argument of the option last returned
  std::string offending;       ///< the unknown option or the one lacking its argument
  int nextIndex = 1;           ///< argv index of the first argument not yet scanned
  bool started = false;
};

constexpr int kOptionsEnd = -1;        ///< no options left; operands start at nextIndex
constexpr int kUnknownOption = '?';    ///< an option not in the lists (see offending)
constexpr int kMissingArgument = ':';  ///< an option without its argument (see offending)

/// What a path named on the command line leads to.
enum class HostEntryKind {
  missing,      ///< nothing of that name, or a path that cannot be followed
  directory,    ///< a directory (or a symbolic link to one)
  regularFile,  ///< a regular file (or a symbolic link to one)
  other,        ///< a device, pipe or socket
};

HostEntryKind HostEntryKindOf(const std::string& hostPath);
/// Makes the directory the process's working directory, as if the program had been
/// started there. False with the system's reason in problem when that is not possible.
[[nodiscard]] bool EnterHostDirectory(const std::string& hostPath, std::string& problem);

/// A scan of argv from argv[1] on.
OptionScan StartOptionScan(int argc, char** argv, const char* shortOptions,
                           std::span<const LongOption> longOptions, bool stopAtOperand = false);
/// The next option of the scan: its code, kOptionsEnd, kUnknownOption or
/// kMissingArgument. Options and operands may be mixed unless stopAtOperand is set; the
/// operands are then moved behind the options, from nextIndex on.
int NextOption(OptionScan& scan);
