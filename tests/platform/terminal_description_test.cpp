#include "platform/terminal_description.h"

#include <clocale>
#include <gtest/gtest.h>

#include "support/ansi_terminal.h"

namespace {

/// Draws code page 437 bytes on the top row as the description of the terminal type has
/// them, in the looks given, and plays what the stream sends into the emulated terminal.
struct DescribedRow {
  StreamCell glyphs[256];
  TestTerminal terminal;

  bool Draw(const char* type, const uint8_t* chars, const bool* reversed, int count) {
    std::setlocale(LC_ALL, "C");
    if (!UseTerminalDescription(type)) {
      return false;
    }
    TerminalSequences seq = DescribedSequences(ColourDepth::eight, kScreenCols, kScreenRows);
    DescribedGlyphs(glyphs);
    static StreamRows wanted;
    static StreamRows shown;
    for (int row = 0; row < kScreenRows; ++row) {
      for (int col = 0; col < kScreenCols; ++col) {
        wanted[row][col] = shown[row][col] = StreamCell{};
      }
    }
    for (int col = 0; col < count; ++col) {
      wanted[0][col] = glyphs[chars[col]];
      wanted[0][col].reverse = reversed[col];
      wanted[0][col].blank = false;
    }
    StreamPen pen;
    StreamCursor cursor;
    std::string out;
    AppendScreen(seq, pen, cursor, wanted, shown, kScreenRows,
                 UnwritableCol(kScreenCols, kScreenRows), out);
    terminal.Play(out);
    return true;
  }
};

// Under a locale without UTF-8 each line-drawing cell goes out as the byte the terminal's
// description pairs with its letter (acsc), and a reset that ends the line-drawing set
// by its parameters (ESC [ 0 ; 10 m where the set ends with ESC [ 10 m) is seen to end it:
// the line-drawing cell after it enters the set again.
TEST(TerminalDescription, DrawsLinesWithTheBytesTheDescriptionGives) {
  struct Case {
    const char* type;
    uint8_t chars[4];
    char shown[4];  ///< the byte the terminal shows; line drawing but for the last
  } cases[] = {
      {"ansi", {0xC4, 0xD9, 0xC4, 'x'}, {'\xC4', '\xD9', '\xC4', 'x'}},
      {"rxvt-unicode", {0xC4, 0xDB, 0xD9, 'x'}, {'q', 'E', 'j', 'x'}},
  };
  const bool reversed[4] = {false, true, false, false};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    DescribedRow row;
    if (!row.Draw(c.type, c.chars, reversed, 4)) {
      GTEST_SKIP() << "no description of " << c.type;
    }
    for (int col = 0; col < 4; ++col) {
      const TestTerminal::Look& look = row.terminal.cells[0][col];
      EXPECT_EQ(look.ch, c.shown[col]) << "column " << col;
      EXPECT_EQ((look.video & TestTerminal::kLineDrawing) != 0, col < 3) << "column " << col;
    }
    EXPECT_FALSE(row.terminal.strayed);
  }
}

TEST(TerminalDescription, AResetEndsTheLineDrawingSetWhereItsParametersDo) {
  struct Case {
    std::string reset;
    std::string off;
    bool ends;
  } cases[] = {
      {Csi("0;10m"), Csi("10m"), true},  {Csi("m") + "\x1b(B", "\x1b(B", true},
      {Csi("m") + "\x0f", "\x0f", true}, {Csi("0m"), Csi("10m"), false},
      {Csi("m"), "\x0f", false},         {Csi("0;10m"), "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResetEndsLineDrawing(c.reset, c.off), c.ends) << c.reset;
  }
}

}  // namespace
