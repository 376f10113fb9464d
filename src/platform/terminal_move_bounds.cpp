// Lower bounds on what a sideways move of part of a row costs, for the row update and the
// passes, so that a move that cannot win is not priced in full. Method: the move's
// character deletes and inserts at their shortest, and a byte for each cell that still
// differs after it, counted from prefix counts of the cells that differ as they stand
// and shifted by the move's count, the cells it brings in counted as wanted and those an
// erase may make or that are never written left out. Cost: one look at the 80 cells
// for the row, one for each shift asked of it, then a few additions a move.
#include <algorithm>
#include <cstdlib>

#include "platform/terminal_stream_steps.h"

namespace {

/// Whether erasing from the first blank of the run that ends the row (or up to the last
/// of the one that starts it) may draw its cells; the same runs the row update erases.
bool ErasedAlike(const TerminalSequences& seq, const StreamCell& blank, const StreamCell& run) {
  return blank.blank && (seq.blanksTakeBackground || blank.bg < 0) && blank.bg == run.bg;
}

}  // namespace

MoveBounds::MoveBounds(const TerminalSequences& seq, const StreamCell* wantedCells,
                       const StreamCell* shownCells, int skipCol)
    : terminal(&seq), wanted(wantedCells), shown(shownCells) {
  std::fill(counts, counts + kScreenCols, true);
  if (skipCol >= 0) {
    counts[skipCol] = false;
  }
  if (!seq.clearToEnd.empty() && seq.width == kScreenCols) {
    for (int col = kScreenCols - 1;
         col >= 0 && ErasedAlike(seq, wanted[col], wanted[kScreenCols - 1]); --col) {
      counts[col] = false;
    }
  }
  if (!seq.clearToStart.empty()) {
    for (int col = 0; col < kScreenCols && ErasedAlike(seq, wanted[col], wanted[0]); ++col) {
      counts[col] = false;
    }
  }
  Count(0, direct);
}

void MoveBounds::Count(int shift, int* differing) const {
  differing[0] = 0;
  for (int col = 0; col < kScreenCols; ++col) {
    int from = col - shift;
    bool differs =
        counts[col] && from >= 0 && from < kScreenCols && !LooksSame(wanted[col], shown[from]);
    differing[col + 1] = differing[col] + (differs ? 1 : 0);
  }
}

const int* MoveBounds::Shifted(int shift) {
  for (int i = 0; i < cached; ++i) {
    if (shifts[i] == shift) {
      return moved[i];
    }
  }
  int at = cached < kCachedShifts ? cached++ : (next++ % kCachedShifts);
  shifts[at] = shift;
  Count(shift, moved[at]);
  return moved[at];
}

size_t MoveBounds::OperationBytes(const CharOperation& operation) const {
  int count = operation.count;
  if (count == 0) {
    return 0;
  }
  return operation.remove
             ? ShortestStepsLength(terminal->deleteChar1, terminal->deleteChars[count], count)
             : ShortestStepsLength(terminal->insertChar1, terminal->insertChars[count], count);
}

void OrderByBounds(const size_t* lowest, int count, int* order) {
  for (int i = 0; i < count; ++i) {
    order[i] = i;
  }
  std::sort(order, order + count, [&](int a, int b) {
    return lowest[a] < lowest[b] || (lowest[a] == lowest[b] && a < b);
  });
}

int MoveBounds::StillDiffering(const CharShift& move) {
  int count = std::abs(move.shift);
  // The cells left in place before the part and after it, and those the move brings
  // where they are wanted; the blanks it puts in are counted as wanted.
  int movedFrom = move.shift < 0 ? move.col : move.col + count;
  int movedTo = move.shift < 0 ? move.end - count : move.end;
  const int* shifted = Shifted(move.shift);
  return direct[move.col] + (direct[kScreenCols] - direct[move.end]) +
         (movedTo > movedFrom ? shifted[movedTo] - shifted[movedFrom] : 0);
}
