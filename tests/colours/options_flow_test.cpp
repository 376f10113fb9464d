/*
 * Plays scripted visits to the options menu and checks what becomes of a changed colour. Each test
 * queues all its keys and takes marks between them; RunShell then plays the script, and only
 * afterwards can a mark be used to look up the screen shown at that point. The answer that ends
 * the setup, y or n, decides whether the change is kept.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "project/project.h"
#include "colours/colours.h"
#include "shell/shell.h"
#include "support/shell_test.h"

using keys::Enter;
using keys::Right;

namespace {

// Byte offsets into the settings file; a role's entry is at the offset plus the role's number.
constexpr size_t kColorSetAt = 254;
constexpr size_t kMonoSetAt = 272;

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    // c stays an int so that a byte FFh is not taken for EOF.
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
      bytes.push_back(static_cast<uint8_t>(c));
    }
    std::fclose(f);
  }
  return bytes;
}

class OptionsFlowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ResetColours();
  }
};

TEST_F(OptionsFlowTest, KeptColourIsUsedAtOnceAndReachesTheSettingsFile) {
  StartAtMainMenu();
  Keys("O");
  size_t options = Mark();
  Keys("MN" + Right + Enter + "QQy");  // "Normal" from 0Ah to 0Bh, kept
  size_t mainMenu = Mark();
  Keys("E");
  RunShell();

  EXPECT_EQ(Row(options, 0), std::string(30, ' ') + "Display Options Menu");
  // The main menu returns with "Options" current and its other slots in the new colour.
  EXPECT_EQ(Row(mainMenu, 0), std::string(30, ' ') + "Zentrova Main Menu");
  EXPECT_TRUE(SlotIsCurrent(mainMenu, 8));
  EXPECT_EQ(Attr(mainMenu, 0, 21), 0x0B);
  EXPECT_TRUE(shell.exitRequested);

  std::vector<uint8_t> record = ReadWholeFile(StartPath("ZENTROV.WRK"));
  // An assertion, since the loop below would index past the end of a short record, or of the empty
  // one returned when the file cannot be opened.
  ASSERT_EQ(record.size(), static_cast<size_t>(kSettingsRecordSize));
  for (int role = 0; role < kRoleCount; ++role) {
    uint8_t expected = role == roleNormal ? 0x0B : kDefaultColorSet[role];
    EXPECT_EQ(record[kColorSetAt + role], expected) << role;
    EXPECT_EQ(record[kMonoSetAt + role], kDefaultMonoSet[role]) << role;
  }

  // The next run starts with the kept colour.
  Restart();
  StartToolkit();
  ReadSettings();
  EXPECT_TRUE(toolkit.colorOn);
  EXPECT_EQ(toolkit.colorSet[roleNormal], 0x0B);
  EXPECT_EQ(toolkit.activeColors[roleNormal], 0x0B);
}

TEST_F(OptionsFlowTest, SetupNotKeptLeavesTheColoursAndReturnsOnOptions) {
  StartAtMainMenu();
  Keys("O" + std::string("MN") + Right + Enter + "QQn");
  size_t mainMenu = Mark();
  Keys("E");
  RunShell();

  EXPECT_TRUE(SlotIsCurrent(mainMenu, 8));
  EXPECT_EQ(Attr(mainMenu, 0, 21), kDefaultColorSet[roleNormal]);
  EXPECT_EQ(toolkit.colorSet[roleNormal], kDefaultColorSet[roleNormal]);
}

}  // namespace
