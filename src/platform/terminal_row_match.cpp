// Matching the rows wanted with the rows the terminal shows, for the scrolling. Method:
// every row is keyed by a hash of how its cells look (a match is checked again cell by
// cell); for each shift up or down, the runs of rows that match at that shift are
// weighed by the cells they would not have to draw, less the cells of the rows the move
// leaves blank that must be drawn anew and a fixed cost of the move, and the run that
// saves most is taken. Cost: two keys a row, then for each of the 2 x rows shifts one
// key comparison a row; nothing when no row changed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/terminal_stream_steps.h"

namespace {

/// Writing any cell costs at least this much more than leaving it, on average.
constexpr int kBytesPerDrawnCell = 1;
/// About what moving a block of lines costs: a reset, two moves, two line operations.
constexpr int kLineShiftCost = 24;

}  // namespace

bool RowsSame(const StreamCell* a, const StreamCell* b) {
  for (int col = 0; col < kScreenCols; ++col) {
    if (!LooksSame(a[col], b[col])) {
      return false;
    }
  }
  return true;
}

namespace {

int CellsToDraw(const StreamCell* wanted, const StreamCell* shown) {
  int count = 0;
  for (int col = 0; col < kScreenCols; ++col) {
    count += LooksSame(wanted[col], shown[col]) ? 0 : 1;
  }
  return count;
}

}  // namespace

void ExposedRows(const LineShift& move, int& from, int& to) {
  if (move.shift > 0) {
    from = move.first + move.count;
    to = from + move.shift;
  } else {
    from = move.first + move.shift;
    to = move.first;
  }
}

namespace {

/// The cells each row would draw as it stands, and drawn on a blank row, each counted
/// the first time it is asked for (-1 until then): most rows are never asked about.
struct RowsToDraw {
  const StreamRows& wanted;
  const StreamRows& shown;
  int counts[2][kScreenRows];  // as they stand, on a blank row
};

int CellsDrawn(RowsToDraw& draw, int row, bool onBlank) {
  static const StreamCell kBlankRow[kScreenCols] = {};
  int& count = draw.counts[onBlank ? 1 : 0][row];
  if (count < 0) {
    count = CellsToDraw(draw.wanted[row], onBlank ? kBlankRow : draw.shown[row]);
  }
  return count;
}

/// What moving the lines saves: the cells of the block no longer drawn, less the cells
/// of the rows left blank that must be drawn anew, less the cost of the move.
int Saving(RowsToDraw& draw, const LineShift& move) {
  int saving = -kLineShiftCost;
  for (int row = move.first; row < move.first + move.count; ++row) {
    saving += CellsDrawn(draw, row, false) * kBytesPerDrawnCell;
  }
  int from = 0;
  int to = 0;
  ExposedRows(move, from, to);
  for (int row = from; row < to; ++row) {
    saving -= (CellsDrawn(draw, row, true) - CellsDrawn(draw, row, false)) * kBytesPerDrawnCell;
  }
  return saving;
}

/// A key of how a row looks: rows that look the same have the same key.
uint64_t RowKey(const StreamCell* row) {
  uint64_t key = 14695981039346656037ULL;
  for (int col = 0; col < kScreenCols; ++col) {
    key = (key ^ CellKey(row[col])) * 1099511628211ULL;
  }
  return key;
}

}  // namespace

LineShift BestShift(const StreamRows& wanted, const StreamRows& shown, int rows) {
  uint64_t wantedKeys[kScreenRows];
  uint64_t shownKeys[kScreenRows];
  bool changed = false;
  for (int row = 0; row < rows; ++row) {
    wantedKeys[row] = RowKey(wanted[row]);
    shownKeys[row] = RowKey(shown[row]);
    changed = changed || wantedKeys[row] != shownKeys[row] || !RowsSame(wanted[row], shown[row]);
  }
  LineShift best;
  if (!changed) {
    return best;
  }
  RowsToDraw draw{wanted, shown, {}};
  std::fill(&draw.counts[0][0], &draw.counts[0][0] + 2 * kScreenRows, -1);
  int bestSaving = 0;
  for (int shift = 1 - rows; shift < rows; ++shift) {
    if (shift == 0) {
      continue;
    }
    int row = std::max(0, -shift);
    int end = std::min(rows, rows - shift);
    while (row < end) {
      int first = row;
      while (row < end && wantedKeys[row] == shownKeys[row + shift] &&
             RowsSame(wanted[row], shown[row + shift])) {
        ++row;
      }
      LineShift move{shift, first, row - first};
      int saving = move.count > 0 ? Saving(draw, move) : 0;
      if (saving > bestSaving) {
        best = move;
        bestSaving = saving;
      }
      row = std::max(row, first + 1);
    }
  }
  return best;
}
