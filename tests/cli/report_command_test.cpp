// The batch commands report and export on a project file: the report and DIF bytes are
// those the Reports menu writes into its files for the same options, the menu driven on
// the headless platform; bad input gives a message, a failing status and no output.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "files/files.h"
#include "reports/reports.h"
#include "reports/reports_test.h"
#include "schedule/schedule.h"
#include "cli/cli_run.h"
#include "cli/commands.h"
#include "support/file_systems.h"

namespace {

using keys::Down;
using keys::Enter;
using keys::Up;

// Holds the batch commands report and export against the program's own Reports menu. SetUp builds
// a project and saves it with its settings; MenuFile then starts the program afresh, loads that
// file, plays keys into the menu and returns what it printed, and RunWith asks for the same output
// by options. Since MenuFile resets the state in memory, only what SetUp wrote to disk counts in
// the comparison. Other tests cover encodings, refusals and the formats the menu has no part in.
class ReportCommandTest : public ReportsTest {
 protected:
  /// A project with every kind of job the reports show, saved as PLAN.DAT with the
  /// settings beside it (reports into OUT.TXT, dates day first, names on every page).
  void SetUp() override {
    ReportsTest::SetUp();
    screen.today = LocalDate();  // the batch commands take today from the clock
    project.today = DateFromClock();
    ProjectHeader& header = project.header;
    header.title.Set("Bridge \"North\"");
    header.startDate = Date{6, 17, 85, 0};
    // Number 2 stays without a title between Mason and Carpenter; the heading of the load table
    // goes straight from one to the other.
    header.skills[1].title.Set("Mason");
    header.skills[1].salary = 100;
    header.skills[3].title.Set("Carpenter");
    header.skills[3].salary = 80;
    JobRecord& dig = AddJob(1, 3);
    // 82h is é in code page 437, there to show whether text is converted. The tags run against the
    // job numbers, B on job 1 and A on job 2, so sorting by tag gives another order than sorting
    // by number.
    dig.name.Set("Dig/B caf\x82");
    dig.manpower[0] = 25;
    dig.directCost = 4;
    JobRecord& pour = AddJob(2, 5, {1});
    pour.name.Set("Pour/A");
    pour.manpower[2] = 10;
    pour.deadline = 12;
    AddJob(3, 0, {2}).milestoneAtEnd = true;
    JobRecord& plan = AddJob(4, 4);
    plan.earliestStart = 2;
    plan.scheduledStart = 5;
    plan.milestoneAtStart = true;
    AddJob(5, 2, {1, 4}).manpower[0] = 10;
    // Comes after the last job is added and before the project is saved, as the schedule depends
    // on all the jobs and their links.
    computeSchedule();
    // The name under which the tests fetch the menu's reports from MenuFile.
    project.printerSetup.printerFile.Set("OUT.TXT");
    project.nameEachPage = true;
    toolkit.dayFirst = true;
    // The settings must be on disk, because MenuFile resets the ones in memory and reads them
    // back.
    ASSERT_EQ(WriteSettings(), 0);
    // Drive B: leads to the start directory here: PlanPath finds the same file there without a
    // drive.
    ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  }

  /// The program as a run starts, the project loaded as Load loads it; then the Reports
  /// menu with the keys, and the bytes of the file it wrote.
  std::string MenuFile(const std::string& keys, const std::string& file) {
    // MenuFile also runs after command line runs, so the platform and the state are set up anew
    // each time and nothing from an earlier run carries over.
    SetActivePlatform(&screen);
    SetStartDirectory(screen.startDir);
    ResetToolkit();
    InitToolkitState();
    StartTestProject();
    project.today = DateFromClock();
    // Follows the reset, so the saved settings replace the fresh ones; before it they would be
    // lost.
    ReadSettings();
    ResetReportOutput();
    EXPECT_EQ(ReadProject("PLAN.DAT"), 0);
    project.projectFileName.Set("PLAN.DAT");
    toolkit.areaTop = 20;
    // The keys are queued before the menu opens and have to lead it to its Quit, or it would still
    // be waiting for input.
    Keys(keys);
    ReportsMenu();
    const std::string path = StartPath(file);
    const std::string text = FileText(path);
    // Removed so that a later call cannot take this report for its own.
    std::filesystem::remove(path);
    return text;
  }

  std::string PlanPath() const { return StartPath("PLAN.DAT"); }
};

/// The keys that turn the column marks from number and name to the columns given
/// (numbers 1-14), then leave the picker.
std::string ColumnKeys(std::initializer_list<int> columns) {
  std::string keys = "C";
  for (int i = 0; i < kColumnCount; ++i) {
    bool wanted = false;
    for (int c : columns) {
      // Columns are numbered from 1, the loop from 0.
      wanted = wanted || c == i + 1;
    }
    // Space flips a mark, and the first two are set at the start, so it is pressed only where the
    // wanted mark differs from i < 2. For {1, 13} that is column 2, switched off, and column 13,
    // switched on.
    keys += wanted != (i < 2) ? " " : "";
    keys += i + 1 < kColumnCount ? Down : "";
  }
  return keys + Enter;
}

/// The keys that pick the job order from "Current order" in the picker.
std::string OrderKeys(int order) {
  std::string keys = "O";
  // The picker opens on the current order, the last one, so the way to another leads up. With the
  // current order at 13, order 12 takes one step and order 6 takes seven.
  for (int i = order; i < kCurrentOrder; ++i) {
    keys += Up;
  }
  return keys + Enter;
}

TEST_F(ReportCommandTest, EveryReportIsTheFileTheReportsMenuPrints) {
  struct Case {
    std::vector<std::string> options;
    std::string menuKeys;  ///< from the Reports menu to its Quit
  };
  // Answers the question about a preview that follows P.
  const std::string noPreview = "n";
  // Cases that pick an order end in "Qy": leaving the menu then asks one more question. Columns
  // may be given by name or number and in any sequence; "costs,1,prerequisites" prints as 1, 12,
  // 13. The table's default columns are 1, 2, 3, 5, 6 and 10, which the menu has to be told by
  // keys.
  const std::vector<Case> cases = {
      {{"summary"}, "S" + noPreview + "Q"},
      {{"listing"}, "LP" + noPreview + "Q"},
      {{"listing", "--sort", "12", "--first", "2", "--last", "5"},
       "L" + std::string("F2") + Enter + "L5" + Enter + OrderKeys(12) + "P" + noPreview + "Qy"},
      {{"table"}, "T" + ColumnKeys({1, 2, 3, 5, 6, 10}) + "P" + noPreview + "Q"},
      {{"table", "--columns", "number,name,start,finish,slack", "--sort", "finish"},
       "T" + ColumnKeys({1, 2, 5, 6, 10}) + OrderKeys(6) + "P" + noPreview + "Qy"},
      {{"table", "--columns", "costs,1,prerequisites", "--sort", "tag"},
       "T" + ColumnKeys({1, 12, 13}) + OrderKeys(12) + "P" + noPreview + "Qy"},
      {{"table", "--columns", "1,2,3,4,5,6", "--no-dates"},
       "T" + ColumnKeys({1, 2, 3, 4, 5, 6}) + "Dn" + "P" + noPreview + "Q"},
      {{"table", "--columns", "1,2,7,8,10,11,12", "--skill", "1", "--sort", "5"},
       "T" + ColumnKeys({1, 2, 7, 8, 10, 11, 12}) + "S1" + Enter + OrderKeys(5) + "P" + noPreview +
           "Qy"},
      // The default columns with Milestones are too wide for 79: slack and the late
      // dates are left out.
      {{"table", "--milestones", "--no-headings"},
       "T" + ColumnKeys({1, 2, 3, 5, 9}) + "Hn" + "P" + noPreview + "Q"},
      {{"table", "--columns", "1,13"}, "T" + ColumnKeys({1, 13}) + "P" + noPreview + "Q"},
      {{"table", "--columns", "14", "--sort", "9"},
       "T" + ColumnKeys({14}) + OrderKeys(9) + "P" + noPreview + "Qy"},
      {{"graph"}, "GP" + noPreview + "Q"},
      {{"graph", "--no-names"}, "GNnP" + noPreview + "Q"},
      {{"graph", "--skill", "3", "--first", "2"},
       "G" + std::string("F2") + Enter + "S3" + Enter + "P" + noPreview + "Q"},
      {{"all"}, "T" + ColumnKeys({1, 2, 3, 5, 6, 10}) + "QAQ"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& option : c.options) {
      label += option + " ";
    }
    SCOPED_TRACE(label);
    const std::string printed = MenuFile(c.menuKeys, "OUT.TXT");
    // Without this, keys that print nothing could pass against a command that prints nothing.
    ASSERT_FALSE(printed.empty());
    // Code page 437 gives the bytes as the menu writes them; without the option the text would be
    // converted and could not be compared directly.
    std::vector<std::string> arguments = {"report", "--encoding", "cp437"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(PlanPath());
    const CommandLineRun run = RunWith(arguments);
    EXPECT_EQ(run.outcome.exitStatus, kExitSuccess);
    EXPECT_EQ(run.err, "");
    // EXPECT_TRUE with both texts streamed shows the reports laid out as they print, where
    // EXPECT_EQ would show escaped strings.
    EXPECT_TRUE(run.out == printed) << "ztk wrote:\n" << run.out << "\nthe menu:\n" << printed;
  }
}

// Without --encoding cp437 a report and the DIF export are text in the locale's encoding,
// on stdout and in a file alike: lines ended by line feeds, é (82h) as the locale has it.
TEST_F(ReportCommandTest, AReportIsTextInTheLocalesEncoding) {
  const std::string printed = MenuFile("LPnQ", "OUT.TXT");
  const std::string dif = MenuFile("DP" + std::string("Q"), "PLAN.DIF");
  // Makes sure the é is in the report at all, or the conversions below would prove nothing.
  ASSERT_NE(printed.find("caf\x82"), std::string::npos);
  const std::string output = StartPath("summary.txt");
  // The same letter takes two bytes in UTF-8 and one in Latin-1; ASCII has none for it and gets a
  // question mark.
  for (const auto& [encoding, cafe] :
       {std::pair{HostEncoding::utf8, "caf\xc3\xa9"}, std::pair{HostEncoding::latin1, "caf\xe9"},
        std::pair{HostEncoding::ascii, "caf?"}}) {
    SetLocaleEncoding(encoding);
    const CommandLineRun run = RunWith({"report", "listing", PlanPath()});
    EXPECT_EQ(run.outcome.exitStatus, kExitSuccess);
    EXPECT_EQ(run.out, HostText(printed, PrintedKind::report, encoding));
    EXPECT_NE(run.out.find(std::string("Dig/B ") + cafe), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    EXPECT_EQ(RunWith({"export", "dif", PlanPath()}).out,
              HostText(dif, PrintedKind::report, encoding));
    // From the second encoding on the file exists already, hence --force. With -o nothing goes to
    // stdout.
    EXPECT_EQ(RunWith({"report", "listing", "--force", "-o", output, PlanPath()}).out, "");
    EXPECT_EQ(FileText(output), run.out);
  }
  // The loop ended with ASCII as the locale's encoding, so "locale" has to mean that here.
  EXPECT_EQ(RunWith({"report", "listing", "--encoding", "locale", PlanPath()}).out,
            HostText(printed, PrintedKind::report, HostEncoding::ascii));
  // The encoding is shared by the whole process; resetting it keeps ASCII from reaching the tests
  // that follow.
  ResetHostText();
}

TEST_F(ReportCommandTest, TheUsageListsTheColumnsAndTheOrdersByNumberAndName) {
  const CommandLineRun run = RunWith({"help", "report"});
  EXPECT_EQ(run.outcome.exitStatus, kExitSuccess);
  // Columns and orders are two lists with numbers of their own: the columns end at 14, the orders
  // at 13.
  for (const char* line :
       {"   1 number         Job number\n", "   5 start          Early start\n",
        "   6 finish         Late finish\n", "  14 manpower       Manpower levels\n",
        "  12 tag            Slash tag\n", "  13 current        Current order\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
}

TEST_F(ReportCommandTest, TheDifExportIsTheFileOfTheMenuAndOutputGoesToANewFile) {
  const std::string menu = MenuFile("DP" + std::string("Q"), "PLAN.DIF");
  // Makes sure the export has content before it serves as the measure for the command.
  ASSERT_NE(menu.find("\"Mason\""), std::string::npos);
  CommandLineRun run = RunWith({"export", "dif", "--encoding", "cp437", PlanPath()});
  EXPECT_EQ(run.outcome.exitStatus, kExitSuccess);
  EXPECT_TRUE(run.out == menu);

  // S3 picks skill 3 and F2 the first job, matching --skill 3 --first 2 below.
  const std::string ranged = MenuFile("DS3" + Enter + "F2" + Enter + "P" + "Q", "PLAN.DIF");
  run =
      RunWith({"export", "dif", "--encoding", "cp437", "--skill", "3", "--first", "2", PlanPath()});
  EXPECT_TRUE(run.out == ranged);
  // Shows that the range changed the export; two outputs that both ignored it would also be equal.
  EXPECT_NE(ranged, menu);

  const std::string output = StartPath("plan.dif");
  run = RunWith({"export", "dif", "--encoding", "cp437", "-o", output, PlanPath()});
  EXPECT_EQ(run.outcome.exitStatus, kExitSuccess);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_TRUE(FileText(output) == menu);
  // An existing file is left alone unless --force.
  WriteText(output, "old");
  // The long form of -o, refused before the old content is touched.
  run = RunWith({"export", "dif", "--output", output, PlanPath()});
  EXPECT_EQ(run.outcome.exitStatus, kExitFailure);
  EXPECT_EQ(run.err, "ztk: " + output + ": E11-Output file already exists (--force replaces it)\n");
  EXPECT_EQ(FileText(output), "old");
  run = RunWith({"export", "dif", "--encoding", "cp437", "-o", output, "--force", PlanPath()});
  EXPECT_EQ(run.outcome.exitStatus, kExitSuccess);
  EXPECT_TRUE(FileText(output) == menu);
}

TEST_F(ReportCommandTest, BadInputGivesAMessageAFailingStatusAndNoOutput) {
  // A legal name with content that is no project, so the message is about the format and not about
  // a file not found.
  WriteText(StartPath("BAD.DAT"), std::string(556, '\xff'));
  const std::string missing = StartPath("NONE.DAT");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;  ///< the first line on stderr
  };
  // Names are matched by case, so 'Name' is no order. An empty item in "1,,2" and column 15 of 14
  // make the whole list invalid. The project has five jobs, so --first 9 fails only against the
  // plan, yet still counts as a usage error.
  const std::vector<Case> cases = {
      {{"report", "summary", StartPath("BAD.DAT")},
       kExitFailure,
       "ztk: " + StartPath("BAD.DAT") + ": E14-Bad input format"},
      {{"export", "csv", missing}, kExitFailure, "ztk: " + missing + ": E6-File not found"},
      {{"export", "tjp", StartPath("no/such/dir/PLAN.DAT")},
       kExitFailure,
       "ztk: " + StartPath("no/such/dir/PLAN.DAT") + ": E6-File not found"},
      {{"report", "pie", PlanPath()},
       kExitUsage,
       "ztk: unknown report 'pie' (summary, listing, table, graph, all)"},
      {{"export", "xls", PlanPath()},
       kExitUsage,
       "ztk: unknown format 'xls' (dif, csv, tjp, mspdi, html, svg, json)"},
      {{"report", "table", "--sort", "0", PlanPath()},
       kExitUsage,
       "ztk: invalid value '0' for --sort (1-13 or a name)"},
      {{"report", "table", "--sort", "Name", PlanPath()},
       kExitUsage,
       "ztk: invalid value 'Name' for --sort (1-13 or a name)"},
      {{"report", "table", "--columns", "1,,2", PlanPath()},
       kExitUsage,
       "ztk: invalid value '1,,2' for --columns (column numbers 1-14 or names separated by "
       "commas)"},
      {{"report", "table", "--columns", "name,15", PlanPath()},
       kExitUsage,
       "ztk: invalid value 'name,15' for --columns (column numbers 1-14 or names separated by "
       "commas)"},
      {{"report", "table", "--skill", "10", PlanPath()},
       kExitUsage,
       "ztk: invalid value '10' for --skill (0-9)"},
      {{"report", "listing", "--first", "9", PlanPath()},
       kExitUsage,
       "ztk: E58-Job 9 does not exist"},
      {{"report", "table", "--columns", "13,14", "--milestones", PlanPath()},
       kExitUsage,
       "ztk: E71-Columns are wider than the printer"},
      {{"report", "table", "--bogus", PlanPath()}, kExitUsage, "ztk: unknown option '--bogus'"},
      {{"report", "table"}, kExitUsage, "ztk: two arguments are needed"},
      {{"export", "tjp", "--load", PlanPath()}, kExitUsage, "ztk: --load is an option of csv"},
      {{"export", "csv", "--first", "2", PlanPath()},
       kExitUsage,
       "ztk: --first, --last and --skill apply to dif and csv --load"},
  };
  const std::string output = StartPath("OUT.CSV");
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // The option goes in right behind the command's name, before its arguments. What stood at
    // index 1 is now at 3, which the trace shows.
    arguments.insert(arguments.begin() + 1, {"-o", output});
    SCOPED_TRACE(arguments[1 + 2]);
    for (bool toFile : {false, true}) {
      const CommandLineRun run = RunWith(toFile ? arguments : c.arguments);
      EXPECT_EQ(run.outcome.exitStatus, c.status);
      EXPECT_EQ(run.out, "");
      // Only the first line is compared, since usage errors add a hint below it.
      EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
      // A command that fails must not leave even an empty output file behind.
      EXPECT_FALSE(FileExists(output));
    }
  }
  // Nothing but the output was written: the directory holds what the test put there.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(screen.startDir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // BAD.DAT is from this test, the other two from SetUp. The names are sorted first because the
  // directory lists them in no fixed order.
  EXPECT_EQ(names, (std::vector<std::string>{"BAD.DAT", "PLAN.DAT", "ZENTROV.WRK"}));
}

TEST_F(ReportCommandTest, InputsThatCannotBeReadAndOutputsThatCannotBeWrittenAreNamed) {
  std::filesystem::create_directory(StartPath("DIR.DAT"));
  std::filesystem::create_directory(StartPath("LOCKED"));
  // Opening a pipe to read waits until someone writes to it, so the command has to see what kind
  // of file it is and refuse, or this test would hang.
  ASSERT_EQ(mkfifo(StartPath("FIFO.DAT").c_str(), 0600), 0);
  std::filesystem::copy_file(PlanPath(), StartPath("HIDDEN.DAT"));
  std::filesystem::permissions(StartPath("HIDDEN.DAT"), std::filesystem::perms::none);
  WriteText(StartPath("HUGE.XML"), "");
  // 64u << 20 is 67108864 bytes; the one added puts the file just over the limit.
  std::filesystem::resize_file(StartPath("HUGE.XML"), (64u << 20) + 1);  // sparse: cheap
  PermissionsHeld held;
  ReadOnlyDirectory locked(StartPath("LOCKED"));
  struct Case {
    std::vector<std::string> arguments;
    std::string message;  ///< after "ztk: "
  };
  const std::vector<Case> cases = {
      {{"report", "summary", StartPath("DIR.DAT")}, StartPath("DIR.DAT") + ": not a regular file"},
      {{"export", "csv", StartPath("FIFO.DAT")}, StartPath("FIFO.DAT") + ": not a regular file"},
      {{"export", "csv", StartPath("HIDDEN.DAT")},
       StartPath("HIDDEN.DAT") + ": cannot be read (Permission denied)"},
      {{"import", "mspdi", StartPath("HUGE.XML"), "-o", StartPath("NEW.DAT")},
       StartPath("HUGE.XML") + ": too large to be read (more than 64 MB)"},
      {{"export", "csv", "-o", StartPath("LOCKED/OUT.CSV"), PlanPath()},
       StartPath("LOCKED/OUT.CSV") + ": E16-Disk is write protected"},
      {{"export", "csv", "-o", StartPath("NONE/OUT.CSV"), PlanPath()},
       StartPath("NONE/OUT.CSV") + ": no such directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[2]);
    const CommandLineRun run = RunWith(c.arguments);
    EXPECT_EQ(run.outcome.exitStatus, kExitFailure);
    // The whole of stderr is compared: these are failures and not usage errors, so no hint follows
    // the message.
    EXPECT_EQ(run.err, "ztk: " + c.message + "\n");
  }
  EXPECT_TRUE(std::filesystem::is_empty(StartPath("LOCKED")));
  EXPECT_FALSE(FileExists(StartPath("NEW.DAT")));
}

}  // namespace

namespace {

TEST_F(ReportCommandTest, EachExportFormatGoesToStdoutOrToTheFileAlike) {
  const std::vector<std::vector<std::string>> formats = {
      {"csv"}, {"csv", "--load"}, {"csv", "--load", "--skill", "3"}, {"tjp"}, {"mspdi"}};
  // Paired with formats by index, so both lists must keep the same order. With --skill 3 the load
  // table has only the Carpenter column before the total.
  const std::vector<std::string> starts = {"Number,Name,Length,", "Date,Mason,Carpenter,",
                                           "Date,Carpenter,Total", "project zentrova ",
                                           "<?xml version=\"1.0\""};
  for (size_t i = 0; i < formats.size(); ++i) {
    std::vector<std::string> arguments = {"export"};
    arguments.insert(arguments.end(), formats[i].begin(), formats[i].end());
    arguments.push_back(PlanPath());
    SCOPED_TRACE(formats[i][0]);
    const CommandLineRun run = RunWith(arguments);
    EXPECT_EQ(run.outcome.exitStatus, kExitSuccess);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.substr(0, starts[i].size()), starts[i]);
    // The name has no extension; export takes it as given, unlike import, which wants NAME.DAT.
    const std::string output = StartPath("out" + std::to_string(i));
    // Reuses the arguments of the first run with -o put in behind the command, so the two runs
    // differ in nothing but where the output goes.
    arguments.insert(arguments.begin() + 1, {"-o", output});
    EXPECT_EQ(RunWith(arguments).out, "");
    EXPECT_TRUE(FileText(output) == run.out);
  }
  // The job table names the jobs in UTF-8, one row each.
  const std::string table = RunWith({"export", "csv", PlanPath()}).out;
  // The leading line end ties the match to the start of a row: job 1, its name, length 3 and an
  // empty field for the prerequisites it does not have.
  EXPECT_NE(table.find("\r\n1,Dig/B caf\xc3\xa9,3,,"), std::string::npos) << table;
  // One heading and five jobs.
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 6);
}

}  // namespace
