// ztk import FORMAT FILE -o NAME.DAT: a plan of another scheduling tool (MSPDI, the XML
// project interchange format, or the CSV job table of the CSV export), or the project
// text form of ztk export json, written as a new project file, as Save writes it, with
// the schedule computed. Every approximation is
// one line on stderr naming the task it concerns; nothing but the project file is
// written, and nothing at all when the plan cannot be read.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/batch.h"
#include "platform/outputs.h"
#include "platform/platform.h"
#include "project/project.h"
#include "files/files.h"
#include "cli/commands.h"
#include "exchange/exchange.h"

namespace {

constexpr std::string_view kCommand = "import";
constexpr int codeWeeks = 'w';
constexpr int codeVerbose = 'v';
constexpr int codeIgnoreUnknown = 'u';
constexpr size_t kLargestPlan = 64u << 20;  ///< bytes; a plan of 300 tasks is far smaller
constexpr int kCannotRead = 1;
constexpr int kBadFileName = 7;

constexpr auto kOptions = [] {
  std::array<LongOption, std::size(kProjectOptions) + 3> options{};
  std::copy(std::begin(kProjectOptions), std::end(kProjectOptions), options.begin());
  options[std::size(kProjectOptions)] = LongOption{"weeks", false, codeWeeks};
  options[std::size(kProjectOptions) + 1] = LongOption{"verbose", false, codeVerbose};
  options.back() = LongOption{"ignore-unknown", false, codeIgnoreUnknown};
  return options;
}();

void WriteUsage(const CommandStreams& streams) {
  WriteCommandUsage(streams, *FindBatchCommand(kCommand));
  PrintText(streams.out,
            "FORMAT is one of:\n"
            "  mspdi  Microsoft Project XML, as Microsoft Project, ProjectLibre, GanttProject\n"
            "         and TaskJuggler write it\n"
            "  csv    the job table that ztk export csv writes, also as a spreadsheet saves\n"
            "         it again (commas, semicolons or tabs; UTF-8 or Windows-1252)\n"
            "  json   the project text form that ztk export json writes; any field\n"
            "         the project cannot hold refuses the file, naming the field\n"
            "\n"
            "Options:\n"
            "  -o, --output NAME.DAT  the project file to write, which must not exist yet\n"
            "  --force                lets -o replace an existing file, kept as NAME.BAK\n"
            "  --weeks                mspdi and csv: the time scale Weeks instead of Days\n"
            "  --verbose              every note on a line of its own\n"
            "  --ignore-unknown       csv: leaves out the columns it does not know (noted)\n"
            "\n"
            "What a project cannot hold is approximated or left out, one note on stderr\n"
            "each, naming the task it concerns; more than ten notes of one kind are one\n"
            "line, and at most 39 lines of notes are shown without --verbose. The last\n"
            "line counts what was imported.\n");
}

int Failure(const CommandStreams& streams, const std::string& place, const std::string& message) {
  PrintText(streams.err, "ztk: " + EchoedPath(place) + ": " + message + "\n");
  return kExitFailure;
}

/// The whole file, which CheckInputFile let through; false when it cannot be read.
bool ReadPlan(const std::string& path, std::string& text) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kLargestPlan) {
    return false;
  }
  // Read into a text of the file's size: one copy of it in memory, never two.
  std::ifstream in(path, std::ios::binary);
  text.resize(static_cast<size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<size_t>(in.gcount()));
  return !in.bad();
}

/// "3 jobs, 2 links, 1 skill, 4 holidays and 0 nonworking weeks taken; 5 notes": what the
/// project in memory holds of the plan (a skill counts when it has a salary or a job needs
/// it).
std::string ImportSummary(size_t notes) {
  const ProjectHeader& header = project.header;
  int links = 0;
  bool used[kSkillCount] = {};
  for (int k = 0; k < kSkillCount; ++k) {
    used[k] = header.skills[k + 1].salary > 0;
  }
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    const JobRecord& job = JobAt(n);
    links += static_cast<int>(std::count_if(std::begin(job.prereqs), std::end(job.prereqs),
                                            [](int16_t p) { return p != 0; }));
    for (int k = 0; k < kSkillCount; ++k) {
      used[k] = used[k] || job.manpower[k] > 0;
    }
  }
  const int skills = static_cast<int>(std::count(std::begin(used), std::end(used), true));
  return Counted(project.jobCount, "job") + ", " + Counted(links, "link") + ", " +
         Counted(skills, "skill") + ", " + Counted(header.holidayCount, "holiday") + " and " +
         Counted(header.nonworkingWeekCount, "nonworking week") + " taken; " +
         Counted(static_cast<double>(notes), "note");
}

/// Reads the plan into the project in memory and writes the project file in the
/// directory the batch platform was started in.
int ImportInto(const ProjectCommandLine& line, const std::string& plan,
               const ImportOptions& options, bool verbose, bool replace,
               const std::string& fileName, const CommandStreams& streams) {
  ImportResult result;
  const bool read = line.word == "json"    ? ImportJson(plan, result)
                    : line.word == "mspdi" ? ImportMspdi(plan, options, result)
                                           : ImportCsv(plan, options, result);
  for (const std::string& note : NoteLines(result.notes, verbose)) {
    PrintText(streams.err, EchoedPath(line.file) + ": " + note + "\n");
  }
  if (!read && result.unknownColumn) {
    return UsageError(
        streams, kCommand,
        EchoedPath(line.file) + ": " + result.error + " (--ignore-unknown leaves them out)");
  }
  if (!read) {
    return Failure(streams, line.file, result.error);
  }
  PrintText(streams.err, EchoedPath(line.file) + ": " + ImportSummary(result.notes.size()) + "\n");
  project.header.projectLoaded = true;
  project.header.projectChanged = false;
  const int status = replace ? WriteProject(fileName) : WriteNewProjectFile(fileName);
  return status == 0 ? kExitSuccess : Failure(streams, line.output.path, FileErrorMessage(status));
}

}  // namespace

int RunImportCommand(const CommandArguments& arguments, const CommandStreams& streams) {
  ImportOptions options;
  bool verbose = false;
  ProjectCommandLine line;
  const int status = ScanProjectCommand(
      arguments, streams, kCommand, kOptions, WriteUsage,
      [&](int code, const std::string&) {
        options.weeks = options.weeks || code == codeWeeks;
        options.ignoreUnknown = options.ignoreUnknown || code == codeIgnoreUnknown;
        verbose = verbose || code == codeVerbose;
        return code == codeWeeks || code == codeVerbose || code == codeIgnoreUnknown ? kExitSuccess
                                                                                     : kExitUsage;
      },
      line);
  if (status != kExitSuccess || line.helpShown) {
    return status;
  }
  if (line.word != "mspdi" && line.word != "csv" && line.word != "json") {
    return UsageError(streams, kCommand,
                      "unknown format '" + EchoedArgument(line.word) + "' (mspdi, csv, json)");
  }
  if (options.weeks && line.word == "json") {
    return UsageError(streams, kCommand,
                      "--weeks does not apply to json, which has its time scale");
  }
  if (line.rangeGiven) {
    return UsageError(streams, kCommand, "--first, --last and --skill do not apply to import");
  }
  const std::filesystem::path output(line.output.path);
  if (line.output.path.empty()) {
    return UsageError(streams, kCommand, "-o NAME.DAT names the project file to write");
  }
  if (!IsNewProjectFileName(output.filename().string())) {
    return Failure(streams, line.output.path,
                   FileErrorMessage(kBadFileName) +
                       " (NAME.DAT, NAME 1 to 8 letters A-Z, digits or _, not a device)");
  }
  std::error_code error;
  const std::filesystem::path directory =
      std::filesystem::absolute(output.has_parent_path() ? output.parent_path() : ".", error);
  if (error || !std::filesystem::is_directory(directory, error)) {
    return Failure(streams, line.output.path,
                   OutputProblemText(OutputStatus{
                       .problem = OutputProblem::noDirectory, .fileClass = 0, .input = {}}));
  }
  if (CheckInputFile(line.file, kLargestPlan, streams) != kExitSuccess) {
    return kExitFailure;
  }
  std::string plan;
  if (!ReadPlan(line.file, plan)) {
    return Failure(streams, line.file, FileErrorMessage(kCannotRead));
  }
  BatchPlatform platform(directory.string());
  SetActivePlatform(&platform);
  // The name as the file layer finds it, whatever the case of its letters on disk.
  const std::string fileName = output.filename().string();
  std::string hostPath;
  bool resolved = ResolveDosName(fileName, hostPath);
  const bool exists = std::filesystem::exists(hostPath, error);
  OutputStatus checked = CheckHostOutput(
      HostOutput{.path = hostPath, .replace = line.output.force, .inputs = {line.file}});
  std::string refused = line.output.path;
  if (resolved && checked.Ok() && exists) {
    // The file replaced becomes NAME.BAK, in the place of what has that name: the
    // replace is refused when that is not a regular file or is the plan itself.
    refused = (output.parent_path() / BackupName(fileName)).string();
    resolved = ResolveDosName(BackupName(fileName), hostPath);
    checked = CheckHostOutput(HostOutput{.path = hostPath, .replace = true, .inputs = {line.file}});
  }
  int result = kExitFailure;
  if (!resolved) {
    Failure(streams, refused,
            "a symbolic link that leads out of its directory, never written through");
  } else if (!checked.Ok()) {
    Failure(streams, refused, OutputProblemText(checked));
  } else {
    StartBatchRun();
    NoteRescuedVersions(streams);
    result = ImportInto(line, plan, options, verbose, exists, fileName, streams);
  }
  SetActivePlatform(nullptr);
  return result;
}
