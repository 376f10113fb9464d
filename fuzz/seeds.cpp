// Writes the seed corpus of the fuzz targets: valid files as the program itself writes
// them, so that fuzzing starts from inputs that reach past the first checks.
//   zt_fuzz_seeds DIR  writes DIR/project_fuzz/*.DAT, DIR/settings_fuzz/*.WRK, the exports
//                      DIR/import_fuzz/*.XML and *.CSV, DIR/json_fuzz/*.JSN, the typed entries
//                      DIR/prereq_fuzz/*.TXT and DIR/skill_level_fuzz/*.TXT, and the
//                      screens DIR/stream_fuzz/*.TXT
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/files.h"
#include "reports/reports.h"
#include "exchange/exchange.h"
#include "seed_projects.h"

namespace fs = std::filesystem;

namespace {

struct ProjectSeed {
  const char* name;
  std::function<void()> build;
};

const ProjectSeed kProjectSeeds[] = {
    {"EMPTY.DAT", [] {}},
    {"FIVE.DAT", [] { BuildChainOfJobs(5); }},
    {"SIX.DAT", [] { BuildChainOfJobs(6); }},
    {"FULL.DAT", [] { BuildFullProject(); }},
    {"MOST.DAT", [] { BuildChainOfJobs(kMaxJobCount); }},
    {"OLDDAYS.DAT",
     [] {
       project.header.timeScale.Set("DAYS");
       project.header.revisionNumber = 1234;
       BuildChainOfJobs(2);
     }},
};

struct SettingsSeed {
  const char* name;
  std::function<void()> set;
  int16_t marker;  ///< 0 as the program writes it; -1 a file of which only the path counts
};

void FullSettings() {
  project.reporterName.Set("Ann Lee");
  project.projectFileName.Set("HARBOUR.DAT");
  project.dataPath.Set("C:\\PLANS\\1987");
  project.currencySymbol.Set("E");
  toolkit.dayFirst = true;
  project.nameEachPage = true;
  PrinterSetup& printer = project.printerSetup;
  printer.printerFile.Set("REPORT.TXT");
  printer.pageWidth = 132;
  printer.pageLength = 72;
  printer.useFormFeeds = true;
  printer.singleSheets = true;
  printer.setupCount = 3;
  printer.setupCodes[0] = 27;
  printer.setupCodes[1] = 69;
  printer.setupCodes[2] = 15;
  SetColorMode(true);
}

const SettingsSeed kSettingsSeeds[] = {
    {"DEFAULTS.WRK", [] {}, 0},
    {"FULL.WRK", FullSettings, 0},
    {"PATHONLY.WRK", [] { project.dataPath.Set("C:\\PLANS"); }, -1},
};

/// An entry as the user types it into a field of the job form.
struct TextSeed {
  const char* target;  ///< the fuzz target whose corpus it belongs to
  const char* name;
  const char* text;
};

const TextSeed kTextSeeds[] = {
    {"prereq_fuzz", "ONE.TXT", "7"},
    {"prereq_fuzz", "SEVERAL.TXT", "1,2,15,300"},
    {"prereq_fuzz", "GAPS.TXT", ",4,,0012,"},
    {"prereq_fuzz", "NINE.TXT", "1,2,3,4,5,6,7,8,9"},
    {"prereq_fuzz", "TEN.TXT", "1,2,3,4,5,6,7,8,9,10"},
    {"prereq_fuzz", "NONE.TXT", "0"},
    {"skill_level_fuzz", "TENTHS.TXT", "2.5"},
    {"skill_level_fuzz", "LARGEST.TXT", "999.9"},
    {"skill_level_fuzz", "WHOLE.TXT", "12 "},
    {"skill_level_fuzz", "POINT.TXT", ".5"},
    {"skill_level_fuzz", "TWOPOINT.TXT", "1.2.3"},
    // Screens of chart rows moved three columns sideways: on a terminal whose blanks take
    // the background, moved the other way where they do not (also where the cursor may
    // not move in insert mode), with some rows moved down too where inserts fill only the
    // cells they move, and on a wider terminal.
    {"stream_fuzz", "LEFT.TXT",
     "A01%41041<41241A41841,41F41:41441>41641%41041<41241A41841,41F"
     "41:41441>41641%44Ad#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#"
     "a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;"},
    {"stream_fuzz", "RIGHT.TXT",
     "@01%41041<41241A41841,41F41:41441>41641%41041<41241A41841,41F"
     "41:41441>41641%44Ad)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)"
     "a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;"},
    {"stream_fuzz", "STAYPUT.TXT",
     "@21%41041<41241A41841,41F41:41441>41641%41041<41241A41841,41F"
     "41:41441>41641%44Ad)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)"
     "a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;d)a;"},
    {"stream_fuzz", "PARTFILL.TXT",
     "E01%41041<41241A41841,41F41:41441>41641%41041<41241A41841,41F"
     "41:41441>41641%46Jd#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#"
     "a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;"},
    {"stream_fuzz", "WIDE.TXT",
     "H01%41041<41241A41841,41F41:41441>41641%41041<41241A41841,41F"
     "41:41441>41641%44Ad#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#"
     "a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;d#a;"},
};

bool WriteSeed(const fs::path& file, const uint8_t* bytes, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

/// The file of the most jobs a project holds with one record of five jobs more, which the
/// reader refuses as more than fit in memory.
bool WriteTooManyJobs(const fs::path& directory) {
  std::ifstream in(directory / "MOST.DAT", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() < 2 * kProjectRecordSize) {
    std::fputs("zt_fuzz_seeds: MOST.DAT is too short\n", stderr);
    return false;
  }
  const std::vector<uint8_t> lastRecord(bytes.end() - kProjectRecordSize, bytes.end());
  bytes.insert(bytes.end(), lastRecord.begin(), lastRecord.end());
  return WriteSeed(directory / "TOOMANY.DAT", bytes.data(), bytes.size());
}

bool WriteProjectSeeds(HeadlessPlatform& platform, const fs::path& directory) {
  for (const ProjectSeed& seed : kProjectSeeds) {
    StartAfresh();
    seed.build();
    if (!ProjectIsConsistent() || WriteProject(std::string("B:") + seed.name) != 0) {
      std::fprintf(stderr, "zt_fuzz_seeds: %s could not be made\n", seed.name);
      return false;
    }
    std::error_code failed;
    fs::copy_file(fs::path(platform.startDir) / seed.name, directory / seed.name,
                  fs::copy_options::overwrite_existing, failed);
    if (failed) {
      std::fprintf(stderr, "zt_fuzz_seeds: %s: %s\n", seed.name, failed.message().c_str());
      return false;
    }
  }
  return WriteTooManyJobs(directory);
}

bool WriteSettingsSeeds(const fs::path& directory) {
  for (const SettingsSeed& seed : kSettingsSeeds) {
    StartAfresh();
    DecodeSettings(nullptr, 0);  // the defaults of a first run
    seed.set();
    uint8_t record[kSettingsRecordSize];
    EncodeSettings(record);
    record[0] = static_cast<uint8_t>(seed.marker & 0xFF);
    record[1] = static_cast<uint8_t>((seed.marker >> 8) & 0xFF);
    if (!WriteSeed(directory / seed.name, record, sizeof record)) {
      std::fprintf(stderr, "zt_fuzz_seeds: %s could not be written\n", seed.name);
      return false;
    }
  }
  return true;
}

/// The exports of the small seed projects as MSPDI and CSV, the documents the import
/// readers take, and in the project text form.
bool WriteImportSeeds(const fs::path& directory, const fs::path& jsonDirectory) {
  constexpr int16_t kMostImportSeedJobs = 20;
  for (const ProjectSeed& seed : kProjectSeeds) {
    StartAfresh();
    seed.build();
    if (project.jobCount > kMostImportSeedJobs) {
      continue;
    }
    computeSchedule();
    EnterReportOptions();
    const std::string stem = fs::path(seed.name).stem().string();
    const std::string mspdi = MspdiProject();
    const std::string csv = CsvJobTable();
    const std::string json = JsonProject();
    if (!WriteSeed(directory / (stem + ".XML"), reinterpret_cast<const uint8_t*>(mspdi.data()),
                   mspdi.size()) ||
        !WriteSeed(directory / (stem + ".CSV"), reinterpret_cast<const uint8_t*>(csv.data()),
                   csv.size()) ||
        !WriteSeed(jsonDirectory / (stem + ".JSN"), reinterpret_cast<const uint8_t*>(json.data()),
                   json.size())) {
      std::fprintf(stderr, "zt_fuzz_seeds: the import seeds of %s could not be written\n",
                   seed.name);
      return false;
    }
  }
  return true;
}

bool WriteTextSeeds(const fs::path& corpus) {
  for (const TextSeed& seed : kTextSeeds) {
    const fs::path directory = corpus / seed.target;
    std::error_code failed;
    fs::create_directories(directory, failed);
    if (!WriteSeed(directory / seed.name, reinterpret_cast<const uint8_t*>(seed.text),
                   std::strlen(seed.text))) {
      std::fprintf(stderr, "zt_fuzz_seeds: %s could not be written\n", seed.name);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zt_fuzz_seeds DIR\n", stderr);
    return 2;
  }
  const fs::path projects = fs::path(argv[1]) / "project_fuzz";
  const fs::path settings = fs::path(argv[1]) / "settings_fuzz";
  const fs::path imports = fs::path(argv[1]) / "import_fuzz";
  const fs::path jsons = fs::path(argv[1]) / "json_fuzz";
  std::error_code failed;
  fs::create_directories(projects, failed);
  fs::create_directories(settings, failed);
  fs::create_directories(imports, failed);
  fs::create_directories(jsons, failed);
  HeadlessPlatform platform;
  SetActivePlatform(&platform);
  bool written = WriteProjectSeeds(platform, projects) && WriteSettingsSeeds(settings) &&
                 WriteImportSeeds(imports, jsons) && WriteTextSeeds(argv[1]);
  SetActivePlatform(nullptr);
  return written ? 0 : 1;
}
