// Feeds bytes to the project reader as a project file, twice: as they are, and as
// changes to a valid project of seven jobs (BuildFullProject), so that runs without a
// fuzzing engine also reach the checks of the job records. Whatever the bytes, the model
// must hold a project the job commands could have built afterwards: the file's when it
// was accepted, a new one when it was refused. An accepted project must also come back
// byte for byte when written and read again.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/files.h"
#include "fuzz_checks.h"
#include "seed_projects.h"

namespace {

using Bytes = std::vector<uint8_t>;

/// One headless platform for the whole run, removed with its start directory at exit.
HeadlessPlatform& FuzzPlatform() {
  static HeadlessPlatform platform;
  SetActivePlatform(&platform);
  return platform;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The file of the seed project.
const Bytes& SeedFile(const std::string& directory) {
  static const Bytes seed = [&] {
    StartAfresh();
    BuildFullProject();
    Require(ProjectIsConsistent() && WriteProject("B:SEED.DAT") == 0);
    return ReadBytes(directory + "/SEED.DAT");
  }();
  return seed;
}

/// The seed with the bytes taken as changes of three bytes each: an offset of two bytes
/// and the new value.
Bytes ChangedSeed(const Bytes& seed, const uint8_t* data, size_t size) {
  Bytes changed = seed;
  for (size_t i = 0; i + 2 < size; i += 3) {
    size_t at = static_cast<size_t>(data[i] | (data[i + 1] << 8)) % changed.size();
    changed[at] = data[i + 2];
  }
  return changed;
}

void ReadAndCheck(HeadlessPlatform& platform, const uint8_t* data, size_t size) {
  StartAfresh();
  WriteBytes(platform.startDir + "/FUZZ.DAT", data, size);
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
  Require(ReadBytes(platform.startDir + "/FIRST.DAT") ==
          ReadBytes(platform.startDir + "/SECOND.DAT"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessPlatform& platform = FuzzPlatform();
  ReadAndCheck(platform, data, size);
  Bytes changed = ChangedSeed(SeedFile(platform.startDir), data, size);
  ReadAndCheck(platform, changed.data(), changed.size());
  return 0;
}
