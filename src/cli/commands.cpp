// The table of batch commands and the usage texts and errors they share.
#include "cli/commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/options.h"
#include "toolkit/toolkit.h"

namespace {

// A name must be unique, since FindBatchCommand returns the first match. RunCommandLine looks here
// before it takes the operand as a path, so "report" runs the command even where a directory has
// that name, while "./report" names the directory.
constexpr std::array kBatchCommands = {
    BatchCommand{"help", "[COMMAND]", "shows the usage of the program or of a command",
                 RunHelpCommand},
    BatchCommand{"report", "KIND FILE.DAT [OPTIONS]",
                 "writes a report of the project as the Reports menu prints it", RunReportCommand},
    BatchCommand{"export", "FORMAT FILE.DAT [OPTIONS]",
                 "writes the project as dif, csv, tjp, mspdi, json, or a picture (html, svg)",
                 RunExportCommand},
    BatchCommand{"import", "FORMAT FILE -o NAME.DAT [OPTIONS]",
                 "writes a new project file from mspdi (MS Project XML) or csv", RunImportCommand},
};

}  // namespace

std::string EchoedArgument(std::string_view argument) {
  return EchoedValue(Utf8FromLocaleText(argument));
}

std::string EchoedPath(std::string_view path) {
  return EchoedValue(Utf8FromLocaleText(path), kEchoedPathCharacters);
}

std::string DosSpelling(std::string name) {
  // The cast to uint8_t keeps bytes from 0x80 up from reaching UpCase as negative numbers where
  // char is signed.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return static_cast<char>(UpCase(static_cast<uint8_t>(c))); });
  return name;
}

// The span views the static table, so it and the pointers FindBatchCommand returns stay valid for
// the whole run.
std::span<const BatchCommand> BatchCommands() {
  return kBatchCommands;
}

const BatchCommand* FindBatchCommand(std::string_view name) {
  for (const BatchCommand& command : kBatchCommands) {
    // The match is exact, case included: "Report" is not found and is then tried as a path.
    if (command.name == name) {
      return &command;
    }
  }
  return nullptr;
}

// The message is written as it comes, so callers pass the user's text through EchoedArgument or
// EchoedPath first.
int UsageError(const CommandStreams& streams, std::string_view command, std::string_view message) {
  std::string help = command.empty() ? "ztk --help" : "ztk " + std::string(command) + " --help";
  PrintText(streams.err,
            "ztk: " + std::string(message) + "\nTry '" + help + "' for more information.\n");
  return kExitUsage;
}

int OptionError(const CommandStreams& streams, std::string_view command, int code,
                std::string_view option) {
  // Any code but kMissingArgument is reported as unknown, so callers must deal with kOptionsEnd
  // and their own codes before.
  std::string problem = code == kMissingArgument
                            ? "option '" + EchoedArgument(option) + "' needs an argument"
                            : "unknown option '" + EchoedArgument(option) + "'";
  return UsageError(streams, command, problem);
}

void WriteCommandUsage(const CommandStreams& streams, const BatchCommand& command) {
  PrintText(streams.out, "Usage: ztk " + std::string(command.name) + " " +
                             std::string(command.synopsis) + "\n" + std::string(command.summary) +
                             "\n");
}
