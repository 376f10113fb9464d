// The whole road of a project file through the program: the bytes are loaded as a
// project; an accepted project is computed, one skill is levelled, every report ("All")
// and the DIF export are printed into files, the project is saved and loaded again, and
// the project loaded back must be saved as the same bytes. A refused file must leave a new
// project. Whatever the bytes, the model must hold a project the job commands could have
// built at every step.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/files.h"
#include "reports/reports.h"
#include "schedule/schedule.h"
#include "fuzz_checks.h"
#include "seed_projects.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kProjectLoadedAt = 346;
constexpr size_t kProjectChangedAt = 347;

/// The file as saved, without the two flags that tell how memory stood when it was
/// written and that reading does not take.
Bytes SavedProject(const std::string& name) {
  Bytes bytes = ReadBytes(FuzzPath(name));
  if (bytes.size() > kProjectChangedAt) {
    bytes[kProjectLoadedAt] = 0;
    bytes[kProjectChangedAt] = 0;
  }
  return bytes;
}

/// "All" into a text file and the DIF export beside it, as the Reports menu runs them; a
/// file the last input left is removed first, so that no question is asked.
void PrintEverything() {
  std::remove(FuzzPath("ROAD.TXT").c_str());
  std::remove(FuzzPath("ROAD.DIF").c_str());
  EnterReportOptions();
  project.printerSetup.printerFile.Set("ROAD.TXT");
  RunReports(kindAll);
  Require(reportOutput.outputError == 0);
  reportOptions.difFileName.Set("ROAD.DIF");
  RunReports(kindDifData);
  Require(reportOutput.outputError == 0);
  LeaveReportOptions();
  Require(ProjectIsConsistent());
}

void TakeTheRoad(const uint8_t* data, size_t size) {
  StartAfresh();
  project.dataPath.Set("B:\\");
  ResetTimeScreen();
  SetLoadedOrderRule(orderLoadedSchedule);
  WriteBytes(FuzzPath("ROAD.DAT"), data, size);
  const int status = ReadProject("B:ROAD.DAT");
  Require(ProjectIsConsistent());
  if (status != 0) {
    Require(project.jobCount == 0 && !project.header.projectLoaded);
    return;
  }
  computeSchedule();
  Require(ProjectIsConsistent());
  levelSkill(1 + static_cast<int>(size % kSkillCount));
  Require(ProjectIsConsistent());
  PrintEverything();

  Require(WriteProject("B:SAVED.DAT") == 0);
  Require(ReadProject("B:SAVED.DAT") == 0);
  Require(ProjectIsConsistent());
  Require(WriteProject("B:AGAIN.DAT") == 0);
  Require(SavedProject("SAVED.DAT") == SavedProject("AGAIN.DAT"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlatform();
  TakeTheRoad(data, size);
  const Bytes changed = ChangedFile(FullProjectFile(), data, size);
  TakeTheRoad(changed.data(), changed.size());
  return 0;
}
