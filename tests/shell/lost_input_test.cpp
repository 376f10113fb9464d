// The whole program when its input ends without the user, as when the terminal goes
// away: unsaved work is kept in a recovery file that loads, and the program ends.
#include <filesystem>
#include <string>

#include "files/files.h"
#include "support/shell_test.h"

using keys::Enter;

namespace {

class LostInputTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    screen.scriptEndsInput = true;
  }
  /// The parent's copy of the key script: the program ran in the child.
  void TearDown() override {
    screen.keys.clear();
    ShellTest::TearDown();
  }
};

}  // namespace

TEST_F(LostInputTest, UnsavedWorkIsKeptInARecoveryFileThatLoads) {
  // A first run: no colour monitor, Proceed, then Modify, Descrip, Projtitle "Tower";
  // then the input ends.
  Keys("n" + Enter + "MDP" + "Tower" + Enter);
  EXPECT_EXIT(RunProgram(), ::testing::ExitedWithCode(1),
              "The unsaved changes were kept in B:\\\\RECOV001\\.DAT");

  Restart();
  StartAtMainMenu();
  ASSERT_EQ(ReadProject("B:RECOV001.DAT"), 0);
  EXPECT_EQ(project.header.title, "Tower");
  // The program ended without Exit: no settings were written.
  EXPECT_FALSE(std::filesystem::exists(StartPath("ZENTROV.WRK")));
}

TEST_F(LostInputTest, WithNothingUnsavedTheProgramJustEnds) {
  Keys("n" + Enter + "MDP" + "Tower" + Enter);              // the title is changed ...
  Keys("QQ" + std::string("S") + Enter + "tower" + Enter);  // ... and saved as a new file
  EXPECT_EXIT(RunProgram(), ::testing::ExitedWithCode(1), "^\n$");
  EXPECT_TRUE(std::filesystem::exists(StartPath("TOWER.DAT")));
  EXPECT_FALSE(std::filesystem::exists(StartPath("RECOV001.DAT")));
}
