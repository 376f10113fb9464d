#include "platform/terminal_view.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

void Put(CellGrid& grid, int row, std::string_view text, uint8_t attr = 0x07) {
  for (size_t i = 0; i < text.size(); ++i) {
    grid.cells[row][i] = Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

TEST(TerminalView, TellsCellsThatShowNothing) {
  const struct {
    Cell cell;
    bool nothing;
  } cases[] = {
      {{' ', 0x07}, true},  {{0x00, 0x0F}, true},
      {{0xFF, 0x0A}, true}, {{'x', 0x00}, true},   // black on black: the hidden cursor's cell
      {{'x', 0x07}, false}, {{' ', 0x70}, false},  // a lit background
      {{' ', 0x01}, false},                        // underlined on a monochrome display
      {{' ', 0x87}, true},  {{0xC4, 0x08}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellShowsNothing(c.cell), c.nothing)
        << "char " << int{c.cell.ch} << " attr " << int{c.cell.attr};
  }
}

// Row 24 is left out while it is blank, as most screens leave it; when it shows
// something, a blank row goes instead (row 0 first), the choice made before stays while
// it fits, and a screen full of lines loses its oldest, row 0.
TEST(TerminalView, ChoosesTheRowLeftOut) {
  CellGrid blank;
  EXPECT_EQ(RowLeftOut(blank, -1), 24);
  EXPECT_EQ(RowLeftOut(blank, 5), 24);

  CellGrid picker;  // a title on row 0, a gap on rows 4 and 5, items down to row 24
  for (int row = 0; row < kScreenRows; ++row) {
    if (row != 4 && row != 5) {
      Put(picker, row, "item");
    }
  }
  EXPECT_EQ(RowLeftOut(picker, -1), 5);
  EXPECT_EQ(RowLeftOut(picker, 4), 4);   // kept while it shows nothing
  EXPECT_EQ(RowLeftOut(picker, 24), 5);  // row 24 is no longer blank
  EXPECT_EQ(RowLeftOut(picker, 6), 5);

  CellGrid scrolled;  // report lines scrolled in from the bottom
  for (int row = 10; row < kScreenRows; ++row) {
    Put(scrolled, row, "line");
  }
  EXPECT_EQ(RowLeftOut(scrolled, -1), 0);
  EXPECT_EQ(RowLeftOut(scrolled, 3), 3);
  for (int row = 0; row < kScreenRows; ++row) {
    Put(scrolled, row, "line");
  }
  EXPECT_EQ(RowLeftOut(scrolled, 3), 0);
  EXPECT_EQ(RowLeftOut(scrolled, 0), 0);
}

}  // namespace
