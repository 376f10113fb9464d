// The row update: a terminal row brought from what it shows to what is wanted. Method:
// every cell that does not look as wanted is drawn, reached by the cheapest move or by
// writing up to eight unchanged cells again where that is shorter; where the row starts
// or ends in blanks an erase may make, and where parts of the row stand sideways of where
// they are wanted (terminal_sideways.cpp), each way is priced on a copy of the row by
// counting the bytes it would send without building them, and only the cheapest is
// sent. Cost: one walk over the 80 cells for each way priced, and one for the way sent.
#include <algorithm>
#include <span>
#include <string>

#include "platform/terminal_stream_steps.h"

namespace {

/// Cells of unchanged text that may be written again instead of moving over them.
constexpr int kLongestRewrite = 8;

void SendPen(const TerminalSequences& seq, StreamPen& pen, const StreamCell& cell,
             std::string& out) {
  AppendPen(seq, pen, cell, out);
}

void SendPen(const TerminalSequences& seq, StreamPen& pen, const StreamCell& cell, ByteCount& out) {
  if (!PenDrawsAsIs(pen, cell)) {
    out.bytes += PenChangeLength(seq, pen, cell);
  }
}

void SendMove(const TerminalSequences& seq, const StreamCursor& cursor, int row, int col,
              std::string& out) {
  AppendCheapestMove(seq, cursor, row, col, out);
}

void SendMove(const TerminalSequences& seq, const StreamCursor& cursor, int row, int col,
              ByteCount& out) {
  out.bytes += CheapestMoveLength(seq, cursor, row, col);
}

template <class Out>
void DrawCell(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
              const StreamCell& cell, StreamCell& shown, Out& out) {
  SendPen(seq, pen, cell, out);
  Send(out, cell.text, cell.length);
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

/// The bytes that writing the cells from..to-1 again as they are would take.
size_t RewriteCost(const TerminalSequences& seq, const StreamPen& pen, const StreamCell* shown,
                   int from, int to, int skipCol) {
  StreamPen trial = pen;
  ByteCount bytes;
  for (int col = from; col < to; ++col) {
    if (col == skipCol) {
      return SIZE_MAX;
    }
    SendPen(seq, trial, shown[col], bytes);
    Send(bytes, shown[col].text, shown[col].length);
  }
  return bytes.size();
}

template <class Out>
void MoveInPlainVideoTo(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                        int col, Out& out) {
  if (cursor.known && cursor.row == row && cursor.col == col) {
    return;
  }
  if (seq.moveNeedsPlainVideo && HasVideo(pen)) {
    ResetPen(seq, pen, out);
  }
  SendMove(seq, cursor, row, col, out);
  cursor = StreamCursor{true, row, col};
}

template <class Out>
void DrawCells(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
               const StreamCell* wanted, StreamCell* shown, int skipCol, int from, int to,
               Out& out) {
  for (int col = from; col < to; ++col) {
    if (col == skipCol || LooksSame(wanted[col], shown[col])) {
      continue;
    }
    bool rewrite = cursor.known && cursor.row == row && cursor.col < col &&
                   col - cursor.col <= kLongestRewrite &&
                   RewriteCost(seq, pen, shown, cursor.col, col, skipCol) <=
                       CheapestMoveLength(seq, cursor, row, col);
    if (rewrite) {
      for (int again = cursor.col; again < col; ++again) {
        DrawCell(seq, pen, cursor, shown[again], shown[again], out);
      }
    } else {
      MoveInPlainVideoTo(seq, pen, cursor, row, col, out);
    }
    DrawCell(seq, pen, cursor, wanted[col], shown[col], out);
  }
}

}  // namespace

template <class Out>
void AppendCell(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                const StreamCell& cell, StreamCell& shown, Out& out) {
  DrawCell(seq, pen, cursor, cell, shown, out);
}

template <class Out>
void MoveInPlainVideo(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      int col, Out& out) {
  MoveInPlainVideoTo(seq, pen, cursor, row, col, out);
}

template <class Out>
void AppendCells(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                 const StreamCell* wanted, StreamCell* shown, int skipCol, int from, int to,
                 Out& out) {
  DrawCells(seq, pen, cursor, row, wanted, shown, skipCol, from, to, out);
}

template void AppendCell(const TerminalSequences&, StreamPen&, StreamCursor&, const StreamCell&,
                         StreamCell&, std::string&);
template void AppendCell(const TerminalSequences&, StreamPen&, StreamCursor&, const StreamCell&,
                         StreamCell&, ByteCount&);
template void MoveInPlainVideo(const TerminalSequences&, StreamPen&, StreamCursor&, int, int,
                               std::string&);
template void MoveInPlainVideo(const TerminalSequences&, StreamPen&, StreamCursor&, int, int,
                               ByteCount&);
template void AppendCells(const TerminalSequences&, StreamPen&, StreamCursor&, int,
                          const StreamCell*, StreamCell*, int, int, int, std::string&);
template void AppendCells(const TerminalSequences&, StreamPen&, StreamCursor&, int,
                          const StreamCell*, StreamCell*, int, int, int, ByteCount&);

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
template <class Out>
void DrawErase(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row, int col,
               const std::string& erase, const StreamCell* wanted, StreamCell* shown, int from,
               int to, Out& out) {
  MoveInPlainVideoTo(seq, pen, cursor, row, col, out);
  SendPen(seq, pen, wanted[col], out);
  Send(out, erase.data(), erase.size());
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
/// between drawn from `from` on (those before it look as wanted).
template <class Out>
void DrawRowErasing(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                    const StreamCell* wanted, StreamCell* shown, int skipCol, int head, int tail,
                    int from, Out& out) {
  if (head >= 0) {
    DrawErase(seq, pen, cursor, row, head, seq.clearToStart, wanted, shown, 0, head + 1, out);
  }
  DrawCells(seq, pen, cursor, row, wanted, shown, skipCol, std::max(head + 1, from), tail, out);
  if (tail < kScreenCols) {
    DrawErase(seq, pen, cursor, row, tail, seq.clearToEnd, wanted, shown, tail, kScreenCols, out);
  }
}

/// The way of erasing the runs of blanks that start and end a row (-1 and kScreenCols for
/// none) that costs least, and its cost.
struct RowErasing {
  int head = -1;
  int tail = kScreenCols;
  size_t cost = 0;
};

/// What bringing the row up to date would send without erasing, erasing the run of blanks
/// alike that starts it (up to `head`, -1 for none) or the one that ends it (from `tail`,
/// kScreenCols for none), and both; the cheapest, the first of these where they cost the
/// same. Each way is priced on a copy of the row; the ways with and without erasing the
/// tail share the walk up to it, each going on from there.
RowErasing CheapestErasing(const TerminalSequences& seq, const StreamPen& pen,
                           const StreamCursor& cursor, int row, const StreamCell* wanted,
                           const StreamCell* shown, int skipCol, int from, int head, int tail) {
  const int heads[] = {-1, head, -1, head};
  const int tails[] = {kScreenCols, kScreenCols, tail, tail};
  const bool tried[] = {true, head >= 0, tail < kScreenCols,
                        head >= 0 && tail < kScreenCols && head < tail};
  size_t costs[4] = {};
  for (int erasingHead = 0; erasingHead < 2; ++erasingHead) {
    if (!tried[erasingHead]) {
      continue;
    }
    int erased = heads[erasingHead];
    StreamPen trialPen = pen;
    StreamCursor trialCursor = cursor;
    RowCopy trial(shown);
    ByteCount bytes;
    if (erased >= 0) {
      DrawErase(seq, trialPen, trialCursor, row, erased, seq.clearToStart, wanted, trial.cells, 0,
                erased + 1, bytes);
    }
    int start = std::max(erased + 1, from);
    int split = std::max(start, tail);
    DrawCells(seq, trialPen, trialCursor, row, wanted, trial.cells, skipCol, start, split, bytes);
    StreamPen tailPen = trialPen;
    StreamCursor tailCursor = trialCursor;
    ByteCount tailBytes = bytes;
    DrawCells(seq, trialPen, trialCursor, row, wanted, trial.cells, skipCol, split, kScreenCols,
              bytes);
    costs[erasingHead] = bytes.size();
    if (tried[2 + erasingHead]) {
      DrawErase(seq, tailPen, tailCursor, row, tail, seq.clearToEnd, wanted, trial.cells, tail,
                kScreenCols, tailBytes);
      costs[2 + erasingHead] = tailBytes.size();
    }
  }
  RowErasing best;
  best.cost = SIZE_MAX;
  for (int way = 0; way < 4; ++way) {
    if (tried[way] && costs[way] < best.cost) {
      best = RowErasing{heads[way], tails[way], costs[way]};
    }
  }
  return best;
}

}  // namespace

// A row that starts or ends in blanks alike that are not shown so tries erasing them,
// each run and both, and the shortest way is sent.
void AppendRow(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
               const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out) {
  int head = ErasableHead(seq, wanted, shown);
  int tail = ErasableTail(seq, wanted, shown);
  RowErasing way = head >= 0 || tail < kScreenCols ? CheapestErasing(seq, pen, cursor, row, wanted,
                                                                     shown, skipCol, 0, head, tail)
                                                   : RowErasing{};
  DrawRowErasing(seq, pen, cursor, row, wanted, shown, skipCol, way.head, way.tail, 0, out);
}

size_t RowUpdateCost(const TerminalSequences& seq, const StreamPen& pen, const StreamCursor& cursor,
                     int row, const StreamCell* wanted, const StreamCell* shown, int skipCol,
                     int from) {
  return CheapestErasing(seq, pen, cursor, row, wanted, shown, skipCol, from,
                         ErasableHead(seq, wanted, shown), ErasableTail(seq, wanted, shown))
      .cost;
}

namespace {

/// At least what bringing the row up to date with the move costs: reaching each of its
/// operations and sending it, and a byte for each cell still differing after it.
size_t LeastCost(const TerminalSequences& seq, const StreamCursor& cursor, int row,
                 MoveBounds& bounds, const CharShift& move) {
  CharOperation operations[2];
  CharOperations(move, operations[0], operations[1]);
  size_t cost = static_cast<size_t>(bounds.StillDiffering(move));
  StreamCursor at = cursor;
  for (const CharOperation& operation : operations) {
    if (operation.count > 0) {
      cost += CheapestMoveLength(seq, at, row, operation.col) + bounds.OperationBytes(operation);
      at = StreamCursor{true, row, operation.col};
    }
  }
  return cost;
}

}  // namespace

// Each move is priced on a copy of the row (its operations built, the rest counted),
// those whose lower bound is least first, until none left can cost less than the best;
// only the cheapest way is sent.
void AppendRowTrying(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                     const StreamCell* wanted, StreamCell* shown, int skipCol,
                     const CharShift* moves, int count, std::string& out) {
  if (count == 0) {
    AppendRow(seq, pen, cursor, row, wanted, shown, skipCol, out);
    return;
  }
  MoveBounds bounds(seq, wanted, shown, skipCol);
  size_t lowest[kShiftCandidates];
  int order[kShiftCandidates];
  for (int i = 0; i < count; ++i) {
    lowest[i] = LeastCost(seq, cursor, row, bounds, moves[i]);
  }
  OrderByBounds(lowest, count, order);
  size_t best = RowUpdateCost(seq, pen, cursor, row, wanted, shown, skipCol, 0);
  int chosen = -1;
  for (int i : std::span(order, count)) {
    if (lowest[i] >= best) {
      break;
    }
    StreamPen trialPen = pen;
    StreamCursor trialCursor = cursor;
    RowCopy trial(shown);
    ByteCount operations;
    AppendCharShift(seq, trialPen, trialCursor, row, moves[i], trial.cells, operations);
    size_t cost = operations.size() +
                  RowUpdateCost(seq, trialPen, trialCursor, row, wanted, trial.cells, skipCol, 0);
    if (cost < best) {
      best = cost;
      chosen = i;
    }
  }
  if (chosen >= 0) {
    AppendCharShift(seq, pen, cursor, row, moves[chosen], shown, out);
  }
  AppendRow(seq, pen, cursor, row, wanted, shown, skipCol, out);
}

void AppendRowShifted(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out) {
  CharShift moves[kShiftCandidates];
  int count = RowsSame(wanted, shown) ? 0 : ShiftCandidates(seq, wanted, shown, skipCol, moves);
  AppendRowTrying(seq, pen, cursor, row, wanted, shown, skipCol, moves, count, out);
}
