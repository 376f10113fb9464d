// The command line: what the program's arguments ask for, read before the terminal is
// taken over. It owns the options (--help, --version), the batch commands, which run to
// the end without a terminal, and the choice of the directory the program starts in and
// the project it loads once the start-up form is left.
//
// Called by main.cpp only. It may include every module below it, the shell included.
//
// Files: cli.cpp (the program's options, its operands and the dispatch to a batch
// command), commands.h and commands.cpp (the table of batch commands and what they
// share: usage errors and exit statuses), one NAME_command.cpp per batch command.
//
// Adding a batch command NAME: write src/cli/NAME_command.cpp defining
//   int RunNameCommand(const CommandArguments& arguments, const CommandStreams& streams);
// which scans its own options with NextOption (platform/options.h) from arguments.argv[1],
// answers --help with its usage on streams.out and returns an exit status (kExitSuccess,
// kExitFailure, or kExitUsage after UsageError); then declare it in commands.h and add
// its row {"name", "SYNOPSIS", "summary", RunNameCommand} to the table in commands.cpp.
#pragma once

#include <cstdio>
#include <string>

/// Where the command line and the batch commands write: the program's stdout and
/// stderr, or files the tests read back.
struct CommandStreams {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

/// What main does once the arguments are read.
struct CommandLineOutcome {
  bool startProgram = false;   ///< take over the terminal and run the program
  int exitStatus = 0;          ///< the program's exit status when it does not start
  std::string startDirectory;  ///< directory to start in; empty: the current one
  std::string projectFile;     ///< file to load once the start-up form is left ("PLAN.DAT"),
                               ///< found in the start directory; empty: none
};

/// Reads the program's arguments. --help, --version, a batch command and a faulty
/// argument are dealt with here, to the end, and give the exit status; otherwise the
/// outcome says where the program starts.
CommandLineOutcome RunCommandLine(int argc, char** argv, const CommandStreams& streams);
/// Makes the outcome's start directory the working directory, as if the program had been
/// started there; false, with the reason on streams.err, when that is not possible.
bool EnterStartDirectory(const CommandLineOutcome& outcome, const CommandStreams& streams);
