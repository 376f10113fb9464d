// The batch commands' shared parts inside the command line: their table, the arguments
// and exit statuses they share, and the usage error every one of them reports the same
// way. See cli.h for adding a command.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_text.h"
#include "platform/options.h"
#include "platform/outputs.h"
#include "cli/cli.h"

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  ///< the command was understood but did not succeed
constexpr int kExitUsage = 2;    ///< the arguments were faulty

/// The arguments of one batch command: argv[0] is the command's name, its own options
/// and operands follow.
struct CommandArguments {
  int argc = 0;
  char** argv = nullptr;
};

using CommandFunction = int (*)(const CommandArguments& arguments, const CommandStreams& streams);

/// One row of the table of batch commands.
struct BatchCommand {
  std::string_view name;      ///< the word after ztk
  std::string_view synopsis;  ///< its arguments as the usage shows them
  std::string_view summary;   ///< what it does, in a few words
  CommandFunction run;
};

/// Every batch command, in the order the usage lists them.
std::span<const BatchCommand> BatchCommands();
/// The batch command called name; nullptr when there is none.
const BatchCommand* FindBatchCommand(std::string_view name);

/// An argument (a file name, an option's value) as a message quotes it: in UTF-8, cut
/// to 60 characters, its control characters escaped (EchoedValue).
std::string EchoedArgument(std::string_view argument);
/// A file name as a message names it: as EchoedArgument, cut only beyond the longest path
/// the host takes.
std::string EchoedPath(std::string_view path);
/// The name as DOS writes it, in upper case.
std::string DosSpelling(std::string name);
/// Writes "ztk: MESSAGE" and the hint at the usage of the command (empty: the program's)
/// to streams.err; returns kExitUsage.
int UsageError(const CommandStreams& streams, std::string_view command, std::string_view message);
/// The usage error of an option the scan refused (unknown or lacking its argument).
int OptionError(const CommandStreams& streams, std::string_view command, int code,
                std::string_view option);
/// Writes the program's usage, its batch commands listed, to streams.out.
void WriteProgramUsage(const CommandStreams& streams);
/// Writes "Usage: ztk NAME SYNOPSIS" and the summary of the command to streams.out.
void WriteCommandUsage(const CommandStreams& streams, const BatchCommand& command);

// ---------------------------------------------------------------------------------------
// Batch commands on a project file (report, export). File: project_command.cpp.

/// Where a batch command's output goes: stdout, or a file (-o) that is never replaced
/// unless forced.
struct CommandOutput {
  std::string path;  ///< empty or "-": stdout
  bool force = false;
  PrintedKind kind = PrintedKind::utf8File;  ///< what the output is (host_text.h)
};

// Every file a batch command writes goes through these two (platform/outputs.h says how
// it is written): CheckOutputFile before the work, so that an output that can never be
// written is refused at once, and DeliverOutput with the bytes.

/// Refuses an input that is missing (E6), not a regular file, larger than largest bytes
/// (0: no limit) or unreadable, each with its own message on stderr: kExitFailure; a
/// file that can be read gives kExitSuccess. Nothing is opened but a regular file.
int CheckInputFile(const std::string& path, uintmax_t largest, const CommandStreams& streams);
/// The message of an output that cannot be written ("not a regular file ...").
std::string OutputProblemText(const OutputStatus& status);
/// Refuses, before any work, an output that exists (without force), is not a regular
/// file (a directory, FIFO, device or socket), is one of the inputs (the files the
/// command reads, by device and inode, through any path or link), or whose directory is
/// missing: its message on stderr and kExitFailure. kExitSuccess for stdout.
int CheckOutputFile(const CommandOutput& output, const std::vector<std::string>& inputs,
                    const CommandStreams& streams);
/// Writes the text whole to stdout, or to the file, which afterwards is either the text
/// or as it was (a full disk, a size limit, a signal leave it as it was). kExitSuccess,
/// or the message on stderr and kExitFailure.
int DeliverOutput(std::string_view text, const CommandOutput& output,
                  const std::vector<std::string>& inputs, const CommandStreams& streams);

/// The report job range and skill filter as options give them; checked against the
/// project once it is loaded.
struct RangeChoice {
  int firstJob = 0;
  int lastJob = 0;
  int skillFilter = 0;
};

/// The option codes every command on a project file takes.
enum ProjectOptionCode : int {
  codeHelp = 'h',
  codeOutput = 'o',
  codeForce = 'f',
  codeFirst = 'F',
  codeLast = 'L',
  codeSkill = 'k',
};

/// The options every command on a project file takes: --help, -o/--output, --force,
/// --first, --last and --skill; a command's own follow them in its option list.
constexpr LongOption kProjectOptions[] = {
    {"help", false, codeHelp},  {"output", true, codeOutput}, {"force", false, codeForce},
    {"first", true, codeFirst}, {"last", true, codeLast},     {"skill", true, codeSkill},
};

/// A command on a project file as its arguments give it: the word (the report kind or
/// the format) and the file, the output, the range, and the command's own options.
struct ProjectCommandLine {
  std::string word;
  std::string file;
  CommandOutput output;
  RangeChoice range;
  bool rangeGiven = false;  ///< --first, --last or --skill was given
  bool helpShown = false;   ///< --help answered; nothing more is to be done
};

/// Reads the options and the two operands of a command on a project file; ownOption
/// takes the command's own options (their code and argument) and returns kExitSuccess
/// or a usage error's status. --help writes the usage. kExitSuccess, or the status of
/// the usage error written.
int ScanProjectCommand(const CommandArguments& arguments, const CommandStreams& streams,
                       std::string_view command, std::span<const LongOption> options,
                       void (*usage)(const CommandStreams& streams),
                       const std::function<int(int code, const std::string& argument)>& ownOption,
                       ProjectCommandLine& line);
/// The option --encoding of a report and of the DIF export: the text in the locale's
/// encoding ("locale", as without it) or the bytes the Reports menu writes ("cp437").
constexpr int codeEncoding = 'e';
constexpr LongOption kEncodingOption = {"encoding", true, codeEncoding};
/// Sets the output's kind from the value of --encoding; kExitSuccess or a usage error.
int ReadEncoding(const CommandStreams& streams, std::string_view command, const std::string& value,
                 CommandOutput& output);
/// A usage error for an option value out of its range.
int BadOptionValue(const CommandStreams& streams, std::string_view command, std::string_view option,
                   std::string_view value, std::string_view range);
/// Sets the report options' range and skill filter; a first or last job that is not in
/// use gives its E58 message (on stderr) and false.
bool ApplyRangeChoice(const RangeChoice& range, const CommandStreams& streams,
                      std::string_view command);
/// The program's state as before anything ran: the toolkit (not started), the project,
/// the report output and the file commands reset.
void ResetProgramState();
/// The program's state as a batch run starts: the toolkit started on the active (batch)
/// platform, the settings of the start directory read, a new project in memory.
void StartBatchRun();
/// Names what runs ended by force left hidden in the batch run's directories
/// (RescueLeftVersions), a line on stderr for each version kept.
void NoteRescuedVersions(const CommandStreams& streams);
/// Runs produce on the project in the file, read as Load reads it, with the settings of
/// the file's directory (or the defaults) and the report options as the Reports menu's
/// entry sets them, without a terminal; produce returns an exit status and the output.
/// The output is written as the command asked only when produce succeeded. A file that
/// cannot be read gives its message on stderr and kExitFailure; so does an output file
/// that exists (without force) or cannot be written.
int RunOnProjectFile(const std::string& projectPath, const CommandOutput& output,
                     const CommandStreams& streams,
                     const std::function<int(std::string& text)>& produce);

// ---------------------------------------------------------------------------------------
// A plan of another tool named where a project file may be (ztk PLAN.XML). File:
// plan_start.cpp.

/// The import format of a plan file by its extension: "mspdi" for .XML, "csv" for .CSV,
/// in either case; empty for any other file.
std::string_view PlanFormat(std::string_view fileName);
/// Imports the plan at path (its fileName one that PlanFormat knows) as ztk import does,
/// notes on streams.err, into a new project file of the same base name in directory (the
/// path's directory part, "" or ending in "/"), and sets projectFile to its name
/// ("PLAN.DAT"). A name that is taken, or a base name that makes no project file name, is
/// refused with kExitFailure and the ztk import command that names a free one. The
/// import's exit status otherwise.
int ImportPlanBeside(const std::string& path, const std::string& directory,
                     const std::string& fileName, std::string& projectFile,
                     const CommandStreams& streams);

// The batch commands, one file each.
int RunHelpCommand(const CommandArguments& arguments, const CommandStreams& streams);
int RunReportCommand(const CommandArguments& arguments, const CommandStreams& streams);
int RunExportCommand(const CommandArguments& arguments, const CommandStreams& streams);
int RunImportCommand(const CommandArguments& arguments, const CommandStreams& streams);
