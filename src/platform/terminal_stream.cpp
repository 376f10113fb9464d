// The terminal stream (terminal_stream.h), for the terminal platform's screen update: a
// block of rows that stands higher or lower is moved first (terminal_scroll.cpp), then
// the rows are brought up to date in passes down the screen (terminal_passes.cpp), which
// chooses a sideways move for each row, or each row in turn (terminal_row_update.cpp)
// with the move the passes chose for it, whichever sends fewer bytes; where no row has a
// sideways move worth trying, each row is simply drawn. Cost: the choice in passes, then
// both ways sent, the row-by-row way on a copy of the rows and only until it sends more.
#include "platform/terminal_stream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/terminal_stream_steps.h"

namespace {

/// Copies the rows in use of one screen to another, a row at a time (copies of that size
/// are made the quickest way).
void CopyRows(const StreamRows& from, StreamRows& to, int rows) {
  static_assert(std::is_trivially_copyable_v<StreamCell>);
  for (int row = 0; row < rows; ++row) {
    std::memcpy(to[row], from[row], sizeof to[row]);
  }
}

/// Where the terminal stands after one way of bringing the screen up to date; of the rows
/// it shows only those in use are copied (the cells sit in a union, which leaves them
/// unset until copied).
struct ScreenTrial {
  StreamPen pen;
  StreamCursor cursor;
  union {
    StreamRows shown;
  };
  std::string out;

  ScreenTrial(const StreamPen& penNow, const StreamCursor& cursorNow, const StreamRows& showing,
              int rows)
      : pen(penNow), cursor(cursorNow) {
    CopyRows(showing, shown, rows);
  }
  ~ScreenTrial() {}
};

}  // namespace

std::string WithoutPadding(const char* sequence) {
  std::string text;
  for (const char* at = sequence; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = std::strchr(at, '>');
      if (end != nullptr) {
        at = end;
        continue;
      }
    }
    text += *at;
  }
  return text;
}

void AppendScreen(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                  const StreamRows& wanted, StreamRows& shown, int rows, int skipCol,
                  std::string& out) {
  if (CanMoveLines(seq)) {
    LineShift move = BestShift(wanted, shown, rows);
    if (move.shift != 0) {
      AppendShift(seq, pen, cursor, move, shown, out);
    }
  }
  ScreenShifts shifts;
  FindScreenShifts(seq, wanted, shown, rows, skipCol, shifts);
  if (std::all_of(shifts.counts, shifts.counts + rows, [](int count) { return count == 0; })) {
    for (int row = 0; row < rows; ++row) {
      AppendRow(seq, pen, cursor, row, wanted[row], shown[row], SkipColOf(row, rows, skipCol), out);
    }
    return;
  }
  // In passes over the rows, or row by row (tried on a copy of the rows shown, and only
  // until it sends more than the passes), each row trying the move the passes gave it;
  // the shorter is sent.
  ScreenTrial byRow(pen, cursor, shown, rows);
  StreamPen passesPen = pen;
  StreamCursor passesCursor = cursor;
  std::string inPasses;
  RowMoves chosen;
  AppendRowsInPasses(seq, passesPen, passesCursor, wanted, shown, rows, skipCol, shifts, chosen,
                     inPasses);
  for (int row = 0; row < rows && byRow.out.size() <= inPasses.size(); ++row) {
    if (chosen.moved[row]) {
      AppendCharShift(seq, byRow.pen, byRow.cursor, row, chosen.moves[row], byRow.shown[row],
                      byRow.out);
    }
    AppendRow(seq, byRow.pen, byRow.cursor, row, wanted[row], byRow.shown[row],
              SkipColOf(row, rows, skipCol), byRow.out);
  }
  if (inPasses.size() < byRow.out.size()) {
    pen = passesPen;
    cursor = passesCursor;
    out += inPasses;
    return;
  }
  pen = byRow.pen;
  cursor = byRow.cursor;
  CopyRows(byRow.shown, shown, rows);
  out += byRow.out;
}
