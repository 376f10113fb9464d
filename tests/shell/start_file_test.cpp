// A project file named when the program starts: loaded as Load does once the start-up
// form is left, from the start directory, which becomes the data path.
#include <cstdio>
#include <string>

#include "project/project.h"
#include "files/files.h"
#include "shell/shell.h"
#include "support/project_builder.h"
#include "support/shell_test.h"

using keys::Enter;

namespace {

class StartFileTest : public ShellTest {
 protected:
  /// PLAN.DAT in the start directory: "Bridge" with three jobs.
  void WritePlan() {
    StartTestProject();
    project.header.title.Set("Bridge");
    AddJob(1, 2);
    AddJob(2, 3, {1});
    AddJob(3, 1, {2});
    ASSERT_EQ(WriteProject("B:\\PLAN.DAT"), 0);
    Restart();
  }
};

TEST_F(StartFileTest, LoadedOnceTheStartupFormIsLeft) {
  WritePlan();
  Keys("y");
  size_t form = Mark();
  Keys(Enter);  // Proceed
  size_t menu = Mark();
  Keys("E");
  RunProgram("PLAN.DAT");

  EXPECT_EQ(Row(form, 9), "   Today= 6/15/85");  // the form is as ever
  EXPECT_EQ(Row(menu, 4), "  Memory= Not cleared");
  EXPECT_EQ(Row(menu, 9), "   Title= Bridge");
  EXPECT_EQ(Row(menu, 11), "    File= PLAN.DAT");
  EXPECT_EQ(Row(menu, 12), "    Path= B:\\");
  EXPECT_EQ(Row(menu, 13), " Changed= No");
  EXPECT_EQ(Row(menu, 14), "    Size= 3 jobs");
  EXPECT_EQ(Row(menu, 23), "");
  EXPECT_TRUE(shell.exitRequested);
}

TEST_F(StartFileTest, TheDataPathBecomesTheRootOfItsDrive) {
  WritePlan();
  Keys("y");  // the first run keeps a data path in a directory
  Keys("E");
  RunProgram();
  Restart();
  ReadSettings();
  project.dataPath.Set("C:\\PLANS\\1987");
  ASSERT_EQ(WriteSettings(), 0);

  Restart();
  Keys(Enter);
  size_t menu = Mark();
  Keys("E");
  RunProgram("PLAN.DAT");
  EXPECT_EQ(Row(menu, 11), "    File= PLAN.DAT");
  EXPECT_EQ(Row(menu, 12), "    Path= C:\\");
  EXPECT_EQ(project.dataPath.Str(), "C:\\");  // and so the settings keep it
}

TEST_F(StartFileTest, ExitOnTheStartupFormLoadsNothing) {
  WritePlan();
  Keys("y");
  Keys("E");
  RunProgram("PLAN.DAT");
  EXPECT_TRUE(shell.exitRequested);
  EXPECT_EQ(project.header.title.Str(), "");
  EXPECT_EQ(project.jobCount, 0);
}

TEST_F(StartFileTest, LoadsErrorsAreShownAtTheMainMenu) {
  std::FILE* bad = std::fopen(StartPath("BAD.DAT").c_str(), "wb");
  ASSERT_NE(bad, nullptr);
  std::fputs("not a project", bad);
  std::fclose(bad);
  Keys("y");
  Keys(Enter);
  size_t error = Mark();
  Keys("x");  // acknowledges the message
  size_t menu = Mark();
  Keys("E");
  RunProgram("BAD.DAT");

  EXPECT_EQ(HeadlessPlatform::TextAt(At(error), 0, 23, 20), "E14-Bad input format");
  EXPECT_EQ(Row(menu, 4), "  Memory= Cleared");
  EXPECT_EQ(Row(menu, 11), "    File=");
  EXPECT_EQ(project.fileError, 0);  // Exit starts afresh
}

}  // namespace
