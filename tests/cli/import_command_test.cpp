// ztk import: a plan from an MSPDI document or a CSV job table written as a new project
// file that Load reads, its approximations on stderr; refusals write nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

#include "platform/batch.h"
#include "project/project.h"
#include "files/files.h"
#include "cli/cli_run.h"
#include "cli/commands.h"

namespace {

namespace fs = std::filesystem;

// Imports small plans through RunWith in a directory made for each test and checks the exit
// status, the notes on stderr, the names of the files left there and the project that results.
// Load reads a written file back into the global project, so checks on project and JobAt speak of
// the file loaded last and must follow a successful Load. Two tests send an export back through
// import to show what survives the round trip. The cases that refuse compare the directory's
// listing to show that no file was added.
const std::string kPlan =
    "<?xml version=\"1.0\"?>\n"
    "<Project xmlns=\"http://schemas.microsoft.com/project\">\n"
    "<Title>Shed</Title><StartDate>2027-03-01T08:00:00</StartDate>\n"
    "<Tasks>\n"
    "<Task><UID>1</UID><ID>1</ID><Name>Base</Name><Duration>PT16H0M0S</Duration></Task>\n"
    "<Task><UID>2</UID><ID>2</ID><Name>Walls</Name><Duration>PT20H0M0S</Duration>\n"
    "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>3</Type></PredecessorLink></Task>\n"
    "</Tasks></Project>\n";

class ImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's address and the test's name together keep tests that run at the same time
    // apart.
    dir = fs::temp_directory_path() /
          ("zt-import-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name; otherwise Files would list
    // it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Present in each test, which is why plan.xml appears in each expected listing.
    Write("plan.xml", kPlan);
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& name, const std::string& text) const {
    // Binary mode keeps the \r\n of the CSV tables as written. The temporary stream closes at the
    // end of the statement, so the file is complete on return.
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // A set, because directory_iterator gives the entries in no fixed order.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  /// Loads the project file as Load does; the file error number.
  int Load(const std::string& name) const {
    // The platform is a local object, active only while the file is read. It is taken out again
    // before the function returns, or the active pointer would outlive it. The project read stays
    // in the global for the caller.
    BatchPlatform platform(dir.string());
    SetActivePlatform(&platform);
    StartBatchRun();
    const int status = ReadProject(name);
    SetActivePlatform(nullptr);
    return status;
  }

  fs::path dir;
};

TEST_F(ImportCommandTest, WritesANewProjectFileAndListsTheApproximations) {
  // With days of 8 hours, Base's 16 hours make 2 days and Walls' 20 hours make 2.5, rounded up to
  // 3. The output name is typed in lower case and arrives on disk as SHED.DAT.
  CommandLineRun run = RunWith({"import", "mspdi", Path("plan.xml"), "-o", Path("shed.dat")});
  EXPECT_EQ(run.outcome.exitStatus, kExitSuccess) << run.err;
  EXPECT_EQ(run.out, "");
  // The notes come first, in the order of the plan, and the line of counts last; its "2 notes"
  // counts the two lines above it.
  EXPECT_EQ(run.err, Path("plan.xml") +
                         ": task 2 \"Walls\": duration of 2.5 days rounded up to 3\n" +
                         Path("plan.xml") +
                         ": task 2 \"Walls\": start-to-start link from task 1 \"Base\" taken as "
                         "finish-to-start\n" +
                         Path("plan.xml") +
                         ": 2 jobs, 1 link, 0 skills, 0 holidays and 0 nonworking weeks taken; "
                         "2 notes\n");
  EXPECT_EQ(Files(), (std::set<std::string>{"plan.xml", "SHED.DAT"}));
  ASSERT_EQ(Load("SHED.DAT"), 0);
  EXPECT_EQ(project.header.title.Str(), "Shed");
  // Asserted rather than expected, as the checks below read job 2.
  ASSERT_EQ(project.jobCount, 2);
  EXPECT_EQ(JobAt(2).prereqs[0], 1);
  // Base takes 2 days from day 0, so Walls, linked finish-to-start, runs from 2 to 2 + 3 = 5. Had
  // the start-to-start link been kept, it could have started at 0.
  EXPECT_EQ(JobAt(2).earlyStart, 2);
  EXPECT_EQ(JobAt(2).earlyFinish, 5);
  EXPECT_FALSE(project.header.projectChanged);
}

TEST_F(ImportCommandTest, ManyNotesOfAKindAreOneLineUnlessVerbose) {
  std::string tasks = "<Task><UID>1</UID><ID>1</ID><Name>Base</Name></Task>\n";
  // Tasks 2 to 13 each hang on task 1 with a lag: 12 links and 12 notes of one kind among 13 jobs.
  for (int uid = 2; uid <= 13; ++uid) {
    tasks += "<Task><UID>" + std::to_string(uid) + "</UID><ID>" + std::to_string(uid) +
             "</ID><Name>T</Name><Duration>PT8H0M0S</Duration><PredecessorLink>"
             "<PredecessorUID>1</PredecessorUID><LinkLag>4800</LinkLag></PredecessorLink></Task>\n";
  }
  Write("lags.xml",
        "<Project xmlns=\"http://schemas.microsoft.com/project\">"
        "<StartDate>2027-03-01T08:00:00</StartDate><Tasks>" +
            tasks + "</Tasks></Project>");
  CommandLineRun run = RunWith({"import", "mspdi", Path("lags.xml"), "-o", Path("lags.dat")});
  EXPECT_EQ(run.outcome.exitStatus, kExitSuccess) << run.err;
  // The combined line counts all 12 notes but names just the first three tasks.
  EXPECT_EQ(run.err, Path("lags.xml") +
                         ": lag on a link left out: 12 notes, the first for task 2 \"T\", task 3 "
                         "\"T\", task 4 \"T\"\n" +
                         Path("lags.xml") +
                         ": 13 jobs, 12 links, 0 skills, 0 holidays and 0 nonworking weeks "
                         "taken; 12 notes\n");
  // Writes to another name, since LAGS.DAT exists by now and would be refused.
  CommandLineRun verbose =
      RunWith({"import", "mspdi", Path("lags.xml"), "-o", Path("again.dat"), "--verbose"});
  EXPECT_EQ(verbose.outcome.exitStatus, kExitSuccess) << verbose.err;
  // One line for each of the 12 notes and one for the counts.
  EXPECT_EQ(std::count(verbose.err.begin(), verbose.err.end(), '\n'), 13) << verbose.err;
}

TEST_F(ImportCommandTest, AnExistingFileIsReplacedOnlyWithForce) {
  Write("SHED.DAT", "old");
  // shed.dat meets the existing SHED.DAT because the name is put in upper case before the check,
  // while the message repeats it as typed.
  CommandLineRun refused = RunWith({"import", "mspdi", Path("plan.xml"), "-o", Path("shed.dat")});
  EXPECT_EQ(refused.outcome.exitStatus, kExitFailure);
  EXPECT_EQ(refused.err, "ztk: " + Path("shed.dat") +
                             ": E11-Output file already exists (--force replaces it)\n");
  EXPECT_EQ(Files(), (std::set<std::string>{"plan.xml", "SHED.DAT"}));
  CommandLineRun forced =
      RunWith({"import", "mspdi", Path("plan.xml"), "-o", Path("SHED.DAT"), "--force", "--weeks"});
  EXPECT_EQ(forced.outcome.exitStatus, kExitSuccess) << forced.err;
  // "old" is no project, so a successful Load proves the file was replaced.
  ASSERT_EQ(Load("SHED.DAT"), 0);
  EXPECT_EQ(project.header.timeScale.Str(), "Weeks");
}

TEST_F(ImportCommandTest, RefusalsWriteNothing) {
  Write("notes.txt", "not a plan");
  Write("big.xml",
        "<Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks><Task><UID>1</UID>"
        "</Task></Tasks></Project>");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // A wrong format word, a missing -o or an option that does not fit the format is a usage error;
  // a faulty input or output name is a failure. The XML plan read as CSV fails on its first line,
  // at the quote after version=, which stands inside an unquoted field. The illegal names break
  // the DOS rules in turn: extension, length, space, second dot, wildcard, device name, drive and
  // backslash.
  const std::vector<Case> cases = {
      {{"mspdi", Path("notes.txt"), "-o", Path("a.dat")},
       kExitFailure,
       "not an XML document: line 1"},
      {{"mspdi", Path("big.xml"), "-o", Path("a.dat")}, kExitFailure, "no <StartDate>"},
      {{"mspdi", Path("missing.xml"), "-o", Path("a.dat")}, kExitFailure, "E6-File not found"},
      {{"csv", Path("plan.xml"), "-o", Path("a.dat")},
       kExitFailure,
       "line 1: a quote inside a field"},
      {{"mspdi", Path("plan.xml"), "-o", Path("nodir/a.dat")}, kExitFailure, "no such directory"},
      {{"xml", Path("plan.xml"), "-o", Path("a.dat")}, kExitUsage, "unknown format 'xml'"},
      {{"mspdi", Path("plan.xml")}, kExitUsage, "-o NAME.DAT"},
      {{"mspdi", Path("plan.xml"), "-o", Path("a.txt")}, kExitFailure, "E7-Illegal filename"},
      {{"mspdi", Path("plan.xml"), "-o", Path("verylongname.dat")},
       kExitFailure,
       "E7-Illegal filename"},
      {{"mspdi", Path("plan.xml"), "-o", Path("a b.DAT")}, kExitFailure, "E7-Illegal filename"},
      {{"mspdi", Path("plan.xml"), "-o", Path("X.Y.DAT")}, kExitFailure, "E7-Illegal filename"},
      {{"mspdi", Path("plan.xml"), "-o", Path("*.DAT")}, kExitFailure, "E7-Illegal filename"},
      {{"mspdi", Path("plan.xml"), "-o", Path("CON.DAT")}, kExitFailure, "E7-Illegal filename"},
      {{"mspdi", Path("plan.xml"), "-o", Path("C:\\X.DAT")}, kExitFailure, "E7-Illegal filename"},
      {{"mspdi", Path("plan.xml"), "-o", Path("a.dat"), "--first", "2"}, kExitUsage, "--first"},
      {{"json", Path("plan.xml"), "-o", Path("a.dat")},
       kExitFailure,
       "ztk: " + Path("plan.xml") + ": line 1, column 1: a value is wanted\n"},
      {{"json", Path("plan.xml"), "-o", Path("a.dat"), "--weeks"},
       kExitUsage,
       "--weeks does not apply to json"},
  };
  for (const Case& c : cases) {
    // Copied because the case is const and the command's name has to go in front.
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), "import");
    CommandLineRun run = RunWith(arguments);
    EXPECT_EQ(run.outcome.exitStatus, c.status) << c.arguments[1];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Checked after each case, so a stray file is blamed on the run that left it.
    EXPECT_EQ(Files(), (std::set<std::string>{"plan.xml", "notes.txt", "big.xml"}))
        << c.arguments[1];
  }
}

TEST_F(ImportCommandTest, TheJsonExportComesBackAsTheSameFile) {
  ASSERT_EQ(
      RunWith({"import", "mspdi", Path("plan.xml"), "-o", Path("SHED.DAT")}).outcome.exitStatus,
      kExitSuccess);
  CommandLineRun exported = RunWith({"export", "json", Path("SHED.DAT")});
  ASSERT_EQ(exported.outcome.exitStatus, kExitSuccess) << exported.err;
  Write("shed.json", exported.out);
  CommandLineRun run = RunWith({"import", "json", Path("shed.json"), "-o", Path("again.dat")});
  ASSERT_EQ(run.outcome.exitStatus, kExitSuccess) << run.err;
  // There are no notes this time: Walls was rounded to 3 days by the first import, so the export
  // holds nothing left to approximate.
  EXPECT_EQ(run.err, Path("shed.json") +
                         ": 2 jobs, 1 link, 0 skills, 0 holidays and 0 nonworking weeks taken; 0 "
                         "notes\n");
  auto bytes = [this](const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // Compares whole files, so any field lost or changed on the way through JSON shows, not just
  // those the counts mention.
  EXPECT_EQ(bytes("AGAIN.DAT"), bytes("SHED.DAT"));
  // Base has length 2, so the first length of 3 belongs to Walls, the second job, which the
  // message counts from 0 as jobs[1].
  const size_t at = exported.out.find("\"length\": 3");
  ASSERT_NE(at, std::string::npos);
  // The text found is 11 characters long, so the rest of the document resumes at at + 11 with only
  // the number changed, from 3 to 1200.
  Write("long.json",
        exported.out.substr(0, at) + "\"length\": 1200" + exported.out.substr(at + 11));
  CommandLineRun refused = RunWith({"import", "json", Path("long.json"), "-o", Path("long.dat")});
  EXPECT_EQ(refused.outcome.exitStatus, kExitFailure);
  EXPECT_EQ(refused.err, "ztk: " + Path("long.json") + ": jobs[1].length: 1200 is more than 999\n");
  EXPECT_FALSE(fs::exists(dir / "LONG.DAT"));
}

TEST_F(ImportCommandTest, TheCsvExportComesBackAsTheSameJobs) {
  ASSERT_EQ(
      RunWith({"import", "mspdi", Path("plan.xml"), "-o", Path("SHED.DAT")}).outcome.exitStatus,
      kExitSuccess);
  ASSERT_EQ(RunWith({"export", "csv", Path("SHED.DAT"), "-o", Path("shed.csv")}).outcome.exitStatus,
            kExitSuccess);
  CommandLineRun run = RunWith({"import", "csv", Path("shed.csv"), "-o", Path("again.dat")});
  ASSERT_EQ(run.outcome.exitStatus, kExitSuccess) << run.err;
  ASSERT_EQ(Load("AGAIN.DAT"), 0);
  // Compares the jobs' fields and not the bytes, unlike the JSON round trip.
  ASSERT_EQ(project.jobCount, 2);
  EXPECT_EQ(JobAt(1).name.Str(), "Base");
  EXPECT_EQ(JobAt(2).length, 3);
  EXPECT_EQ(JobAt(2).prereqs[0], 1);
}

TEST_F(ImportCommandTest, AnUnknownCsvColumnIsAUsageErrorUnlessIgnored) {
  Write("jobs.csv", "Number,Name,Length,Remarks\r\n1,Base,2,first\r\n");
  CommandLineRun refused = RunWith({"import", "csv", Path("jobs.csv"), "-o", Path("jobs.dat")});
  EXPECT_EQ(refused.outcome.exitStatus, kExitUsage);
  // A search backwards from position 0 can match only there, so the result 0 means that the text
  // begins with this.
  EXPECT_EQ(refused.err.rfind("ztk: " + Path("jobs.csv") +
                                  ": line 1: column \"Remarks\" unknown; the columns known are "
                                  "Number, Name, Length, Prerequisites, ",
                              0),
            0u)
      << refused.err;
  EXPECT_NE(refused.err.find(" (--ignore-unknown leaves them out)\nTry 'ztk import --help'"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(Files(), (std::set<std::string>{"plan.xml", "jobs.csv"}));
  // The option stands between the format and the file here; options need not come last.
  CommandLineRun ignored =
      RunWith({"import", "csv", "--ignore-unknown", Path("jobs.csv"), "-o", Path("jobs.dat")});
  EXPECT_EQ(ignored.outcome.exitStatus, kExitSuccess) << ignored.err;
  EXPECT_NE(ignored.err.find(": column \"Remarks\": unknown; ignored\n"), std::string::npos)
      << ignored.err;
  ASSERT_EQ(Load("JOBS.DAT"), 0);
  EXPECT_EQ(JobAt(1).name.Str(), "Base");
}

TEST_F(ImportCommandTest, ARefusalNamesTenUnknownColumnsAndCountsTheRest) {
  std::string header = "Number,Name,Length";
  std::string row = "1,Base,2";
  // Header and row grow together to 1003 fields each, so the unknown names are the only thing to
  // object to.
  for (int k = 1; k <= 1000; ++k) {
    header += ",Extra" + std::to_string(k);
    row += ",x";
  }
  Write("jobs.csv", header + "\r\n" + row + "\r\n");
  CommandLineRun refused = RunWith({"import", "csv", Path("jobs.csv"), "-o", Path("jobs.dat")});
  EXPECT_EQ(refused.outcome.exitStatus, kExitUsage);
  // Ten names and 990 counted make up the 1000 extra columns.
  EXPECT_NE(refused.err.find("column \"Extra10\" and 990 more unknown; the columns known are"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.err.find("Extra11"), std::string::npos);
}

}  // namespace
