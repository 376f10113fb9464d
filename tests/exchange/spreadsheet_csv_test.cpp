// CSV job tables as real spreadsheets save them: the program's own CSV export, opened and
// saved again by gnumeric (ssconvert) and by LibreOffice (soffice --headless, with a
// profile of its own in German for the decimal comma) in the dialects they offer (commas,
// semicolons, tabs; UTF-8 and Windows-1252; their own date and number forms), imports as
// the same project as the export itself.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "exchange_test.h"
#include "generated_projects.h"
#include "imported_table.h"

namespace {

namespace fs = std::filesystem;

/// A LibreOffice profile whose locale is German, so that it saves numbers with a decimal
/// comma.
constexpr const char* kGermanProfile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" "
    "oor:op=\"fuse\"><value>de-DE</value></prop></item>\n"
    "</oor:items>\n";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

/// A directory of its own for the spreadsheets' runs, their home and profiles in it,
/// removed afterwards.
struct SpreadsheetRun {
  fs::path dir;
  SpreadsheetRun() {
    dir = fs::temp_directory_path() /
          ("zt-sheets-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
           std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "german" / "user");
    std::ofstream(dir / "german" / "user" / "registrymodifications.xcu") << kGermanProfile;
  }
  ~SpreadsheetRun() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  /// Runs the command in the directory with its home there; false when it failed.
  bool Run(const std::string& command) const {
    const std::string line = "cd '" + dir.string() + "' && HOME='" + (dir / "home").string() +
                             "' " + command + " >>tools.log 2>&1 </dev/null";
    return std::system(line.c_str()) == 0;
  }
  /// LibreOffice opening ours.csv as the export writes it (UTF-8, English numbers) and
  /// saving it with the filter options into the directory out; profile "english" or
  /// "german".
  std::string LibreOffice(const std::string& profile, const std::string& options,
                          const std::string& out) const {
    return "soffice -env:UserInstallation=file://" + (dir / profile).string() +
           " --headless --infilter=CSV:44,34,76,1,,1033 --convert-to 'csv:Text - txt - csv "
           "(StarCalc):" +
           options + "' --outdir " + out + " ours.csv";
  }
};

struct Dialect {
  const char* what;
  std::string command;
  std::string saved;  // the file it writes, in the run's directory
  std::string shows;  // what the saved table must hold to be of that dialect
  bool windows1252;
};

class SpreadsheetCsvTest : public ExchangeTest {};

TEST_F(SpreadsheetCsvTest, TablesTheSpreadsheetsSavedComeInAsTheProgramsOwn) {
  ASSERT_TRUE(HaveTool("ssconvert") && HaveTool("soffice")) << "make test installs both";
  SpreadsheetRun run;
  GenerateJobs(7, 24);
  Prepare();
  std::ofstream(run.dir / "ours.csv", std::ios::binary) << CsvJobTable();
  const std::string own = ReadText(run.dir / "ours.csv");
  ASSERT_NE(own.find("\xC3"), std::string::npos) << "the names hold letters beyond ASCII";
  ImportResult result;
  StartTestProject();
  ASSERT_TRUE(ImportCsv(own, ImportOptions{}, result)) << result.error;
  const std::vector<std::string> expected = ImportedTable();

  const Dialect dialects[] = {
      {"gnumeric, commas", "ssconvert ours.csv gnumeric.csv", "gnumeric.csv", "/06/", false},
      {"gnumeric, semicolons",
       "ssconvert --export-type=Gnumeric_stf:stf_assistant -O 'separator=;' ours.csv "
       "gnumeric-semicolon.csv",
       "gnumeric-semicolon.csv", "Number;Name;", false},
      {"gnumeric, tabs in Windows-1252",
       "ssconvert --export-type=Gnumeric_stf:stf_assistant -O 'separator=\"\t\" "
       "charset=WINDOWS-1252' ours.csv gnumeric-tab.csv",
       "gnumeric-tab.csv", "Number\tName\t", true},
      {"LibreOffice, commas in UTF-8", run.LibreOffice("english", "44,34,76", "comma"),
       "comma/ours.csv", "Number,Name,", false},
      {"LibreOffice in German, semicolons in UTF-8",
       run.LibreOffice("german", "59,34,76", "semicolon"), "semicolon/ours.csv", ",5;", false},
      {"LibreOffice in German, tabs in Windows-1252", run.LibreOffice("german", "9,34,1", "tab"),
       "tab/ours.csv", ",5\t", true},
  };
  for (const Dialect& d : dialects) {
    ASSERT_TRUE(run.Run(d.command)) << d.what << ":\n" << ReadText(run.dir / "tools.log");
    const std::string saved = ReadText(run.dir / d.saved);
    EXPECT_NE(saved.find(d.shows), std::string::npos) << d.what << ":\n" << saved;
    StartTestProject();
    ASSERT_TRUE(ImportCsv(saved, ImportOptions{}, result)) << d.what << ": " << result.error;
    EXPECT_EQ(ImportedTable(), expected) << d.what << ":\n" << saved;
    bool readAs1252 = false;
    for (const ImportNote& note : result.notes) {
      readAs1252 = readAs1252 || NoteLine(note) == "table: not UTF-8; read as Windows-1252";
    }
    EXPECT_EQ(readAs1252, d.windows1252) << d.what;
  }
}

}  // namespace
