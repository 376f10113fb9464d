// Cursor moves by cost, for every step of the stream that reaches a cell
// (terminal_stream_steps.h). Method: each candidate the terminal has is built and
// measured, and the shortest is sent: the absolute move, the move along the column then
// the row (one-step forms repeated or the n-step form), the column move of the row, and
// where only the row is known a carriage return first. Cost: a handful of short strings
// a move, from the sequences filled in once when the terminal is opened.
#include <cstdlib>
#include <string>

#include "platform/terminal_stream_steps.h"

namespace {

/// A step sent `count` times.
std::string Repeated(const std::string& step, int count) {
  std::string steps;
  for (int i = 0; i < count; ++i) {
    steps += step;
  }
  return steps;
}

/// Keeps the shorter of the best so far and a candidate the terminal has.
void KeepShorter(std::string& best, bool& found, const std::string& candidate, bool available) {
  if (available && (!found || candidate.size() < best.size())) {
    best = candidate;
    found = true;
  }
}

/// Keeps the shorter of the best so far and the shortest of a one-step form sent `count`
/// times and the `count`-step form.
void KeepSteps(std::string& best, bool& found, const std::string& one, const std::string& many,
               int count) {
  size_t repeated = one.size() * static_cast<size_t>(count);
  bool oneShorter = !one.empty() && (many.empty() || repeated < many.size());
  if (oneShorter && (!found || repeated < best.size())) {
    best = Repeated(one, count);
    found = true;
  }
  KeepShorter(best, found, many, !many.empty());
}

}  // namespace

std::string ShortestSteps(const std::string& one, const std::string& many, int count) {
  std::string best;
  bool found = false;
  KeepSteps(best, found, one, many, count);
  return best;
}

bool AlongRow(const TerminalSequences& seq, int from, int to, std::string& best) {
  bool found = false;
  best.clear();
  if (from == to) {
    return true;
  }
  // The cursor stands one column past the grid after its last column is written on a
  // wider terminal; the n-step forms go up to the grid's width less one.
  static const std::string kNone;
  int distance = std::abs(to - from);
  bool stepForm = distance < kScreenCols;
  if (to > from) {
    KeepSteps(best, found, seq.cursorRight1, stepForm ? seq.cursorRight[distance] : kNone,
              distance);
  } else {
    KeepSteps(best, found, seq.cursorLeft1, stepForm ? seq.cursorLeft[distance] : kNone, distance);
  }
  KeepShorter(best, found, seq.toColumn[to], !seq.toColumn[to].empty());
  if (!seq.carriageReturn.empty() && from != 0) {
    std::string rest;
    if (to == 0) {
      KeepShorter(best, found, seq.carriageReturn, true);
    } else if (AlongRow(seq, 0, to, rest)) {
      KeepShorter(best, found, seq.carriageReturn + rest, true);
    }
  }
  return found;
}

namespace {

/// The shortest way along a column from one row to another; false when the terminal has
/// none.
bool AlongColumn(const TerminalSequences& seq, int from, int to, std::string& best) {
  bool found = false;
  best.clear();
  if (from == to) {
    return true;
  }
  if (to > from) {
    KeepSteps(best, found, seq.cursorDown1, seq.cursorDown[to - from], to - from);
  } else {
    KeepSteps(best, found, seq.cursorUp1, seq.cursorUp[from - to], from - to);
  }
  return found;
}

}  // namespace

std::string CheapestMove(const TerminalSequences& seq, const StreamCursor& cursor, int row,
                         int col) {
  if (cursor.known && cursor.row == row && cursor.col == col) {
    return {};
  }
  const std::string& absolute = CursorTo(seq, row, col);
  std::string vertical;
  std::string horizontal;
  if (cursor.known) {
    if (AlongColumn(seq, cursor.row, row, vertical) && AlongRow(seq, cursor.col, col, horizontal) &&
        vertical.size() + horizontal.size() < absolute.size()) {
      return vertical + horizontal;
    }
    return absolute;
  }
  // Where only the row is known, a carriage return finds the first column.
  if (cursor.rowKnown && !seq.carriageReturn.empty() &&
      AlongColumn(seq, cursor.row, row, vertical) && AlongRow(seq, 0, col, horizontal) &&
      seq.carriageReturn.size() + vertical.size() + horizontal.size() < absolute.size()) {
    return seq.carriageReturn + vertical + horizontal;
  }
  return absolute;
}

const std::string& CursorTo(const TerminalSequences& seq, int row, int col) {
  std::string& move = seq.cursorTo[row][col];
  if (move.empty() && seq.fillCursorTo != nullptr) {
    move = seq.fillCursorTo(row, col);
  }
  return move;
}

void AppendMove(const TerminalSequences& seq, StreamCursor& cursor, int row, int col,
                std::string& out) {
  out += CheapestMove(seq, cursor, row, col);
  cursor = StreamCursor{true, row, col};
}
