// Feeds arbitrary bytes to the settings reader as the file ZENTROV.WRK, then checks that
// the values taken come back unchanged from their own record.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "platform/headless.h"
#include "toolkit/toolkit.h"
#include "project/project.h"

namespace {

/// One headless platform for the whole run, removed with its start directory at exit. It
/// has no colour display, so a file that is not valid never leads to the colour-monitor
/// question, which would wait for keys.
HeadlessPlatform& FuzzPlatform() {
  static HeadlessPlatform platform;
  platform.colorCapable = false;
  SetActivePlatform(&platform);
  return platform;
}

void WriteSettingsBytes(const std::string& directory, const uint8_t* data, size_t size) {
  std::ofstream out(directory + "/" + kSettingsFileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessPlatform& platform = FuzzPlatform();
  ResetToolkit();
  InitToolkitState();
  ResetProject();
  WriteSettingsBytes(platform.startDir, data, size);
  ReadSettings();

  uint8_t first[kSettingsRecordSize];
  EncodeSettings(first);
  DecodeSettings(first, sizeof first);
  uint8_t second[kSettingsRecordSize];
  EncodeSettings(second);
  if (!std::equal(first, first + kSettingsRecordSize, second)) {
    std::abort();
  }
  return 0;
}
