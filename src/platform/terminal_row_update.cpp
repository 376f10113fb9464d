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

namespace {

/// Sends `move`, the cheapest move to (row, col), first leaving the video attributes where
/// the terminal cannot move with them on.
void SendMoveInPlainVideo(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                          int row, int col, const std::string& move, std::string& out) {
  if (seq.moveNeedsPlainVideo && HasVideo(pen) &&
      !(cursor.known && cursor.row == row && cursor.col == col)) {
    ResetPen(seq, pen, out);
  }
  out += move;
  cursor = StreamCursor{true, row, col};
}

}  // namespace

void MoveInPlainVideo(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      int col, std::string& out) {
  SendMoveInPlainVideo(seq, pen, cursor, row, col, CheapestMove(seq, cursor, row, col), out);
}

void AppendCells(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                 const StreamCell* wanted, StreamCell* shown, int skipCol, int from, int to,
                 std::string& out) {
  for (int col = from; col < to; ++col) {
    if (col == skipCol || LooksSame(wanted[col], shown[col])) {
      continue;
    }
    // The move is worked out once, for the choice and for sending.
    std::string move = CheapestMove(seq, cursor, row, col);
    bool rewrite = cursor.known && cursor.row == row && cursor.col < col &&
                   col - cursor.col <= kLongestRewrite &&
                   RewriteCost(seq, pen, shown, cursor.col, col, skipCol) <= move.size();
    if (rewrite) {
      for (int again = cursor.col; again < col; ++again) {
        AppendCell(seq, pen, cursor, shown[again], shown[again], out);
      }
    } else {
      SendMoveInPlainVideo(seq, pen, cursor, row, col, move, out);
    }
    AppendCell(seq, pen, cursor, wanted[col], shown[col], out);
  }
}

namespace {

/// Where the row stands after one way of bringing it up to date.
struct RowTrial {
  StreamPen pen;
  StreamCursor cursor;
  RowCopy shown;
  std::string out;
};

/// The row as it stands, for trying ways of bringing it up to date.
RowTrial StartTrial(const StreamPen& pen, const StreamCursor& cursor, const StreamCell* shown) {
  return RowTrial{pen, cursor, RowCopy(shown), {}};
}

/// Sends the way tried that was kept.
void TakeTrial(const RowTrial& best, StreamPen& pen, StreamCursor& cursor, StreamCell* shown,
               std::string& out) {
  pen = best.pen;
  cursor = best.cursor;
  std::copy(best.shown.cells, best.shown.cells + kScreenCols, shown);
  out += best.out;
}

}  // namespace

namespace {

/// An erase leaves the blank as wanted: in the background in effect where the terminal's
/// blanks take it, otherwise only in the terminal's own.
bool ErasesTo(const TerminalSequences& seq, const StreamCell& blank) {
  return blank.blank && (seq.blanksTakeBackground || blank.bg < 0);
}

/// Whether the cells from..to-1 are all blanks of the cell's background that an erase
/// leaves as wanted, and some of them are not shown so.
bool ErasableRun(const TerminalSequences& seq, const StreamCell* wanted, const StreamCell* shown,
                 int from, int to) {
  bool differs = false;
  for (int col = from; col < to; ++col) {
    if (!ErasesTo(seq, wanted[col]) || wanted[col].bg != wanted[from].bg) {
      return false;
    }
    differs = differs || !LooksSame(wanted[col], shown[col]);
  }
  return differs;
}

/// The first column of the run of blanks alike that ends the row, where erasing it would
/// draw something; kScreenCols for none. The erase reaches the terminal's last column, so
/// only a terminal as wide as the grid is erased so.
int ErasableTail(const TerminalSequences& seq, const StreamCell* wanted, const StreamCell* shown) {
  if (seq.clearToEnd.empty() || seq.width != kScreenCols) {
    return kScreenCols;
  }
  int col = kScreenCols;
  while (col > 0 && ErasesTo(seq, wanted[col - 1]) &&
         wanted[col - 1].bg == wanted[kScreenCols - 1].bg) {
    --col;
  }
  return col < kScreenCols && ErasableRun(seq, wanted, shown, col, kScreenCols) ? col : kScreenCols;
}

/// The last column of the run of blanks alike that starts the row, where erasing it would
/// draw something; -1 for none.
int ErasableHead(const TerminalSequences& seq, const StreamCell* wanted, const StreamCell* shown) {
  if (seq.clearToStart.empty()) {
    return -1;
  }
  int col = -1;
  while (col + 1 < kScreenCols && ErasesTo(seq, wanted[col + 1]) &&
         wanted[col + 1].bg == wanted[0].bg) {
    ++col;
  }
  return col >= 0 && ErasableRun(seq, wanted, shown, 0, col + 1) ? col : -1;
}

/// Erases the cells from..to-1 with the erase given, sent with the cursor at `col` in the
/// background of the blanks wanted; the cursor stays where it is.
void AppendErase(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                 int col, const std::string& erase, const StreamCell* wanted, StreamCell* shown,
                 int from, int to, std::string& out) {
  MoveInPlainVideo(seq, pen, cursor, row, col, out);
  AppendPen(seq, pen, wanted[col], out);
  out += erase;
  for (int at = from; at < to; ++at) {
    shown[at] = wanted[at];
    shown[at].preferredFg = -1;
    shown[at].fg = pen.fg;
    shown[at].bold = pen.bold;
    shown[at].blink = pen.blink;
  }
}

/// Brings the row up to date with the run of blanks that starts it erased up to `head`
/// (-1: none) and the one that ends it erased from `tail` (kScreenCols: none), the cells
/// between drawn.
void AppendRowErasing(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      const StreamCell* wanted, StreamCell* shown, int skipCol, int head, int tail,
                      std::string& out) {
  if (head >= 0) {
    AppendErase(seq, pen, cursor, row, head, seq.clearToStart, wanted, shown, 0, head + 1, out);
  }
  AppendCells(seq, pen, cursor, row, wanted, shown, skipCol, head + 1, tail, out);
  if (tail < kScreenCols) {
    AppendErase(seq, pen, cursor, row, tail, seq.clearToEnd, wanted, shown, tail, kScreenCols, out);
  }
}

}  // namespace

// A row that starts or ends in blanks alike that are not shown so tries erasing them,
// each run and both, and the shortest way is sent.
void AppendRow(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
               const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out) {
  int head = ErasableHead(seq, wanted, shown);
  int tail = ErasableTail(seq, wanted, shown);
  if (head < 0 && tail == kScreenCols) {
    AppendCells(seq, pen, cursor, row, wanted, shown, skipCol, 0, kScreenCols, out);
    return;
  }
  // As it stands, then each run that can be erased, then both.
  const int heads[] = {-1, head, -1, head};
  const int tails[] = {kScreenCols, kScreenCols, tail, tail};
  const bool tried[] = {true, head >= 0, tail < kScreenCols,
                        head >= 0 && tail < kScreenCols && head < tail};
  RowTrial start = StartTrial(pen, cursor, shown);
  RowTrial best = start;
  AppendCells(seq, best.pen, best.cursor, row, wanted, best.shown.cells, skipCol, 0, kScreenCols,
              best.out);
  for (int way = 1; way < 4; ++way) {
    if (!tried[way]) {
      continue;
    }
    RowTrial trial = start;
    AppendRowErasing(seq, trial.pen, trial.cursor, row, wanted, trial.shown.cells, skipCol,
                     heads[way], tails[way], trial.out);
    if (trial.out.size() < best.out.size()) {
      best = trial;
    }
  }
  TakeTrial(best, pen, cursor, shown, out);
}

void AppendRowTrying(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                     const StreamCell* wanted, StreamCell* shown, int skipCol,
                     const CharShift* moves, int count, std::string& out) {
  RowTrial start = StartTrial(pen, cursor, shown);
  RowTrial best = start;
  AppendRow(seq, best.pen, best.cursor, row, wanted, best.shown.cells, skipCol, best.out);
  for (int i = 0; i < count; ++i) {
    RowTrial trial = start;
    AppendCharShift(seq, trial.pen, trial.cursor, row, moves[i], trial.shown.cells, trial.out);
    if (trial.out.size() >= best.out.size()) {
      continue;  // the row's cells could only add to it
    }
    AppendRow(seq, trial.pen, trial.cursor, row, wanted, trial.shown.cells, skipCol, trial.out);
    if (trial.out.size() < best.out.size()) {
      best = trial;
    }
  }
  TakeTrial(best, pen, cursor, shown, out);
}

void AppendRowShifted(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out) {
  CharShift moves[kShiftCandidates];
  int count = RowsSame(wanted, shown) ? 0 : ShiftCandidates(seq, wanted, shown, skipCol, moves);
  AppendRowTrying(seq, pen, cursor, row, wanted, shown, skipCol, moves, count, out);
}
