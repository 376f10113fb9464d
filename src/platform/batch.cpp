// The batch platform (batch.h), for batch commands: the grid in memory and the start
// directory given by the command line.
#include "platform/batch.h"

BatchPlatform::BatchPlatform(const std::string& startDirectory) {
  // Replaces the whole file layer state, so current directories, write budget and faults are reset
  // too.
  SetStartDirectory(startDirectory);
}

void BatchPlatform::WriteCells(int col, int row, const uint8_t* chars, const uint8_t* attrs,
                               int count) {
  grid.Store(col, row, chars, attrs, count);
}

void BatchPlatform::SetCursor(int col, int row) {
  grid.cursorCol = col;
  grid.cursorRow = row;
}

void BatchPlatform::GetCursor(int& col, int& row) const {
  col = grid.cursorCol;
  row = grid.cursorRow;
}
