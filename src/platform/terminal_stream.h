// The bytes that bring a terminal from what it shows to what it should show, cell by
// cell: the terminal's current video attributes, colours and cursor are tracked, and only
// what differs is sent (a colour that stays is not sent again, attributes are reset only
// when one must be turned off), with each cursor move chosen by its cost among an
// absolute move, a relative one and writing the unchanged cells again. The terminal
// platform fills the sequences from the terminal description and writes the result.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

/// The control sequences of one terminal; an empty sequence is one the terminal lacks.
struct TerminalSequences {
  std::string resetVideo;  ///< all attributes and colours off
  std::string bold;
  std::string blink;
  std::string reverse;
  std::string underline;
  std::string underlineOff;
  std::string lineDrawingOn;  ///< the alternate character set
  std::string lineDrawingOff;
  bool resetEndsLineDrawing = false;  ///< resetVideo also leaves the alternate character set
  bool moveNeedsPlainVideo = false;   ///< the cursor may be moved only in normal video
  std::string foreground[16];         ///< by terminal colour number
  std::string background[16];
  /// A pen change already counted for pricing (terminal_pen.cpp): its key (of the pen and
  /// of the look of the cell it changes for; 0 for none yet), the pen after it as its
  /// bytes, and the length of what it sends.
  struct KnownPenChange {
    uint64_t key[2] = {};
    unsigned char after[12] = {};
    uint32_t length = 0;
  };
  /// The pen changes counted so far, by a hash of their keys; filled as they are met.
  mutable KnownPenChange penChanges[256] = {};
  /// Absolute moves to (row, col). Where `fillCursorTo` is given, an empty one is filled
  /// in from it the first time it is asked for (CursorTo), since a move is wanted to few
  /// of the cells and filling all of them would hold up the start.
  mutable std::string cursorTo[kScreenRows][kScreenCols];
  std::string (*fillCursorTo)(int row, int col) = nullptr;
  std::string toColumn[kScreenCols];  ///< to a column of the same row
  /// The lengths of the shortest moves along a row plus one, by the columns from (up to
  /// one past the grid) and to; 0 until first asked for, -1 where there is none.
  mutable int16_t alongRowLengths[kScreenCols + 1][kScreenCols] = {};
  std::string carriageReturn;  ///< to the first column
  // Relative moves: the one-step form and, by index n, the n-step form.
  std::string cursorRight1;
  std::string cursorRight[kScreenCols];
  std::string cursorLeft1;
  std::string cursorLeft[kScreenCols];
  std::string cursorDown1;
  std::string cursorDown[kScreenRows];
  std::string cursorUp1;
  std::string cursorUp[kScreenRows];
  // Whole lines taken out (the lines below moving up) and put in (moving them down).
  std::string deleteLine1;
  std::string deleteLines[kScreenRows];
  std::string insertLine1;
  std::string insertLines[kScreenRows];
  // Where lines cannot be taken out or put in: the scroll region set to rows top..bottom,
  // by index top * kScreenRows + bottom (empty where the terminal has none), and the
  // region scrolled forward (the lines moving up, a blank line coming in at its bottom)
  // or back, where the cursor stands at its bottom or top row.
  std::vector<std::string> scrollRegions;
  std::string scrollForward1;
  std::string scrollForward[kScreenRows];
  std::string scrollBack1;
  std::string scrollBack[kScreenRows];
  // Characters taken out of a row where the cursor is (the rest of the row moving left,
  // blanks coming in at its end) and blanks put in there (the rest moving right).
  std::string deleteChar1;
  std::string deleteChars[kScreenCols];
  std::string insertChar1;
  std::string insertChars[kScreenCols];
  bool blanksTakeBackground = false;  ///< blanks put in or erased take the background in effect
  // Erasing where the cursor is: the rest of the row, or the row up to and with the
  // cursor's cell, made blank; the cursor stays.
  std::string clearToEnd;
  std::string clearToStart;
  // Insert mode: while it is on, each character written is put in where the cursor is,
  // the rest of the row moving right.
  std::string insertModeOn;
  std::string insertModeOff;
  bool movesInInsertMode = false;  ///< the cursor may be moved while insert mode is on
  /// Once its last column is written the cursor stays on the row (the terminal waits to
  /// wrap, or does not wrap), where a carriage return finds it.
  bool lastColumnKeepsRow = false;
  int width = kScreenCols;   ///< the terminal's columns
  int height = kScreenRows;  ///< the terminal's rows
};

/// How one terminal cell looks: its character in the terminal's encoding and its video.
struct StreamCell {
  char text[4] = {' ', 0, 0, 0};
  uint8_t length = 1;
  bool lineDrawing = false;
  int8_t fg = -1;  ///< terminal colour number, -1 for the terminal's own
  int8_t bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  /// A blank shows only its background: its foreground, bold and blink are unseen, so it
  /// is drawn with whatever foreground is in effect.
  bool blank = true;
  /// For a blank: the foreground it takes when that costs nothing more (the look of the
  /// text after it); -1 for none.
  int8_t preferredFg = -1;
};

static_assert(std::endian::native == std::endian::little && sizeof(StreamCell) == 14 &&
                  offsetof(StreamCell, fg) == 6 && offsetof(StreamCell, bold) == 8 &&
                  offsetof(StreamCell, reverse) == 10 && offsetof(StreamCell, blank) == 12,
              "LooksSame compares the fields of a cell eight bytes at a time");

/// Whether two cells look the same on the terminal: the text, its length, line drawing,
/// background, reverse, underline and being a blank alike, and for text also the
/// foreground, bold and blink (the preferred foreground never counts). Compared as two
/// words of eight bytes, the first from the text on, the second from the foreground on.
inline bool LooksSame(const StreamCell& a, const StreamCell& b) {
  uint64_t firstA = 0;
  uint64_t firstB = 0;
  uint64_t secondA = 0;
  uint64_t secondB = 0;
  std::memcpy(&firstA, &a, sizeof firstA);
  std::memcpy(&firstB, &b, sizeof firstB);
  std::memcpy(&secondA, reinterpret_cast<const char*>(&a) + offsetof(StreamCell, fg),
              sizeof secondA);
  std::memcpy(&secondB, reinterpret_cast<const char*>(&b) + offsetof(StreamCell, fg),
              sizeof secondB);
  // Little-endian: byte i of the second word is the field at offset 6 + i.
  constexpr uint64_t kTextToLineDrawing = 0x0000FFFFFFFFFFFFULL;  // bytes 0-5
  constexpr uint64_t kAlways = 0x00FFFFFF0000FF00ULL;             // bg, reverse, underline, blank
  constexpr uint64_t kForText = 0x00000000FFFF00FFULL;            // fg, bold, blink
  uint64_t second = (secondA ^ secondB) & (a.blank ? kAlways : kAlways | kForText);
  return ((firstA ^ firstB) & kTextToLineDrawing) == 0 && second == 0;
}

/// The attributes in effect on the terminal; unknown after anything else wrote to it.
struct StreamPen {
  bool known = false;
  int8_t fg = -1;
  int8_t bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool lineDrawing = false;
  bool lineDrawingKnown = false;
};

/// The terminal cursor; unknown after the last column is written (the terminal may wait
/// to wrap) or anything else wrote to the terminal. Just after the last column is written
/// its row may still be known.
struct StreamCursor {
  bool known = false;
  int row = 0;
  int col = 0;
  bool rowKnown = false;  ///< while not known: the cursor is somewhere on `row`
};

/// Sends what changes the pen to draw the cell; for a blank the pen's foreground, bold
/// and blink stay unless its preferred foreground comes free with the change.
void AppendPen(const TerminalSequences& seq, StreamPen& pen, const StreamCell& cell,
               std::string& out);

/// The absolute move to (row, col), filled in when first asked for.
const std::string& CursorTo(const TerminalSequences& seq, int row, int col);

/// The cheapest way to move the cursor to (row, col), sent; the cursor is then there.
void AppendMove(const TerminalSequences& seq, StreamCursor& cursor, int row, int col,
                std::string& out);

/// The rows of the terminal the grid uses, as they are wanted or shown.
using StreamRows = StreamCell[kScreenRows][kScreenCols];

/// Brings the terminal up to date: where a block of rows stands a few rows higher or lower
/// than on the terminal, the terminal's lines are moved first, then the rows are brought
/// up to date the cheaper of two ways: each row in turn (AppendRowShifted), or in passes
/// down the screen, first the character deletes and inserts that move parts of rows
/// sideways, column by column (the cells an insert makes room for written in insert mode
/// where that is shorter), then what still differs. `rows` is the number of terminal
/// rows in use; cells of the bottom row at skipCol (or -1) are never written.
void AppendScreen(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor,
                  const StreamRows& wanted, StreamRows& shown, int rows, int skipCol,
                  std::string& out);

/// Brings one terminal row up to date: every cell of `wanted` that does not look like its
/// cell of `shown` is drawn, and `shown` then holds what the terminal shows. Cells the
/// terminal must not write (skipCol, or -1 for none) are left as they are.
void AppendRow(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
               const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out);

/// Brings one terminal row up to date as AppendRow does, or, where that costs less, first
/// moves the part of the row from some column on a few columns sideways with character
/// deletes or inserts (when the row stands so on the terminal), then draws what still
/// differs. `shown` then holds what the terminal shows; a cell the terminal may show
/// otherwise than known after the move (one coming in from beyond the grid) is drawn.
void AppendRowShifted(const TerminalSequences& seq, StreamPen& pen, StreamCursor& cursor, int row,
                      const StreamCell* wanted, StreamCell* shown, int skipCol, std::string& out);

/// Joins select graphic rendition sequences that follow each other (ESC [ a m ESC [ b m)
/// into one (ESC [ a ; b m), which sets the same.
std::string JoinedRenditions(const std::string& sequences);

/// A sequence of the terminal description without its padding delays ($<...>), which only
/// slow terminals of old needed.
std::string WithoutPadding(const char* sequence);
