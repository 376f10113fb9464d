// The row update: a terminal row brought from what it shows to what is wanted. Method:
// every cell that does not look as wanted is drawn, reached by the cheapest move or by
// writing up to eight unchanged cells again where that is shorter; where parts of the row
// stand sideways of where they are wanted, each sideways move worth trying
// (terminal_sideways.cpp) is tried in full on a copy of the row and the shortest result
// kept. Cost: one walk over the 80 cells, and one more for each move tried.
#include <algorithm>
#include <string>

#include "platform/terminal_stream_steps.h"

namespace {

/// Cells of unchanged text that may be written again instead of moving over them.
constexpr int kLongestRewrite = 8;

}  // namespace

void AppendCell(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                const StreamCell& cell, StreamCell& shown, std::string& out) {
  AppendPen(seq, pen, cell, out);
  out.append(cell.text, cell.length);
  shown = cell;
  shown.preferredFg = -1;
  if (cell.blank) {
    shown.fg = pen.fg;
    shown.bold = pen.bold;
    shown.blink = pen.blink;
  }
  if (++cursor.col >= seq.width) {
    cursor.known = false;  // the terminal may be waiting to wrap
    cursor.rowKnown = seq.lastColumnKeepsRow;
  }
}

namespace {

/// The bytes that writing the cells from..to-1 again as they are would take.
size_t RewriteCost(const TerminalSequences& seq, const StreamPen& pen, const StreamCell* shown,
                   int from, int to, int skipCol) {
  StreamPen trial = pen;
  std::string bytes;
  for (int col = from; col < to; ++col) {
    if (col == skipCol) {
      return SIZE_MAX;
    }
    AppendPen(seq, trial, shown[col], bytes);
    bytes.append(shown[col].text, shown[col].length);
  }
  return bytes.size();
}

}  // namespace

void MoveInPlainVideo(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      int col, std::string& out) {
  if (seq.moveNeedsPlainVideo && HasVideo(pen) &&
      !(cursor.known && cursor.row == row && cursor.col == col)) {
    ResetPen(seq, pen, out);
  }
  AppendMove(seq, cursor, row, col, out);
}

void AppendCells(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                 const StreamCell* wanted, StreamCell* shown, int skipCol, int from, int to,
                 std::string& out) {
  for (int col = from; col < to; ++col) {
    if (col == skipCol || LooksSame(wanted[col], shown[col])) {
      continue;
    }
    bool rewrite = false;
    if (cursor.known && cursor.row == row && cursor.col < col &&
        col - cursor.col <= kLongestRewrite) {
      size_t cost = RewriteCost(seq, pen, shown, cursor.col, col, skipCol);
      rewrite = cost <= CheapestMove(seq, cursor, row, col).size();
    }
    if (rewrite) {
      for (int again = cursor.col; again < col; ++again) {
        AppendCell(seq, pen, cursor, shown[again], shown[again], out);
      }
    } else {
      MoveInPlainVideo(seq, pen, cursor, row, col, out);
    }
    AppendCell(seq, pen, cursor, wanted[col], shown[col], out);
  }
}

namespace {

/// Where the row stands after one way of bringing it up to date.
struct RowTrial {
  StreamPen pen;
  StreamCursor cursor;
  StreamCell shown[kScreenCols];
  std::string out;
};

}  // namespace

void AppendRow(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
               const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out) {
  AppendCells(seq, pen, cursor, row, wanted, shown, skipCol, 0, kScreenCols, out);
}

void AppendRowTrying(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                     const StreamCell* wanted, StreamCell* shown, int skipCol,
                     const CharShift* moves, int count, std::string& out) {
  RowTrial best{pen, cursor, {}, {}};
  std::copy(shown, shown + kScreenCols, best.shown);
  RowTrial start = best;
  AppendRow(seq, best.pen, best.cursor, row, wanted, best.shown, skipCol, best.out);
  for (int i = 0; i < count; ++i) {
    RowTrial trial = start;
    AppendCharShift(seq, trial.pen, trial.cursor, row, moves[i], trial.shown, trial.out);
    AppendRow(seq, trial.pen, trial.cursor, row, wanted, trial.shown, skipCol, trial.out);
    if (trial.out.size() < best.out.size()) {
      best = trial;
    }
  }
  pen = best.pen;
  cursor = best.cursor;
  std::copy(best.shown, best.shown + kScreenCols, shown);
  out += best.out;
}

void AppendRowShifted(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out) {
  CharShift moves[kShiftCandidates];
  int count = RowsSame(wanted, shown) ? 0 : ShiftCandidates(seq, wanted, shown, skipCol, moves);
  AppendRowTrying(seq, pen, cursor, row, wanted, shown, skipCol, moves, count, out);
}
