// ztk help [COMMAND]: the program's usage, or that of one batch command, which is run
// with --help for it.
#include <array>
#include <string>

#include "platform/options.h"
#include "cli/commands.h"

// Answers from the command table and lets each command print its own usage. Without an operand it
// prints the program's usage; with one, it looks the command up and runs it as if the user had
// asked for its help.
int RunHelpCommand(const CommandArguments& arguments, const CommandStreams& streams) {
  constexpr std::array<LongOption, 1> kOptions = {{{"help", false, 'h'}}};
  OptionScan scan = StartOptionScan(arguments.argc, arguments.argv, "h", kOptions);
  for (int code = NextOption(scan); code != kOptionsEnd; code = NextOption(scan)) {
    if (code != 'h') {
      return OptionError(streams, "help", code, scan.offending);
    }
    WriteCommandUsage(streams, *FindBatchCommand("help"));
    return kExitSuccess;
  }
  int operands = arguments.argc - scan.nextIndex;
  if (operands == 0) {
    WriteProgramUsage(streams);
    return kExitSuccess;
  }
  std::string name = arguments.argv[scan.nextIndex];
  const BatchCommand* command = FindBatchCommand(name);
  if (command == nullptr) {
    return UsageError(streams, "help", "no command '" + EchoedArgument(name) + "'");
  }
  if (operands > 1) {
    return UsageError(
        streams, "help",
        "unexpected argument '" + EchoedArgument(arguments.argv[scan.nextIndex + 1]) + "'");
  }
  // "ztk help export" becomes the arguments "export", "--help". The count 2 leaves out the closing
  // null, and both strings are local, writable copies that outlive the call.
  std::string helpOption = "--help";
  std::array<char*, 3> commandHelp = {name.data(), helpOption.data(), nullptr};
  return command->run(CommandArguments{2, commandHelp.data()}, streams);
}
