#include "platform/terminal_description.h"

#include <clocale>
#include <curses.h>
#include <gtest/gtest.h>
#include <memory>
#include <term.h>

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
    auto described = std::make_unique<TerminalSequences>();
    DescribeSequences(*described, ColourDepth::eight, kScreenCols, kScreenRows);
    const TerminalSequences& seq = *described;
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

namespace {

/// The sequence as the description's own interpreter fills it in, without padding.
std::string FilledByTheDescription(const char* name, int first, int second) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  const char* filled = tiparm(text, first, second);
  return filled != nullptr ? WithoutPadding(filled) : std::string{};
}

}  // namespace

// The moves and counts are filled in without the description's interpreter where they
// only push, print and count from one; every sequence must come out as it fills them,
// those that compute (the colours of xterm-256color) as well.
TEST(TerminalDescription, FillsInParametersAsTheDescriptionDoes) {
  const char* types[] = {"ansi",   "cons25",         "cygwin", "Eterm",        "hurd",
                         "linux",  "mach-gnu-color", "pcansi", "rxvt-unicode", "screen",
                         "sun",    "tmux-256color",  "vt52",   "vt100",        "vt220",
                         "wsvt25", "xterm-256color"};
  const char* counted[] = {"cuf",  "cub", "cud", "cuu", "dch",   "ich",   "dl",   "il",
                           "indn", "rin", "hpa", "vpa", "setaf", "setab", "setf", "setb"};
  const char* paired[] = {"cup", "csr"};
  int described = 0;
  for (const char* type : types) {
    if (!UseTerminalDescription(type)) {
      continue;
    }
    ++described;
    for (const char* name : counted) {
      for (int count = 0; count < kScreenCols; ++count) {
        EXPECT_EQ(DescribedSequence(name, count), FilledByTheDescription(name, count, 0))
            << type << " " << name << " " << count;
      }
    }
    for (const char* name : paired) {
      for (int first = 0; first < kScreenRows; ++first) {
        for (int second = 0; second < kScreenCols; second += 7) {
          EXPECT_EQ(DescribedSequence(name, first, second),
                    FilledByTheDescription(name, first, second))
              << type << " " << name << " " << first << "," << second;
        }
      }
    }
  }
  EXPECT_GE(described, 10);  // the descriptions every system has
  ASSERT_TRUE(UseTerminalDescription("xterm-256color"));
  EXPECT_EQ(DescribedSequence("cup", 4, 11), "\x1b[5;12H");
  EXPECT_EQ(DescribedSequence("setaf", 12), "\x1b[94m");
}
