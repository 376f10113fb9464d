// Feeds bytes to the project reader as a project file, twice: as they are, and as
// changes to a valid project of seven jobs (BuildFullProject), so that runs without a
// fuzzing engine also reach the checks of the job records. Whatever the bytes, the model
// must hold a project the job commands could have built afterwards: the file's when it
// was accepted, a new one when it was refused. An accepted project must also come back
// byte for byte when written and read again.
#include <cstdint>
#include <vector>

#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/files.h"
#include "fuzz_checks.h"
#include "seed_projects.h"

namespace {

void ReadAndCheck(const uint8_t* data, size_t size) {
  StartAfresh();
  WriteBytes(FuzzPath("FUZZ.DAT"), data, size);
  int status = ReadProject("B:FUZZ.DAT");
  Require(ProjectIsConsistent());
  if (status != 0) {
    Require(project.jobCount == 0 && !project.header.projectLoaded);
    return;
  }
  Require(WriteProject("B:FIRST.DAT") == 0);
  Require(ReadProject("B:FIRST.DAT") == 0);
  Require(ProjectIsConsistent());
  Require(WriteProject("B:SECOND.DAT") == 0);
  Require(ReadBytes(FuzzPath("FIRST.DAT")) == ReadBytes(FuzzPath("SECOND.DAT")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlatform();
  ReadAndCheck(data, size);
  const std::vector<uint8_t> changed = ChangedFile(FullProjectFile(), data, size);
  ReadAndCheck(changed.data(), changed.size());
  return 0;
}
