// The grid row a terminal of 24 rows leaves out (terminal_view.h), for the terminal
// platform's drawing.
#include "platform/terminal_view.h"

bool CellShowsNothing(const Cell& cell) {
  const int fg = cell.attr & 0x0F;
  const int bg = (cell.attr >> 4) & 0x07;
  const bool blankGlyph = cell.ch == ' ' || cell.ch == 0x00 || cell.ch == 0xFF;
  // Blue on black is underlined on a monochrome display, which shows even on a blank.
  return bg == 0 && (blankGlyph || fg == 0) && (fg & 0x07) != 1;
}

bool RowShowsNothing(const CellGrid& grid, int row) {
  for (const Cell& cell : grid.cells[row]) {
    if (!CellShowsNothing(cell)) {
      return false;
    }
  }
  return true;
}

int RowLeftOut(const CellGrid& grid, int leftOutBefore) {
  constexpr int lastRow = kScreenRows - 1;
  if (RowShowsNothing(grid, lastRow)) {
    return lastRow;
  }
  if (leftOutBefore >= 0 && leftOutBefore < lastRow && RowShowsNothing(grid, leftOutBefore)) {
    return leftOutBefore;
  }
  if (RowShowsNothing(grid, 0)) {
    return 0;
  }
  // The lowest empty row: the fewest rows move.
  for (int row = lastRow - 1; row > 0; --row) {
    if (RowShowsNothing(grid, row)) {
      return row;
    }
  }
  return 0;
}
