// The program's own options and operands, and the dispatch to a batch command. The
// options are read up to the first operand, so that a batch command's options are its
// own.
#include "cli/cli.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/options.h"
#include "toolkit/toolkit.h"
#include "cli/commands.h"

namespace {

constexpr int kHelpCode = 'h';
constexpr int kVersionCode = 'V';
constexpr std::array<LongOption, 2> kProgramOptions = {{
    {"help", false, kHelpCode},
    {"version", false, kVersionCode},
}};

CommandLineOutcome Finished(int exitStatus) {
  CommandLineOutcome outcome;
  outcome.exitStatus = exitStatus;
  return outcome;
}

}  // namespace

void WriteProgramUsage(const CommandStreams& streams) {
  std::string text =
      "Usage: ztk [DIRECTORY | FILE.DAT]\n"
      "       ztk COMMAND [ARGUMENTS]\n"
      "\n"
      "Runs Zentrova in the terminal, in DIRECTORY or in the directory of FILE.DAT,\n"
      "which is loaded once the start-up form is left.\n"
      "\n"
      "Options:\n"
      "  -h, --help     shows this usage\n"
      "  -V, --version  shows the program's name and version\n"
      "\n"
      "Commands, run without a terminal (ztk help COMMAND shows one's usage):\n";
  for (const BatchCommand& command : BatchCommands()) {
    std::string line = "  " + std::string(command.name) + " " + std::string(command.synopsis);
    line.resize(std::max<size_t>(line.size() + 2, 28), ' ');
    text += line + std::string(command.summary) + "\n";
  }
  WriteText(streams.out, text);
}

CommandLineOutcome RunCommandLine(int argc, char** argv, const CommandStreams& streams) {
  OptionScan scan = StartOptionScan(argc, argv, "hV", kProgramOptions, true);
  for (int code = NextOption(scan); code != kOptionsEnd; code = NextOption(scan)) {
    if (code == kHelpCode) {
      WriteProgramUsage(streams);
      return Finished(kExitSuccess);
    }
    if (code == kVersionCode) {
      WriteText(streams.out, "Zentrova " + VersionText() + "\n");
      return Finished(kExitSuccess);
    }
    return Finished(OptionError(streams, "", code, scan.offending));
  }
  if (scan.nextIndex >= argc) {
    CommandLineOutcome outcome;
    outcome.startProgram = true;
    return outcome;
  }
  std::string operand = argv[scan.nextIndex];
  if (const BatchCommand* command = FindBatchCommand(operand)) {
    return Finished(
        command->run(CommandArguments{argc - scan.nextIndex, argv + scan.nextIndex}, streams));
  }
  return Finished(
      UsageError(streams, "", "'" + operand + "' is neither a command nor a directory"));
}
