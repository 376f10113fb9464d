// ztk PLAN.XML, ztk JOBS.CSV: a plan of another tool opened as a project file is: first
// imported, as ztk import does, into a new project file of the same base name beside it,
// its notes on stderr; the program then starts on that file. A name that is taken, or a
// base name that makes no project file name, is never written over or bent: the message
// gives the ztk import command with a name that is free.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_text.h"
#include "files/files.h"
#include "cli/commands.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kNameLetters = 8;
constexpr int kMostSuffixes = 99;  ///< PLAN1.DAT to PLAN99.DAT are tried

/// Whether the directory holds an entry of the DOS name in any case.
bool NameTaken(const std::string& directory, const std::string& dosName) {
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(directory.empty() ? "." : directory, error)) {
    if (DosSpelling(entry.path().filename().string()) == dosName) {
      return true;
    }
  }
  return false;
}

/// A free project file name made from the base name: its letters, digits and "_" in upper
/// case, at most eight, with a number at the end when that name is taken.
std::string FreeName(const std::string& directory, const std::string& base) {
  std::string letters;
  for (char ch : DosSpelling(base)) {
    const bool kept = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    if (kept && letters.size() < kNameLetters) {
      letters.push_back(ch);
    }
  }
  letters = letters.empty() ? "PLAN" : letters;
  std::string name = letters + ".DAT";
  for (int n = 1; n <= kMostSuffixes && (!IsNewProjectFileName(name) || NameTaken(directory, name));
       ++n) {
    const std::string number = std::to_string(n);
    name = letters.substr(0, kNameLetters - number.size()) + number + ".DAT";
  }
  return name;
}

}  // namespace

std::string_view PlanFormat(std::string_view fileName) {
  const std::string upper = DosSpelling(std::string(fileName));
  if (upper.size() > 4 && upper.ends_with(".XML")) {
    return "mspdi";
  }
  if (upper.size() > 4 && upper.ends_with(".CSV")) {
    return "csv";
  }
  return {};
}

int ImportPlanBeside(const std::string& path, const std::string& directory,
                     const std::string& fileName, std::string& projectFile,
                     const CommandStreams& streams) {
  const std::string format(PlanFormat(fileName));
  const std::string base = fileName.substr(0, fileName.rfind('.'));
  const std::string wanted = DosSpelling(base) + ".DAT";
  const bool valid = IsNewProjectFileName(wanted);
  if (!valid || NameTaken(directory, wanted)) {
    PrintText(streams.err,
              "ztk: '" + EchoedPath(path) + "': " +
                  (valid ? wanted + " exists beside it"
                         : "\"" + EchoedValue(Utf8FromLocaleText(base)) +
                               "\" makes no project file name (NAME.DAT, NAME 1 to 8 letters "
                               "A-Z, digits or _)") +
                  "; import it under a name of its own:\n  ztk import " + format + " '" +
                  EchoedPath(path) + "' -o '" + EchoedPath(directory + FreeName(directory, base)) +
                  "'\n");
    return kExitFailure;
  }
  const std::string output = directory + wanted;
  std::vector<std::string> words = {"import", format, path, "-o", output};
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const int status =
      RunImportCommand(CommandArguments{static_cast<int>(words.size()), argv.data()}, streams);
  ResetProgramState();  // the program starts afresh on the file, as if nothing had run
  if (status == kExitSuccess) {
    PrintText(streams.err,
              "ztk: '" + EchoedPath(path) + "' imported into " + EchoedPath(output) + "\n");
    projectFile = wanted;
  }
  return status;
}
