// The program's own options and operands, and the dispatch to a batch command. The
// options are read up to the first operand, so that a batch command's options are its
// own.
#include "cli/cli.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/options.h"
#include "platform/outputs.h"
#include "platform/platform.h"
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

/// Whether name is a project file name, NAME.DAT with NAME of up to 8 characters, in
/// either case.
bool IsProjectFileName(const std::string& name) {
  return ValidShortName(name) && DosSpelling(name).ends_with(".DAT");
}

/// The start in the directory, or in the directory of the project file, the path names;
/// a plan of another tool is imported beside it first and started on.
CommandLineOutcome StartingPlace(const std::string& path, const CommandStreams& streams) {
  CommandLineOutcome outcome;
  outcome.startProgram = true;
  HostEntryKind kind = HostEntryKindOf(path);
  if (kind == HostEntryKind::directory) {
    outcome.startDirectory = path;
    return outcome;
  }
  size_t slash = path.find_last_of('/');
  std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  if (kind == HostEntryKind::regularFile && IsProjectFileName(fileName)) {
    outcome.startDirectory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    outcome.projectFile = DosSpelling(fileName);
    return outcome;
  }
  if (kind == HostEntryKind::regularFile && !PlanFormat(fileName).empty()) {
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const int status = ImportPlanBeside(path, directory, fileName, outcome.projectFile, streams);
    if (status != kExitSuccess) {
      return Finished(status);
    }
    outcome.startDirectory = directory.empty() ? "." : directory;
    return outcome;
  }
  if (kind == HostEntryKind::missing) {
    return Finished(
        UsageError(streams, "", "'" + EchoedPath(path) + "': no such directory or project file"));
  }
  return Finished(UsageError(streams, "",
                             "'" + EchoedPath(path) +
                                 "' is neither a directory nor a project file (NAME.DAT) nor "
                                 "a plan (PLAN.XML, JOBS.CSV)"));
}

}  // namespace

void WriteProgramUsage(const CommandStreams& streams) {
  std::string text =
      "Usage: ztk [DIRECTORY | FILE.DAT | PLAN.XML | JOBS.CSV]\n"
      "       ztk COMMAND [ARGUMENTS]\n"
      "\n"
      "Runs Zentrova in the terminal, in DIRECTORY or in the directory of FILE.DAT,\n"
      "which is loaded once the start-up form is left. A plan of another tool (Microsoft\n"
      "Project XML or a CSV job table) is imported first, as ztk import does, into a new\n"
      "project file of the same name beside it, which is then loaded.\n"
      "\n"
      "Options:\n"
      "  -h, --help     shows this usage\n"
      "  -V, --version  shows the program's name and version\n"
      "\n"
      "Commands, run without a terminal (ztk help COMMAND shows one's usage):\n";
  // Each command on a line of its own, what it does on the next, however long its
  // synopsis is.
  for (const BatchCommand& command : BatchCommands()) {
    text += "  ztk " + std::string(command.name) + " " + std::string(command.synopsis) + "\n" +
            "      " + std::string(command.summary) + "\n";
  }
  PrintText(streams.out, text);
}

CommandLineOutcome RunCommandLine(int argc, char** argv, const CommandStreams& streams) {
  OptionScan scan = StartOptionScan(argc, argv, "hV", kProgramOptions, true);
  for (int code = NextOption(scan); code != kOptionsEnd; code = NextOption(scan)) {
    if (code == kHelpCode) {
      WriteProgramUsage(streams);
      return Finished(kExitSuccess);
    }
    if (code == kVersionCode) {
      PrintText(streams.out, "Zentrova " + VersionText() + "\n");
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
    PrepareBatchSignals();
    return Finished(
        command->run(CommandArguments{argc - scan.nextIndex, argv + scan.nextIndex}, streams));
  }
  if (scan.nextIndex + 1 < argc) {
    return Finished(UsageError(
        streams, "", "unexpected argument '" + EchoedArgument(argv[scan.nextIndex + 1]) + "'"));
  }
  return StartingPlace(operand, streams);
}

bool EnterStartDirectory(const CommandLineOutcome& outcome, const CommandStreams& streams) {
  std::string problem;
  if (outcome.startDirectory.empty() || EnterHostDirectory(outcome.startDirectory, problem)) {
    return true;
  }
  PrintText(streams.err, "ztk: " + EchoedPath(outcome.startDirectory) + ": " + problem + "\n");
  return false;
}
