// Parts of rows moved sideways with character deletes and inserts (and the cells an
// insert makes room for written in insert mode), for the row update and the passes.
// Method: the row's cell keys, wanted and shown, once; each character not yet as wanted
// looks up the shown columns of its key (chained by a hash of it), which counts for each
// shift each way how many characters it makes match. The shifts of most such characters
// are tried, each skipped unless it could match more cells than those tried before; for
// a tried shift, prefix counts of the cells it makes match give what any part makes match
// as a term of its start and one of its end, so that one pass over the ends, keeping the
// best start so far, finds the best part of each kind (reaching the row's end, ending
// nearest, reaching furthest). Cost: the keys and counts once a row (80 cells), a look
// at the matching columns of each character not yet as wanted, then 80 columns' work for
// each shift tried, two a row mostly.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/terminal_stream_steps.h"

namespace {

/// The most columns a row is moved sideways by.
constexpr int kLongestCharShift = kScreenCols / 2;

/// A cell whose look on the terminal is not known: it looks like no cell wanted.
StreamCell UnknownCell() {
  StreamCell cell;
  cell.length = 0;
  cell.text[0] = 0;
  return cell;
}

/// The blank a character delete or insert brings in with the pen as it is: in the
/// background in effect where the terminal says so, otherwise known only when that is
/// the terminal's own, since terminals differ there.
StreamCell BlankComingIn(const TerminalSequences& seq, const StreamPen& pen) {
  if (!pen.known || pen.reverse || pen.underline || (!seq.blanksTakeBackground && pen.bg >= 0)) {
    return UnknownCell();
  }
  StreamCell blank;
  blank.bg = pen.bg;
  return blank;
}

/// Sends the shortest of a one-step form sent `count` times and the `count`-step form,
/// or counts its length.
void SendSteps(const std::string& one, const std::string& many, int count, std::string& out) {
  out += ShortestSteps(one, many, count);
}

void SendSteps(const std::string& one, const std::string& many, int count, ByteCount& out) {
  out.bytes += ShortestStepsLength(one, many, count);
}

/// Takes `count` cells out of a row at `col` (the rest moving left, the cells coming in
/// at the end blanks only when the terminal is no wider than the grid) or puts `count`
/// blanks in there (the rest moving right, the last cells falling off), where the
/// cursor is; `shown` then holds what the terminal shows.
template <class Out>
void AppendCharOperation(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                         int row, int col, int count, bool remove, StreamCell* shown, Out& out) {
  MoveInPlainVideo(seq, pen, cursor, row, col, out);
  if (remove) {
    SendSteps(seq.deleteChar1, seq.deleteChars[count], count, out);
  } else {
    SendSteps(seq.insertChar1, seq.insertChars[count], count, out);
  }
  StreamCell blank = BlankComingIn(seq, pen);
  if (remove) {
    StreamCell incoming = seq.width == kScreenCols ? blank : UnknownCell();
    std::copy(shown + col + count, shown + kScreenCols, shown + col);
    std::fill(shown + kScreenCols - count, shown + kScreenCols, incoming);
  } else {
    // Some terminals (tmux among them) fill no more blanks than the cells they move; the
    // others keep what they showed.
    int filled = std::clamp(seq.width - col - count, 0, count);
    std::copy_backward(shown + col, shown + kScreenCols - count, shown + kScreenCols);
    std::fill(shown + col, shown + col + filled, blank);
    std::fill(shown + col + filled, shown + col + count, UnknownCell());
  }
}

}  // namespace

void CharOperations(const CharShift& move, CharOperation& first, CharOperation& second) {
  int count = std::abs(move.shift);
  bool keepsEnd = move.end < kScreenCols;
  first = CharOperation{};
  second = CharOperation{};
  if (move.shift < 0) {
    first = CharOperation{move.col, count, true};
    if (keepsEnd) {
      second = CharOperation{move.end - count, count, false};
    }
  } else {
    if (keepsEnd) {
      first = CharOperation{move.end - count, count, true};
    }
    second = CharOperation{move.col, count, false};
  }
}

template <class Out>
void AppendMoveOperation(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                         int row, const CharShift& move, const CharOperation& operation,
                         StreamCell* shown, Out& out) {
  if (operation.count == 0) {
    return;
  }
  if (move.resetFirst && !PenIsPlain(pen)) {
    ResetPen(seq, pen, out);
  }
  AppendCharOperation(seq, pen, cursor, row, operation.col, operation.count, operation.remove,
                      shown, out);
}

template <class Out>
void AppendCharShift(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                     const CharShift& move, StreamCell* shown, Out& out) {
  CharOperation first;
  CharOperation second;
  CharOperations(move, first, second);
  AppendMoveOperation(seq, pen, cursor, row, move, first, shown, out);
  AppendMoveOperation(seq, pen, cursor, row, move, second, shown, out);
}

template void AppendCharShift(const TerminalSequences&, StreamPen&, StreamCursor&, int,
                              const CharShift&, StreamCell*, std::string&);
template void AppendCharShift(const TerminalSequences&, StreamPen&, StreamCursor&, int,
                              const CharShift&, StreamCell*, ByteCount&);

namespace {

/// The terminal has an insert mode and moves the cursor while it is on.
bool HasInsertMode(const TerminalSequences& seq) {
  return seq.movesInInsertMode && !seq.insertModeOn.empty() && !seq.insertModeOff.empty();
}

}  // namespace

bool InsertModeFits(const TerminalSequences& seq, const CharOperation& operation) {
  return HasInsertMode(seq) && operation.count > 0 && !operation.remove &&
         operation.col + operation.count < seq.width;
}

void SetInsertMode(const TerminalSequences& seq, bool& on, bool wanted, std::string& out) {
  if (on != wanted) {
    out += wanted ? seq.insertModeOn : seq.insertModeOff;
    on = wanted;
  }
}

namespace {

/// Writes the wanted cells from `col` on, `count` of them, with insert mode on: the cells
/// that stood there move right, the last ones falling off, and `shown` then holds what
/// the terminal shows.
template <class Out>
void AppendInsertedCells(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                         int row, const StreamCell* wanted, StreamCell* shown, int col, int count,
                         Out& out) {
  MoveInPlainVideo(seq, pen, cursor, row, col, out);
  std::copy_backward(shown + col, shown + kScreenCols - count, shown + kScreenCols);
  for (int at = col; at < col + count; ++at) {
    AppendCell(seq, pen, cursor, wanted[at], shown[at], out);
  }
}

}  // namespace

bool BlanksMayServe(const TerminalSequences& seq, const StreamCell* wanted,
                    const CharOperation& operation) {
  return seq.blanksTakeBackground ||
         std::any_of(wanted + operation.col, wanted + operation.col + operation.count,
                     [](const StreamCell& cell) { return cell.blank && cell.bg < 0; });
}

template <class Out>
void AppendSecondOperation(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                           int row, const CharShift& move, const CharOperation& operation,
                           const StreamCell* wanted, StreamCell* shown, bool inInsertMode,
                           Out& out) {
  if (inInsertMode) {
    AppendInsertedCells(seq, pen, cursor, row, wanted, shown, operation.col, operation.count, out);
    return;
  }
  AppendMoveOperation(seq, pen, cursor, row, move, operation, shown, out);
  AppendCells(seq, pen, cursor, row, wanted, shown, -1, operation.col,
              operation.col + operation.count, out);
}

template void AppendMoveOperation(const TerminalSequences&, StreamPen&, StreamCursor&, int,
                                  const CharShift&, const CharOperation&, StreamCell*,
                                  std::string&);
template void AppendMoveOperation(const TerminalSequences&, StreamPen&, StreamCursor&, int,
                                  const CharShift&, const CharOperation&, StreamCell*, ByteCount&);
template void AppendSecondOperation(const TerminalSequences&, StreamPen&, StreamCursor&, int,
                                    const CharShift&, const CharOperation&, const StreamCell*,
                                    StreamCell*, bool, std::string&);
template void AppendSecondOperation(const TerminalSequences&, StreamPen&, StreamCursor&, int,
                                    const CharShift&, const CharOperation&, const StreamCell*,
                                    StreamCell*, bool, ByteCount&);

namespace {

/// Which part of a row a sideways move takes among those that match as many cells: one
/// reaching the end of the row, the one ending nearest, or the one reaching furthest
/// (which rows alike tend to share, so that their moves stand in one column).
enum class PartEnd { rowEnd, nearest, furthest };
constexpr int kPartEnds = 3;
/// The ways of counting the blanks a move puts in: only those known, or any.
constexpr int kBlankCountings = 2;

/// What the search for the best sideways moves of a row needs of it, worked out once:
/// the keys of its cells as wanted and as shown, counts of cells left of each column,
/// and where each key stands as shown.
struct PartSearch {
  uint64_t wanted[kScreenCols];
  uint64_t shown[kScreenCols];
  int direct[kScreenCols + 1];  // cells that match as they stand
  /// Wanted blanks that a move may put in: those it brings in known, and by `hopeful`
  /// any blank (drawing blanks costs little).
  int blanks[kBlankCountings][kScreenCols + 1];
  /// Every wanted blank is one a move brings in known: both countings are the same.
  bool countingsAlike = false;
  /// A blank in the terminal's own colours is wanted, which turning the attributes off
  /// before a move brings in.
  bool ownBlanks = false;
  /// The columns wanted as a character (not a blank) that does not match as it stands,
  /// left to right: where a shift may bring a character where it is wanted.
  int movable[kScreenCols];
  int movableCount = 0;
  /// The columns wanted as a blank that does not match as it stands, left to right.
  int blanksOff[kScreenCols];
  int blanksOffCount = 0;
  int width = kScreenCols;  // the terminal's columns
  /// The columns shown as a character, chained by a hash of their keys: the first of each
  /// chain, and for each column the next of its chain (-1 ending them).
  static constexpr int kChains = 128;
  int8_t firstShown[kChains];
  int8_t nextShown[kScreenCols];

  PartSearch(const TerminalSequences& seq, const StreamCell* wantedCells,
             const StreamCell* shownCells)
      : width(seq.width) {
    std::fill(firstShown, firstShown + kChains, int8_t{-1});
    direct[0] = 0;
    blanks[0][0] = 0;
    blanks[1][0] = 0;
    for (int col = 0; col < kScreenCols; ++col) {
      wanted[col] = CellKey(wantedCells[col]);
      shown[col] = CellKey(shownCells[col]);
      const StreamCell& cell = wantedCells[col];
      bool own = cell.blank && cell.bg < 0;
      bool known = own || (cell.blank && seq.blanksTakeBackground);
      ownBlanks |= own;
      direct[col + 1] = direct[col] + (wanted[col] == shown[col] ? 1 : 0);
      blanks[0][col + 1] = blanks[0][col] + (known ? 1 : 0);
      blanks[1][col + 1] = blanks[1][col] + (cell.blank ? 1 : 0);
      if (wanted[col] != shown[col]) {
        if (cell.blank) {
          blanksOff[blanksOffCount++] = col;
        } else {
          movable[movableCount++] = col;
        }
      }
      if (!shownCells[col].blank) {
        int8_t& first = firstShown[Chain(shown[col])];
        nextShown[col] = first;
        first = static_cast<int8_t>(col);
      }
    }
    countingsAlike = blanks[0][kScreenCols] == blanks[1][kScreenCols];
  }

  static int Chain(uint64_t key) { return static_cast<int>((key * 0x9E3779B97F4A7C15ULL) >> 57); }
};

/// The best parts to move by one shift, for each kind of part and each way of counting
/// the blanks put in, with how many cells each makes look as wanted.
struct ShiftParts {
  CharShift best[kPartEnds][kBlankCountings];
  int matches[kPartEnds][kBlankCountings];
};

/// The best part of a row to move by `shift` for each kind of part, the blanks put in
/// counted by `blanks`: cells outside the part compared as they stand, those inside it
/// shifted (counted as the pass goes, left of each column), and those the move puts in
/// counted as blanks. A move left from `start` to `end` puts blanks in at end-count..end-1,
/// one right at start..start+count-1, as many known as the terminal moves cells there;
/// what a part matches then splits into a term of its start and one of its end, so that
/// one pass over the ends, keeping the best start so far, finds it.
template <bool kRight>
void BestPartsCounting(const PartSearch& row, int shift, const int* blanks, ShiftParts& parts,
                       int hopeful) {
  int count = std::abs(shift);
  const int* direct = row.direct;
  auto blanksPutIn = [&](int at) {
    // The terminal is no narrower than the grid, so that some cells are filled.
    int filled = std::min(row.width - at - count, count);
    return blanks[at + filled] - blanks[at];
  };
  int all = direct[kScreenCols];
  int start = 0;
  int startValue = std::numeric_limits<int>::min();
  int most = -1;
  int score = -1;
  int nearest[2] = {};   // start and end of the first part that matches most
  int furthest[2] = {};  // and of the last
  // The cells that match shifted left of the columns the terms of the start and the end
  // ask for: those left of the start (moved right: of where it is moved to) and one more.
  int moved = 0;
  for (int end = count + 1; end <= kScreenCols; ++end) {
    int col = end - count - 1;  // the last start that leaves cells to move
    int at = kRight ? end - 1 : col;
    int further = moved + (row.wanted[at] == row.shown[at - shift] ? 1 : 0);
    int term = kRight ? direct[col] + blanksPutIn(col) - moved : direct[col] - moved;
    if (term > startValue) {
      start = col;
      startValue = term;
    }
    score = startValue + (kRight ? further : further + blanksPutIn(col + 1)) + all - direct[end];
    moved = further;
    if (score >= most) {
      if (score > most) {
        most = score;
        nearest[0] = start;
        nearest[1] = end;
      }
      furthest[0] = start;
      furthest[1] = end;
    }
  }
  // The last part tried reaches the end of the row.
  parts.best[static_cast<int>(PartEnd::rowEnd)][hopeful] =
      CharShift{shift, start, kScreenCols, false};
  parts.matches[static_cast<int>(PartEnd::rowEnd)][hopeful] = score;
  parts.best[static_cast<int>(PartEnd::nearest)][hopeful] =
      CharShift{shift, nearest[0], nearest[1], false};
  parts.matches[static_cast<int>(PartEnd::nearest)][hopeful] = most;
  parts.best[static_cast<int>(PartEnd::furthest)][hopeful] =
      CharShift{shift, furthest[0], furthest[1], false};
  parts.matches[static_cast<int>(PartEnd::furthest)][hopeful] = most;
}

/// The best parts of a row to move by `shift`, of which `characters` characters match
/// only when moved; false, with nothing worked out, when no part can match more than
/// `floor` cells for every kind of part and counting. A move makes match at most the
/// cells that match as they stand, those that match only when moved (the characters and
/// the wanted blanks not matching as they stand that the shift brings a blank to) and the
/// blanks it puts in where they did not match.
bool BestParts(const PartSearch& row, int shift, int characters, int floor, ShiftParts& parts) {
  int first = std::max(0, shift);  // the columns cells are shifted to
  int end = std::min(kScreenCols, kScreenCols + shift);
  int shiftedOnly = characters;
  for (int i = 0; i < row.blanksOffCount; ++i) {
    int col = row.blanksOff[i];
    shiftedOnly += col >= first && col < end && row.wanted[col] == row.shown[col - shift] ? 1 : 0;
  }
  int blanksPutIn = std::min(std::abs(shift), row.blanksOffCount);
  if (row.direct[kScreenCols] + shiftedOnly + blanksPutIn <= floor) {
    return false;
  }
  auto counting = shift > 0 ? BestPartsCounting<true> : BestPartsCounting<false>;
  counting(row, shift, row.blanks[0], parts, 0);
  if (row.countingsAlike) {
    for (int kind = 0; kind < kPartEnds; ++kind) {
      parts.best[kind][1] = parts.best[kind][0];
      parts.matches[kind][1] = parts.matches[kind][0];
    }
  } else {
    counting(row, shift, row.blanks[1], parts, 1);
  }
  return true;
}

/// The shifts tried each way: those of most characters that match only when moved.
constexpr int kShiftsTried = 3;

/// For each shift each way (by index 1 for a right shift, 0 for a left one), the
/// characters (not blanks) that match shifted but not as they stand: each such column
/// counts at the shifts that bring a cell of its key there.
void ShiftedOnlyCounts(const PartSearch& row, int (&evidence)[2][kLongestCharShift]) {
  for (int i = 0; i < row.movableCount; ++i) {
    int col = row.movable[i];
    uint64_t key = row.wanted[col];
    for (int from = row.firstShown[PartSearch::Chain(key)]; from >= 0; from = row.nextShown[from]) {
      int shift = col - from;
      if (row.shown[from] == key && shift != 0 && std::abs(shift) < kLongestCharShift) {
        ++evidence[shift > 0 ? 1 : 0][std::abs(shift)];
      }
    }
  }
}

/// The shifts one way to try, by how many characters each brings where they are wanted
/// (of equals the shorter first), in one pass: up to kShiftsTried of those bringing any.
int ShiftsToTry(const int (&evidence)[kLongestCharShift], int (&counts)[kShiftsTried]) {
  int found = 0;
  for (int count = 1; count < kLongestCharShift; ++count) {
    int characters = evidence[count];
    if (characters == 0 || (found == kShiftsTried && characters <= evidence[counts[found - 1]])) {
      continue;
    }
    int at = std::min(found, kShiftsTried - 1);
    for (; at > 0 && evidence[counts[at - 1]] < characters; --at) {
      counts[at] = counts[at - 1];
    }
    counts[at] = count;
    found = std::min(found + 1, kShiftsTried);
  }
  return found;
}

/// The shifts one way (a sign of 1: right, -1: left) that make the most cells match, for
/// each kind of part and each way of counting the blanks put in, from the counts of
/// characters matching only when moved by each; false when no shift brings any character
/// where it is wanted.
bool BestCharShifts(const PartSearch& row, int sign, const int (&evidence)[kLongestCharShift],
                    CharShift (&best)[kPartEnds][kBlankCountings]) {
  int matches[kPartEnds][kBlankCountings];
  std::fill(&matches[0][0], &matches[0][0] + kPartEnds * kBlankCountings, -1);
  int counts[kShiftsTried];
  int tried = ShiftsToTry(evidence, counts);
  for (int i = 0; i < tried; ++i) {
    ShiftParts parts;
    int floor = *std::min_element(&matches[0][0], &matches[0][0] + kPartEnds * kBlankCountings);
    if (!BestParts(row, sign * counts[i], evidence[counts[i]], floor, parts)) {
      continue;  // matches no more than the shifts tried before
    }
    for (int kind = 0; kind < kPartEnds; ++kind) {
      for (int hopeful = 0; hopeful < kBlankCountings; ++hopeful) {
        if (parts.matches[kind][hopeful] > matches[kind][hopeful]) {
          matches[kind][hopeful] = parts.matches[kind][hopeful];
          best[kind][hopeful] = parts.best[kind][hopeful];
        }
      }
    }
  }
  return tried > 0;
}

bool CanShiftChars(const TerminalSequences& seq, int sign) {
  return sign < 0 ? !seq.deleteChar1.empty() || !seq.deleteChars[1].empty()
                  : !seq.insertChar1.empty() || !seq.insertChars[1].empty();
}

}  // namespace

bool CanSendShift(const TerminalSequences& seq, const CharShift& move) {
  CharOperation operations[2];
  CharOperations(move, operations[0], operations[1]);
  return std::all_of(operations, operations + 2, [&](const CharOperation& operation) {
    return operation.count == 0 || CanShiftChars(seq, operation.remove ? -1 : 1);
  });
}

int ShiftCandidates(const TerminalSequences& seq, const StreamCell* wanted, const StreamCell* shown,
                    int skipCol, CharShift* moves) {
  int count = 0;
  // A row showing only blanks (as after a clear) has no characters to move.
  if (skipCol >= 0 || seq.width < kScreenCols ||
      (!CanShiftChars(seq, -1) && !CanShiftChars(seq, 1)) ||
      std::all_of(shown, shown + kScreenCols, [](const StreamCell& cell) { return cell.blank; })) {
    return 0;
  }
  PartSearch search(seq, wanted, shown);
  if (search.movableCount == 0) {
    return 0;  // no shift brings a character where it is wanted
  }
  int evidence[2][kLongestCharShift] = {};
  ShiftedOnlyCounts(search, evidence);
  for (int sign = -1; sign <= 1; sign += 2) {
    if (!CanShiftChars(seq, sign)) {
      continue;
    }
    CharShift best[kPartEnds][kBlankCountings];
    if (!BestCharShifts(search, sign, evidence[sign > 0 ? 1 : 0], best)) {
      continue;
    }
    // Where both countings are the same so are their moves.
    int countings = search.countingsAlike ? 1 : kBlankCountings;
    for (const auto& kind : best) {
      for (int hopeful = 0; hopeful < countings; ++hopeful) {
        CharShift move = kind[hopeful];
        for (bool resetFirst : {false, true}) {
          if (resetFirst && !search.ownBlanks) {
            continue;
          }
          move.resetFirst = resetFirst;
          bool seen = std::any_of(moves, moves + count,
                                  [&](const CharShift& other) { return SameShift(other, move); });
          if (!seen && CanSendShift(seq, move)) {
            moves[count++] = move;
          }
        }
      }
    }
  }
  return count;
}
