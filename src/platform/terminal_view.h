// Which rows of the 80x25 grid a terminal shows when it has only 24 rows, the common
// default of terminal windows. One grid row is left out: row 24 while it shows nothing
// (most screens leave it blank); otherwise a row that shows nothing, the rows below it
// moving up one; and when every row shows something (a screen of scrolled report lines)
// row 0, the oldest line. A row left out stays so while it shows nothing, so that the
// rows do not jump from one key to the next.
#pragma once

#include "platform/platform.h"

/// The fewest rows a terminal may have: one grid row can be left out.
constexpr int kFewestTerminalRows = kScreenRows - 1;

/// Whether a cell shows nothing on any display: a blank (or a character in the colour of
/// its background) on a black background, neither underlined nor lit.
bool CellShowsNothing(const Cell& cell);

bool RowShowsNothing(const CellGrid& grid, int row);

/// The grid row a terminal of 24 rows leaves out, given the one it left out before (any
/// value outside 0-24 for none).
int RowLeftOut(const CellGrid& grid, int leftOutBefore);
