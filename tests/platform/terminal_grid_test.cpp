#include <cstdint>
#include <gtest/gtest.h>

#include "platform/terminal.h"

namespace {

// The grid of the terminal platform is its own copy of the screen and works before the
// terminal is taken over.
TEST(TerminalGrid, StartsBlankInLightGreyWithTheCursorHome) {
  TerminalPlatform terminal;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      Cell cell = terminal.ReadCell(col, row);
      ASSERT_EQ(cell.ch, ' ');
      ASSERT_EQ(cell.attr, 0x07);
    }
  }
  int col = -1;
  int row = -1;
  terminal.GetCursor(col, row);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);
}

TEST(TerminalGrid, KeepsWhatIsWrittenInsideTheGrid) {
  TerminalPlatform terminal;
  const uint8_t chars[] = {'a', 'b', 'c', 'd'};
  const uint8_t attrs[] = {0x1F, 0x2E, 0x3D, 0x4C};
  terminal.WriteCells(77, 24, chars, attrs, 4);  // the last cell of the screen, then beyond
  terminal.WriteCells(-2, 3, chars, attrs, 4);
  terminal.WriteCells(0, 25, chars, attrs, 4);
  terminal.WriteCells(0, -1, chars, attrs, 4);
  EXPECT_EQ(terminal.ReadCell(77, 24).ch, 'a');
  EXPECT_EQ(terminal.ReadCell(79, 24).ch, 'c');
  EXPECT_EQ(terminal.ReadCell(79, 24).attr, 0x3D);
  EXPECT_EQ(terminal.ReadCell(0, 3).ch, 'c');
  EXPECT_EQ(terminal.ReadCell(1, 3).ch, 'd');
  EXPECT_EQ(terminal.ReadCell(2, 3).ch, ' ');
  EXPECT_EQ(terminal.ReadCell(80, 24).attr, 0x07);  // outside: a blank
  EXPECT_EQ(terminal.ReadCell(0, 24).ch, ' ');
  terminal.SetCursor(12, 7);
  int col = 0;
  int row = 0;
  terminal.GetCursor(col, row);
  EXPECT_EQ(col, 12);
  EXPECT_EQ(row, 7);
}

}  // namespace
