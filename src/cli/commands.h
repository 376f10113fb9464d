// The batch commands' shared parts inside the command line: their table, the arguments
// and exit statuses they share, and the usage error every one of them reports the same
// way. See cli.h for adding a command.
#pragma once

#include <span>
#include <string_view>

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

/// Writes the text to the stream as it stands.
void WriteText(std::FILE* stream, std::string_view text);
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

// The batch commands, one file each.
int RunHelpCommand(const CommandArguments& arguments, const CommandStreams& streams);
