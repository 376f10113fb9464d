// The terminal stream (terminal_stream.h), for the terminal platform's screen update:
// the bytes that bring each terminal row from what it shows to what it should show.
#include "platform/terminal_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

/// Cells of unchanged text that may be written again instead of moving over them.
constexpr int kLongestRewrite = 8;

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

/// The shortest of a one-step form sent `count` times and the `count`-step form.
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

/// The shortest way along a row from one column to another; false when the terminal has
/// none.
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

/// The cheapest sequence that takes the cursor to (row, col).
std::string CheapestMove(const TerminalSequences& seq, const StreamCursor& cursor, int row,
                         int col) {
  if (cursor.known && cursor.row == row && cursor.col == col) {
    return {};
  }
  std::string best = seq.cursorTo[row][col];
  std::string vertical;
  std::string horizontal;
  if (cursor.known && AlongColumn(seq, cursor.row, row, vertical) &&
      AlongRow(seq, cursor.col, col, horizontal) &&
      vertical.size() + horizontal.size() < best.size()) {
    best = vertical + horizontal;
  }
  // Where only the row is known, a carriage return finds the first column.
  if (!cursor.known && cursor.rowKnown && !seq.carriageReturn.empty() &&
      AlongColumn(seq, cursor.row, row, vertical) && AlongRow(seq, 0, col, horizontal) &&
      seq.carriageReturn.size() + vertical.size() + horizontal.size() < best.size()) {
    best = seq.carriageReturn + vertical + horizontal;
  }
  return best;
}

bool HasVideo(const StreamPen& pen) {
  return pen.bold || pen.blink || pen.reverse || pen.underline;
}

/// The pen draws in the terminal's own colours without any video attribute.
bool PenIsPlain(const StreamPen& pen) {
  return pen.known && !HasVideo(pen) && pen.fg < 0 && pen.bg < 0;
}

/// Turns a video attribute on where the terminal has a sequence for it.
void TurnOn(const std::string& sequence, bool wanted, bool& on, std::string& out) {
  if (wanted && !on && !sequence.empty()) {
    out += sequence;
    on = true;
  }
}

void ResetPen(const TerminalSequences& seq, StreamPen& pen, std::string& out) {
  out += seq.resetVideo;
  bool lineDrawing = pen.lineDrawing;
  bool lineDrawingKnown = pen.known && pen.lineDrawingKnown;
  pen = StreamPen{};
  pen.known = true;
  pen.lineDrawing = seq.resetEndsLineDrawing ? false : lineDrawing;
  pen.lineDrawingKnown = seq.resetEndsLineDrawing || lineDrawingKnown;
}

void SetLineDrawing(const TerminalSequences& seq, StreamPen& pen, bool wanted, std::string& out) {
  if (pen.lineDrawingKnown && pen.lineDrawing == wanted) {
    return;
  }
  out += wanted ? seq.lineDrawingOn : seq.lineDrawingOff;
  pen.lineDrawing = wanted;
  pen.lineDrawingKnown = true;
}

/// Draws one cell where the cursor stands; `shown` becomes what the terminal shows there.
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

/// What changes the pen to draw the cell, one sequence after another.
void ChangePen(const TerminalSequences& seq, StreamPen& pen, const StreamCell& cell,
               std::string& out) {
  bool bold = cell.blank ? pen.known && pen.bold : cell.bold;
  bool blink = cell.blank ? pen.known && pen.blink : cell.blink;
  bool underlineStays = pen.underline && !cell.underline && seq.underlineOff.empty();
  // The terminal's own colours come back only with a reset.
  bool ownColours = (cell.bg < 0 && pen.bg >= 0) || (!cell.blank && cell.fg < 0 && pen.fg >= 0);
  if (!pen.known || (pen.bold && !bold) || (pen.blink && !blink) ||
      (pen.reverse && !cell.reverse) || underlineStays || ownColours) {
    ResetPen(seq, pen, out);
    bold = cell.blank ? false : bold;
    blink = cell.blank ? false : blink;
  }
  if (pen.underline && !cell.underline) {
    out += seq.underlineOff;
    pen.underline = false;
  }
  TurnOn(seq.bold, bold, pen.bold, out);
  TurnOn(seq.blink, blink, pen.blink, out);
  TurnOn(seq.reverse, cell.reverse, pen.reverse, out);
  TurnOn(seq.underline, cell.underline, pen.underline, out);
  int8_t fg = cell.fg;
  if (cell.blank) {
    fg = cell.preferredFg >= 0 ? cell.preferredFg : pen.fg;
  }
  if (fg != pen.fg && fg >= 0) {
    out += seq.foreground[fg];
    pen.fg = fg;
  }
  if (cell.bg != pen.bg && cell.bg >= 0) {
    out += seq.background[cell.bg];
    pen.bg = cell.bg;
  }
  SetLineDrawing(seq, pen, cell.lineDrawing, out);
}

/// Writing any cell costs at least this much more than leaving it, on average.
constexpr int kBytesPerDrawnCell = 1;
/// About what moving a block of lines costs: a reset, two moves, two line operations.
constexpr int kLineShiftCost = 24;

bool RowsSame(const StreamCell* a, const StreamCell* b) {
  for (int col = 0; col < kScreenCols; ++col) {
    if (!LooksSame(a[col], b[col])) {
      return false;
    }
  }
  return true;
}

int CellsToDraw(const StreamCell* wanted, const StreamCell* shown) {
  int count = 0;
  for (int col = 0; col < kScreenCols; ++col) {
    count += LooksSame(wanted[col], shown[col]) ? 0 : 1;
  }
  return count;
}

/// Rows first..first+count-1 are wanted as the terminal shows the rows `shift` lower
/// (a negative shift: higher).
struct LineShift {
  int shift = 0;
  int first = 0;
  int count = 0;
};

/// The rows a shift leaves blank: below the block when it moves up, above it otherwise.
void ExposedRows(const LineShift& move, int& from, int& to) {
  if (move.shift > 0) {
    from = move.first + move.count;
    to = from + move.shift;
  } else {
    from = move.first + move.shift;
    to = move.first;
  }
}

/// The cells each row would draw as it stands, and drawn on a blank row.
struct RowsToDraw {
  int asTheyStand[kScreenRows] = {};
  int onBlank[kScreenRows] = {};
};

/// What moving the lines saves: the cells of the block no longer drawn, less the cells
/// of the rows left blank that must be drawn anew, less the cost of the move.
int Saving(const RowsToDraw& draw, const LineShift& move) {
  int saving = -kLineShiftCost;
  for (int row = move.first; row < move.first + move.count; ++row) {
    saving += draw.asTheyStand[row] * kBytesPerDrawnCell;
  }
  int from = 0;
  int to = 0;
  ExposedRows(move, from, to);
  for (int row = from; row < to; ++row) {
    saving -= (draw.onBlank[row] - draw.asTheyStand[row]) * kBytesPerDrawnCell;
  }
  return saving;
}

/// A key of how a cell looks: cells that look the same have the same key, others not.
uint64_t CellKey(const StreamCell& cell) {
  uint64_t key = 0;
  for (int i = 0; i < 4; ++i) {
    key = key << 8 | static_cast<uint8_t>(cell.text[i]);
  }
  key = key << 3 | cell.length;
  key = key << 4 | (cell.lineDrawing | cell.reverse << 1 | cell.underline << 2 | cell.blank << 3);
  key = key << 5 | static_cast<uint8_t>(cell.bg + 1);
  if (!cell.blank) {
    key = key << 7 | static_cast<uint8_t>(cell.fg + 1) << 2 | cell.bold << 1 | cell.blink;
  } else {
    key <<= 7;
  }
  return key;
}

/// A key of how a row looks: rows that look the same have the same key.
uint64_t RowKey(const StreamCell* row) {
  uint64_t key = 14695981039346656037ULL;
  for (int col = 0; col < kScreenCols; ++col) {
    key = (key ^ CellKey(row[col])) * 1099511628211ULL;
  }
  return key;
}

/// The block of rows whose moving saves the most; a shift of 0 when none saves anything.
LineShift BestShift(const StreamRows& wanted, const StreamRows& shown, int rows) {
  uint64_t wantedKeys[kScreenRows];
  uint64_t shownKeys[kScreenRows];
  bool changed = false;
  for (int row = 0; row < rows; ++row) {
    wantedKeys[row] = RowKey(wanted[row]);
    shownKeys[row] = RowKey(shown[row]);
    changed = changed || wantedKeys[row] != shownKeys[row] || !RowsSame(wanted[row], shown[row]);
  }
  LineShift best;
  if (!changed) {
    return best;
  }
  static const StreamCell kBlankRow[kScreenCols] = {};
  RowsToDraw draw;
  for (int row = 0; row < rows; ++row) {
    draw.asTheyStand[row] = CellsToDraw(wanted[row], shown[row]);
    draw.onBlank[row] = CellsToDraw(wanted[row], kBlankRow);
  }
  int bestSaving = 0;
  for (int shift = 1 - rows; shift < rows; ++shift) {
    if (shift == 0) {
      continue;
    }
    int row = std::max(0, -shift);
    int end = std::min(rows, rows - shift);
    while (row < end) {
      int first = row;
      while (row < end && wantedKeys[row] == shownKeys[row + shift] &&
             RowsSame(wanted[row], shown[row + shift])) {
        ++row;
      }
      LineShift move{shift, first, row - first};
      int saving = move.count > 0 ? Saving(draw, move) : 0;
      if (saving > bestSaving) {
        best = move;
        bestSaving = saving;
      }
      row = std::max(row, first + 1);
    }
  }
  return best;
}

/// Takes out or puts in `count` lines where the cursor is.
void AppendLines(const std::string& one, const std::string* many, int count, StreamCursor& cursor,
                 std::string& out) {
  std::string best;
  bool found = false;
  KeepSteps(best, found, one, many[count], count);
  out += best;
  cursor.known = false;
}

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

/// Moves the cursor, first leaving the video attributes where the terminal cannot move
/// with them on.
void MoveInPlainVideo(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      int col, std::string& out) {
  if (seq.moveNeedsPlainVideo && HasVideo(pen) &&
      !(cursor.known && cursor.row == row && cursor.col == col)) {
    ResetPen(seq, pen, out);
  }
  AppendMove(seq, cursor, row, col, out);
}

/// Draws the cells of a row from..to-1 that do not look as wanted, each reached by the
/// cheapest move or by writing a few unchanged cells again.
void AppendCells(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                 const StreamCell* wanted, StreamCell* shown, int skipCol, int from, int to,
                 std::string& out) {
  for (int col = from; col < to; ++col) {
    if (col == skipCol || LooksSame(wanted[col], shown[col])) {
      continue;
    }
    bool rewrite = false;
    if (cursor.known && cursor.row == row && cursor.col < col &&
        col - cursor.col <= kLongestRewrite) {
      size_t cost = RewriteCost(seq, pen, shown, cursor.col, col, skipCol);
      rewrite = cost <= CheapestMove(seq, cursor, row, col).size();
    }
    if (rewrite) {
      for (int again = cursor.col; again < col; ++again) {
        AppendCell(seq, pen, cursor, shown[again], shown[again], out);
      }
    } else {
      MoveInPlainVideo(seq, pen, cursor, row, col, out);
    }
    AppendCell(seq, pen, cursor, wanted[col], shown[col], out);
  }
}

/// The cells of a row from column `col` up to `end` are wanted as the terminal shows them
/// `shift` columns further left (a positive shift: further right), those from `end` on
/// where they stand; `resetFirst` turns the video attributes off before, so that the
/// blanks coming in show the terminal's own colours.
struct CharShift {
  int shift = 0;
  int col = 0;
  int end = kScreenCols;
  bool resetFirst = false;
};

bool SameShift(const CharShift& a, const CharShift& b) {
  return a.shift == b.shift && a.col == b.col && a.end == b.end && a.resetFirst == b.resetFirst;
}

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

/// Takes `count` cells out of a row at `col` (the rest moving left, the cells coming in
/// at the end blanks only when the terminal is no wider than the grid) or puts `count`
/// blanks in there (the rest moving right, the last cells falling off), where the
/// cursor is; `shown` then holds what the terminal shows.
void AppendCharOperation(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                         int row, int col, int count, bool remove, StreamCell* shown,
                         std::string& out) {
  MoveInPlainVideo(seq, pen, cursor, row, col, out);
  std::string steps;
  bool found = false;
  if (remove) {
    KeepSteps(steps, found, seq.deleteChar1, seq.deleteChars[count], count);
  } else {
    KeepSteps(steps, found, seq.insertChar1, seq.insertChars[count], count);
  }
  out += steps;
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

/// One character delete or insert of a sideways move; `count` 0 for none.
struct CharOperation {
  int col = 0;
  int count = 0;
  bool remove = false;
};

/// The two operations that move a part of a row sideways, in the order they are sent:
/// the cells a shift left takes out come back in at the end of the part, and those a
/// shift right puts in are first taken out at its end, so that the cells from `end` on
/// stay where they are. The second brings in the cells it is sent at.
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

/// Sends one operation of a sideways move, turning the video attributes off first where
/// the move wants the terminal's own colours brought in.
void AppendMoveOperation(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                         int row, const CharShift& move, const CharOperation& operation,
                         StreamCell* shown, std::string& out) {
  if (operation.count == 0) {
    return;
  }
  if (move.resetFirst && !PenIsPlain(pen)) {
    ResetPen(seq, pen, out);
  }
  AppendCharOperation(seq, pen, cursor, row, operation.col, operation.count, operation.remove,
                      shown, out);
}

/// Moves the cells of a row from `col` up to `end` sideways, both operations in turn.
void AppendCharShift(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                     const CharShift& move, StreamCell* shown, std::string& out) {
  CharOperation first;
  CharOperation second;
  CharOperations(move, first, second);
  AppendMoveOperation(seq, pen, cursor, row, move, first, shown, out);
  AppendMoveOperation(seq, pen, cursor, row, move, second, shown, out);
}

/// The terminal has an insert mode and moves the cursor while it is on.
bool HasInsertMode(const TerminalSequences& seq) {
  return seq.movesInInsertMode && !seq.insertModeOn.empty() && !seq.insertModeOff.empty();
}

/// The cells a character insert makes room for may be written in insert mode instead,
/// the rest of the row moving right as the insert moves it: the terminal has the mode,
/// and the cells end before its last column, where writing may wrap.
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

/// Writes the wanted cells from `col` on, `count` of them, with insert mode on: the cells
/// that stood there move right, the last ones falling off, and `shown` then holds what
/// the terminal shows.
void AppendInsertedCells(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                         int row, const StreamCell* wanted, StreamCell* shown, int col, int count,
                         std::string& out) {
  MoveInPlainVideo(seq, pen, cursor, row, col, out);
  std::copy_backward(shown + col, shown + kScreenCols - count, shown + kScreenCols);
  for (int at = col; at < col + count; ++at) {
    AppendCell(seq, pen, cursor, wanted[at], shown[at], out);
  }
}

/// Whether some of the blanks a character insert brings in may show as wanted, so that it
/// may cost less than writing its cells in insert mode: where blanks take the background
/// in effect, or where a blank in the terminal's own colours is wanted among them.
bool BlanksMayServe(const TerminalSequences& seq, const StreamCell* wanted,
                    const CharOperation& operation) {
  return seq.blanksTakeBackground ||
         std::any_of(wanted + operation.col, wanted + operation.col + operation.count,
                     [](const StreamCell& cell) { return cell.blank && cell.bg < 0; });
}

/// Sends the second operation of a row's sideways move and the cells it brings in: a
/// character insert followed by those of them not yet as wanted, or, `inInsertMode` (which
/// is then on), the cells written in insert mode.
void AppendSecondOperation(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                           int row, const CharShift& move, const CharOperation& operation,
                           const StreamCell* wanted, StreamCell* shown, bool inInsertMode,
                           std::string& out) {
  if (inInsertMode) {
    AppendInsertedCells(seq, pen, cursor, row, wanted, shown, operation.col, operation.count, out);
    return;
  }
  AppendMoveOperation(seq, pen, cursor, row, move, operation, shown, out);
  AppendCells(seq, pen, cursor, row, wanted, shown, -1, operation.col,
              operation.col + operation.count, out);
}

/// Which part of a row a sideways move takes among those that match as many cells: one
/// reaching the end of the row, the one ending nearest, or the one reaching furthest
/// (which rows alike tend to share, so that their moves stand in one column).
enum class PartEnd { rowEnd, nearest, furthest };
constexpr int kPartEnds = 3;
/// The ways of counting the blanks a move puts in: only those known, or any.
constexpr int kBlankCountings = 2;

/// What the search for the best sideways moves of a row needs of it, worked out once:
/// the keys of its cells as wanted and as shown, and counts of cells left of each column.
struct PartSearch {
  uint64_t wanted[kScreenCols];
  uint64_t shown[kScreenCols];
  int direct[kScreenCols + 1] = {};  // cells that match as they stand
  /// Wanted blanks that a move may put in: those it brings in known, and by `hopeful`
  /// any blank (drawing blanks costs little).
  int blanks[kBlankCountings][kScreenCols + 1] = {};
  bool blank[kScreenCols];  // wanted as a blank
  int width = kScreenCols;  // the terminal's columns

  PartSearch(const TerminalSequences& seq, const StreamCell* wantedCells,
             const StreamCell* shownCells)
      : width(seq.width) {
    for (int col = 0; col < kScreenCols; ++col) {
      wanted[col] = CellKey(wantedCells[col]);
      shown[col] = CellKey(shownCells[col]);
      const StreamCell& cell = wantedCells[col];
      bool known = cell.blank && (seq.blanksTakeBackground || cell.bg < 0);
      direct[col + 1] = direct[col] + (wanted[col] == shown[col] ? 1 : 0);
      blanks[0][col + 1] = blanks[0][col] + (known ? 1 : 0);
      blanks[1][col + 1] = blanks[1][col] + (cell.blank ? 1 : 0);
      blank[col] = cell.blank;
    }
  }
};

/// The best part of a row to move by `shift`, for each kind of part and each way of
/// counting the blanks put in, with how many cells each makes look as wanted: cells
/// outside the part compared as they stand, those inside it shifted, and those the move
/// puts in counted as blanks. A move left from `start` to `end` puts blanks in at
/// end-count..end-1, one right at start..start+count-1, as many known as the terminal
/// moves cells there; what a part matches then splits into a term of its start and one of
/// its end.
void BestParts(const PartSearch& row, int shift, CharShift (&best)[kPartEnds][kBlankCountings],
               int (&matches)[kPartEnds][kBlankCountings]) {
  int moved[kScreenCols + 1] = {};  // cells that match shifted, left of a column
  for (int col = 0; col < kScreenCols; ++col) {
    int from = col - shift;
    bool same = from >= 0 && from < kScreenCols && row.wanted[col] == row.shown[from];
    moved[col + 1] = moved[col] + (same ? 1 : 0);
  }
  int count = std::abs(shift);
  const int* direct = row.direct;
  for (int hopeful = 0; hopeful < kBlankCountings; ++hopeful) {
    const int* blanks = row.blanks[hopeful];
    auto blanksPutIn = [&](int at) {
      int filled = std::clamp(row.width - at - count, 0, count);
      return blanks[at + filled] - blanks[at];
    };
    auto startTerm = [&](int start) {
      return shift < 0 ? direct[start] - moved[start]
                       : direct[start] + blanksPutIn(start) - moved[start + count];
    };
    auto endTerm = [&](int end) {
      int rest = direct[kScreenCols] - direct[end];
      return shift < 0 ? moved[end - count] + blanksPutIn(end - count) + rest : moved[end] + rest;
    };
    int start = 0;
    int startValue = startTerm(0);
    for (int end = count + 1; end <= kScreenCols; ++end) {
      int col = end - count - 1;  // the last start that leaves cells to move
      int value = startTerm(col);
      if (value > startValue) {
        start = col;
        startValue = value;
      }
      int score = startValue + endTerm(end);
      for (PartEnd reach : {PartEnd::rowEnd, PartEnd::nearest, PartEnd::furthest}) {
        int kind = static_cast<int>(reach);
        if (reach == PartEnd::rowEnd && end < kScreenCols) {
          continue;
        }
        int& most = matches[kind][hopeful];
        if (score > most || (score == most && reach == PartEnd::furthest)) {
          most = score;
          best[kind][hopeful] = CharShift{shift, start, end, false};
        }
      }
    }
  }
}

/// The shifts tried each way: those of most characters that match only when moved.
constexpr int kShiftsTried = 3;

/// The characters (not blanks) that match shifted by `shift` but not as they stand.
int ShiftedOnly(const PartSearch& row, int shift) {
  int count = 0;
  for (int col = std::max(0, shift); col < std::min(kScreenCols, kScreenCols + shift); ++col) {
    bool moves = row.wanted[col] == row.shown[col - shift] && row.wanted[col] != row.shown[col];
    count += moves && !row.blank[col] ? 1 : 0;
  }
  return count;
}

/// The shifts one way (a sign of 1: right, -1: left) that make the most cells match, for
/// each kind of part and each way of counting the blanks put in; false when no shift
/// brings any character where it is wanted.
bool BestCharShifts(const PartSearch& row, int sign,
                    CharShift (&best)[kPartEnds][kBlankCountings]) {
  int evidence[kLongestCharShift] = {};
  for (int count = 1; count < kLongestCharShift; ++count) {
    evidence[count] = ShiftedOnly(row, sign * count);
  }
  int matches[kPartEnds][kBlankCountings];
  std::fill(&matches[0][0], &matches[0][0] + kPartEnds * kBlankCountings, -1);
  bool found = false;
  for (int tried = 0; tried < kShiftsTried; ++tried) {
    int count =
        static_cast<int>(std::max_element(evidence + 1, evidence + kLongestCharShift) - evidence);
    if (evidence[count] == 0) {
      break;
    }
    evidence[count] = 0;
    found = true;
    CharShift parts[kPartEnds][kBlankCountings];
    int partMatches[kPartEnds][kBlankCountings];
    std::fill(&partMatches[0][0], &partMatches[0][0] + kPartEnds * kBlankCountings, -1);
    BestParts(row, sign * count, parts, partMatches);
    for (int kind = 0; kind < kPartEnds; ++kind) {
      for (int hopeful = 0; hopeful < kBlankCountings; ++hopeful) {
        if (partMatches[kind][hopeful] > matches[kind][hopeful]) {
          matches[kind][hopeful] = partMatches[kind][hopeful];
          best[kind][hopeful] = parts[kind][hopeful];
        }
      }
    }
  }
  return found;
}

bool CanShiftChars(const TerminalSequences& seq, int sign) {
  return sign < 0 ? !seq.deleteChar1.empty() || !seq.deleteChars[1].empty()
                  : !seq.insertChar1.empty() || !seq.insertChars[1].empty();
}

/// The terminal has the character delete or insert each operation of the move takes: a
/// move within a row takes both, and a terminal may have only one.
bool CanSendShift(const TerminalSequences& seq, const CharShift& move) {
  CharOperation operations[2];
  CharOperations(move, operations[0], operations[1]);
  return std::all_of(operations, operations + 2, [&](const CharOperation& operation) {
    return operation.count == 0 || CanShiftChars(seq, operation.remove ? -1 : 1);
  });
}

/// Where the row stands after one way of bringing it up to date.
struct RowTrial {
  StreamPen pen;
  StreamCursor cursor;
  StreamCell shown[kScreenCols];
  std::string out;
};

bool CanMoveLines(const TerminalSequences& seq) {
  bool canDelete = !seq.deleteLine1.empty() || !seq.deleteLines[1].empty();
  bool canInsert = !seq.insertLine1.empty() || !seq.insertLines[1].empty();
  return canDelete && canInsert;
}

/// The sideways moves worth trying on a row: the best each way for each kind of part,
/// reckoned with the blanks put in as they will be known or as blanks, with and without
/// the video attributes turned off first.
constexpr int kShiftCandidates = 24;

/// Fills `moves` with the sideways moves worth trying on a row and returns how many; none
/// where the terminal cannot move characters or the row holds the cell never written,
/// which must stay as it is.
int ShiftCandidates(const TerminalSequences& seq, const StreamCell* wanted, const StreamCell* shown,
                    int skipCol, CharShift* moves) {
  int count = 0;
  if (skipCol >= 0 || seq.width < kScreenCols ||
      (!CanShiftChars(seq, -1) && !CanShiftChars(seq, 1))) {
    return 0;
  }
  PartSearch search(seq, wanted, shown);
  // Turning the attributes off first brings in blanks of the terminal's own colours,
  // which only a row wanting such blanks can use.
  bool ownBlanks = std::any_of(wanted, wanted + kScreenCols,
                               [](const StreamCell& cell) { return cell.blank && cell.bg < 0; });
  for (int sign = -1; sign <= 1; sign += 2) {
    if (!CanShiftChars(seq, sign)) {
      continue;
    }
    CharShift best[kPartEnds][kBlankCountings];
    if (!BestCharShifts(search, sign, best)) {
      continue;
    }
    for (const auto& kind : best) {
      for (CharShift move : kind) {
        for (bool resetFirst : {false, true}) {
          if (resetFirst && !ownBlanks) {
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

/// About what reaching a row to draw on it costs: a line feed and a move along it.
constexpr size_t kRowReach = 6;
/// The most steps back over the cells just drawn that a pass takes to the next row.
constexpr size_t kLongestStepBack = 4;

/// The cell of the bottom row that is never written, for the row given.
int SkipColOf(int row, int rows, int skipCol) {
  return row == rows - 1 ? skipCol : -1;
}

/// What drawing what still differs on a row costs, reaching it from elsewhere.
size_t RemainingCost(const TerminalSequences& seq, const StreamPen& pen, int row,
                     const StreamCell* wanted, const StreamCell* shown, int skipCol) {
  int first = 0;
  while (first < kScreenCols && (first == skipCol || LooksSame(wanted[first], shown[first]))) {
    ++first;
  }
  if (first == kScreenCols) {
    return 0;
  }
  StreamPen trialPen = pen;
  StreamCursor trialCursor{true, row, first};
  StreamCell trialShown[kScreenCols];
  std::copy(shown, shown + kScreenCols, trialShown);
  std::string bytes;
  AppendRow(seq, trialPen, trialCursor, row, wanted, trialShown, skipCol, bytes);
  return bytes.size() + kRowReach;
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

/// What a sideways move costs a row when the rows are brought up to date in passes,
/// apart from reaching its operations: the operations, the cells the second brings in
/// drawn at once and stepped back over, then what still differs.
size_t PassCost(const TerminalSequences& seq, const StreamPen& pen, int row,
                const StreamCell* wanted, const StreamCell* shown, int skipCol,
                const PassChoice& choice) {
  StreamPen trialPen = pen;
  StreamCell trialShown[kScreenCols];
  std::copy(shown, shown + kScreenCols, trialShown);
  std::string bytes;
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
  return bytes.size() + stepBack + RemainingCost(seq, trialPen, row, wanted, trialShown, skipCol);
}

/// The sideways moves worth trying on each row of the screen, found once for both ways
/// of bringing it up to date.
struct ScreenShifts {
  CharShift moves[kScreenRows][kShiftCandidates];
  int counts[kScreenRows] = {};
};

void FindScreenShifts(const TerminalSequences& seq, const StreamRows& wanted,
                      const StreamRows& shown, int rows, int skipCol, ScreenShifts& shifts) {
  for (int row = 0; row < rows; ++row) {
    shifts.counts[row] = RowsSame(wanted[row], shown[row])
                             ? 0
                             : ShiftCandidates(seq, wanted[row], shown[row],
                                               SkipColOf(row, rows, skipCol), shifts.moves[row]);
  }
}

/// What moves of different rows are counted as alike by: the whole move, the shift and
/// where the part starts, or the shift and where it ends.
enum class Likeness { whole, start, end };
constexpr int kLikenesses = 3;

bool Alike(const CharShift& a, const CharShift& b, Likeness likeness) {
  switch (likeness) {
    case Likeness::whole:
      return SameShift(a, b);
    case Likeness::start:
      return a.shift == b.shift && a.col == b.col;
    case Likeness::end:
      return a.shift == b.shift && a.end == b.end;
  }
  return false;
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
  CharShift seen[kScreenRows * kShiftCandidates];
  int times[kScreenRows * kShiftCandidates] = {};
  int distinct = 0;
  for (int row = 0; row < rows; ++row) {
    const CharShift* own = shifts.moves[row];
    for (int i = 0; i < shifts.counts[row]; ++i) {
      if (std::any_of(own, own + i,
                      [&](const CharShift& earlier) { return Alike(earlier, own[i], likeness); })) {
        continue;
      }
      int at = 0;
      while (at < distinct && !Alike(seen[at], own[i], likeness)) {
        ++at;
      }
      distinct = std::max(distinct, at + 1);
      seen[at] = own[i];
      ++times[at];
    }
  }
  int found = 0;
  for (; found < kCommonShifts && found < distinct; ++found) {
    int most = static_cast<int>(std::max_element(times, times + distinct) - times);
    if (times[most] < 2) {
      break;
    }
    common[found] = seen[most];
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

/// The ways a row may be brought up to date in passes: as it stands, or with each of
/// the sideways moves it tries in passes.
int PassChoices(const TerminalSequences& seq, const StreamPen& pen, int row,
                const StreamCell* wanted, const StreamCell* shown, int skipCol,
                const CharShift* ownMoves, int own, const CommonMoves& common,
                PassChoice* choices) {
  choices[0] = PassChoice{};
  choices[0].cost = RemainingCost(seq, pen, row, wanted, shown, skipCol);
  if (choices[0].cost == 0) {
    return 1;
  }
  CharShift moves[kPassMoves];
  int count = PassMoves(seq, ownMoves, own, common, moves);
  for (int i = 0; i < count; ++i) {
    PassChoice& choice = choices[i + 1];
    choice.moved = true;
    choice.move = moves[i];
    CharOperations(moves[i], choice.operations[0], choice.operations[1]);
    const CharOperation& second = choice.operations[1];
    choice.inInsertMode = InsertModeFits(seq, second);
    choice.cost = PassCost(seq, pen, row, wanted, shown, skipCol, choice);
    if (choice.inInsertMode && BlanksMayServe(seq, wanted, second)) {
      PassChoice withInsert = choice;
      withInsert.inInsertMode = false;
      withInsert.cost = PassCost(seq, pen, row, wanted, shown, skipCol, withInsert);
      choice = withInsert.cost < choice.cost ? withInsert : choice;
    }
  }
  return count + 1;
}

/// The most ways a row may be brought up to date in passes.
constexpr int kPassChoices = kPassMoves + 1;

/// The cheapest moves along a row, by the columns from and to, worked out when first asked.
struct AlongRowCosts {
  int16_t bytes[kScreenCols][kScreenCols];

  AlongRowCosts() { std::fill(&bytes[0][0], &bytes[0][0] + kScreenCols * kScreenCols, -1); }

  size_t Cost(const TerminalSequences& seq, int from, int to) {
    int16_t& known = bytes[from][to];
    if (known < 0) {
      std::string along;
      known = static_cast<int16_t>(AlongRow(seq, from, to, along) ? along.size() : kRowReach);
    }
    return static_cast<size_t>(known);
  }
};

/// What reaching the operations of a row's move costs from those of the row last moved
/// above it (or from elsewhere where there is none): a line feed and a move along the
/// row for each.
size_t PassSteps(const TerminalSequences& seq, AlongRowCosts& along, const PassChoice* last,
                 const PassChoice& choice) {
  size_t steps = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const CharOperation& operation = choice.operations[pass];
    if (operation.count == 0) {
      continue;
    }
    const CharOperation* from = last != nullptr ? &last->operations[pass] : nullptr;
    steps += from != nullptr && from->count > 0 ? 1 + along.Cost(seq, from->col, operation.col)
                                                : kRowReach;
  }
  return steps;
}

/// The way each row is brought up to date in passes that costs least over all the rows,
/// found row by row for each way the row may take, keeping the cheapest way there.
void ChoosePassMoves(const TerminalSequences& seq, const StreamPen& pen, const StreamRows& wanted,
                     const StreamRows& shown, int rows, int skipCol, const ScreenShifts& shifts,
                     PassChoice* chosen) {
  PassChoice choices[kScreenRows][kPassChoices];
  int counts[kScreenRows] = {};
  size_t total[kScreenRows][kPassChoices] = {};
  int from[kScreenRows][kPassChoices] = {};  // the way the row above took on the way here
  const PassChoice* last[kScreenRows][kPassChoices] = {};  // the move last made on the way
  AlongRowCosts along;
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
          cost += PassSteps(seq, along, before, choice);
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

/// Brings the rows up to date in passes from the top down: first the first operation of
/// every row's sideways move, so that a line feed reaches the next where they stand in
/// one column, then the second operations, each with the cells it brings in (insert mode
/// turned on and off as the rows want it), then what still differs, row by row.
void AppendRowsInPasses(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                        const StreamRows& wanted, StreamRows& shown, int rows, int skipCol,
                        const ScreenShifts& shifts, std::string& out) {
  PassChoice chosen[kScreenRows];
  ChoosePassMoves(seq, pen, wanted, shown, rows, skipCol, shifts, chosen);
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

/// Where the terminal stands after one way of bringing the screen up to date.
struct ScreenTrial {
  StreamPen pen;
  StreamCursor cursor;
  StreamRows shown;
  std::string out;
};

}  // namespace

void AppendPen(const TerminalSequences& seq, StreamPen& pen, const StreamCell& cell,
               std::string& out) {
  std::string change;
  ChangePen(seq, pen, cell, change);
  if (!change.empty()) {
    out += JoinedRenditions(change);
  }
}

void AppendMove(const TerminalSequences& seq, StreamCursor& cursor, int row, int col,
                std::string& out) {
  out += CheapestMove(seq, cursor, row, col);
  cursor = StreamCursor{true, row, col};
}

void AppendRow(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
               const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out) {
  AppendCells(seq, pen, cursor, row, wanted, shown, skipCol, 0, kScreenCols, out);
}

namespace {

/// Brings one row up to date as it stands or with the sideways move of those given that
/// costs least.
void AppendRowTrying(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                     const StreamCell* wanted, StreamCell* shown, int skipCol,
                     const CharShift* moves, int count, std::string& out) {
  RowTrial best{pen, cursor, {}, {}};
  std::copy(shown, shown + kScreenCols, best.shown);
  RowTrial start = best;
  AppendRow(seq, best.pen, best.cursor, row, wanted, best.shown, skipCol, best.out);
  for (int i = 0; i < count; ++i) {
    RowTrial trial = start;
    AppendCharShift(seq, trial.pen, trial.cursor, row, moves[i], trial.shown, trial.out);
    AppendRow(seq, trial.pen, trial.cursor, row, wanted, trial.shown, skipCol, trial.out);
    if (trial.out.size() < best.out.size()) {
      best = trial;
    }
  }
  pen = best.pen;
  cursor = best.cursor;
  std::copy(best.shown, best.shown + kScreenCols, shown);
  out += best.out;
}

}  // namespace

void AppendRowShifted(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out) {
  CharShift moves[kShiftCandidates];
  int count = RowsSame(wanted, shown) ? 0 : ShiftCandidates(seq, wanted, shown, skipCol, moves);
  AppendRowTrying(seq, pen, cursor, row, wanted, shown, skipCol, moves, count, out);
}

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

namespace {

/// The length of a select graphic rendition sequence (ESC [ digits and semicolons m) at
/// `at`; 0 when none starts there.
size_t RenditionLength(const std::string& text, size_t at) {
  if (at + 2 >= text.size() || text[at] != '\x1b' || text[at + 1] != '[') {
    return 0;
  }
  for (size_t end = at + 2; end < text.size(); ++end) {
    char ch = text[end];
    if (ch == 'm') {
      return end - at + 1;
    }
    if ((ch < '0' || ch > '9') && ch != ';') {
      return 0;
    }
  }
  return 0;
}

}  // namespace

std::string JoinedRenditions(const std::string& sequences) {
  std::string joined;
  size_t lastEnd = std::string::npos;  // where the last rendition written ends
  for (size_t at = 0; at < sequences.size();) {
    size_t length = RenditionLength(sequences, at);
    if (length == 0) {
      joined += sequences[at++];
      continue;
    }
    std::string parameters = sequences.substr(at + 2, length - 3);
    if (lastEnd == joined.size()) {
      joined.pop_back();  // the 'm'
      if (joined.back() == '[') {
        joined += '0';  // an empty list resets, as 0 does
      }
      joined += ';';
      joined += parameters.empty() ? "0" : parameters;
      joined += 'm';
    } else {
      joined.append(sequences, at, length);
    }
    lastEnd = joined.size();
    at += length;
  }
  return joined;
}
