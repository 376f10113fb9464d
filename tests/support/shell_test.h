// A fixture for whole flows through the shell: a fresh project, shell and toolkit on the
// headless platform, with helpers to look at the screen as it was when a key was read.
#pragma once

#include <string>

#include "project/project.h"
#include "shell/shell.h"
#include "support/screen_test.h"

constexpr uint8_t kColourCommand = 0x1F;  // the current menu slot in colour
constexpr uint8_t kMonoCommand = 0x78;

class ShellTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ResetProject();
    ResetShell();
  }

  std::string StartPath(const std::string& name) const { return screen.startDir + "/" + name; }

  /// A new run of the program in the same start directory.
  void Restart() {
    ResetToolkit();
    ResetProject();
    ResetShell();
    screen.grid = CellGrid{};
  }

  /// Memory as the start-up leaves it, for flows that begin at the main menu.
  void StartAtMainMenu() {
    StartToolkit();
    ComputeJobCapacity();
    SetUpJobTable();
    project.today = DateFromClock();
    NewProject();
    project.firstStart = false;
  }

  /// Marks the place in the key script where the screen is to be looked at.
  size_t Mark() const { return screen.KeyMark(); }
  const CellGrid& At(size_t mark) const { return screen.ScreenAtKey(mark); }
  std::string Row(size_t mark, int row) const { return HeadlessPlatform::RowText(At(mark), row); }
  uint8_t Attr(size_t mark, int col, int row) const { return At(mark).cells[row][col].attr; }

  /// Whether slot i of the menu in the prompt area is the current one.
  bool SlotIsCurrent(size_t mark, int i) const {
    uint8_t attr = Attr(mark, 16 * (i % 5), 21 + i / 5);
    return attr == kColourCommand || attr == kMonoCommand;
  }
};
