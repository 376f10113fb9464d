// ztk import FORMAT FILE -o NAME.DAT: a plan of another scheduling tool (MSPDI, the XML
// project interchange format, or the CSV job table of the CSV export) written as a new
// project file, as Save writes it, with the schedule computed. Every approximation is
// one line on stderr naming the task it concerns; nothing but the project file is
// written, and nothing at all when the plan cannot be read.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/batch.h"
#include "platform/platform.h"
#include "project/project.h"
#include "files/files.h"
#include "cli/commands.h"
#include "exchange/exchange.h"

namespace {

constexpr std::string_view kCommand = "import";
constexpr int codeWeeks = 'w';
constexpr size_t kLargestPlan = 64u << 20;  ///< bytes; a plan of 300 tasks is far smaller
constexpr int kFileNotFound = 10;
constexpr int kFileExists = 11;

constexpr auto kOptions = [] {
  std::array<LongOption, std::size(kProjectOptions) + 1> options{};
  std::copy(std::begin(kProjectOptions), std::end(kProjectOptions), options.begin());
  options.back() = LongOption{"weeks", false, codeWeeks};
  return options;
}();

void WriteUsage(const CommandStreams& streams) {
  WriteCommandUsage(streams, *FindBatchCommand(kCommand));
  PrintText(streams.out,
            "FORMAT is one of:\n"
            "  mspdi  Microsoft Project XML, as Microsoft Project, ProjectLibre, GanttProject\n"
            "         and TaskJuggler write it\n"
            "  csv    the job table that ztk export csv writes\n"
            "\n"
            "Options:\n"
            "  -o, --output NAME.DAT  the project file to write, which must not exist yet\n"
            "  --force                lets -o replace an existing file, kept as NAME.BAK\n"
            "  --weeks                the time scale Weeks instead of Days\n"
            "\n"
            "What a project cannot hold is approximated or left out, one line on stderr\n"
            "each, naming the task it concerns.\n");
}

int Failure(const CommandStreams& streams, const std::string& place, const std::string& message) {
  PrintText(streams.err, "ztk: " + EchoedPath(place) + ": " + message + "\n");
  return kExitFailure;
}

bool IsProjectFileName(const std::string& name) {
  std::string upper;
  for (char ch : name) {
    upper.push_back(ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch);
  }
  return upper.size() > 4 && upper.substr(upper.size() - 4) == ".DAT";
}

/// The whole file; false when it cannot be read.
bool ReadPlan(const std::string& path, std::string& text) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) ||
      std::filesystem::file_size(path, error) > kLargestPlan || error) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return static_cast<bool>(in) || in.eof();
}

/// Reads the plan into the project in memory and writes the project file in the
/// directory the batch platform was started in.
int ImportInto(const ProjectCommandLine& line, const std::string& plan, bool weeks, bool replace,
               const std::string& fileName, const CommandStreams& streams) {
  ImportOptions options;
  options.weeks = weeks;
  ImportResult result;
  const bool read =
      line.word == "mspdi" ? ImportMspdi(plan, options, result) : ImportCsv(plan, options, result);
  for (const std::string& note : result.notes) {
    PrintText(streams.err, EchoedPath(line.file) + ": " + note + "\n");
  }
  if (!read) {
    return Failure(streams, line.file, result.error);
  }
  project.header.projectLoaded = true;
  project.header.projectChanged = false;
  const int status = replace ? WriteProject(fileName) : WriteNewProjectFile(fileName);
  return status == 0 ? kExitSuccess : Failure(streams, line.output.path, FileErrorMessage(status));
}

}  // namespace

int RunImportCommand(const CommandArguments& arguments, const CommandStreams& streams) {
  bool weeks = false;
  ProjectCommandLine line;
  const int status = ScanProjectCommand(
      arguments, streams, kCommand, kOptions, WriteUsage,
      [&](int code, const std::string&) {
        weeks = weeks || code == codeWeeks;
        return code == codeWeeks ? kExitSuccess : kExitUsage;
      },
      line);
  if (status != kExitSuccess || line.helpShown) {
    return status;
  }
  if (line.word != "mspdi" && line.word != "csv") {
    return UsageError(streams, kCommand,
                      "unknown format '" + EchoedArgument(line.word) + "' (mspdi, csv)");
  }
  if (line.rangeGiven) {
    return UsageError(streams, kCommand, "--first, --last and --skill do not apply to import");
  }
  const std::filesystem::path output(line.output.path);
  if (line.output.path.empty() || !IsProjectFileName(output.filename().string())) {
    return UsageError(streams, kCommand, "-o NAME.DAT names the project file to write");
  }
  std::error_code error;
  const std::filesystem::path directory =
      std::filesystem::absolute(output.has_parent_path() ? output.parent_path() : ".", error);
  if (error || !std::filesystem::is_directory(directory, error)) {
    return Failure(streams, line.output.path, FileErrorMessage(kFileNotFound));
  }
  std::string plan;
  if (!ReadPlan(line.file, plan)) {
    return Failure(streams, line.file, FileErrorMessage(kFileNotFound));
  }
  BatchPlatform platform(directory.string());
  SetActivePlatform(&platform);
  // The name as the file layer finds it, whatever the case of its letters on disk.
  const std::string fileName = output.filename().string();
  std::string hostPath;
  const bool exists =
      ResolveDosName(fileName, hostPath) && std::filesystem::exists(hostPath, error);
  int result = kExitFailure;
  if (exists && !line.output.force) {
    Failure(streams, line.output.path, FileErrorMessage(kFileExists) + " (--force replaces it)");
  } else {
    StartBatchRun();
    result = ImportInto(line, plan, weeks, exists, fileName, streams);
  }
  SetActivePlatform(nullptr);
  return result;
}
