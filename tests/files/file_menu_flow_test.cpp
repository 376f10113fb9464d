/*
 * Plays whole sessions at the main menu: the keys of all commands are queued first, RunShell uses
 * them up, and then the screens at the marks, the files and the project in memory are checked.
 * Each script ends with E for Exit, followed by y where unsaved work makes the menu ask, so that
 * RunShell returns. Most results are read from the rows of the status panel.
 */
#include <filesystem>
#include <string>

#include "files/file_command_test.h"
#include "files/files.h"
#include "support/project_builder.h"

using keys::Enter;
using keys::Up;

namespace {

/// A changed project of three jobs titled Bridge.
void MakeBridgeProject() {
  project.header.title.Set("Bridge");
  AddJob(1, 5);
  AddJob(2, 3, {1});
  AddJob(3, 2, {1});
  // Marks the project as unsaved, so that "Changed= No" after the save can only come from the save
  // itself.
  project.header.projectChanged = true;
}

}  // namespace

TEST_F(FileCommandTest, AProjectSavedUnderANewNameLoadsBackFromTheMainMenu) {
  MakeBridgeProject();
  Keys("S");
  size_t savePicker = Mark();
  // With no data file yet the picker stands on "[New name]", so Enter alone opens the dialog.
  Keys(Enter + "bridge" + Enter);  // "[New name]", then the name
  size_t saved = Mark();
  Keys("C");  // nothing unsaved: no question
  size_t cleared = Mark();
  Keys("L");
  size_t loadPicker = Mark();
  Keys(Up + Enter);  // from "[".BAK" files]" up to BRIDGE.DAT
  size_t loaded = Mark();
  // No y is needed, because a project just loaded has no unsaved work.
  Keys("E");
  RunShell();

  EXPECT_EQ(Items(savePicker), (std::vector<std::string>{"[New name]", "[None]"}));
  EXPECT_EQ(Row(saved, 4), "  Memory= Not cleared");
  EXPECT_EQ(Row(saved, 10), "    Rev#= 1");
  EXPECT_EQ(Row(saved, 11), "    File= BRIDGE.DAT");
  EXPECT_EQ(Row(saved, 13), " Changed= No");
  EXPECT_EQ(Row(saved, 23), "");  // no error
  // The title is gone after the clear, so the one seen after the load must come from the file.
  EXPECT_EQ(Row(cleared, 9), "   Title=");
  EXPECT_EQ(Row(cleared, 14), "    Size= 0 jobs");
  EXPECT_EQ(Items(loadPicker),
            (std::vector<std::string>{"BRIDGE.DAT", "[\".BAK\" files]", "[None]"}));
  EXPECT_EQ(Row(loaded, 4), "  Memory= Not cleared");
  EXPECT_EQ(Row(loaded, 9), "   Title= Bridge");
  EXPECT_EQ(Row(loaded, 10), "    Rev#= 1");
  EXPECT_EQ(Row(loaded, 11), "    File= BRIDGE.DAT");
  EXPECT_EQ(Row(loaded, 13), " Changed= No");
  EXPECT_EQ(Row(loaded, 14), "    Size= 3 jobs");
  EXPECT_EQ(JobsInOrder(JobOrder::list), (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(FileCommandTest, ADiskFullSaveFromTheMainMenuKeepsThePreviousVersion) {
  MakeBridgeProject();
  // Written directly and not through the menu, to give the failing save an earlier version to
  // keep. The file name set next makes the picker stand on that file.
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  project.projectFileName.Set("PLAN.DAT");
  const auto firstVersion = std::filesystem::file_size(HostPath("PLAN.DAT"));
  // A fourth job makes the new version differ from the first, so that the size check below can
  // tell them apart.
  AddJob(4, 1);
  project.header.projectChanged = true;
  screen.LimitDiskSpace(600);  // the header fits, the jobs do not

  Keys("S");
  size_t picker = Mark();
  Keys(Enter);  // on PLAN.DAT, the file in memory
  size_t menu = Mark();
  // The limit must last through the save, so it is lifted during the run, when the menu is
  // reached, and not before RunShell.
  screen.AtKey(menu, [&] { screen.LimitDiskSpace(-1); });
  Keys(" Ey");  // the error's key, then Exit with the unsaved work
  RunShell();

  EXPECT_EQ(Current(picker), "PLAN.DAT");
  EXPECT_EQ(Row(menu, 23),
            "E8-No room -- insufficient space on disk             Press any key to continue");
  EXPECT_EQ(Attr(menu, 0, 23), toolkit.activeColors[roleError]);
  ASSERT_TRUE(Exists("PLAN.DAT"));
  // The old size under the old name, together with the absence of PLAN.BAK, shows that the earlier
  // version is in its place and was not left behind as a backup.
  EXPECT_EQ(std::filesystem::file_size(HostPath("PLAN.DAT")), firstVersion);
  EXPECT_FALSE(Exists("PLAN.BAK"));
  EXPECT_TRUE(project.header.projectChanged);
}

TEST_F(FileCommandTest, AFileThatIsNoProjectIsReportedAndLeavesANewProject) {
  MakeFile("BAD.DAT", std::string(556, '\0'));  // format version 0
  Keys("L" + Up + Enter);                       // from "[".BAK" files]" up to BAD.DAT
  size_t menu = Mark();
  // The blank takes the error away; E then leaves without a question, since the failed load left
  // nothing unsaved.
  Keys(" E");
  RunShell();

  EXPECT_EQ(Row(menu, 23).substr(0, 20), "E14-Bad input format");
  EXPECT_EQ(Row(menu, 4), "  Memory= Cleared");
  EXPECT_EQ(Row(menu, 11), "    File=");
}

TEST_F(FileCommandTest, ANewPathShowsInTheStatusPanel) {
  Keys("P" + std::string("c:\\plans") + Enter);
  size_t menu = Mark();
  Keys("E");
  RunShell();

  EXPECT_EQ(Row(menu, 12), "    Path= C:\\PLANS");
  EXPECT_EQ(Row(menu, 23), "");
  EXPECT_TRUE(SlotIsCurrent(menu, 7));
}
