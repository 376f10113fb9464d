// A fixture for flows through the Modify menu: memory as the start-up leaves it, the main
// menu waiting, and helpers that enter the Modify menu and leave it again by "Schedule",
// which hands the shell back to the test.
#pragma once

#include <string>

#include "project/project.h"
#include "shell/shell.h"
#include "support/dates.h"
#include "support/shell_test.h"

constexpr uint8_t kTitleAttr = 0x0E;
constexpr uint8_t kMenuTextAttr = 0x60;
constexpr uint8_t kDataAttr = 0x0B;

class SetupTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartAtMainMenu();
  }

  /// Queues "Modify" in the main menu, then the keys.
  void EnterModify(const std::string& k = "") { Keys("M" + k); }
  /// Queues "Schedule" in the Modify menu and runs the shell until it hands over.
  void LeaveBySchedule() {
    Keys("S");
    RunShell();
    EXPECT_TRUE(shell.leaveShell);
  }
  /// The whole flow: Modify, the keys, Schedule.
  void RunModify(const std::string& k) {
    EnterModify(k);
    LeaveBySchedule();
  }

  bool Changed() const { return project.header.projectChanged; }
  std::string Text(size_t mark, int col, int row, int count) const {
    return HeadlessPlatform::TextAt(At(mark), col, row, count);
  }
};
