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
  std::string best;
  bool found = false;
  KeepSteps(best, found, one, many[count], count);
  out += best;
  cursor.known = false;
}

}  // namespace

void AppendShift(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                 const LineShift& move, StreamRows& shown, std::string& out) {
  int lines = std::abs(move.shift);
  int top = move.shift > 0 ? move.first : move.first + move.shift;
  int bottom =
      move.shift > 0 ? move.first + move.count - 1 + move.shift : move.first + move.count - 1;
  bool reachesBottom = bottom == seq.height - 1;
  ResetPen(seq, pen, out);  // the lines put in are blank in the terminal's own colours
  if (move.shift > 0) {
    AppendMove(seq, cursor, top, 0, out);
    AppendLines(seq.deleteLine1, seq.deleteLines, lines, cursor, out);
    if (!reachesBottom) {
      AppendMove(seq, cursor, bottom - lines + 1, 0, out);
      AppendLines(seq.insertLine1, seq.insertLines, lines, cursor, out);
    }
    for (int row = move.first; row < move.first + move.count; ++row) {
      std::copy(shown[row + lines], shown[row + lines] + kScreenCols, shown[row]);
    }
  } else {
    if (!reachesBottom) {
      AppendMove(seq, cursor, bottom - lines + 1, 0, out);
      AppendLines(seq.deleteLine1, seq.deleteLines, lines, cursor, out);
    }
    AppendMove(seq, cursor, top, 0, out);
    AppendLines(seq.insertLine1, seq.insertLines, lines, cursor, out);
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
  bool canDelete = !seq.deleteLine1.empty() || !seq.deleteLines[1].empty();
  bool canInsert = !seq.insertLine1.empty() || !seq.insertLines[1].empty();
  return canDelete && canInsert;
}
