// Feeds bytes to the terminal stream as two screens, the one the terminal shows and the
// one wanted: rows of text and bars in a few colours and video attributes, the wanted
// rows partly moved sideways, some rows moved up or down, cells changed here and there,
// on terminals that say or do not say that blanks take the background, fill all or only
// some of the blanks an insert puts in, are wider than the grid, cannot delete or
// insert characters or do only one of the two, have an insert mode the cursor moves in
// or not, move only in normal video or only by absolute moves. Whatever the screens,
// what the stream sends, played on an emulated terminal, never writes or moves outside
// it and leaves it out of insert mode, shows every cell as wanted (but the one cell
// never written), and the stream's own record of the terminal is the wanted screen.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/terminal_stream.h"
#include "../tests/support/ansi_terminal.h"
#include "fuzz_checks.h"

namespace {

/// The input read byte by byte; zeros once it is used up.
struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;

  int Next() { return at < size ? data[at++] : 0; }
};

/// A cell of a few characters, colours and video attributes, the terminal's own colours
/// among them.
StreamCell AnyCell(Bytes& in) {
  static constexpr char kCharacters[] = " =>!Oxq";
  int pick = in.Next();
  int colours = in.Next();
  int video = in.Next();
  StreamCell cell = Text(kCharacters[pick % 7], colours % 17 - 1, (colours / 17) % 9 - 1);
  if (video >= 64) {
    cell.bold = (video & 1) != 0;
    cell.blink = (video & 2) != 0;
    cell.reverse = (video & 4) != 0;
    cell.underline = (video & 8) != 0;
    cell.lineDrawing = (video & 16) != 0 && !cell.blank;
    cell.blank = cell.blank && !cell.reverse && !cell.underline;
  }
  return cell;
}

/// A row as the screens have them: blank, a label and a bar, scattered cells, or the row
/// above again.
void AnyRow(Bytes& in, StreamCell* row, const StreamCell* above, int bg) {
  int kind = in.Next() % 4;
  if (kind == 3 && above != nullptr) {
    std::copy(above, above + kScreenCols, row);
    return;
  }
  std::fill(row, row + kScreenCols, Text(' ', 7, bg));
  if (kind == 1) {
    int at = in.Next() % kScreenCols;
    int length = in.Next() % 40;
    for (int col = 0; col < 9; ++col) {
      row[col] = Text("  3 Job 3"[col], 6, bg);
    }
    for (int col = at; col < std::min(at + length, kScreenCols); ++col) {
      row[col] = Text(col == at ? '>' : '=', 9, bg);
    }
    row[79] = Text('3', 6, bg);
  } else if (kind == 2) {
    for (int count = in.Next() % 12; count > 0; --count) {
      row[in.Next() % kScreenCols] = AnyCell(in);
    }
  }
}

/// The row moved sideways by up to five columns over a part of it, the cells it leaves
/// blank.
void MoveSideways(Bytes& in, StreamCell* row, int bg) {
  int shift = in.Next() % 11 - 5;
  int from = in.Next() % kScreenCols;
  int to = std::min(kScreenCols, from + 1 + in.Next() % kScreenCols);
  StreamCell before[kScreenCols];
  std::copy(row, row + kScreenCols, before);
  for (int col = from; col < to; ++col) {
    int source = col - shift;
    row[col] = source >= from && source < to ? before[source] : Text(' ', 7, bg);
  }
}

/// The terminal without its relative moves, line and character operations.
TerminalSequences WithAbsoluteMovesOnly(const TerminalSequences& seq) {
  TerminalSequences absolute;
  std::copy(&seq.cursorTo[0][0], &seq.cursorTo[0][0] + kScreenRows * kScreenCols,
            &absolute.cursorTo[0][0]);
  std::copy(seq.foreground, seq.foreground + 16, absolute.foreground);
  std::copy(seq.background, seq.background + 16, absolute.background);
  absolute.resetVideo = seq.resetVideo;
  absolute.bold = seq.bold;
  absolute.blink = seq.blink;
  absolute.reverse = seq.reverse;
  absolute.underline = seq.underline;
  absolute.lineDrawingOn = seq.lineDrawingOn;
  absolute.lineDrawingOff = seq.lineDrawingOff;
  absolute.moveNeedsPlainVideo = seq.moveNeedsPlainVideo;
  absolute.blanksTakeBackground = seq.blanksTakeBackground;
  absolute.width = seq.width;
  return absolute;
}

void CheckStream(Bytes& in) {
  int flags = in.Next();
  int operations = in.Next();
  int insertMode = (operations & 63) % 3;  // moving in it, none, or not moving in it
  bool declared = (flags & 1) != 0;
  TestTerminal terminal;
  terminal.blanksTakeBackground = declared || (flags & 2) != 0;
  terminal.insertFillsOnlyMoved = (flags & 4) != 0;
  terminal.width = (flags & 8) != 0 ? kScreenCols + 20 : kScreenCols;
  TerminalSequences seq =
      (flags & 16) != 0 ? AnsiSequences() : MovingSequences(terminal.width, declared);
  seq.width = terminal.width;
  seq.blanksTakeBackground = declared;
  seq.moveNeedsPlainVideo = terminal.movesInPlainVideoOnly = (flags & 64) != 0;
  if ((operations & 64) != 0) {
    std::fill(seq.deleteChars, seq.deleteChars + kScreenCols, std::string());
  }
  if ((operations & 128) != 0) {
    std::fill(seq.insertChars, seq.insertChars + kScreenCols, std::string());
  }
  if (insertMode == 1) {
    seq.insertModeOn.clear();
    seq.insertModeOff.clear();
  }
  seq.movesInInsertMode = terminal.movesInInsertMode = insertMode != 2;
  if ((flags & 128) != 0) {
    seq = WithAbsoluteMovesOnly(seq);
  }
  int bg = (flags & 32) != 0 ? -1 : 0;

  static StreamRows shown;
  static StreamRows wanted;
  for (int row = 0; row < kScreenRows; ++row) {
    AnyRow(in, shown[row], row > 0 ? shown[row - 1] : nullptr, bg);
  }
  int lines = in.Next() % 7 - 3;  // a block of rows moved up or down
  int top = in.Next() % kScreenRows;
  for (int row = 0; row < kScreenRows; ++row) {
    int source = row >= top ? row - lines : row;
    const StreamCell* from = source >= 0 && source < kScreenRows ? shown[source] : shown[row];
    std::copy(from, from + kScreenCols, wanted[row]);
  }
  for (int row = 0; row < kScreenRows; ++row) {
    int change = in.Next();
    if (change % 3 == 1) {
      MoveSideways(in, wanted[row], bg);
    } else if (change % 3 == 2) {
      wanted[row][in.Next() % kScreenCols] = AnyCell(in);
    }
  }

  for (int row = 0; row < kScreenRows; ++row) {
    terminal.Show(row, shown[row], -1, -1);
  }
  StreamPen pen;
  StreamCursor cursor;
  std::string out;
  constexpr int kSkipCol = kScreenCols - 1;
  AppendScreen(seq, pen, cursor, wanted, shown, kScreenRows, kSkipCol, out);
  terminal.Play(out);
  Require(!terminal.strayed && !terminal.insertMode);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      if (row == kScreenRows - 1 && col == kSkipCol) {
        continue;
      }
      Require(LooksSame(shown[row][col], wanted[row][col]));
      Require(terminal.Shows(wanted[row][col], row, col));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{data, size};
  CheckStream(in);
  return 0;
}
