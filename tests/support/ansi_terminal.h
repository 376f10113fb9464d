// The control sequences of a typical ANSI terminal, filled in by hand, for the tests and
// benchmarks of the terminal stream.
#pragma once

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
  return seq;
}

/// AnsiSequences with character deletes and inserts, for a terminal as wide as given.
inline TerminalSequences MovingSequences(int width, bool blanksTakeBackground) {
  TerminalSequences seq = AnsiSequences();
  seq.width = width;
  seq.blanksTakeBackground = blanksTakeBackground;
  for (int count = 1; count < kScreenCols; ++count) {
    seq.deleteChars[count] = Csi(std::to_string(count) + "P");
    seq.insertChars[count] = Csi(std::to_string(count) + "@");
  }
  return seq;
}
