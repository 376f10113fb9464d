// The project text form: generated projects of every kind and every project file of the
// fuzz corpus that the reader accepts come back byte for byte through it; a table of
// faulty fields is refused with the path of the field, and the JSON Schema in doc/,
// checked by python3-jsonschema, takes every export and refuses those faults too; the
// JSON reader's bounds hold.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/files.h"
#include "exchange_test.h"
#include "generated_projects.h"

namespace {

namespace fs = std::filesystem;

// The helpers work on the one global project, which reading a file or importing text replaces. A
// round trip therefore keeps the bytes written first as a string and compares them with what is
// written after the import.
class JsonFormTest : public ExchangeTest {
 protected:
  // StartPath(name) and the project path "B:" + name lead to the same file, so tests can write
  // through the program and read the bytes back directly.
  std::string Bytes(const std::string& name) const { return FileText(StartPath(name)); }

  /// Writes the project in memory as a project file, loaded and unchanged, as the import
  /// command writes it; its bytes.
  std::string Written(const std::string& name) const {
    // Both flags are set to fixed values before each write, so a project built in memory and one
    // just imported are written from the same state and cannot differ through them.
    project.header.projectLoaded = true;
    project.header.projectChanged = false;
    // The same names are used for one project after another. Removing the old file first means the
    // bytes returned can only come from this write.
    std::filesystem::remove(StartPath(name));
    EXPECT_EQ(WriteNewProjectFile("B:" + name), 0) << name;
    return Bytes(name);
  }

  /// Reads the project file, goes through the text form and writes what it read back:
  /// the bytes of the file written.
  std::string ThroughText(const std::string& name, const std::string& what) const {
    // The order matters: the file fills the global project, JsonProject exports it, and ImportJson
    // then builds the project anew from the text alone. The notes must stay empty because this
    // form is meant to carry the project without loss.
    EXPECT_EQ(ReadProject("B:" + name), 0) << what;
    const std::string text = JsonProject();
    ImportResult result;
    EXPECT_TRUE(ImportJson(text, result)) << what << ": " << result.error;
    EXPECT_TRUE(result.notes.empty()) << what;
    return Written("BACK.DAT");
  }

  /// The project written, then through the text form: the same bytes.
  void ComesBack(const std::string& what) const {
    // The first bytes must be taken before ThroughText runs, since that replaces the project in
    // memory.
    const std::string before = Written("BEFORE.DAT");
    EXPECT_EQ(ThroughText("BEFORE.DAT", what), before) << what;
  }
};

TEST_F(JsonFormTest, GeneratedProjectsOfEveryKindComeBackByteForByte) {
  for (const Generated& g : kGeneratedKinds) {
    GenerateKind(g);
    // The quotes and the backslash need escapes in JSON, and the byte 0x82 lies outside ASCII, so
    // the title passes only if both escaping and character conversion work in both directions.
    project.header.title.Set("Harbour \"North\" \\ \x82t\x82");
    project.header.slipDate = 3;
    project.header.revisionNumber = 998;
    project.header.findCriticalPath = g.seed % 2 == 0;
    // The header has changed since the jobs were generated, and the import computes the schedule
    // afresh; without this call the file written first could hold another schedule than the one
    // that comes back.
    computeSchedule();
    ComesBack(std::string(g.timeScale) + " seed " + std::to_string(g.seed));
  }
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    StartTestProject();
    project.header.skills[3].salary = 4321;
    project.header.skills[9].title.Set("Crane \xe1\xe2\xfe");
    // The seeds vary the cost scales: the manpower scale is 3 for even seeds and 6 for odd ones,
    // the direct cost scale 0 for seeds 3 and 6 and 3 for the rest. These are values the importer
    // accepts.
    project.header.manpowerCostScale = static_cast<int16_t>(seed % 2 == 0 ? 3 : 6);
    project.header.directCostScale = static_cast<int16_t>(seed % 3 == 0 ? 0 : 3);
    // The job counts range from small to large without passing the limit of 300: seed 1 gives 5 +
    // 37 = 42 jobs, seed 7 gives 5 + 259 = 264, and seed 8 gives 5, because 296 % 296 is 0.
    GenerateJobs(seed, 5 + static_cast<int>(seed * 37 % 296));
    computeSchedule();
    for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
      JobAt(n).levelled = n % 7 == 0;
    }
    // The schedule is computed again after the levelled marks are set, so that the file written
    // holds the schedule belonging to the jobs as they now stand.
    computeSchedule();
    ComesBack("jobs seed " + std::to_string(seed));
  }
}

TEST_F(JsonFormTest, EveryCharacterOfANameComesBack) {
  std::string all;
  // This gathers the 223 byte values from 32 to 255 without 127. Values below 32 and 127 are left
  // out; the table of faults shows a tab in a name being refused.
  for (int ch = 32; ch < 256; ++ch) {
    if (ch != 127) {
      all.push_back(static_cast<char>(ch));
    }
  }
  // A name holds at most 30 characters, so the text is dealt out over jobs: jobs 1 to 7 take 30
  // each and job 8 the remaining 13. At n = 9 the offset 240 is past the end and the loop stops.
  for (int16_t n = 1; static_cast<size_t>(n - 1) * 30 < all.size(); ++n) {
    AddJob(n, 2).name.Set(all.substr(static_cast<size_t>(n - 1) * 30, 30));
  }
  computeSchedule();
  ComesBack("every character");
}

/// The project files of the fuzz corpus, those in the tree and those the seed writer
/// made in the build.
std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  for (const char* root : {ZT_SOURCE_DIR, ZT_BINARY_DIR}) {
    const fs::path dir = fs::path(root) / "fuzz" / "corpus" / "project_fuzz";
    std::error_code error;
    // With the error code, a directory that does not exist yields an empty range instead of an
    // exception, so a root without a corpus simply adds no files.
    for (const auto& entry : fs::directory_iterator(dir, error)) {
      files.push_back(entry.path());
    }
  }
  return files;
}

TEST_F(JsonFormTest, EveryProjectFileOfTheCorpusTheReaderTakesComesBack) {
  int accepted = 0;
  for (const fs::path& file : CorpusFiles()) {
    fs::copy_file(file, StartPath("CORPUS.DAT"), fs::copy_options::overwrite_existing);
    // Each file is read over a fresh test project, so nothing is left from the file before, not
    // even when that one was refused halfway.
    StartTestProject();
    if (ReadProject("B:CORPUS.DAT") != 0) {
      continue;
    }
    ++accepted;
    // The text form carries no stored schedule: it comes back computed.
    computeSchedule();
    // The expected bytes are those of the project with its schedule computed, not those of the
    // corpus file. ThroughText then reads CORPUS.DAT again, with whatever schedule it stores, and
    // the import has to arrive at the computed one.
    const std::string computed = Written("COMPUTED.DAT");
    EXPECT_EQ(ThroughText("CORPUS.DAT", file.string()), computed) << file;
  }
  // Files the reader refuses are skipped, so without this floor the test would also pass with an
  // empty corpus or a reader that refuses everything.
  EXPECT_GE(accepted, 5);
}

/// A small project whose export the faults below change.
void BuildSmallProject() {
  // The faults search for these exact values, so a change here needs a matching change in the
  // table. The job numbers skip from 2 to 5 on purpose useful to the paths: job 5 is jobs[2],
  // which keeps list positions and job numbers apart in the expected messages.
  project.header.title.Set("Bridge");
  project.header.skills[1].title.Set("Mason");
  project.header.skills[1].salary = 120;
  AddJob(1, 3).name.Set("Dig");
  AddJob(2, 4, {1}).name.Set("Pour");
  AddJob(5, 2, {1, 2}).name.Set("Cure");
  computeSchedule();
}

struct Fault {
  const char* from;   ///< the text of the export changed (its first occurrence)
  std::string to;     ///< and what it becomes
  const char* error;  ///< the importer's refusal
  bool schemaSees;    ///< a schema can tell: the fault lies within one field
};

// Each row is a text replacement in the export of the small project, so its first text must match
// the spacing and field order of JsonProject exactly. Positions in the paths count from 0. As only
// the first occurrence changes, "prereqs": [] hits job 1; making it wait for job 5, which already
// waits for job 1, gives the loop. The last row names a line and column of the export and so
// depends on its layout.
const Fault kFaults[] = {
    {"\"length\": 3,", "\"length\": 1200,", "jobs[0].length: 1200 is more than 999", true},
    {"\"length\": 3,", "\"length\": 1.5,", "jobs[0].length: 1.5 is not a whole number", true},
    {"\"length\": 3,", "\"length\": \"3\",", "jobs[0].length: a number is wanted", true},
    {"\"length\": 3,", "", "jobs[0].length: missing", true},
    {"\"length\": 3,", "\"length\": 3, \"colour\": 1,",
     "jobs[0].colour: not a field of the project text form", true},
    {"\"length\": 4,", "\"length\": -1,", "jobs[1].length: -1 is less than 0", true},
    {"\"number\": 5,", "\"number\": 301,", "jobs[2].number: 301 is more than 300", true},
    {"\"prereqs\": [1, 2]", "\"prereqs\": [1, 1]", "jobs[2].prereqs[1]: job 1 is listed twice",
     true},
    {"\"prereqs\": [1, 2]", "\"prereqs\": [1, 2, 3, 4, 6, 7, 8, 9, 10, 11]",
     "jobs[2].prereqs: 10 job numbers are more than 9", true},
    {"\"name\": \"Dig\"", "\"name\": \"Dig \\u20ac\"",
     "jobs[0].name: \"Dig \u20ac\" has a character the project cannot hold", true},
    {"\"name\": \"Dig\"", "\"name\": \"Dig\\t\"",
     "jobs[0].name: \"Dig\\u0009\" has a character the project cannot hold", true},
    {"\"name\": \"Dig\"", "\"name\": \"Dig \\u263a\"",
     "jobs[0].name: \"Dig \u263a\" has a character the project cannot hold", true},
    {"\"name\": \"Dig\"", "\"name\": \"" + std::string(31, 'x') + "\"",
     "jobs[0].name: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" is longer than 30 characters", true},
    {"\"manpower\": [0, 0, 0, 0, 0, 0, 0, 0, 0]", "\"manpower\": [0, 0, 0]",
     "jobs[0].manpower: 3 numbers are fewer than 9", true},
    {"\"manpower\": [0, 0, 0, 0, 0, 0, 0, 0, 0]", "\"manpower\": [10000, 0, 0, 0, 0, 0, 0, 0, 0]",
     "jobs[0].manpower[0]: 10000 is more than 9999", true},
    {"\"completed\": false", "\"completed\": 0", "jobs[0].completed: true or false is wanted",
     true},
    {"\"deadline\": 0", "\"deadline\": 10000", "jobs[0].deadline: 10000 is more than 9999", true},
    {"\"timeScale\": \"Days\"", "\"timeScale\": \"Hours\"",
     "header.timeScale: \"Hours\" is not \"Days\" or \"Weeks\"", true},
    {"\"directCostScale\": 3", "\"directCostScale\": 4",
     "header.directCostScale: 4 is not 0, 3 or 6", true},
    {"\"directCostUnit\": \"K$\"", "\"directCostUnit\": \"\"",
     "header.directCostUnit: a cost unit is never empty", true},
    {"\"manpowerCostUnit\": \"$\"", "\"manpowerCostUnit\": \"\"",
     "header.manpowerCostUnit: a cost unit is never empty", true},
    {"\"formatVersion\": 120", "\"formatVersion\": 256",
     "header.formatVersion: 256 is more than 255", true},
    {"\"startDate\": \"1985-06-17\"", "\"startDate\": \"1985-02-30\"",
     "header.startDate: \"1985-02-30\" is not a date YYYY-MM-DD from 1977 to 2076", true},
    {"\"startDate\": \"1985-06-17\"", "\"startDate\": \"2077-01-04\"",
     "header.startDate: \"2077-01-04\" is not a date YYYY-MM-DD from 1977 to 2076", true},
    {"\"slipDate\": 0", "\"slipDate\": 10000", "header.slipDate: 10000 is more than 9999", true},
    {"\"title\": \"Bridge\"", "\"title\": null", "header.title: a text is wanted", true},
    {"\"salary\": 120", "\"salary\": -1", "skills[0].salary: -1 is less than 0", true},
    {",\n    {\"title\": \"Skill # 9\", \"salary\": 0}", "", "skills: 8 skills are fewer than 9",
     true},
    {"\"monday\": true, \"tuesday\": true, \"wednesday\": true, \"thursday\": true, \"friday\": "
     "true",
     "\"monday\": false, \"tuesday\": false, \"wednesday\": false, \"thursday\": false, "
     "\"friday\": false",
     "calendar.workingDays: no day is a working day", true},
    {"\"holidays\": [", "\"holidays\": [\"1985-07-04\", ",
     "calendar.holidays[1]: \"1985-07-04\" does not come after \"1985-07-04\"", true},
    {"\"format\": \"ztk-project\"", "\"format\": \"other\"", "format: \"ztk-project\" is wanted",
     true},
    {"\"version\": 1", "\"version\": 2", "version: 2 is more than 1", true},
    {"\"listOrder\": [", "\"listOrder\": [\"1\", ", "listOrder[0]: a number is wanted", true},
    // Faults across fields, which the schema cannot see.
    {"\"number\": 5,", "\"number\": 2,", "jobs[2].number: job 2 is given twice", false},
    {"\"prereqs\": [1, 2]", "\"prereqs\": [1, 7]",
     "jobs[2].prereqs[1]: job 7 is not in the project", false},
    {"\"prereqs\": []", "\"prereqs\": [5]", "jobs: the prerequisites make a loop", false},
    {"\"workDone\": 0", "\"workDone\": 4", "jobs[0].workDone: 4 is more than the length 3", false},
    {"\"holidays\": [", "\"holidays\": [\"1985-12-31\", ",
     "calendar.holidays[1]: \"1985-07-04\" does not come after \"1985-12-31\"", false},
    {"\"listOrder\": [", "\"listOrder\": [9, ", "listOrder[0]: job 9 is not in the project", false},
    {"\"scheduleOrder\": [1, ", "\"scheduleOrder\": [", "scheduleOrder: job 1 is missing", false},
    // Not JSON at all.
    {"\"jobs\": [", "\"jobs\": [[", "line 42, column 14: a comma or ] is wanted", false},
};

std::string Changed(const std::string& text, const Fault& fault) {
  std::string changed = text;
  const size_t at = changed.find(fault.from);
  // This is an EXPECT because ASSERT macros cannot be used in a function that returns a value. The
  // check below then keeps replace from throwing on npos, and the unchanged text is returned with
  // the failure already recorded.
  EXPECT_NE(at, std::string::npos) << fault.from;
  if (at != std::string::npos) {
    changed.replace(at, std::string_view(fault.from).size(), fault.to);
  }
  return changed;
}

TEST_F(JsonFormTest, AFaultyFieldIsRefusedWithItsPath) {
  BuildSmallProject();
  // The text is taken once, before the loop, because each refused import empties the project it
  // was exported from.
  const std::string text = JsonProject();
  for (const Fault& fault : kFaults) {
    ImportResult result;
    // Without a job in memory the count of 0 below would prove nothing. Number 9 is free again in
    // each round because the refusal before it cleared the project.
    AddJob(9, 1);  // something for the refusal to clear
    EXPECT_FALSE(ImportJson(Changed(text, fault), result)) << fault.error;
    EXPECT_EQ(result.error, fault.error);
    EXPECT_EQ(project.jobCount, 0) << fault.error;
  }
  // The computed values are not read: the schedule is computed afresh.
  Fault computed{"\"earlyStart\": 3, \"earlyFinish\": 7", "\"earlyStart\": 30, \"earlyFinish\": 70",
                 "", true};
  ImportResult result;
  ASSERT_TRUE(ImportJson(Changed(text, computed), result)) << result.error;
  // The new export shows 3 and 7 again, not 30 and 70: job 2 starts when the 3 days of job 1 are
  // over and lasts 4.
  EXPECT_EQ(JsonProject(), text);
}

TEST_F(JsonFormTest, TheReadersBoundsHold) {
  // Nine brackets are one more than the depth of 8 allowed, and the ninth stands in column 9,
  // where the error is reported.
  const std::string deep = std::string(9, '[') + "1" + std::string(9, ']');
  std::string items = "[0";
  // The list gets 1001 items. Item k stands in column 2k, so the first one too many is at column
  // 2002.
  for (int i = 0; i < 1000; ++i) {
    items += ",0";
  }
  items += "]";
  // The columns show where the reader stops. For a string or number that is too long it is just
  // past the first excess character: 41 digits fill columns 2 to 42, and the error names 43. In
  // [01] the number ends after the 0, so the 1 is met where a comma or bracket should be. The
  // bytes ED A0 80 would encode a surrogate, which UTF-8 does not allow.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {deep, "line 1, column 9: nested deeper than 8"},
      {"[\"" + std::string(1100, 'a') + "\"]",
       "line 1, column 1028: a string longer than 1024 bytes"},
      {std::string((4u << 20) + 1, ' '), "the text is longer than 4194304 bytes"},
      {items, "line 1, column 2002: more than 1000 items in one list"},
      {"[\"\xc3\"]", "line 1, column 3: a string that is not UTF-8"},
      {"[\"\xed\xa0\x80\"]", "line 1, column 3: a string that is not UTF-8"},
      {"[\"\\ud800\"]", "line 1, column 9: a lone surrogate in a string"},
      {"[01]", "line 1, column 3: a comma or ] is wanted"},
      {"[1] x", "line 1, column 5: the text goes on after the value"},
      {"[" + std::string(41, '1') + "]", "line 1, column 43: a number longer than 40 characters"},
      {"", "line 1, column 1: a value is wanted"},
  };
  for (const auto& c : cases) {
    ImportResult result;
    EXPECT_FALSE(ImportJson(c.text, result)) << c.error;
    EXPECT_EQ(result.error, c.error);
  }
}

/// A directory of its own for one run of the schema checker, removed afterwards.
struct SchemaRun {
  // The object's address is part of the name, so two runs alive at the same time in one process
  // get different directories.
  fs::path dir = fs::temp_directory_path() /
                 ("zt-schema-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
  SchemaRun() { fs::create_directories(dir); }
  ~SchemaRun() {
    // The error code form of remove_all reports failure without throwing, which matters in a
    // destructor, where an exception would end the program.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  void Add(const std::string& name, const std::string& text) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before Check starts the script.
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  /// Runs the checker; its report.
  std::string Check() const {
    // Standard output and error output both go to report.txt, so a Python error shows up in the
    // comparison of the report instead of being lost.
    const std::string command = std::string("/usr/bin/python3 ") + ZT_SOURCE_DIR +
                                "/tests/exchange/check_schema.py " + ZT_SOURCE_DIR +
                                "/doc/ztk-project.schema.json '" + dir.string() + "' > '" +
                                (dir / "report.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "report.txt");
    std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The exit status becomes the first line of the report, so one string comparison covers both
    // the verdict and the counts.
    return (status == 0 ? "passed\n" : "failed\n") + report;
  }
};

TEST_F(JsonFormTest, TheSchemaTakesEveryExportAndRefusesTheFaults) {
  ASSERT_TRUE(fs::exists("/usr/bin/python3"));
  SchemaRun run;
  int files = 0;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    StartTestProject();
    GenerateJobs(seed, 10 + static_cast<int>(seed * 61 % 290));
    computeSchedule();
    run.Add("valid-seed" + std::to_string(seed) + ".json", JsonProject());
    ++files;
  }
  StartTestProject();
  std::string all;
  // Here 127 becomes a space instead of being dropped, so the text has 224 characters and the last
  // of the 8 names gets 14.
  for (int ch = 32; ch < 256; ++ch) {
    all.push_back(ch == 127 ? ' ' : static_cast<char>(ch));
  }
  for (int16_t n = 1; static_cast<size_t>(n - 1) * 30 < all.size(); ++n) {
    AddJob(n, 1).name.Set(all.substr(static_cast<size_t>(n - 1) * 30, 30));
  }
  run.Add("valid-characters.json", JsonProject());
  ++files;
  StartTestProject();
  // The date faults look for "1985-06-17" in the export, so the start date is fixed to it here;
  // Date takes month, day and two-digit year.
  project.header.startDate = Date{6, 17, 85, 0};
  BuildSmallProject();
  const std::string text = JsonProject();
  run.Add("valid-small.json", text);
  ++files;
  int fault = 0;
  for (const Fault& f : kFaults) {
    // Faults between fields are left out because a schema cannot see them; given as invalid files
    // they would be reported as not as named.
    if (f.schemaSees) {
      // The prefix valid or invalid tells the checker which verdict to expect. The number counts
      // the files written, not the rows of kFaults, since skipped rows do not raise it.
      run.Add("invalid-" + std::to_string(++fault) + ".json", Changed(text, f));
      ++files;
    }
  }
  // The number of files is part of the expected report, so a checker that overlooked some of them
  // would fail the test as well.
  EXPECT_EQ(run.Check(), "passed\n" + std::to_string(files) + " files checked, 0 not as named\n");
}

}  // namespace
