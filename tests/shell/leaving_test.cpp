// Leaving and coming back: Exit in a directory where the settings cannot be written, and
// the notice of unsaved work kept when an earlier run ended without the user.
#include <filesystem>
#include <string>

#include "project/project.h"
#include "files/files.h"
#include "shell/shell.h"
#include "support/file_systems.h"
#include "support/project_builder.h"
#include "support/shell_test.h"

using keys::Esc;

namespace {

namespace fs = std::filesystem;

class LeavingTest : public ShellTest {
 protected:
  bool Exists(const std::string& name) const { return fs::exists(StartPath(name)); }
};

TEST_F(LeavingTest, ExitTwiceInAReadOnlyDirectoryEndsWithoutTheSettings) {
  StartAtMainMenu();
  Keys("E");  // cannot write the settings: the main menu stays with the error
  size_t error = Mark();
  Keys("x");
  size_t menu = Mark();
  Keys("E");  // straight after the error: the program ends
  {
    ReadOnlyDirectory locked(screen.startDir);
    RunShell();
  }
  EXPECT_EQ(HeadlessPlatform::TextAt(At(error), 0, 23, 22), "E16-Disk is write prot");
  EXPECT_EQ(Row(menu, 0), std::string(29, ' ') + " Zentrova Main Menu");
  EXPECT_TRUE(SlotIsCurrent(menu, 9));
  EXPECT_TRUE(shell.exitRequested);
  EXPECT_TRUE(shell.settingsLost);
  EXPECT_FALSE(Exists("ZENTROV.WRK"));
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(screen.RowText(row), "") << row;
  }
}

TEST_F(LeavingTest, UnsavedWorkIsAskedAboutAtEitherExit) {
  StartAtMainMenu();
  project.header.projectChanged = true;
  Keys("E");
  size_t first = Mark();
  Keys("y");  // sure: the settings cannot be written
  Keys("x");
  Keys("E");
  size_t second = Mark();
  Keys(Esc);  // not sure after all: the menu stays
  size_t menu = Mark();
  Keys("Ey");  // and then sure
  {
    ReadOnlyDirectory locked(screen.startDir);
    RunShell();
  }
  EXPECT_EQ(Row(first, 20), "Are you sure you want to exit?");
  EXPECT_EQ(Row(second, 20), "Are you sure you want to exit?");
  EXPECT_EQ(Row(menu, 23), "Project data has not been saved");
  EXPECT_TRUE(shell.exitRequested);
  EXPECT_TRUE(shell.settingsLost);
}

TEST_F(LeavingTest, AnotherCommandBetweenMakesExitTryTheSettingsAgain) {
  StartAtMainMenu();
  Keys("E");
  Keys("x");
  Keys("P" + Esc);  // Path, left at once
  size_t menu = Mark();
  screen.AtKey(menu, [&] { fs::permissions(screen.startDir, fs::perms::owner_all); });
  Keys("E");  // tries the settings again, which can be written now
  {
    ReadOnlyDirectory locked(screen.startDir);
    RunShell();
  }
  EXPECT_TRUE(shell.exitRequested);
  EXPECT_FALSE(shell.settingsLost);
  EXPECT_TRUE(Exists("ZENTROV.WRK"));
}

/// A run that ended without the user with unsaved work, whose recovery file is noted.
class RecoveryNoticeTest : public LeavingTest {
 protected:
  void KeepWork() {
    StartAtMainMenu();
    project.dataPath.Set("B:\\");
    project.header.title.Set("Unsaved");
    AddJob(1, 2);
    project.header.projectChanged = true;
    ASSERT_EQ(KeepUnsavedWork(), "The unsaved changes were kept in B:\\RECOV001.DAT (" +
                                     StartPath("RECOV001.DAT") + ")");
    Restart();
  }
};

TEST_F(RecoveryNoticeTest, TheNextStartTellsOfItUntilTheFileIsLoaded) {
  KeepWork();
  Keys("y");
  size_t form = Mark();
  Keys(keys::Enter);
  size_t menu = Mark();
  Keys("L");  // Load: memory is clear, the picker comes at once
  size_t picker = Mark();
  Keys(keys::Up + keys::Enter);  // up from "[".BAK" files]" to RECOV001.DAT
  size_t loaded = Mark();
  Keys("C");  // Clear
  size_t cleared = Mark();
  Keys("E");
  RunProgram();

  EXPECT_EQ(Row(form, 23), "Color monitor setup");  // the start-up form is as ever
  EXPECT_EQ(Row(menu, 23), "Unsaved work was kept in B:\\RECOV001.DAT");
  EXPECT_EQ(Attr(menu, 0, 23), toolkit.colorSet[roleInfo]);
  EXPECT_EQ(Row(picker, 6).substr(0, 14), "  RECOV001.DAT");
  EXPECT_EQ(Row(loaded, 9), "   Title= Unsaved");
  EXPECT_EQ(Row(loaded, 23), "");
  EXPECT_EQ(Row(cleared, 23), "");
  EXPECT_FALSE(Exists("ZENTROV.RCV"));
  EXPECT_TRUE(Exists("RECOV001.DAT"));
}

TEST_F(RecoveryNoticeTest, TheNoticeEndsWhenTheFileIsDeletedOrRenamed) {
  for (bool rename : {false, true}) {
    SCOPED_TRACE(rename ? "renamed" : "deleted");
    fs::remove_all(StartPath(""));
    fs::create_directory(StartPath(""));
    KeepWork();
    StartAtMainMenu();
    size_t before = Mark();
    screen.AtKey(before, [&] {
      if (rename) {
        fs::rename(StartPath("RECOV001.DAT"), StartPath("TOWER.DAT"));
      } else {
        fs::remove(StartPath("RECOV001.DAT"));
      }
    });
    Keys("P" + Esc);  // Path, left at once: the main menu again
    size_t after = Mark();
    Keys("E");
    RunShell();
    EXPECT_EQ(Row(before, 23), "Unsaved work was kept in B:\\RECOV001.DAT");
    EXPECT_EQ(Row(after, 23), "");
    EXPECT_FALSE(Exists("ZENTROV.RCV"));
    Restart();
  }
}

TEST_F(RecoveryNoticeTest, SeveralFilesAndALongDataPath) {
  KeepWork();
  fs::create_directories(StartPath("PROJECTS/CLIENTS/HARBOUR/PHASE2"));
  StartAtMainMenu();
  project.dataPath.Set("C:\\PROJECTS\\CLIENTS\\HARBOUR\\PHASE2");
  project.header.projectChanged = true;
  ASSERT_EQ(KeepUnsavedWork().substr(0, 67),
            "The unsaved changes were kept in C:\\PROJECTS\\CLIENTS\\HARBOUR\\PHASE2");
  Restart();
  StartAtMainMenu();
  size_t menu = Mark();
  Keys("E");
  RunShell();
  EXPECT_EQ(Row(menu, 23), "Unsaved work was kept in B:\\RECOV001.DAT and 1 more");

  fs::remove(StartPath("RECOV001.DAT"));
  Restart();
  StartAtMainMenu();
  menu = Mark();
  Keys("E");
  RunShell();
  EXPECT_EQ(Row(menu, 23), "Unsaved work was kept in C:\\...\\RECOV001.DAT");
}

}  // namespace
