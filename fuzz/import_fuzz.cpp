// Feeds bytes to the two import readers, the MSPDI reader and the CSV reader, twice: as
// they are, and as changes to the export of a valid project in that format
// (BuildFullProject), so that runs without a fuzzing engine also reach past the first
// checks. Whatever the bytes, a reader either refuses them with a message, leaving a new
// project, or leaves a project the job commands could have built; that project, written
// as a project file, is read back by the file reader without complaint.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "project/project.h"
#include "files/files.h"
#include "reports/reports.h"
#include "exchange/exchange.h"
#include "fuzz_checks.h"
#include "seed_projects.h"

namespace {

using Reader = bool (*)(std::string_view, const ImportOptions&, ImportResult&);

/// The full project in each format, as the exports write it.
const std::string& SeedDocument(bool mspdi) {
  static const std::vector<std::string> seeds = [] {
    StartAfresh();
    BuildFullProject();
    computeSchedule();
    EnterReportOptions();
    return std::vector<std::string>{CsvJobTable(), MspdiProject()};
  }();
  return seeds[mspdi ? 1 : 0];
}

void ImportAndCheck(Reader read, std::string_view document, bool weeks) {
  StartAfresh();
  ImportOptions options;
  options.weeks = weeks;
  ImportResult result;
  const bool imported = read(document, options, result);
  Require(ProjectIsConsistent());
  if (!imported) {
    Require(!result.error.empty() && project.jobCount == 0);
    return;
  }
  Require(result.error.empty());
  project.header.projectLoaded = true;
  Require(WriteNewProjectFile("B:IMPORTED.DAT") == 0);
  const int16_t jobs = project.jobCount;
  StartAfresh();
  Require(ReadProject("B:IMPORTED.DAT") == 0);
  Require(project.jobCount == jobs && ProjectIsConsistent());
  Require(DeleteFile("B:IMPORTED.DAT") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlatform();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool weeks = size > 0 && (data[0] & 1) != 0;
  ImportAndCheck(ImportMspdi, bytes, weeks);
  ImportAndCheck(ImportCsv, bytes, weeks);
  ImportAndCheck(ImportMspdi, ChangedSeed(SeedDocument(true), data, size), weeks);
  ImportAndCheck(ImportCsv, ChangedSeed(SeedDocument(false), data, size), weeks);
  return 0;
}
