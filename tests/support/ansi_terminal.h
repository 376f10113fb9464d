// The control sequences of a typical ANSI terminal, filled in by hand, and a small
// emulator of such a terminal, for the tests, benchmark and fuzz target of the terminal
// stream.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/terminal_stream.h"

inline std::string Csi(const std::string& body) {
  return "\x1b[" + body;
}

/// The sequences of a typical terminal, filled in by hand.
inline TerminalSequences AnsiSequences() {
  TerminalSequences seq;
  seq.resetVideo = Csi("m");
  seq.bold = Csi("1m");
  seq.blink = Csi("5m");
  seq.reverse = Csi("7m");
  seq.underline = Csi("4m");
  seq.underlineOff = Csi("24m");
  seq.lineDrawingOn = "\x0e";
  seq.lineDrawingOff = "\x0f";
  for (int colour = 0; colour < 16; ++colour) {
    std::string number = std::to_string(colour & 7);
    seq.foreground[colour] = Csi((colour < 8 ? "3" : "9") + number + "m");
    seq.background[colour] = Csi((colour < 8 ? "4" : "10") + number + "m");
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      seq.cursorTo[row][col] = Csi(std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H");
    }
  }
  for (int col = 0; col < kScreenCols; ++col) {
    seq.toColumn[col] = Csi(std::to_string(col + 1) + "G");
    seq.cursorRight[col] = Csi(std::to_string(col) + "C");
    seq.cursorLeft[col] = Csi(std::to_string(col) + "D");
  }
  for (int row = 0; row < kScreenRows; ++row) {
    seq.cursorDown[row] = Csi(std::to_string(row) + "B");
    seq.cursorUp[row] = Csi(std::to_string(row) + "A");
    seq.deleteLines[row] = Csi(std::to_string(row) + "M");
    seq.insertLines[row] = Csi(std::to_string(row) + "L");
  }
  seq.carriageReturn = "\r";
  seq.cursorRight1 = Csi("C");
  seq.cursorLeft1 = "\b";
  seq.cursorDown1 = "\n";
  seq.cursorUp1 = Csi("A");
  seq.deleteLine1 = Csi("M");
  seq.insertLine1 = Csi("L");
  seq.lastColumnKeepsRow = true;  // as TestTerminal does
  return seq;
}

/// AnsiSequences with character deletes and inserts and an insert mode the cursor moves
/// in, for a terminal as wide as given.
inline TerminalSequences MovingSequences(int width, bool blanksTakeBackground) {
  TerminalSequences seq = AnsiSequences();
  seq.width = width;
  seq.blanksTakeBackground = blanksTakeBackground;
  seq.insertModeOn = Csi("4h");
  seq.insertModeOff = Csi("4l");
  seq.movesInInsertMode = true;
  for (int count = 1; count < kScreenCols; ++count) {
    seq.deleteChars[count] = Csi(std::to_string(count) + "P");
    seq.insertChars[count] = Csi(std::to_string(count) + "@");
  }
  return seq;
}

/// A cell of one character in the colours given (terminal colour numbers, -1 for the
/// terminal's own).
inline StreamCell Text(char ch, int fg, int bg) {
  StreamCell cell;
  cell.text[0] = ch;
  cell.fg = static_cast<int8_t>(fg);
  cell.bg = static_cast<int8_t>(bg);
  cell.blank = ch == ' ';
  return cell;
}

/// A terminal that understands what AnsiSequences sends, as wide as asked (and the other
/// ways into and out of the line-drawing set: SGR 11 and 10, ESC ( 0 and ESC ( B, and a
/// scroll region with index and reverse index): the cells
/// beyond the grid start as '?'. Blanks that character deletes and inserts bring in take
/// the background in effect or the terminal's own, as asked, and no video attribute; in
/// insert mode each character written moves the rest of its row right. Anything sent
/// that would write or move outside the terminal, or move the cursor with video
/// attributes on, or in insert mode, where the terminal must not, marks it as strayed.
struct TestTerminal {
  // Video attributes, as bits.
  static constexpr unsigned kBold = 1;
  static constexpr unsigned kBlink = 2;
  static constexpr unsigned kReverse = 4;
  static constexpr unsigned kUnderline = 8;
  static constexpr unsigned kLineDrawing = 16;
  struct Look {
    char ch = ' ';
    int fg = -1;
    int bg = -1;
    unsigned video = 0;
  };
  Look cells[kScreenRows][kScreenCols + 20];
  int width = kScreenCols;
  bool blanksTakeBackground = true;
  bool insertFillsOnlyMoved = false;  ///< as tmux does, the other cells put in keep their look
  bool movesInPlainVideoOnly = false;
  bool movesInInsertMode = true;
  bool insertMode = false;
  bool strayed = false;
  int regionTop = 0;  ///< the scroll region, set by CSI top;bottom r
  int regionBottom = kScreenRows - 1;
  int row = 0;
  int col = 0;
  int fg = -1;
  int bg = -1;
  unsigned video = 0;

  Look Blank() const { return Look{' ', fg, blanksTakeBackground ? bg : -1, 0}; }

  /// Takes `count` lines out at the cursor's row (those below moving up, blank lines
  /// coming in at the bottom) or puts `count` blank lines in there (those below moving
  /// down, the last falling off).
  void MoveLines(int count, bool remove) {
    Look* all = &cells[0][0];
    constexpr int kLine = kScreenCols + 20;
    count = std::min(count, kScreenRows - row);
    if (remove) {
      std::copy(all + (row + count) * kLine, all + kScreenRows * kLine, all + row * kLine);
      std::fill(all + (kScreenRows - count) * kLine, all + kScreenRows * kLine, Blank());
    } else {
      std::copy_backward(all + row * kLine, all + (kScreenRows - count) * kLine,
                         all + kScreenRows * kLine);
      std::fill(all + row * kLine, all + (row + count) * kLine, Blank());
    }
  }

  /// Scrolls the rows of the scroll region one line up (a blank line coming in at its
  /// bottom) or down (at its top).
  void ScrollRegion(bool up) {
    constexpr int kLine = kScreenCols + 20;
    Look* top = cells[regionTop];
    Look* end = cells[regionBottom] + kLine;
    if (up) {
      std::copy(top + kLine, end, top);
      std::fill(end - kLine, end, Blank());
    } else {
      std::copy_backward(top, end - kLine, end);
      std::fill(top, top + kLine, Blank());
    }
  }

  /// Index (ESC D) and reverse index (ESC M): the cursor a row down or up, the region
  /// scrolled where it stands on the region's bottom or top row.
  void Index(bool down) {
    if (row == (down ? regionBottom : regionTop)) {
      ScrollRegion(down);
    } else {
      row += down ? 1 : -1;
      Moved();
    }
  }

  void Rendition(int number) {
    unsigned lineDrawing = video & kLineDrawing;
    if (number == 0) {
      fg = bg = -1;
      video = lineDrawing;
    } else if (number >= 30 && number <= 37) {
      fg = number - 30;
    } else if (number >= 40 && number <= 47) {
      bg = number - 40;
    } else if (number >= 90 && number <= 97) {
      fg = number - 90 + 8;
    } else if (number >= 100 && number <= 107) {
      bg = number - 100 + 8;
    } else if (number == 1) {
      video |= kBold;
    } else if (number == 5) {
      video |= kBlink;
    } else if (number == 7) {
      video |= kReverse;
    } else if (number == 4) {
      video |= kUnderline;
    } else if (number == 24) {
      video &= ~kUnderline;
    } else if (number == 10 || number == 11) {
      video = number == 11 ? video | kLineDrawing : video & ~kLineDrawing;
    }
  }

  bool Inside() const { return row >= 0 && row < kScreenRows && col >= 0 && col < width; }

  void Moved() {
    if ((movesInPlainVideoOnly && (video & ~kLineDrawing) != 0) ||
        (insertMode && !movesInInsertMode) || !Inside()) {
      strayed = true;
    }
  }

  void Control(const std::string& parameters, char final) {
    int first = parameters.empty() ? 1 : std::atoi(parameters.c_str());
    size_t semicolon = parameters.find(';');
    if (final == 'm') {
      for (size_t at = 0; at <= parameters.size();) {
        size_t end = std::min(parameters.find(';', at), parameters.size());
        Rendition(std::atoi(parameters.substr(at, end - at).c_str()));
        at = end + 1;
      }
      return;
    }
    if (final == 'r') {
      regionTop = first - 1;
      regionBottom = std::atoi(parameters.c_str() + semicolon + 1) - 1;
      row = col = 0;
      strayed = strayed || regionTop < 0 || regionBottom >= kScreenRows || regionTop > regionBottom;
      return;
    }
    if ((final == 'h' || final == 'l') && first == 4) {
      insertMode = final == 'h';
      return;
    }
    if (final == 'H') {
      row = first - 1;
      col = std::atoi(parameters.c_str() + semicolon + 1) - 1;
    } else if (final == 'G') {
      col = first - 1;
    } else if (final == 'C') {
      col += first;
    } else if (final == 'D') {
      col -= first;
    } else if (final == 'A') {
      row -= first;
    } else if (final == 'B') {
      row += first;
    }
    if (final == 'H' || final == 'G' || final == 'C' || final == 'D' || final == 'A' ||
        final == 'B') {
      Moved();
      return;
    }
    if (!Inside()) {
      strayed = true;
      return;
    }
    Look* line = cells[row];
    if (final == 'M') {
      MoveLines(first, true);
    } else if (final == 'L') {
      MoveLines(first, false);
    } else if (final == 'P') {
      std::copy(line + col + first, line + width, line + col);
      std::fill(line + width - first, line + width, Blank());
    } else if (final == '@') {
      int moved = std::max(width - col - first, 0);
      std::copy_backward(line + col, line + col + moved, line + width);
      int filled = insertFillsOnlyMoved ? std::min(moved, first) : first;
      std::fill(line + col, line + col + filled, Blank());
    }
  }

  void Play(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size(); ++at) {
      char byte = bytes[at];
      if (byte == '\x1b' && at + 2 < bytes.size() && bytes[at + 1] == '(') {
        video = bytes[at + 2] == '0' ? video | kLineDrawing : video & ~kLineDrawing;
        at += 2;
      } else if (byte == '\x1b' && at + 1 < bytes.size() &&
                 (bytes[at + 1] == 'D' || bytes[at + 1] == 'M')) {
        Index(bytes[++at] == 'D');
      } else if (byte == '\x1b') {
        size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        Control(bytes.substr(at + 2, end - at - 2), bytes[end]);
        at = end;
      } else if (byte == '\b' || byte == '\r' || byte == '\n') {
        col = byte == '\b' ? col - 1 : byte == '\r' ? 0 : col;
        row += byte == '\n' ? 1 : 0;
        Moved();
      } else if (byte == '\x0e' || byte == '\x0f') {
        video = byte == '\x0e' ? video | kLineDrawing : video & ~kLineDrawing;
      } else if (!Inside()) {
        strayed = true;
      } else {
        if (insertMode) {
          std::copy_backward(cells[row] + col, cells[row] + width - 1, cells[row] + width);
        }
        cells[row][col] = Look{byte, fg, bg, video};
        col = std::min(col + 1, width - 1);
      }
    }
  }

  /// The terminal starts out showing the row as the stream knows it, in the pen given.
  void Show(int at, const StreamCell* shown, int penFg, int penBg) {
    for (int c = 0; c < width; ++c) {
      cells[at][c] = c < kScreenCols
                         ? Look{shown[c].text[0], shown[c].fg, shown[c].bg, VideoOf(shown[c])}
                         : Look{'?', 1, 1, 0};
    }
    fg = penFg;
    bg = penBg;
  }

  static unsigned VideoOf(const StreamCell& cell) {
    return (cell.bold ? kBold : 0U) | (cell.blink ? kBlink : 0U) | (cell.reverse ? kReverse : 0U) |
           (cell.underline ? kUnderline : 0U) | (cell.lineDrawing ? kLineDrawing : 0U);
  }

  /// The cell looks as wanted: a blank shows only its background, reverse and underline.
  bool Shows(const StreamCell& cell, int at, int c) const {
    const Look& look = cells[at][c];
    unsigned seen = cell.blank ? kReverse | kUnderline : ~0U;
    return look.ch == cell.text[0] && look.bg == cell.bg &&
           (look.video & seen) == (VideoOf(cell) & seen) && (cell.blank || look.fg == cell.fg);
  }
};
