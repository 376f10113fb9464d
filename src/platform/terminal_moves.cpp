// Cursor moves by cost, for every step of the stream that reaches a cell
// (terminal_stream_steps.h). Method: each candidate the terminal has is measured from
// the lengths of its sequences, and only the shortest is built and sent: the absolute
// move, the move along the column then the row (one-step forms repeated or the n-step
// form), the column move of the row, and where only the row is known a carriage return
// first. Cost: a few comparisons of lengths a move, and the bytes of the one sent.
#include <cstdlib>
#include <string>

#include "platform/terminal_stream_steps.h"

namespace {

/// A piece of a move: a sequence sent `times` times.
struct MovePiece {
  const std::string* text = nullptr;
  int times = 0;
};

/// A move as the pieces it is sent in, in order, and its length; not found when the
/// terminal has no way to make it.
struct MovePlan {
  MovePiece pieces[4];
  int count = 0;
  size_t length = 0;
  bool found = false;

  void Add(const std::string& text, int times) {
    pieces[count++] = MovePiece{&text, times};
    length += text.size() * static_cast<size_t>(times);
  }

  void Add(const MovePlan& other) {
    for (int i = 0; i < other.count; ++i) {
      Add(*other.pieces[i].text, other.pieces[i].times);
    }
  }

  void AppendTo(std::string& out) const {
    for (int i = 0; i < count; ++i) {
      for (int time = 0; time < pieces[i].times; ++time) {
        out += *pieces[i].text;
      }
    }
  }
};

/// A plan of one sequence sent `times` times.
MovePlan Single(const std::string& text, int times) {
  MovePlan plan;
  plan.Add(text, times);
  plan.found = true;
  return plan;
}

/// Keeps the shorter of the best so far and a candidate.
void KeepShorter(MovePlan& best, const MovePlan& candidate) {
  if (candidate.found && (!best.found || candidate.length < best.length)) {
    best = candidate;
  }
}

/// The one-step form sent `count` times is shorter than the `count`-step form, or the
/// only one the terminal has.
bool OneStepsShorter(const std::string& one, const std::string& many, int count) {
  return !one.empty() && (many.empty() || one.size() * static_cast<size_t>(count) < many.size());
}

/// The shortest of a one-step form sent `count` times and the `count`-step form (the
/// latter where they are as long).
MovePlan Steps(const std::string& one, const std::string& many, int count) {
  if (OneStepsShorter(one, many, count)) {
    return Single(one, count);
  }
  MovePlan best;
  if (!many.empty()) {
    best = Single(many, 1);
  }
  return best;
}

MovePlan AlongRowPlan(const TerminalSequences& seq, int from, int to) {
  if (from == to) {
    MovePlan none;
    none.found = true;
    return none;
  }
  // The cursor stands one column past the grid after its last column is written on a
  // wider terminal; the n-step forms go up to the grid's width less one.
  static const std::string kNone;
  int distance = std::abs(to - from);
  bool stepForm = distance < kScreenCols;
  MovePlan best =
      to > from ? Steps(seq.cursorRight1, stepForm ? seq.cursorRight[distance] : kNone, distance)
                : Steps(seq.cursorLeft1, stepForm ? seq.cursorLeft[distance] : kNone, distance);
  if (!seq.toColumn[to].empty()) {
    KeepShorter(best, Single(seq.toColumn[to], 1));
  }
  if (!seq.carriageReturn.empty() && from != 0) {
    MovePlan back = Single(seq.carriageReturn, 1);
    if (to != 0) {
      MovePlan rest = AlongRowPlan(seq, 0, to);
      back.found = rest.found;
      back.Add(rest);
    }
    KeepShorter(best, back);
  }
  return best;
}

/// The shortest way along a column from one row to another.
MovePlan AlongColumnPlan(const TerminalSequences& seq, int from, int to) {
  if (from == to) {
    MovePlan none;
    none.found = true;
    return none;
  }
  return to > from ? Steps(seq.cursorDown1, seq.cursorDown[to - from], to - from)
                   : Steps(seq.cursorUp1, seq.cursorUp[from - to], from - to);
}

/// How the cursor is taken to a cell: not at all, by the absolute move, or along the
/// column then the row, from a carriage return where only the row is known.
enum class MoveWay { stay, absolute, relative };

struct MoveChoice {
  MoveWay way = MoveWay::stay;
  size_t length = 0;
};

/// The length of the shortest way along a column from one row to another; -1 for none.
int AlongColumnLength(const TerminalSequences& seq, int from, int to) {
  MovePlan plan = AlongColumnPlan(seq, from, to);
  return plan.found ? static_cast<int>(plan.length) : -1;
}

/// The cheapest way to take the cursor to (row, col), from the lengths of the ways.
MoveChoice CheapestChoice(const TerminalSequences& seq, const StreamCursor& cursor, int row,
                          int col) {
  if (cursor.known && cursor.row == row && cursor.col == col) {
    return {};
  }
  MoveChoice absolute{MoveWay::absolute, CursorTo(seq, row, col).size()};
  // Where only the row is known, a carriage return finds the first column.
  bool fromReturn = !cursor.known && cursor.rowKnown && !seq.carriageReturn.empty();
  if (!cursor.known && !fromReturn) {
    return absolute;
  }
  int horizontal = AlongRowLength(seq, fromReturn ? 0 : cursor.col, col);
  int vertical = horizontal < 0 ? -1 : AlongColumnLength(seq, cursor.row, row);
  if (vertical < 0) {
    return absolute;
  }
  size_t relative =
      (fromReturn ? seq.carriageReturn.size() : 0) + static_cast<size_t>(vertical + horizontal);
  return relative < absolute.length ? MoveChoice{MoveWay::relative, relative} : absolute;
}

}  // namespace

std::string ShortestSteps(const std::string& one, const std::string& many, int count) {
  std::string best;
  Steps(one, many, count).AppendTo(best);
  return best;
}

size_t ShortestStepsLength(const std::string& one, const std::string& many, int count) {
  return OneStepsShorter(one, many, count) ? one.size() * static_cast<size_t>(count) : many.size();
}

int AlongRowLength(const TerminalSequences& seq, int from, int to) {
  int16_t& known = seq.alongRowLengths[from][to];
  if (known == 0) {
    MovePlan plan = AlongRowPlan(seq, from, to);
    known = static_cast<int16_t>(plan.found ? static_cast<int>(plan.length) + 1 : -1);
  }
  return known < 0 ? -1 : known - 1;
}

size_t CheapestMoveLength(const TerminalSequences& seq, const StreamCursor& cursor, int row,
                          int col) {
  return CheapestChoice(seq, cursor, row, col).length;
}

void AppendCheapestMove(const TerminalSequences& seq, const StreamCursor& cursor, int row, int col,
                        std::string& out) {
  MoveChoice choice = CheapestChoice(seq, cursor, row, col);
  if (choice.way == MoveWay::absolute) {
    out += CursorTo(seq, row, col);
  } else if (choice.way == MoveWay::relative) {
    if (!cursor.known) {
      out += seq.carriageReturn;
    }
    AlongColumnPlan(seq, cursor.row, row).AppendTo(out);
    AlongRowPlan(seq, cursor.known ? cursor.col : 0, col).AppendTo(out);
  }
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
  AppendCheapestMove(seq, cursor, row, col, out);
  cursor = StreamCursor{true, row, col};
}
