// What the batch commands on a project file share: reading the project as Load does, in
// the file's directory and without a terminal, the range options, and writing the
// output to stdout or to a new file.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/batch.h"
#include "platform/outputs.h"
#include "project/project.h"
#include "files/files.h"
#include "reports/reports.h"
#include "cli/commands.h"
#include "plan/plan.h"

// Carries a batch command from its arguments to its output. ScanProjectCommand reads the options
// and two operands into a ProjectCommandLine; RunOnProjectFile checks both files, makes a
// BatchPlatform active for the project's directory, loads the project and has the command's
// callback fill a string, which DeliverOutput writes. Project, toolkit and report options are
// shared global state, so StartBatchRun must come before a load and ApplyRangeChoice after it.
// Failures are reported where they are found, and callers pass on the result without a second
// message.
void ResetProgramState() {
  ResetToolkit();
  ResetProject();
  ResetReportOutput();
  ResetFileCommands();
}

// Expects the batch platform to be active already, as RunOnProjectFile arranges. The reset goes
// first, so that nothing from an earlier run in the same process remains and the set-up below is
// not undone.
void StartBatchRun() {
  ResetProgramState();
  // A file whose jobs do not stand behind their prerequisites is ordered as Load orders it.
  SetLoadedOrderRule(orderLoadedSchedule);
  StartToolkit();
  toolkit.areaTop = 20;
  ComputeJobCapacity();
  ReadSettings();
  SetUpJobTable();
  project.today = DateFromClock();
  NewProject();
  project.firstStart = false;
}

namespace {

constexpr int kFileNotFound = 10;
constexpr int kFileExists = 11;

/// Reads the project as Load does: the name in upper case as the file picker lists it,
/// a backup loaded under the data file's name. 0 or the file error number.
int LoadProjectFile(const std::string& fileName) {
  std::string name;
  for (char ch : fileName) {
    name.push_back(static_cast<char>(UpCase(static_cast<uint8_t>(ch))));
  }
  const int status = ReadProject(name);
  // The name changes only after the read, which needs the real one: "plan.bak" is read as PLAN.BAK
  // and then recorded as PLAN.DAT. A failed read leaves the recorded name alone.
  if (status == 0) {
    const size_t backup = name.find(".BAK");
    if (backup != std::string::npos) {
      name.replace(backup, 4, ".DAT");
    }
    project.projectFileName.Set(name);
  }
  return status;
}

int Failure(const CommandStreams& streams, const std::string& message) {
  PrintText(streams.err, "ztk: " + message + "\n");
  return kExitFailure;
}

// An empty path means that -o was not given. The check before the run and the delivery after it
// both ask here, so they agree on where the output goes.
bool WritesToStdout(const CommandOutput& output) {
  return output.path.empty() || output.path == "-";
}

}  // namespace

std::string OutputProblemText(const OutputStatus& status) {
  switch (status.problem) {
    case OutputProblem::none:
      break;
    case OutputProblem::exists:
      return FileErrorMessage(kFileExists) + " (--force replaces it)";
    case OutputProblem::notRegularFile:
      return "not a regular file (-o writes only regular files; - is stdout)";
    case OutputProblem::sameAsInput:
      return "the same file as the input " + EchoedPath(status.input) +
             ", which is never written over";
    case OutputProblem::noDirectory:
      return "no such directory";
    case OutputProblem::failed:
      return FileErrorMessage(status.fileClass);
  }
  // Reached for OutputProblem::none, which has no message.
  return std::string();
}

int CheckInputFile(const std::string& path, uintmax_t largest, const CommandStreams& streams) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    return Failure(streams, EchoedPath(path) + ": " + FileErrorMessage(kFileNotFound));
  }
  if (!std::filesystem::is_regular_file(status)) {
    return Failure(streams, EchoedPath(path) + ": not a regular file");
  }
  // A limit of 0 means no limit, as RunOnProjectFile asks for. A size that cannot be determined is
  // not refused here; the open below still decides. The shift turns bytes into MB for the message:
  // 67108864 >> 20 is 64.
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && largest != 0 && size > largest) {
    return Failure(streams, EchoedPath(path) + ": too large to be read (more than " +
                                std::to_string(largest >> 20) + " MB)");
  }
  // Opened only to learn whether reading is permitted; nothing is read.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return Failure(streams, EchoedPath(path) + ": cannot be read (" + std::strerror(errno) + ")");
  }
  std::fclose(file);
  return kExitSuccess;
}

// Runs before the project is loaded, so that a refused output is reported before any work is done.
// The inputs are passed along so that an output naming the project file itself can be refused,
// even with --force.
int CheckOutputFile(const CommandOutput& output, const std::vector<std::string>& inputs,
                    const CommandStreams& streams) {
  if (WritesToStdout(output)) {
    return kExitSuccess;
  }
  const OutputStatus status =
      CheckHostOutput(HostOutput{.path = output.path, .replace = output.force, .inputs = inputs});
  return status.Ok() ? kExitSuccess
                     : Failure(streams, EchoedPath(output.path) + ": " + OutputProblemText(status));
}

int DeliverOutput(std::string_view text, const CommandOutput& output,
                  const std::vector<std::string>& inputs, const CommandStreams& streams) {
  if (WritesToStdout(output)) {
    // A write that fails early (a full disk, a closed stdout) leaves nothing to flush.
    const bool printed = PrintText(streams.out, text, output.kind);
    // Flushing here brings out an error that buffering would hide until exit, so that it still
    // makes the command fail.
    return printed && std::fflush(streams.out) == 0
               ? kExitSuccess
               : Failure(streams,
                         std::string("cannot write the output (") + std::strerror(errno) + ")");
  }
  // The output's kind and the locale's encoding decide the bytes. The replace flag and inputs are
  // the same as in CheckOutputFile, so the write works under the same conditions as the earlier
  // check.
  const OutputStatus status =
      WriteHostOutput(HostOutput{.path = output.path, .replace = output.force, .inputs = inputs},
                      HostBytes(text, output.kind, LocaleEncoding(), false));
  return status.Ok() ? kExitSuccess
                     : Failure(streams, EchoedPath(output.path) + ": " + OutputProblemText(status));
}

// The rescue itself happens in the call that supplies the lines, so leaving this out would drop
// more than the messages.
void NoteRescuedVersions(const CommandStreams& streams) {
  for (const std::string& line : RescueLeftVersions()) {
    PrintText(streams.err, "ztk: " + line + "\n");
  }
}

// Returns the code of UsageError, so an option handler can return it directly. A bad skill reads:
// invalid value 'x' for --skill (0-9).
int BadOptionValue(const CommandStreams& streams, std::string_view command, std::string_view option,
                   std::string_view value, std::string_view range) {
  return UsageError(streams, command,
                    "invalid value '" + EchoedArgument(value) + "' for " + std::string(option) +
                        " (" + std::string(range) + ")");
}

int ReadEncoding(const CommandStreams& streams, std::string_view command, const std::string& value,
                 CommandOutput& output) {
  if (value != "locale" && value != "cp437") {
    return BadOptionValue(streams, command, "--encoding", value, "locale or cp437");
  }
  // Reached only with a known value, so a refused one leaves the kind as it was; when the option
  // is repeated, the last one counts.
  output.kind = value == "cp437" ? PrintedKind::cp437File : PrintedKind::report;
  return kExitSuccess;
}

bool ApplyRangeChoice(const RangeChoice& range, const CommandStreams& streams,
                      std::string_view command) {
  for (int job : {range.firstJob, range.lastJob}) {
    // The comparison with maxJobNumber must stay first, since it keeps a number beyond the
    // project's jobs from being used as an index.
    const bool inUse =
        job <= project.maxJobNumber && project.jobTable[static_cast<size_t>(job)].inUse;
    if (job != 0 && !inUse) {
      UsageError(streams, command, "E58-Job " + std::to_string(job) + " does not exist");
      return false;
    }
  }
  // Written only once both jobs have passed, so a refused range changes no report option. The scan
  // has already limited the numbers, including the skill, which is not checked again here.
  reportOptions.firstJob = static_cast<int16_t>(range.firstJob);
  reportOptions.lastJob = static_cast<int16_t>(range.lastJob);
  reportOptions.skillFilter = static_cast<int16_t>(range.skillFilter);
  return true;
}

int RunOnProjectFile(const std::string& projectPath, const CommandOutput& output,
                     const CommandStreams& streams,
                     const std::function<int(std::string& text)>& produce) {
  if (CheckInputFile(projectPath, 0, streams) != kExitSuccess ||
      CheckOutputFile(output, {projectPath}, streams) != kExitSuccess) {
    return kExitFailure;
  }
  const std::filesystem::path path(projectPath);
  std::error_code error;
  // A bare "PLAN.DAT" has no parent path, so "." stands in for it before the path is made
  // absolute.
  const std::filesystem::path directory =
      std::filesystem::absolute(path.has_parent_path() ? path.parent_path() : ".", error);
  if (error || !std::filesystem::is_directory(directory, error)) {
    return Failure(streams, EchoedPath(projectPath) + ": " + FileErrorMessage(kFileNotFound));
  }
  BatchPlatform platform(directory.string());
  SetActivePlatform(&platform);
  StartBatchRun();
  NoteRescuedVersions(streams);
  // Only the file name is passed, because the platform already works in the project's directory.
  const int status = LoadProjectFile(path.filename().string());
  int result = kExitFailure;
  if (status != 0) {
    Failure(streams, EchoedPath(projectPath) + ": " + FileErrorMessage(status));
  } else {
    // Comes before the callback, where ApplyRangeChoice sets the jobs and skill from the command
    // line on top.
    EnterReportOptions();
    std::string text;
    // The text starts empty, and a code other than success is returned as it is, with nothing
    // delivered.
    result = produce(text);
    if (result == kExitSuccess) {
      result = DeliverOutput(text, output, {projectPath}, streams);
    }
  }
  // The platform is a local object, so the active pointer must be cleared on success and failure
  // alike before it goes out of scope.
  SetActivePlatform(nullptr);
  return result;
}

int ScanProjectCommand(const CommandArguments& arguments, const CommandStreams& streams,
                       std::string_view command, std::span<const LongOption> options,
                       void (*usage)(const CommandStreams& streams),
                       const std::function<int(int code, const std::string& argument)>& ownOption,
                       ProjectCommandLine& line) {
  OptionScan scan = StartOptionScan(arguments.argc, arguments.argv, "ho:", options);
  for (int code = NextOption(scan); code != kOptionsEnd; code = NextOption(scan)) {
    int status = kExitSuccess;
    const std::string& argument = scan.argument;
    switch (code) {
      case codeHelp:
        // Help ends the scan at once: later arguments are not looked at, and word and file stay
        // unset, so callers must test helpShown as well as the status.
        usage(streams);
        line.helpShown = true;
        return kExitSuccess;
      case kUnknownOption:
      case kMissingArgument:
        return OptionError(streams, command, code, scan.offending);
      case codeOutput:
        line.output.path = argument;
        break;
      case codeForce:
        line.output.force = true;
        break;
      case codeFirst:
      case codeLast:
        // Set even for "--first 0", which picks no particular job, so that a command without
        // ranges can still refuse the option.
        line.rangeGiven = true;
        if (!ReadWholeNumber(argument, 0, kMaxJobCount,
                             code == codeFirst ? line.range.firstJob : line.range.lastJob)) {
          status = BadOptionValue(streams, command, code == codeFirst ? "--first" : "--last",
                                  argument, "a job number, 0 for the first or last in list");
        }
        break;
      case codeSkill:
        line.rangeGiven = true;
        if (!ReadWholeNumber(argument, 0, kSkillCount, line.range.skillFilter)) {
          status = BadOptionValue(streams, command, "--skill", argument, "0-9");
        }
        break;
      default:
        // Codes not shared by the project commands go to the command itself; a result other than
        // success ends the scan.
        status = ownOption(code, argument);
        break;
    }
    if (status != kExitSuccess) {
      return status;
    }
  }
  // The command's own name is argument 0: "export csv PLAN.DAT" has a count of 3 and a next index
  // of 1, which leaves the two operands needed.
  const int operands = arguments.argc - scan.nextIndex;
  if (operands != 2) {
    return UsageError(streams, command,
                      operands < 2 ? "two arguments are needed" : "too many arguments");
  }
  line.word = arguments.argv[scan.nextIndex];
  line.file = arguments.argv[scan.nextIndex + 1];
  return kExitSuccess;
}
