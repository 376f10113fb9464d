// The terminal stream (terminal_stream.h), for the terminal platform's screen update: a
// block of rows that stands higher or lower is moved first (terminal_scroll.cpp), then
// the rows are brought up to date each in turn (terminal_row_update.cpp) or in passes
// down the screen (terminal_passes.cpp), whichever sends fewer bytes; where no row has a
// sideways move worth trying, each row is simply drawn.
#include "platform/terminal_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/terminal_stream_steps.h"

namespace {

/// Where the terminal stands after one way of bringing the screen up to date.
struct ScreenTrial {
  StreamPen pen;
  StreamCursor cursor;
  StreamRows shown;
  std::string out;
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
  // Row by row, or in passes over the rows; the shorter is sent.
  ScreenTrial byRow;
  ScreenTrial inPasses;
  for (ScreenTrial* trial : {&byRow, &inPasses}) {
    trial->pen = pen;
    trial->cursor = cursor;
    std::copy(&shown[0][0], &shown[0][0] + kScreenRows * kScreenCols, &trial->shown[0][0]);
    trial->out.clear();
  }
  for (int row = 0; row < rows; ++row) {
    AppendRowTrying(seq, byRow.pen, byRow.cursor, row, wanted[row], byRow.shown[row],
                    SkipColOf(row, rows, skipCol), shifts.moves[row], shifts.counts[row],
                    byRow.out);
  }
  AppendRowsInPasses(seq, inPasses.pen, inPasses.cursor, wanted, inPasses.shown, rows, skipCol,
                     shifts, inPasses.out);
  const ScreenTrial& best = inPasses.out.size() < byRow.out.size() ? inPasses : byRow;
  pen = best.pen;
  cursor = best.cursor;
  std::copy(&best.shown[0][0], &best.shown[0][0] + kScreenRows * kScreenCols, &shown[0][0]);
  out += best.out;
}
