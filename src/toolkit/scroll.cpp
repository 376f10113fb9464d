// Scrolling the screen up, the way a terminal does when text is written past its last row.
#include <cstdint>

#include "platform/platform.h"
#include "toolkit/toolkit.h"

namespace {

/// Copies row `from` onto row `to`, characters and attributes.
void CopyRow(int from, int to) {
  uint8_t chars[kScreenCols];
  uint8_t attrs[kScreenCols];
  for (int col = 0; col < kScreenCols; ++col) {
    Cell cell = ActivePlatform().ReadCell(col, from);
    chars[col] = cell.ch;
    attrs[col] = cell.attr;
  }
  WriteCells(chars, attrs, 0, to, kScreenCols);
}

}  // namespace

void ScrollScreenUp(int lines) {
  if (lines <= 0) {
    return;
  }
  int kept = lines < kScreenRows ? kScreenRows - lines : 0;
  for (int row = 0; row < kept; ++row) {
    CopyRow(row + lines, row);
  }
  ClearFromRow(kept);
}
