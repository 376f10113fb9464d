// Scrolling: a block of rows moved up or down on the terminal, for the screen update
// when the matching (terminal_row_match.cpp) finds that it saves bytes. Method: with
// line deletes and inserts (the lines between moving, blank lines in the terminal's own
// colours coming in), or, on a terminal without them but with a scroll region, by
// setting the region to the rows the block passes over and scrolling it with index or
// reverse index from its bottom or top row, then setting the region back to the whole
// screen. Cost: the sequences of one move, a few dozen bytes.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/terminal_stream_steps.h"

namespace {

/// Takes out or puts in `count` lines where the cursor is.
void AppendLines(const std::string& one, const std::string* many, int count, StreamCursor& cursor,
                 std::string& out) {
  out += ShortestSteps(one, many[count], count);
  cursor.known = false;
}

/// The rows a block passes over, top and bottom, and how many lines it moves by.
struct PassedRows {
  int top = 0;
  int bottom = 0;
  int lines = 0;
};

PassedRows RowsPassed(const LineShift& move) {
  PassedRows rows;
  rows.top = move.shift > 0 ? move.first : move.first + move.shift;
  rows.bottom =
      move.shift > 0 ? move.first + move.count - 1 + move.shift : move.first + move.count - 1;
  rows.lines = std::abs(move.shift);
  return rows;
}

bool HasLineMoves(const TerminalSequences& seq) {
  bool canDelete = !seq.deleteLine1.empty() || !seq.deleteLines[1].empty();
  bool canInsert = !seq.insertLine1.empty() || !seq.insertLines[1].empty();
  return canDelete && canInsert;
}

bool HasScrollRegion(const TerminalSequences& seq) {
  return seq.scrollRegions.size() == static_cast<size_t>(kScreenRows * kScreenRows) &&
         (!seq.scrollForward1.empty() || !seq.scrollForward[1].empty()) &&
         (!seq.scrollBack1.empty() || !seq.scrollBack[1].empty());
}

/// Sets the scroll region to the rows top..bottom; the cursor is then not known, not even
/// its row (terminals differ in where they put it).
void AppendRegion(const TerminalSequences& seq, int top, int bottom, StreamCursor& cursor,
                  std::string& out) {
  out += seq.scrollRegions[top * kScreenRows + bottom];
  cursor = StreamCursor{};
}

/// Deletes lines at the block's top and puts as many in below it (or the reverse), so
/// that the rows below stay.
void AppendShiftByLines(const TerminalSequences& seq, StreamCursor& cursor, const LineShift& move,
                        std::string& out) {
  PassedRows rows = RowsPassed(move);
  bool reachesBottom = rows.bottom == seq.height - 1;
  if (move.shift > 0) {
    AppendMove(seq, cursor, rows.top, 0, out);
    AppendLines(seq.deleteLine1, seq.deleteLines, rows.lines, cursor, out);
    if (!reachesBottom) {
      AppendMove(seq, cursor, rows.bottom - rows.lines + 1, 0, out);
      AppendLines(seq.insertLine1, seq.insertLines, rows.lines, cursor, out);
    }
  } else {
    if (!reachesBottom) {
      AppendMove(seq, cursor, rows.bottom - rows.lines + 1, 0, out);
      AppendLines(seq.deleteLine1, seq.deleteLines, rows.lines, cursor, out);
    }
    AppendMove(seq, cursor, rows.top, 0, out);
    AppendLines(seq.insertLine1, seq.insertLines, rows.lines, cursor, out);
  }
}

/// Scrolls the rows the block passes over as a region of their own: forward from its
/// bottom row to move the block up, back from its top row to move it down.
void AppendShiftInRegion(const TerminalSequences& seq, StreamCursor& cursor, const LineShift& move,
                         std::string& out) {
  PassedRows rows = RowsPassed(move);
  AppendRegion(seq, rows.top, rows.bottom, cursor, out);
  if (move.shift > 0) {
    AppendMove(seq, cursor, rows.bottom, 0, out);
    AppendLines(seq.scrollForward1, seq.scrollForward, rows.lines, cursor, out);
  } else {
    AppendMove(seq, cursor, rows.top, 0, out);
    AppendLines(seq.scrollBack1, seq.scrollBack, rows.lines, cursor, out);
  }
  AppendRegion(seq, 0, seq.height - 1, cursor, out);
}

}  // namespace

void AppendShift(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                 const LineShift& move, StreamRows& shown, std::string& out) {
  ResetPen(seq, pen, out);  // the lines put in are blank in the terminal's own colours
  if (HasLineMoves(seq)) {
    AppendShiftByLines(seq, cursor, move, out);
  } else {
    AppendShiftInRegion(seq, cursor, move, out);
  }
  int lines = std::abs(move.shift);
  if (move.shift > 0) {
    for (int row = move.first; row < move.first + move.count; ++row) {
      std::copy(shown[row + lines], shown[row + lines] + kScreenCols, shown[row]);
    }
  } else {
    for (int row = move.first + move.count - 1; row >= move.first; --row) {
      std::copy(shown[row - lines], shown[row - lines] + kScreenCols, shown[row]);
    }
  }
  int from = 0;
  int to = 0;
  ExposedRows(move, from, to);
  for (int row = from; row < to; ++row) {
    std::fill(shown[row], shown[row] + kScreenCols, StreamCell{});
  }
}

bool CanMoveLines(const TerminalSequences& seq) {
  return HasLineMoves(seq) || (HasScrollRegion(seq) && seq.height <= kScreenRows);
}
