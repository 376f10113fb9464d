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
  KeepShorter(best, found, Repeated(one, count), !one.empty());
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
  if (to > from) {
    KeepSteps(best, found, seq.cursorRight1, seq.cursorRight[to - from], to - from);
  } else {
    KeepSteps(best, found, seq.cursorLeft1, seq.cursorLeft[from - to], from - to);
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
  return best;
}

bool HasVideo(const StreamPen& pen) {
  return pen.bold || pen.blink || pen.reverse || pen.underline;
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
  if (!pen.known || (pen.bold && !bold) || (pen.blink && !blink) ||
      (pen.reverse && !cell.reverse) || underlineStays) {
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

/// What moving the lines saves: the cells of the block no longer drawn, less the cells
/// of the rows left blank that must be drawn anew, less the cost of the move.
int Saving(const StreamRows& wanted, const StreamRows& shown, const LineShift& move) {
  static const StreamCell kBlankRow[kScreenCols] = {};
  int saving = -kLineShiftCost;
  for (int row = move.first; row < move.first + move.count; ++row) {
    saving += CellsToDraw(wanted[row], shown[row]) * kBytesPerDrawnCell;
  }
  int from = 0;
  int to = 0;
  ExposedRows(move, from, to);
  for (int row = from; row < to; ++row) {
    saving -= (CellsToDraw(wanted[row], kBlankRow) - CellsToDraw(wanted[row], shown[row])) *
              kBytesPerDrawnCell;
  }
  return saving;
}

/// A key of how a row looks: rows that look the same have the same key.
uint64_t RowKey(const StreamCell* row) {
  uint64_t key = 14695981039346656037ULL;
  auto mix = [&key](int value) {
    key = (key ^ static_cast<uint64_t>(value & 0xFF)) * 1099511628211ULL;
  };
  for (int col = 0; col < kScreenCols; ++col) {
    const StreamCell& cell = row[col];
    for (int i = 0; i < cell.length; ++i) {
      mix(cell.text[i]);
    }
    mix(cell.lineDrawing | cell.reverse << 1 | cell.underline << 2 | cell.blank << 3);
    mix(cell.bg);
    if (!cell.blank) {
      mix(cell.fg);
      mix(cell.bold | cell.blink << 1);
    }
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
      int saving = move.count > 0 ? Saving(wanted, shown, move) : 0;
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
    std::copy_backward(shown + col, shown + kScreenCols - count, shown + kScreenCols);
    std::fill(shown + col, shown + col + count, blank);
  }
}

/// Moves the cells of a row from `col` up to `end` sideways: the cells a shift left
/// takes out come back in at the end of the part, and those a shift right puts in are
/// first taken out at its end, so that the cells from `end` on stay where they are.
void AppendCharShift(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                     const CharShift& move, StreamCell* shown, std::string& out) {
  if (move.resetFirst) {
    ResetPen(seq, pen, out);
  }
  int count = std::abs(move.shift);
  bool keepsEnd = move.end < kScreenCols;
  if (move.shift < 0) {
    AppendCharOperation(seq, pen, cursor, row, move.col, count, true, shown, out);
    if (keepsEnd) {
      AppendCharOperation(seq, pen, cursor, row, move.end - count, count, false, shown, out);
    }
  } else {
    if (keepsEnd) {
      AppendCharOperation(seq, pen, cursor, row, move.end - count, count, true, shown, out);
    }
    AppendCharOperation(seq, pen, cursor, row, move.col, count, false, shown, out);
  }
}

/// The part of a row that, moved by `shift`, makes the most cells look as wanted (cells
/// outside it compared as they stand), and how many then do; with `toEnd` only parts
/// reaching the end of the row.
CharShift BestPart(const StreamCell* wanted, const StreamCell* shown, int shift, bool toEnd,
                   int& matches) {
  int direct[kScreenCols + 1] = {};  // matching cells as they stand left of a column
  int moved[kScreenCols + 1] = {};   // matching cells shifted left of a column
  for (int col = 0; col < kScreenCols; ++col) {
    int from = col - shift;
    bool same = from >= 0 && from < kScreenCols && LooksSame(wanted[col], shown[from]);
    direct[col + 1] = direct[col] + (LooksSame(wanted[col], shown[col]) ? 1 : 0);
    moved[col + 1] = moved[col] + (same ? 1 : 0);
  }
  int count = std::abs(shift);
  CharShift best;
  matches = -1;
  int start = 0;
  for (int end = count + 1; end <= kScreenCols; ++end) {
    int col = end - count - 1;  // the last start that leaves cells to move
    if (direct[col] - moved[col] > direct[start] - moved[start]) {
      start = col;
    }
    if (toEnd && end < kScreenCols) {
      continue;
    }
    int score = direct[start] + moved[end] - moved[start] + direct[kScreenCols] - direct[end];
    if (score > matches) {
      matches = score;
      best = CharShift{shift, start, end, false};
    }
  }
  return best;
}

/// The shift one way (a sign of 1: right, -1: left) that makes the most cells match.
CharShift BestCharShift(const StreamCell* wanted, const StreamCell* shown, int sign, bool toEnd) {
  CharShift best;
  int bestMatches = -1;
  for (int count = 1; count < kLongestCharShift; ++count) {
    int matches = 0;
    CharShift move = BestPart(wanted, shown, sign * count, toEnd, matches);
    if (matches > bestMatches) {
      best = move;
      bestMatches = matches;
    }
  }
  return best;
}

bool CanShiftChars(const TerminalSequences& seq, int sign) {
  return sign < 0 ? !seq.deleteChar1.empty() || !seq.deleteChars[1].empty()
                  : !seq.insertChar1.empty() || !seq.insertChars[1].empty();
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

}  // namespace

bool LooksSame(const StreamCell& a, const StreamCell& b) {
  if (a.length != b.length || a.text[0] != b.text[0] || a.text[1] != b.text[1] ||
      a.text[2] != b.text[2] || a.text[3] != b.text[3] || a.lineDrawing != b.lineDrawing ||
      a.bg != b.bg || a.reverse != b.reverse || a.underline != b.underline || a.blank != b.blank) {
    return false;
  }
  return a.blank || (a.fg == b.fg && a.bold == b.bold && a.blink == b.blink);
}

void AppendPen(const TerminalSequences& seq, StreamPen& pen, const StreamCell& cell,
               std::string& out) {
  std::string change;
  ChangePen(seq, pen, cell, change);
  out += JoinedRenditions(change);
}

void AppendMove(const TerminalSequences& seq, StreamCursor& cursor, int row, int col,
                std::string& out) {
  out += CheapestMove(seq, cursor, row, col);
  cursor = StreamCursor{true, row, col};
}

void AppendRow(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
               const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out) {
  for (int col = 0; col < kScreenCols; ++col) {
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

void AppendRowShifted(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out) {
  RowTrial best{pen, cursor, {}, {}};
  std::copy(shown, shown + kScreenCols, best.shown);
  RowTrial start = best;
  AppendRow(seq, best.pen, best.cursor, row, wanted, best.shown, skipCol, best.out);
  // The cell that is never written must stay as it is, so that row is not moved.
  bool movable = skipCol < 0 && seq.width >= kScreenCols && !best.out.empty();
  for (int sign = -1; movable && sign <= 1; sign += 2) {
    if (!CanShiftChars(seq, sign)) {
      continue;
    }
    for (bool toEnd : {true, false}) {
      CharShift move = BestCharShift(wanted, shown, sign, toEnd);
      for (bool resetFirst : {false, true}) {
        move.resetFirst = resetFirst;
        RowTrial trial = start;
        AppendCharShift(seq, trial.pen, trial.cursor, row, move, trial.shown, trial.out);
        AppendRow(seq, trial.pen, trial.cursor, row, wanted, trial.shown, skipCol, trial.out);
        if (trial.out.size() < best.out.size()) {
          best = trial;
        }
      }
    }
  }
  pen = best.pen;
  cursor = best.cursor;
  std::copy(best.shown, best.shown + kScreenCols, shown);
  out += best.out;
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
  for (int row = 0; row < rows; ++row) {
    AppendRowShifted(seq, pen, cursor, row, wanted[row], shown[row], row == rows - 1 ? skipCol : -1,
                     out);
  }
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
