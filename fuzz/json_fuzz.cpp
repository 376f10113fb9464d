// Feeds bytes to the reader of the project text form, twice: as they are, and as changes
// to the text form of a valid project (BuildFullProject), so that runs without a fuzzing
// engine also reach past the JSON syntax into the checks of the fields. Whatever the
// bytes, the reader either refuses them with the path of a field, leaving a new project,
// or leaves a project the job commands could have built: its text form reads back to the
// same text, and written as a project file it is read back by the file reader.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "project/project.h"
#include "files/files.h"
#include "schedule/schedule.h"
#include "exchange/exchange.h"
#include "fuzz_checks.h"
#include "seed_projects.h"

namespace {

const std::string& SeedText() {
  static const std::string seed = [] {
    StartAfresh();
    BuildFullProject();
    computeSchedule();
    return JsonProject();
  }();
  return seed;
}

void ImportAndCheck(std::string_view text) {
  StartAfresh();
  ImportResult result;
  const bool imported = ImportJson(text, result);
  Require(ProjectIsConsistent() && result.notes.empty());
  if (!imported) {
    Require(!result.error.empty() && project.jobCount == 0);
    return;
  }
  const std::string form = JsonProject();
  StartAfresh();
  Require(ImportJson(form, result) && JsonProject() == form);
  project.header.projectLoaded = true;
  project.header.projectChanged = false;
  Require(WriteNewProjectFile("B:JSON.DAT") == 0);
  const int16_t jobs = project.jobCount;
  StartAfresh();
  Require(ReadProject("B:JSON.DAT") == 0);
  Require(project.jobCount == jobs && ProjectIsConsistent());
  Require(DeleteFile("B:JSON.DAT") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlatform();
  ImportAndCheck(std::string_view(reinterpret_cast<const char*>(data), size));
  ImportAndCheck(ChangedSeed(SeedText(), data, size));
  return 0;
}
