// Matching the rows wanted with the rows the terminal shows, for the scrolling. Method:
// every row is keyed first by a hash of how a few of its cells look, and a row whose
// quick key matches another's then by a hash of all its cells (a match is checked again
// cell by cell); for each shift up or down, the runs of rows that match at that shift
// are weighed by the cells they would not have to draw, less the cells of the rows the
// move leaves blank that must be drawn anew and a fixed cost of the move, and the run
// that saves most is taken. Cost: a few cells a row, all of them only for rows alike in
// those, a comparison of the quick keys of every two rows, then for each of the 2 x rows
// shifts a look at a bit a row; nothing more when no row changed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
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

/// A key of how the cells of a row look, `count` of them from the columns given: rows
/// that look the same have the same key.
uint64_t RowKey(const StreamCell* row, const int* cols, int count) {
  uint64_t key = 14695981039346656037ULL;
  for (int i = 0; i < count; ++i) {
    key = (key ^ CellKey(row[cols[i]])) * 1099511628211ULL;
  }
  return key;
}

/// The columns of a row's quick key, and of its whole key.
constexpr int kQuickCols[] = {0, 1, 2, 4, 8, 16, 28, 40, 52, 64, 76, 78, 79};
constexpr auto kAllCols = [] {
  std::array<int, kScreenCols> cols{};
  for (int col = 0; col < kScreenCols; ++col) {
    cols[col] = col;
  }
  return cols;
}();

/// The keys of the rows wanted or shown: the quick key of each row, and its whole key
/// worked out the first time a match asks for it.
struct RowKeys {
  uint64_t quick[kScreenRows];
  uint64_t whole[kScreenRows];
  bool wholeKnown[kScreenRows];
};

void FillQuickKeys(const StreamRows& cells, int rows, RowKeys& keys) {
  for (int row = 0; row < rows; ++row) {
    keys.quick[row] = RowKey(cells[row], kQuickCols, std::size(kQuickCols));
  }
  std::fill(keys.wholeKnown, keys.wholeKnown + rows, false);
}

uint64_t WholeKey(const StreamRows& cells, RowKeys& keys, int row) {
  if (!keys.wholeKnown[row]) {
    keys.whole[row] = RowKey(cells[row], kAllCols.data(), kScreenCols);
    keys.wholeKnown[row] = true;
  }
  return keys.whole[row];
}

/// Whether a row wanted looks as a row shown.
bool RowsMatch(const StreamRows& wanted, RowKeys& wantedKeys, int row, const StreamRows& shown,
               RowKeys& shownKeys, int shownRow) {
  return wantedKeys.quick[row] == shownKeys.quick[shownRow] &&
         WholeKey(wanted, wantedKeys, row) == WholeKey(shown, shownKeys, shownRow) &&
         RowsSame(wanted[row], shown[shownRow]);
}

}  // namespace

LineShift BestShift(const StreamRows& wanted, const StreamRows& shown, int rows) {
  RowKeys wantedKeys;
  RowKeys shownKeys;
  FillQuickKeys(wanted, rows, wantedKeys);
  FillQuickKeys(shown, rows, shownKeys);
  bool changed = false;
  for (int row = 0; row < rows && !changed; ++row) {
    changed = wantedKeys.quick[row] != shownKeys.quick[row] || !RowsSame(wanted[row], shown[row]);
  }
  LineShift best;
  if (!changed) {
    return best;
  }
  // For each row wanted, the shifts at which it matches a row shown, by bit shift + rows.
  static_assert(2 * kScreenRows < 64, "a bit for each shift");
  uint64_t matching[kScreenRows] = {};
  for (int row = 0; row < rows; ++row) {
    for (int other = 0; other < rows; ++other) {
      if (other != row && RowsMatch(wanted, wantedKeys, row, shown, shownKeys, other)) {
        matching[row] |= 1ULL << (other - row + kScreenRows);
      }
    }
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
      while (row < end && ((matching[row] >> (shift + kScreenRows)) & 1) != 0) {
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
