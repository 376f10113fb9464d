// The program's options, the dispatch to batch commands and the usage errors, read back
// from the streams the command line writes to.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_run.h"
#include "cli/commands.h"

namespace {

// Runs the command line inside the test's process through RunWith and checks the outcome it
// decides together with the text it leaves on stdout and stderr. The CommandLine tests need no
// files; the StartingPlaceTest ones work in a scratch directory that SetUp makes and TearDown
// removes. Arguments naming a place to start are checked for how they split into startDirectory
// and projectFile, and for what is refused or imported first. The working directory belongs to the
// whole process, so a test that changes it goes back before it ends.
TEST(CommandLine, NoArgumentsStartsInTheCurrentDirectory) {
  CommandLineRun run = RunWith({});
  EXPECT_TRUE(run.outcome.startProgram);
  // With no argument the directory stays empty, whereas a project file named without a directory
  // gives "." (see AProjectFileInTheCurrentDirectory).
  EXPECT_EQ(run.outcome.startDirectory, "");
  EXPECT_EQ(run.outcome.projectFile, "");
  EXPECT_EQ(run.out + run.err, "");
}

TEST(CommandLine, HelpAndVersionWriteToStdoutAndSucceed) {
  // "--he" shows that a long option may be shortened to a beginning that fits one option only.
  for (const char* option : {"--help", "-h", "--he"}) {
    CommandLineRun run = RunWith({option});
    EXPECT_FALSE(run.outcome.startProgram) << option;
    EXPECT_EQ(run.outcome.exitStatus, kExitSuccess) << option;
    EXPECT_TRUE(run.out.starts_with("Usage: ztk [DIRECTORY | FILE.DAT | PLAN.XML | JOBS.CSV]\n"))
        << run.out;
    EXPECT_NE(run.out.find("\n  ztk help [COMMAND]\n      shows the usage"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.err, "") << option;
  }
  for (const char* option : {"--version", "-V"}) {
    CommandLineRun run = RunWith({option});
    EXPECT_FALSE(run.outcome.startProgram) << option;
    EXPECT_EQ(run.outcome.exitStatus, kExitSuccess) << option;
    EXPECT_EQ(run.out, "Zentrova Version 1.20\n") << option;
    EXPECT_EQ(run.err, "") << option;
  }
}

TEST(CommandLine, FaultyArgumentsGiveOneLineAndTheHintOnStderr) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The message names the option without its value, so "--frobnicate=3" is reported as
  // '--frobnicate'. --help takes no value, so "--help=yes" is refused like an option that does not
  // exist. An empty message marks a case that succeeds.
  const std::vector<Case> cases = {
      {{"--frobnicate"}, "ztk: unknown option '--frobnicate'\n"},
      {{"--frobnicate=3"}, "ztk: unknown option '--frobnicate'\n"},
      {{"-x"}, "ztk: unknown option '-x'\n"},
      {{"-hx"}, ""},  // -h comes first and answers
      {{"--help=yes"}, "ztk: unknown option '--help'\n"},
  };
  for (const Case& c : cases) {
    CommandLineRun run = RunWith(c.arguments);
    EXPECT_FALSE(run.outcome.startProgram) << c.arguments[0];
    // A succeeding case has no error text to compare, so only its status is checked.
    if (c.message.empty()) {
      EXPECT_EQ(run.outcome.exitStatus, kExitSuccess) << c.arguments[0];
      continue;
    }
    EXPECT_EQ(run.outcome.exitStatus, kExitUsage) << c.arguments[0];
    EXPECT_EQ(run.err, c.message + "Try 'ztk --help' for more information.\n") << c.arguments[0];
    EXPECT_EQ(run.out, "") << c.arguments[0];
  }
}

TEST(CommandLine, OptionsAfterACommandAreTheCommands) {
  // The program's own options end at the command's name. The hint shows who judged --bogus: it
  // points to 'ztk help --help' and not to 'ztk --help'.
  CommandLineRun run = RunWith({"help", "--bogus"});
  EXPECT_EQ(run.outcome.exitStatus, kExitUsage);
  EXPECT_EQ(run.err,
            "ztk: unknown option '--bogus'\nTry 'ztk help --help' for more information.\n");
}

TEST(CommandLine, HelpCommandShowsTheProgramOrACommand) {
  CommandLineRun program = RunWith({"help"});
  EXPECT_EQ(program.outcome.exitStatus, kExitSuccess);
  // Compared with a second run instead of a fixed text, so the usage can change without touching
  // this test.
  EXPECT_EQ(program.out, RunWith({"--help"}).out);

  CommandLineRun command = RunWith({"help", "help"});
  EXPECT_EQ(command.outcome.exitStatus, kExitSuccess);
  EXPECT_TRUE(command.out.starts_with("Usage: ztk help [COMMAND]\n")) << command.out;
  EXPECT_EQ(RunWith({"help", "--help"}).out, command.out);

  CommandLineRun unknown = RunWith({"help", "frobnicate"});
  EXPECT_EQ(unknown.outcome.exitStatus, kExitUsage);
  EXPECT_EQ(unknown.err,
            "ztk: no command 'frobnicate'\nTry 'ztk help --help' for more information.\n");
}

TEST(CommandLine, EveryCommandAnswersHelp) {
  // Walks the command table itself, so a command added there is checked without a new case here.
  for (const BatchCommand& command : BatchCommands()) {
    CommandLineRun run = RunWith({std::string(command.name), "--help"});
    EXPECT_EQ(run.outcome.exitStatus, kExitSuccess) << command.name;
    EXPECT_TRUE(run.out.starts_with("Usage: ztk " + std::string(command.name)))
        << command.name << ": " << run.out;
    EXPECT_EQ(run.err, "") << command.name;
  }
}

/// A scratch directory with a project file, a text file and a subdirectory.
class StartingPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so it needs a writable string, and pattern holds the
    // real name only after the call.
    std::string pattern = std::filesystem::temp_directory_path() / "ztk-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    std::filesystem::create_directory(dir + "/plans");
    // The content is a mere "x" because the starting place is judged by name and kind. plan.dat is
    // a usable project file in spite of its lower case; LONGNAME1 has nine characters, one more
    // than a project file name may have.
    std::ofstream(dir + "/plan.dat") << "x";
    std::ofstream(dir + "/PLAN.BAK") << "x";
    std::ofstream(dir + "/notes.txt") << "x";
    std::ofstream(dir + "/LONGNAME1.DAT") << "x";
    std::filesystem::create_directory(dir + "/FOLDER.DAT");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Has no trailing slash; the tests append "/name" to it.
  std::string dir;
};

TEST_F(StartingPlaceTest, ADirectoryOrAProjectFileIsWhereTheProgramStarts) {
  struct Case {
    std::string argument;
    std::string startDirectory;
    std::string projectFile;
  };
  // startDirectory keeps the text typed up to the last slash, ".." included, and is not
  // normalised. The file's name comes back in upper case: dir/plans/../plan.dat gives
  // dir/plans/../ and PLAN.DAT.
  const std::vector<Case> cases = {
      {dir + "/plans", dir + "/plans", ""},
      {dir + "/plans/", dir + "/plans/", ""},
      {dir + "/FOLDER.DAT", dir + "/FOLDER.DAT", ""},  // a directory, whatever its name
      {dir + "/plan.dat", dir + "/", "PLAN.DAT"},
      {dir + "/plans/../plan.dat", dir + "/plans/../", "PLAN.DAT"},
  };
  for (const Case& c : cases) {
    CommandLineRun run = RunWith({c.argument});
    EXPECT_TRUE(run.outcome.startProgram) << c.argument << ": " << run.err;
    EXPECT_EQ(run.outcome.startDirectory, c.startDirectory) << c.argument;
    EXPECT_EQ(run.outcome.projectFile, c.projectFile) << c.argument;
    EXPECT_EQ(run.out + run.err, "") << c.argument;
  }
}

TEST_F(StartingPlaceTest, AProjectFileInTheCurrentDirectory) {
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  CommandLineRun run = RunWith({"plan.dat"});
  // Goes back before TearDown removes dir, which would otherwise still be the working directory.
  std::filesystem::current_path(before);
  EXPECT_TRUE(run.outcome.startProgram);
  EXPECT_EQ(run.outcome.startDirectory, ".");
  EXPECT_EQ(run.outcome.projectFile, "PLAN.DAT");
}

TEST_F(StartingPlaceTest, AnythingElseIsNamedAndRefused) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // A path that does not exist and one that exists but cannot be started on get different
  // messages. With two arguments the second is the one named, even though each would do alone.
  const std::vector<Case> cases = {
      {{dir + "/nowhere"}, "'" + dir + "/nowhere': no such directory or project file"},
      {{dir + "/MISSING.DAT"}, "'" + dir + "/MISSING.DAT': no such directory or project file"},
      {{dir + "/notes.txt"}, "'" + dir + "/notes.txt' is neither a directory nor a project file"},
      {{dir + "/PLAN.BAK"}, "'" + dir + "/PLAN.BAK' is neither a directory nor a project file"},
      {{dir + "/LONGNAME1.DAT"},
       "'" + dir + "/LONGNAME1.DAT' is neither a directory nor a project file"},
      {{"/dev/null"}, "'/dev/null' is neither a directory nor a project file"},
      {{dir + "/plans", dir}, "unexpected argument '" + dir + "'"},
  };
  for (const Case& c : cases) {
    CommandLineRun run = RunWith(c.arguments);
    EXPECT_FALSE(run.outcome.startProgram) << c.arguments[0];
    EXPECT_EQ(run.outcome.exitStatus, kExitUsage) << c.arguments[0];
    // Only the beginning and the end are pinned, which leaves room for more text between the
    // message and the hint.
    EXPECT_TRUE(run.err.starts_with("ztk: " + c.message)) << run.err;
    EXPECT_TRUE(run.err.ends_with("\nTry 'ztk --help' for more information.\n")) << run.err;
    EXPECT_EQ(run.out, "") << c.arguments[0];
  }
}

TEST_F(StartingPlaceTest, APlanOfAnotherToolIsImportedBesideItAndStartedOn) {
  // Each stream is a temporary that closes at the end of its statement, so the file is complete
  // before a run reads it.
  std::ofstream(dir + "/plans/Shed.xml")
      << "<Project xmlns=\"http://schemas.microsoft.com/project\"><Title>Shed</Title>"
         "<StartDate>2027-03-01T08:00:00</StartDate><Tasks><Task><UID>1</UID><ID>1</ID>"
         "<Name>Base</Name><Duration>PT16H0M0S</Duration></Task></Tasks></Project>";
  std::ofstream(dir + "/plans/jobs.CSV") << "Number,Name,Length\r\n1,Dig,3\r\n";
  // These two are refused over the name of the project file they would become, so an empty project
  // is enough content.
  std::ofstream(dir + "/plan.xml") << "<Project/>";
  std::ofstream(dir + "/harbour works.xml") << "<Project/>";
  const struct {
    std::string plan;
    std::string projectFile;
  } started[] = {{dir + "/plans/Shed.xml", "SHED.DAT"}, {dir + "/plans/jobs.CSV", "JOBS.DAT"}};
  for (const auto& c : started) {
    CommandLineRun run = RunWith({c.plan});
    EXPECT_TRUE(run.outcome.startProgram) << c.plan << ": " << run.err;
    EXPECT_EQ(run.outcome.startDirectory, dir + "/plans/");
    EXPECT_EQ(run.outcome.projectFile, c.projectFile);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/plans/" + c.projectFile));
    // The line is checked up to the links; the counts after them are left open.
    EXPECT_NE(run.err.find(c.plan + ": 1 job, 0 links, "), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("ztk: '" + c.plan + "' imported into " + dir + "/plans/" +
                                  c.projectFile + "\n"))
        << run.err;
  }
  // Never over a file that exists, nor under a name bent to fit: ztk import with a free name.
  const auto written = std::filesystem::last_write_time(dir + "/plans/SHED.DAT");
  // The suggested command carries a free name: SHED.DAT is taken, so SHED1.DAT. "harbour works"
  // loses its space, goes to upper case and is cut to eight characters: HARBOURW.
  const struct {
    std::string plan;
    std::string problem;
    std::string command;
  } refused[] = {
      {dir + "/plans/Shed.xml", "SHED.DAT exists beside it",
       "ztk import mspdi '" + dir + "/plans/Shed.xml' -o '" + dir + "/plans/SHED1.DAT'"},
      {dir + "/plan.xml", "PLAN.DAT exists beside it",
       "ztk import mspdi '" + dir + "/plan.xml' -o '" + dir + "/PLAN1.DAT'"},
      {dir + "/harbour works.xml",
       "\"harbour works\" makes no project file name (NAME.DAT, NAME 1 to 8 letters A-Z, "
       "digits or _)",
       "ztk import mspdi '" + dir + "/harbour works.xml' -o '" + dir + "/HARBOURW.DAT'"},
  };
  for (const auto& c : refused) {
    CommandLineRun run = RunWith({c.plan});
    EXPECT_FALSE(run.outcome.startProgram) << c.plan;
    EXPECT_EQ(run.outcome.exitStatus, kExitFailure) << c.plan;
    EXPECT_EQ(run.err, "ztk: '" + c.plan + "': " + c.problem +
                           "; import it under a name of its own:\n  " + c.command + "\n");
  }
  EXPECT_EQ(std::filesystem::last_write_time(dir + "/plans/SHED.DAT"), written);
  // The command is only printed for the user to run; the name it suggests must not have been
  // created.
  EXPECT_FALSE(std::filesystem::exists(dir + "/PLAN1.DAT"));
}

TEST_F(StartingPlaceTest, EnteringTheStartDirectory) {
  std::filesystem::path before = std::filesystem::current_path();
  CommandLineOutcome outcome;
  outcome.startDirectory = dir + "/plans";
  // Both calls share these streams, so the comparison of err at the end also proves that the
  // successful call wrote nothing there.
  CommandStreams streams{.out = std::tmpfile(), .err = std::tmpfile()};
  EXPECT_TRUE(EnterStartDirectory(outcome, streams));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir + "/plans"));
  // Back to the old directory, so that the failing call below can be seen to leave it unchanged.
  std::filesystem::current_path(before);

  outcome.startDirectory = dir + "/notes.txt";
  EXPECT_FALSE(EnterStartDirectory(outcome, streams));
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(ReadBack(streams.err), "ztk: " + dir + "/notes.txt: Not a directory\n");
  // ReadBack has closed err already; out was never read back and is closed here.
  std::fclose(streams.out);
}

}  // namespace
