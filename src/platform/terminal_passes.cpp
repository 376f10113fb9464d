// Rows brought up to date in passes down the screen, for the screen update: first the
// sideways moves of every row, column by column, one line feed to the next row, then
// what still differs. Method: each row weighs being drawn as it stands against its own
// moves, the moves several rows share and its own with the start or end of a shared
// part (so that a pass stays in one column); each move gets a lower bound on its cost
// (terminal_move_bounds.cpp), and in the order of these the moves are priced in full
// until none left may win, the cheapest ten kept. The cheapest way over all rows is then
// found row by row, each way priced from the way the row above took. Cost: a few
// additions for each move a row tries, a walk over the row for each move priced (less
// where another move left the row alike), and the ways kept of a row times those of the
// row above.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <string>

#include "platform/terminal_stream_steps.h"

namespace {

/// About what reaching a row to draw on it costs: a line feed and a move along it.
constexpr size_t kRowReach = 6;
/// The most steps back over the cells just drawn that a pass takes to the next row.
constexpr size_t kLongestStepBack = 4;

}  // namespace

int SkipColOf(int row, int rows, int skipCol) {
  return row == rows - 1 ? skipCol : -1;
}

namespace {

/// The first column from `from` on whose cell does not look as wanted, but the one never
/// written; kScreenCols for none.
int FirstDiffering(const StreamCell* wanted, const StreamCell* shown, int skipCol, int from) {
  int first = from;
  while (first < kScreenCols && (first == skipCol || LooksSame(wanted[first], shown[first]))) {
    ++first;
  }
  return first;
}

/// What drawing what still differs on a row costs, reaching it from elsewhere; no cell
/// left of `from` differs.
size_t RemainingCost(const TerminalSequences& seq, const StreamPen& pen, int row,
                     const StreamCell* wanted, const StreamCell* shown, int skipCol, int from) {
  int first = FirstDiffering(wanted, shown, skipCol, from);
  if (first == kScreenCols) {
    return 0;
  }
  StreamCursor reached{true, row, first};
  return RowUpdateCost(seq, pen, reached, row, wanted, shown, skipCol, first) + kRowReach;
}

/// One way a row may be brought up to date in passes: as it stands, or with a sideways
/// move (its second operation sent in insert mode or not), and what that costs apart from
/// reaching its operations.
struct PassChoice {
  bool moved = false;
  CharShift move;
  CharOperation operations[2];
  bool inInsertMode = false;
  size_t cost = 0;
};

/// What drawing what still differs costs on the row as the moves priced so far left it,
/// by the row and the pen: moves whose parts start or end in other columns often leave
/// the row alike, and its cost is then not worked out again. Left of where a move starts
/// the row stands as before it, so two rows are compared from the first of those on.
struct RemainderCosts {
  static constexpr int kKept = 8;
  union {
    StreamCell rows[kKept][kScreenCols];
  };
  StreamPen pens[kKept];
  int froms[kKept];  ///< left of this column the row stands as before the move
  size_t costs[kKept];
  int count = 0;
  int next = 0;  ///< the one replaced next once all are in use

  RemainderCosts() {}

  size_t Cost(const TerminalSequences& seq, const StreamPen& pen, int row, const StreamCell* wanted,
              const StreamCell* shown, int skipCol, int from) {
    for (int i = 0; i < count; ++i) {
      // Left of both moved parts the rows stand alike, as before the moves.
      int alike = std::min(from, froms[i]);
      if (std::memcmp(&pens[i], &pen, sizeof pen) == 0 &&
          std::memcmp(rows[i] + alike, shown + alike, sizeof(StreamCell) * (kScreenCols - alike)) ==
              0) {
        return costs[i];
      }
    }
    int at = count < kKept ? count++ : next++ % kKept;
    std::memcpy(rows[at], shown, sizeof rows[at]);
    pens[at] = pen;
    froms[at] = from;
    costs[at] = RemainingCost(seq, pen, row, wanted, shown, skipCol, from);
    return costs[at];
  }
};

/// What a sideways move costs a row when the rows are brought up to date in passes,
/// apart from reaching its operations: the operations, the cells the second brings in
/// drawn at once and stepped back over, then what still differs.
size_t PassCost(const TerminalSequences& seq, const StreamPen& pen, int row,
                const StreamCell* wanted, const StreamCell* shown, int skipCol, int firstDiffering,
                const PassChoice& choice, RemainderCosts& remainders) {
  StreamPen trialPen = pen;
  RowCopy trial(shown);
  StreamCell* trialShown = trial.cells;
  ByteCount bytes;
  const CharOperation& first = choice.operations[0];
  const CharOperation& second = choice.operations[1];
  StreamCursor trialCursor{true, row, first.col};
  AppendMoveOperation(seq, trialPen, trialCursor, row, choice.move, first, trialShown, bytes);
  size_t stepBack = 0;
  if (second.count > 0) {
    trialCursor = StreamCursor{true, row, second.col};
    AppendSecondOperation(seq, trialPen, trialCursor, row, choice.move, second, wanted, trialShown,
                          choice.inInsertMode, bytes);
    stepBack = trialCursor.known ? std::min<size_t>(trialCursor.col - second.col, kLongestStepBack)
                                 : kLongestStepBack;
  }
  // The cells left of the part moved stand as they did.
  int from = std::min(firstDiffering, choice.move.col);
  return bytes.size() + stepBack +
         remainders.Cost(seq, trialPen, row, wanted, trialShown, skipCol, from);
}

}  // namespace

void FindScreenShifts(const TerminalSequences& seq, const StreamRows& wanted,
                      const StreamRows& shown, int rows, int skipCol, ScreenShifts& shifts) {
  for (int row = 0; row < rows; ++row) {
    shifts.counts[row] = RowsSame(wanted[row], shown[row])
                             ? 0
                             : ShiftCandidates(seq, wanted[row], shown[row],
                                               SkipColOf(row, rows, skipCol), shifts.moves[row]);
  }
}

namespace {

/// What moves of different rows are counted as alike by: the whole move, the shift and
/// where the part starts, or the shift and where it ends.
enum class Likeness { whole, start, end };
constexpr int kLikenesses = 3;

/// A key of the fields moves are compared by for a likeness: moves alike have the same
/// key, others not (each field fits in sixteen bits).
uint64_t LikenessKey(const CharShift& move, Likeness likeness) {
  auto field = [](int value) { return static_cast<uint64_t>(static_cast<uint16_t>(value)); };
  uint64_t key = field(move.shift);
  if (likeness != Likeness::end) {
    key |= field(move.col) << 16;
  }
  if (likeness != Likeness::start) {
    key |= field(move.end) << 32;
  }
  if (likeness == Likeness::whole && move.resetFirst) {
    key |= uint64_t{1} << 48;
  }
  return key;
}

/// Of each likeness, the most moves worth trying on several rows that every row tries.
constexpr int kCommonShifts = 4;

/// The moves worth trying on several rows, by likeness, the most rows first.
struct CommonMoves {
  CharShift moves[kLikenesses][kCommonShifts];
  int counts[kLikenesses] = {};
};

/// The moves worth trying on several rows, alike as asked, the most rows first; each row
/// counts once for each move of its own it has alike.
int MostCommon(const ScreenShifts& shifts, int rows, Likeness likeness, CharShift* common) {
  constexpr int kMoves = kScreenRows * kShiftCandidates;
  // The distinct moves in the order first met, found by their keys in a table of twice
  // as many slots or more (-1: empty).
  constexpr int kSlotBits = 11;
  static_assert((1 << kSlotBits) >= 2 * kMoves);
  int slots[1 << kSlotBits];
  std::fill(std::begin(slots), std::end(slots), -1);
  uint64_t keys[kMoves];
  const CharShift* seen[kMoves];  // the last move met of each
  int times[kMoves];
  int lastRow[kMoves];  // the last row that counted it
  int distinct = 0;
  for (int row = 0; row < rows; ++row) {
    const CharShift* own = shifts.moves[row];
    for (int i = 0; i < shifts.counts[row]; ++i) {
      uint64_t key = LikenessKey(own[i], likeness);
      size_t slot = (key * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits);
      while (slots[slot] >= 0 && keys[slots[slot]] != key) {
        slot = (slot + 1) & ((1 << kSlotBits) - 1);
      }
      if (slots[slot] < 0) {
        slots[slot] = distinct;
        keys[distinct] = key;
        times[distinct] = 0;
        lastRow[distinct++] = -1;
      }
      int at = slots[slot];
      if (lastRow[at] == row) {
        continue;  // the row counts once for each move of its own it has alike
      }
      lastRow[at] = row;
      seen[at] = &own[i];
      ++times[at];
    }
  }
  int found = 0;
  for (; found < kCommonShifts && found < distinct; ++found) {
    int most = static_cast<int>(std::max_element(times, times + distinct) - times);
    if (times[most] < 2) {
      break;
    }
    common[found] = *seen[most];
    times[most] = 0;
  }
  return found;
}

void FindCommonMoves(const ScreenShifts& shifts, int rows, CommonMoves& common) {
  for (Likeness likeness : {Likeness::whole, Likeness::start, Likeness::end}) {
    int kind = static_cast<int>(likeness);
    common.counts[kind] = MostCommon(shifts, rows, likeness, common.moves[kind]);
  }
}

/// The most sideways moves a row tries in passes: its own, the common ones, and its own
/// with the start or the end of the part of a common one.
constexpr int kPassMoves = kShiftCandidates * 3;

/// Adds a move to those a row tries, unless it is there already, they are full or the
/// terminal cannot send it.
void AddPassMove(const TerminalSequences& seq, CharShift* moves, int& count,
                 const CharShift& move) {
  bool seen = std::any_of(moves, moves + count,
                          [&](const CharShift& other) { return SameShift(other, move); });
  if (!seen && count < kPassMoves && CanSendShift(seq, move)) {
    moves[count++] = move;
  }
}

/// The part from `col` up to `end` leaves cells to move by the shift.
bool LeavesCellsToMove(const CharShift& move) {
  return move.col >= 0 && move.col + std::abs(move.shift) < move.end;
}

/// The sideways moves a row tries in passes: its own, the moves worth trying on several
/// rows, and its own with the start or the end of the part where several rows have it,
/// since moving rows alike keeps a pass in one column. Returns how many.
int PassMoves(const TerminalSequences& seq, const CharShift* own, int ownCount,
              const CommonMoves& common, CharShift* moves) {
  if (ownCount == 0) {
    return 0;
  }
  std::copy(own, own + ownCount, moves);
  int count = ownCount;
  const int whole = static_cast<int>(Likeness::whole);
  for (int i = 0; i < common.counts[whole]; ++i) {
    AddPassMove(seq, moves, count, common.moves[whole][i]);
  }
  for (Likeness likeness : {Likeness::start, Likeness::end}) {
    int kind = static_cast<int>(likeness);
    for (int i = 0; i < common.counts[kind]; ++i) {
      const CharShift& shared = common.moves[kind][i];
      for (int j = 0; j < ownCount; ++j) {
        CharShift move = own[j];
        if (move.shift != shared.shift) {
          continue;
        }
        if (likeness == Likeness::start) {
          move.col = shared.col;
        } else {
          move.end = shared.end;
        }
        if (LeavesCellsToMove(move)) {
          AddPassMove(seq, moves, count, move);
        }
      }
    }
  }
  return count;
}

/// The most ways with a sideways move a row keeps for the choice over all rows: those
/// of its moves that cost least.
constexpr int kKeptMoves = 10;
/// The most ways a row may be brought up to date in passes.
constexpr int kPassChoices = kKeptMoves + 1;
/// What reaching a move's operations may cost one way more than another, so that a move
/// costing up to that much more than the cheapest may still be the better in passes.
constexpr size_t kReachSpread = kRowReach;

/// A way with a sideways move, its cost not yet known.
PassChoice MovedChoice(const CharShift& move, bool inInsertMode) {
  PassChoice choice;
  choice.moved = true;
  choice.move = move;
  CharOperations(move, choice.operations[0], choice.operations[1]);
  choice.inInsertMode = inInsertMode;
  return choice;
}

/// At least what a way with a sideways move costs a row in passes, apart from reaching
/// its operations (as PassCost counts it).
size_t LeastPassCost(MoveBounds& bounds, const PassChoice& choice) {
  const CharOperation& second = choice.operations[1];
  size_t differing = static_cast<size_t>(bounds.StillDiffering(choice.move));
  return bounds.OperationBytes(choice.operations[0]) +
         (choice.inInsertMode ? static_cast<size_t>(second.count) : bounds.OperationBytes(second)) +
         differing + (differing > 0 ? kRowReach : 0);
}

/// The ways a row may be brought up to date in passes: as it stands, and the cheapest few
/// of the sideways moves it tries in passes (its second operation sent in insert mode or
/// not, whichever costs less), priced in full in the order of their lower bounds until none left
/// may cost less than the row as it stands or than the cheapest move so far by what reaching it may
/// differ. Returns how many.
int PassChoices(const TerminalSequences& seq, const StreamPen& pen, int row,
                const StreamCell* wanted, const StreamCell* shown, int skipCol,
                const CharShift* ownMoves, int own, const CommonMoves& common,
                PassChoice* choices) {
  // A row without moves to try is drawn as it stands whichever way the others take, so
  // what that costs is left out of the choice.
  choices[0] = PassChoice{};
  int first = own > 0 ? FirstDiffering(wanted, shown, skipCol, 0) : kScreenCols;
  choices[0].cost = RemainingCost(seq, pen, row, wanted, shown, skipCol, first);
  if (choices[0].cost == 0) {
    return 1;
  }
  CharShift moves[kPassMoves];
  int count = PassMoves(seq, ownMoves, own, common, moves);
  MoveBounds bounds(seq, wanted, shown, skipCol);
  // The ways tried, by the move and whether its second operation is sent in insert mode.
  int wayMoves[kPassMoves * 2];
  bool wayInsertModes[kPassMoves * 2];
  size_t lowest[kPassMoves * 2];
  int ways = 0;
  for (int i = 0; i < count; ++i) {
    PassChoice choice = MovedChoice(moves[i], false);
    // In insert mode where that fits, and without it where the blanks the insert brings in
    // may serve too.
    bool insertFits = InsertModeFits(seq, choice.operations[1]);
    bool plainTried = !insertFits || BlanksMayServe(seq, wanted, choice.operations[1]);
    for (bool inInsertMode : {true, false}) {
      if (inInsertMode ? !insertFits : !plainTried) {
        continue;
      }
      choice.inInsertMode = inInsertMode;
      wayMoves[ways] = i;
      wayInsertModes[ways] = inInsertMode;
      lowest[ways++] = LeastPassCost(bounds, choice);
    }
  }
  int order[kPassMoves * 2];
  OrderByBounds(lowest, ways, order);
  int kept = 1;
  size_t cheapest = SIZE_MAX;
  RemainderCosts remainders;
  for (int i : std::span(order, ways)) {
    size_t limit =
        std::min(choices[0].cost, cheapest == SIZE_MAX ? SIZE_MAX : cheapest + kReachSpread);
    if (lowest[i] >= limit || kept == kPassChoices) {
      break;
    }
    PassChoice choice = MovedChoice(moves[wayMoves[i]], wayInsertModes[i]);
    choice.cost = PassCost(seq, pen, row, wanted, shown, skipCol, first, choice, remainders);
    if (choice.cost >= limit) {
      continue;
    }
    cheapest = std::min(cheapest, choice.cost);
    // Of a move sent with and without insert mode only the cheaper is kept, insert mode
    // where they cost the same.
    PassChoice* same = std::find_if(choices + 1, choices + kept, [&](const PassChoice& other) {
      return SameShift(other.move, choice.move);
    });
    if (same == choices + kept) {
      choices[kept++] = choice;
    } else if (choice.cost < same->cost || (choice.cost == same->cost && choice.inInsertMode)) {
      *same = choice;
    }
  }
  return kept;
}

/// What reaching the operations of a row's move costs from those of the row last moved
/// above it (or from elsewhere where there is none): a line feed and a move along the
/// row for each.
size_t PassSteps(const TerminalSequences& seq, const PassChoice* last, const PassChoice& choice) {
  size_t steps = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const CharOperation& operation = choice.operations[pass];
    if (operation.count == 0) {
      continue;
    }
    const CharOperation* from = last != nullptr ? &last->operations[pass] : nullptr;
    if (from == nullptr || from->count == 0) {
      steps += kRowReach;
      continue;
    }
    int along = AlongRowLength(seq, from->col, operation.col);
    steps += 1 + (along >= 0 ? static_cast<size_t>(along) : kRowReach);
  }
  return steps;
}

/// The ways of each row and what reaching each costs at the least over the rows above,
/// for the choice over all rows. Only the ways a row has are set, so the tables sit in a
/// union, which leaves them unset until then.
struct PassTable {
  union {
    PassChoice choices[kScreenRows][kPassChoices];
  };
  int counts[kScreenRows] = {};
  size_t total[kScreenRows][kPassChoices];
  int from[kScreenRows][kPassChoices];  ///< the way the row above took on the way here
  const PassChoice* last[kScreenRows][kPassChoices];  ///< the move last made on the way

  PassTable() {}
};

/// The way each row is brought up to date in passes that costs least over all the rows,
/// found row by row for each way the row may take, keeping the cheapest way there.
void ChoosePassMoves(const TerminalSequences& seq, const StreamPen& pen, const StreamRows& wanted,
                     const StreamRows& shown, int rows, int skipCol, const ScreenShifts& shifts,
                     PassChoice* chosen) {
  PassTable table;
  auto& choices = table.choices;
  auto& counts = table.counts;
  auto& total = table.total;
  auto& from = table.from;
  auto& last = table.last;
  CommonMoves common;
  FindCommonMoves(shifts, rows, common);
  for (int row = 0; row < rows; ++row) {
    int aboveCount = row > 0 ? counts[row - 1] : 0;
    counts[row] = PassChoices(seq, pen, row, wanted[row], shown[row], SkipColOf(row, rows, skipCol),
                              shifts.moves[row], shifts.counts[row], common, choices[row]);
    for (int i = 0; i < counts[row]; ++i) {
      const PassChoice& choice = choices[row][i];
      total[row][i] = SIZE_MAX;
      for (int j = 0; j < std::max(aboveCount, 1); ++j) {
        const PassChoice* before = row > 0 ? last[row - 1][j] : nullptr;
        size_t cost = (row > 0 ? total[row - 1][j] : 0) + choice.cost;
        if (choice.moved) {
          cost += PassSteps(seq, before, choice);
        }
        if (cost < total[row][i]) {
          total[row][i] = cost;
          from[row][i] = j;
          last[row][i] = choice.moved ? &choice : before;
        }
      }
    }
  }
  int way = 0;
  for (int i = 1; rows > 0 && i < counts[rows - 1]; ++i) {
    way = total[rows - 1][i] < total[rows - 1][way] ? i : way;
  }
  for (int row = rows - 1; row >= 0; --row) {
    chosen[row] = choices[row][way];
    way = from[row][way];
  }
}

}  // namespace

void AppendRowsInPasses(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                        const StreamRows& wanted, StreamRows& shown, int rows, int skipCol,
                        const ScreenShifts& shifts, RowMoves& moves, std::string& out) {
  PassChoice chosen[kScreenRows];
  ChoosePassMoves(seq, pen, wanted, shown, rows, skipCol, shifts, chosen);
  for (int row = 0; row < rows; ++row) {
    moves.moves[row] = chosen[row].move;
    moves.moved[row] = chosen[row].moved;
  }
  for (int row = 0; row < rows; ++row) {
    if (chosen[row].moved) {
      AppendMoveOperation(seq, pen, cursor, row, chosen[row].move, chosen[row].operations[0],
                          shown[row], out);
    }
  }
  bool insertMode = false;
  for (int row = 0; row < rows; ++row) {
    const PassChoice& choice = chosen[row];
    if (!choice.moved || choice.operations[1].count == 0) {
      continue;
    }
    SetInsertMode(seq, insertMode, choice.inInsertMode, out);
    AppendSecondOperation(seq, pen, cursor, row, choice.move, choice.operations[1], wanted[row],
                          shown[row], choice.inInsertMode, out);
  }
  SetInsertMode(seq, insertMode, false, out);
  for (int row = 0; row < rows; ++row) {
    AppendRow(seq, pen, cursor, row, wanted[row], shown[row], SkipColOf(row, rows, skipCol), out);
  }
}
