// The steps of the terminal stream (terminal_stream.h), each in a file of its own, as
// they call one another: the cursor moves, the pen, the matching of the rows wanted
// with the rows shown, the scrolling, the row update, the sideways moves of parts of
// rows and the passes down the screen. Used by the stream's files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/terminal_stream.h"

/// Rows first..first+count-1 are wanted as the terminal shows the rows `shift` lower
/// (a negative shift: higher).
struct LineShift {
  int shift = 0;
  int first = 0;
  int count = 0;
};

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

/// One character delete or insert of a sideways move; `count` 0 for none.
struct CharOperation {
  int col = 0;
  int count = 0;
  bool remove = false;
};

/// The sideways moves worth trying on a row: the best each way for each kind of part,
/// reckoned with the blanks put in as they will be known or as blanks, with and without
/// the video attributes turned off first.
constexpr int kShiftCandidates = 24;

/// The sideways moves worth trying on each row of the screen, found once for both ways
/// of bringing it up to date.
struct ScreenShifts {
  CharShift moves[kScreenRows][kShiftCandidates];
  int counts[kScreenRows] = {};
};

/// The sideways move given to each row of the screen, where one is.
struct RowMoves {
  CharShift moves[kScreenRows];
  bool moved[kScreenRows] = {};
};

/// A copy of a row's cells to try a way of bringing it up to date on, made without first
/// filling it with blanks (the cells sit in a union, which leaves them unset until
/// copied) and copied as bytes, the quickest way (a cell is plain data).
struct RowCopy {
  union {
    StreamCell cells[kScreenCols];
  };

  explicit RowCopy(const StreamCell* row) {
    static_assert(std::is_trivially_copyable_v<StreamCell>);
    std::memcpy(cells, row, sizeof cells);
  }
};

/// Where a way of bringing rows up to date is priced: the bytes it would send, counted
/// without building them. The steps that send are written once over the byte sink, a
/// std::string to send or a ByteCount to price.
struct ByteCount {
  size_t bytes = 0;

  size_t size() const { return bytes; }
};

inline void Send(std::string& out, const char* text, size_t length) {
  out.append(text, length);
}

inline void Send(ByteCount& out, const char*, size_t length) {
  out.bytes += length;
}

// ---------------------------------------------------------------------------------------
// Cursor moves (terminal_moves.cpp).

/// The shortest of a one-step form sent `count` times and the `count`-step form; empty
/// when the terminal has neither.
std::string ShortestSteps(const std::string& one, const std::string& many, int count);

/// The length of ShortestSteps.
size_t ShortestStepsLength(const std::string& one, const std::string& many, int count);

/// The length of the shortest way along a row from one column to another; -1 when the
/// terminal has none.
int AlongRowLength(const TerminalSequences& seq, int from, int to);

/// The length of the cheapest sequence that takes the cursor to (row, col).
size_t CheapestMoveLength(const TerminalSequences& seq, const StreamCursor& cursor, int row,
                          int col);

/// Sends the cheapest sequence that takes the cursor to (row, col); the cursor is left
/// for the caller to set.
void AppendCheapestMove(const TerminalSequences& seq, const StreamCursor& cursor, int row, int col,
                        std::string& out);

// ---------------------------------------------------------------------------------------
// The pen (terminal_pen.cpp).

bool HasVideo(const StreamPen& pen);

/// The pen draws in the terminal's own colours without any video attribute.
bool PenIsPlain(const StreamPen& pen);

template <class Out>
void ResetPen(const TerminalSequences& seq, StreamPen& pen, Out& out);

/// The pen in effect draws the cell as it is, so that changing it would send nothing: the
/// same video, background and line drawing, and for text the same foreground, bold and
/// blink (a blank keeps the foreground in effect unless it prefers another).
bool PenDrawsAsIs(const StreamPen& pen, const StreamCell& cell);

/// The length of what AppendPen sends to draw the cell, the pen then changed as it
/// changes it; built the first time each change is met, then looked up.
size_t PenChangeLength(const TerminalSequences& seq, StreamPen& pen, const StreamCell& cell);

// ---------------------------------------------------------------------------------------
// Matching the rows wanted with the rows shown (terminal_row_match.cpp).

bool RowsSame(const StreamCell* a, const StreamCell* b);

/// The rows a shift leaves blank: below the block when it moves up, above it otherwise.
void ExposedRows(const LineShift& move, int& from, int& to);

/// A key of how a cell looks: cells that look the same (LooksSame) have the same key,
/// others not. It packs what LooksSame compares: the text, its length (at most 4) and
/// line drawing, the colours (-1 to 15, five bits each) and the video attributes.
inline uint64_t CellKey(const StreamCell& cell) {
  uint64_t first = 0;
  uint64_t second = 0;
  std::memcpy(&first, &cell, sizeof first);
  std::memcpy(&second, reinterpret_cast<const char*>(&cell) + offsetof(StreamCell, fg),
              sizeof second);
  // The text in bits 0-31, its length in 32-34 and line drawing moved from 40 to 35.
  uint64_t text = (first & 0x7FFFFFFFFULL) | ((first >> 5) & (1ULL << 35));
  // As in LooksSame, byte i of the second word is the field at offset 6 + i.
  constexpr uint64_t kAlways = 0x0001010100001F00ULL;   // bg, reverse, underline, blank
  constexpr uint64_t kForText = 0x000000000101001FULL;  // fg, bold, blink
  uint64_t look = second & (cell.blank ? kAlways : kAlways | kForText);
  look = (look | look >> 27) & 0x1FFFFFFULL;  // reverse, underline and blank to bits 5, 13, 21
  return text | look << 36;
}

/// The block of rows whose moving saves the most; a shift of 0 when none saves anything.
LineShift BestShift(const StreamRows& wanted, const StreamRows& shown, int rows);

// ---------------------------------------------------------------------------------------
// Scrolling (terminal_scroll.cpp).

void AppendShift(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                 const LineShift& move, StreamRows& shown, std::string& out);

bool CanMoveLines(const TerminalSequences& seq);

// ---------------------------------------------------------------------------------------
// The row update (terminal_row_update.cpp).

/// Draws one cell where the cursor stands; `shown` becomes what the terminal shows there.
template <class Out>
void AppendCell(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                const StreamCell& cell, StreamCell& shown, Out& out);

/// Moves the cursor, first leaving the video attributes where the terminal cannot move
/// with them on.
template <class Out>
void MoveInPlainVideo(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      int col, Out& out);

/// Draws the cells of a row from..to-1 that do not look as wanted, each reached by the
/// cheapest move or by writing a few unchanged cells again.
template <class Out>
void AppendCells(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                 const StreamCell* wanted, StreamCell* shown, int skipCol, int from, int to,
                 Out& out);

/// What AppendRow would send to bring the row up to date, counted without building it;
/// the cells left of `from` look as wanted.
size_t RowUpdateCost(const TerminalSequences& seq, const StreamPen& pen, const StreamCursor& cursor,
                     int row, const StreamCell* wanted, const StreamCell* shown, int skipCol,
                     int from);

/// Brings one row up to date as it stands or with the sideways move of those given that
/// costs least.
void AppendRowTrying(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                     const StreamCell* wanted, StreamCell* shown, int skipCol,
                     const CharShift* moves, int count, std::string& out);

// ---------------------------------------------------------------------------------------
// Parts of rows moved sideways (terminal_sideways.cpp).

inline bool SameShift(const CharShift& a, const CharShift& b) {
  return a.shift == b.shift && a.col == b.col && a.end == b.end && a.resetFirst == b.resetFirst;
}

/// The two operations that move a part of a row sideways, in the order they are sent:
/// the cells a shift left takes out come back in at the end of the part, and those a
/// shift right puts in are first taken out at its end, so that the cells from `end` on
/// stay where they are. The second brings in the cells it is sent at.
void CharOperations(const CharShift& move, CharOperation& first, CharOperation& second);

/// Sends one operation of a sideways move, turning the video attributes off first where
/// the move wants the terminal's own colours brought in.
template <class Out>
void AppendMoveOperation(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                         int row, const CharShift& move, const CharOperation& operation,
                         StreamCell* shown, Out& out);

/// Moves the cells of a row from `col` up to `end` sideways, both operations in turn.
template <class Out>
void AppendCharShift(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                     const CharShift& move, StreamCell* shown, Out& out);

/// The cells a character insert makes room for may be written in insert mode instead,
/// the rest of the row moving right as the insert moves it: the terminal has the mode,
/// and the cells end before its last column, where writing may wrap.
bool InsertModeFits(const TerminalSequences& seq, const CharOperation& operation);

void SetInsertMode(const TerminalSequences& seq, bool& on, bool wanted, std::string& out);

/// Whether some of the blanks a character insert brings in may show as wanted, so that it
/// may cost less than writing its cells in insert mode: where blanks take the background
/// in effect, or where a blank in the terminal's own colours is wanted among them.
bool BlanksMayServe(const TerminalSequences& seq, const StreamCell* wanted,
                    const CharOperation& operation);

/// Sends the second operation of a row's sideways move and the cells it brings in: a
/// character insert followed by those of them not yet as wanted, or, `inInsertMode` (which
/// is then on), the cells written in insert mode.
template <class Out>
void AppendSecondOperation(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                           int row, const CharShift& move, const CharOperation& operation,
                           const StreamCell* wanted, StreamCell* shown, bool inInsertMode,
                           Out& out);

/// The terminal has the character delete or insert each operation of the move takes: a
/// move within a row takes both, and a terminal may have only one.
bool CanSendShift(const TerminalSequences& seq, const CharShift& move);

/// Fills `moves` with the sideways moves worth trying on a row and returns how many; none
/// where the terminal cannot move characters or the row holds the cell never written,
/// which must stay as it is.
int ShiftCandidates(const TerminalSequences& seq, const StreamCell* wanted, const StreamCell* shown,
                    int skipCol, CharShift* moves);

// ---------------------------------------------------------------------------------------
// Lower bounds on the cost of sideways moves (terminal_move_bounds.cpp).

/// What lower bounds on what bringing a row up to date with a sideways move sends are
/// made of: its character deletes and inserts at their shortest, and the cells that
/// still differ after it, each at least a byte (the blanks it brings in counted as
/// wanted, the cells an erase may make and the one never written left out), so that a
/// move that cannot win is not priced in full.
struct MoveBounds {
  MoveBounds(const TerminalSequences& seq, const StreamCell* wanted, const StreamCell* shown,
             int skipCol);

  size_t OperationBytes(const CharOperation& operation) const;

  int StillDiffering(const CharShift& move);

 private:
  static constexpr int kCachedShifts = 8;

  void Count(int shift, int* differing) const;
  const int* Shifted(int shift);

  const TerminalSequences* terminal;
  const StreamCell* wanted;
  const StreamCell* shown;
  bool counts[kScreenCols];                   ///< a cell that differs costs at least a byte
  int direct[kScreenCols + 1];                ///< cells left of a column that differ as they stand
  int shifts[kCachedShifts] = {};             ///< the shifts counted so far, and by them
  int moved[kCachedShifts][kScreenCols + 1];  ///< cells left of a column differing shifted
  int cached = 0;
  int next = 0;  ///< the count replaced next once all are in use
};

/// Fills `order` with 0..count-1 by the lower bounds given, least first, those alike in
/// the order they were given (sorted without the buffer a stable sort takes).
void OrderByBounds(const size_t* lowest, int count, int* order);

// ---------------------------------------------------------------------------------------
// Passes down the screen (terminal_passes.cpp).

/// The cell of the bottom row that is never written, for the row given.
int SkipColOf(int row, int rows, int skipCol);

void FindScreenShifts(const TerminalSequences& seq, const StreamRows& wanted,
                      const StreamRows& shown, int rows, int skipCol, ScreenShifts& shifts);

/// Brings the rows up to date in passes from the top down: first the first operation of
/// every row's sideways move, so that a line feed reaches the next where they stand in
/// one column, then the second operations, each with the cells it brings in (insert mode
/// turned on and off as the rows want it), then what still differs, row by row. `chosen`
/// then holds for each row the sideways move it was given, if any.
void AppendRowsInPasses(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                        const StreamRows& wanted, StreamRows& shown, int rows, int skipCol,
                        const ScreenShifts& shifts, RowMoves& chosen, std::string& out);
