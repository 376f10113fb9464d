/*
 * Checks the bytes that turn the screen a terminal shows into the one wanted, from single
 * renditions and cursor moves up to rows and whole screens. The functions under test append to a
 * string and bring the pen, cursor and shown cells they are given up to date, so those records
 * must agree with what the terminal holds after the bytes. Small cases compare exact bytes.
 * Several row and screen cases play the output into a TestTerminal instead and compare its picture
 * cell by cell; it has to start with the same cells, cursor position and traits as the sender
 * assumes.
 */
#include "platform/terminal_stream.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "support/ansi_terminal.h"

namespace {

// A pen whose look is fully known, so that AppendPen needs no reset before it can send
// differences. A colour of -1 stands for the terminal's own, hence the signed type.
StreamPen PenIn(int fg, int bg) {
  StreamPen pen;
  pen.known = true;
  pen.lineDrawingKnown = true;
  pen.fg = static_cast<int8_t>(fg);
  pen.bg = static_cast<int8_t>(bg);
  return pen;
}

// Only renditions that touch are joined: a character or a shift code between them keeps them
// apart. An empty rendition means reset and has to become an explicit 0 once it shares a sequence,
// as in "0;31;44m". A sequence cut short passes through unchanged.
TEST(TerminalStream, JoinsRenditionsThatFollowEachOther) {
  struct Case {
    std::string sequences;
    std::string joined;
  } cases[] = {
      {Csi("91m") + Csi("40m"), Csi("91;40m")},
      {Csi("m") + Csi("31m") + Csi("44m"), Csi("0;31;44m")},
      {"\x1b(B" + Csi("m") + Csi("1m"), "\x1b(B" + Csi("0;1m")},
      {Csi("31m") + "x" + Csi("32m"), Csi("31m") + "x" + Csi("32m")},
      {Csi("m") + "\x0f" + Csi("7m"), Csi("m") + "\x0f" + Csi("7m")},
      {Csi("38;5;100m") + Csi("m"), Csi("38;5;100;0m")},
      {Csi("1;2H") + Csi("5m"), Csi("1;2H") + Csi("5m")},
      {"\x1b[", "\x1b["},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinedRenditions(c.sequences), c.joined);
  }
}

// Only a complete mark from "$<" to ">" is taken out. A lone dollar sign, or a mark that never
// closes, is ordinary text and stays.
TEST(TerminalStream, DropsPaddingFromSequences) {
  EXPECT_EQ(WithoutPadding("\x1b[m$<2>"), "\x1b[m");
  EXPECT_EQ(WithoutPadding("$<5*/>\x1b[H"), "\x1b[H");
  EXPECT_EQ(WithoutPadding("a$b<c"), "a$b<c");
  EXPECT_EQ(WithoutPadding("x$<3"), "x$<3");
}

// Each case starts with a pen and a cell and names the exact bytes between them. Colours 0 to 7
// are sent as 30 or 40 plus the colour, and bright foregrounds from 90 on, so colour 9 becomes 91.
TEST(TerminalStream, SendsOnlyTheColoursAndAttributesThatChange) {
  TerminalSequences seq = AnsiSequences();
  StreamCell boldText = Text('A', 1, 4);
  boldText.bold = true;
  StreamCell reversed = Text('R', 1, 4);
  reversed.reverse = true;
  StreamCell underlined = Text('U', 1, 4);
  underlined.underline = true;
  // Carries no underline attribute, so drawing it with an underlining pen has to switch underline
  // off.
  StreamCell plainUnderlined = Text('U', 1, 4);
  StreamCell lines = Text('q', 1, 4);
  lines.lineDrawing = true;
  StreamPen bold = PenIn(1, 4);
  bold.bold = true;
  StreamPen underlining = PenIn(1, 4);
  underlining.underline = true;
  StreamPen drawingLines = PenIn(1, 4);
  drawingLines.lineDrawing = true;
  // Bold ends with a reset, which also drops the colours, so 31 and 44 are sent again even though
  // neither changed. Underline has an end of its own, 24, and leaves them alone. A colour of -1
  // has no sequence here and is reached by a reset, after which the other colour is set anew if it
  // isn't -1 too.
  struct Case {
    const char* what;
    StreamPen pen;
    StreamCell cell;
    std::string sent;
  } cases[] = {
      {"same look", PenIn(1, 4), Text('x', 1, 4), ""},
      {"foreground only", PenIn(1, 4), Text('x', 9, 4), Csi("91m")},
      {"background only", PenIn(1, 4), Text('x', 1, 0), Csi("40m")},
      {"both colours, joined", PenIn(1, 4), Text('x', 2, 0), Csi("32;40m")},
      {"bold on", PenIn(1, 4), boldText, Csi("1m")},
      {"bold off resets and sets the colours again", bold, Text('x', 1, 4), Csi("0;31;44m")},
      {"reverse on", PenIn(1, 4), reversed, Csi("7m")},
      {"underline off alone", underlining, plainUnderlined, Csi("24m")},
      {"underline on", PenIn(1, 4), underlined, Csi("4m")},
      {"line drawing on", PenIn(1, 4), lines, "\x0e"},
      {"line drawing off", drawingLines, Text('x', 1, 4), "\x0f"},
      {"unknown pen starts from a reset", StreamPen{}, Text('x', 1, 4), Csi("0;31;44m") + "\x0f"},
      {"a blank keeps the foreground", PenIn(1, 4), Text(' ', 7, 4), ""},
      {"a blank keeps bold", bold, Text(' ', 7, 4), ""},
      {"a blank changes only the background", PenIn(1, 4), Text(' ', 7, 2), Csi("42m")},
      {"the terminal's own colours come back with a reset", PenIn(1, 4), Text('x', -1, -1),
       Csi("m")},
      {"a blank on the terminal's own background", PenIn(1, 4), Text(' ', 1, -1), Csi("m")},
      {"the terminal's own foreground", PenIn(1, 4), Text('x', -1, 4), Csi("0;44m")},
  };
  for (const Case& c : cases) {
    StreamPen pen = c.pen;
    std::string out;
    AppendPen(seq, pen, c.cell, out);
    EXPECT_EQ(out, c.sent) << c.what;
    // Appending the same cell again must send nothing. This catches a pen that wasn't brought up
    // to date, which the first comparison can't see.
    std::string again;
    AppendPen(seq, pen, c.cell, again);
    EXPECT_EQ(again, "") << c.what << ": the pen follows what was sent";
  }
}

// The pen is at 7 on 4 and the blank asks for 2 on 0. Its own foreground can't be seen, so the 2
// is passed over and the preferred 10 is sent as 92, joined with the background.
TEST(TerminalStream, ABlankTakesItsPreferredForegroundWhenItDiffers) {
  TerminalSequences seq = AnsiSequences();
  StreamCell blank = Text(' ', 2, 0);
  blank.preferredFg = 10;
  StreamPen pen = PenIn(7, 4);
  std::string out;
  AppendPen(seq, pen, blank, out);
  EXPECT_EQ(out, Csi("92;40m"));
}

TEST(TerminalStream, ResetKeepsLineDrawingUnlessItEndsIt) {
  TerminalSequences seq = AnsiSequences();
  StreamCell lines = Text('q', 1, 4);
  lines.lineDrawing = true;
  StreamPen pen = PenIn(1, 4);
  pen.lineDrawing = true;
  pen.bold = true;
  std::string out;
  AppendPen(seq, pen, lines, out);  // bold off: a reset that leaves line drawing on
  EXPECT_EQ(out, Csi("0;31;44m"));
  // The same step on a terminal whose reset also leaves the line drawing set: the shift code has
  // to follow the reset, or the cell would show as the letter q.
  seq.resetEndsLineDrawing = true;
  // The first call turned bold off in the pen, so it is set again to force a second reset.
  pen.bold = true;
  out.clear();
  AppendPen(seq, pen, lines, out);
  EXPECT_EQ(out, Csi("0;31;44m") + "\x0e");
}

// Rows and columns count from 0 here and from 1 in the sequences, so column 2 is "3G". The
// shortest form wins: from 3,40 to 5,37 two line feeds and three backspaces take 5 bytes, while
// the absolute move takes 7. A line feed is expected to keep the column. From an unknown position
// only an absolute move will do.
TEST(TerminalStream, MovesTheCursorTheCheapestWay) {
  TerminalSequences seq = AnsiSequences();
  struct Case {
    StreamCursor from;
    int row;
    int col;
    std::string sent;
  } cases[] = {
      {{true, 3, 10}, 3, 10, ""},
      {{true, 3, 10}, 3, 11, Csi("C")},
      {{true, 3, 10}, 3, 30, Csi("20C")},
      {{true, 3, 10}, 3, 8, "\b\b"},
      {{true, 3, 40}, 3, 0, "\r"},
      {{true, 3, 40}, 3, 2, Csi("3G")},
      {{true, 3, 40}, 4, 40, "\n"},
      {{true, 3, 40}, 5, 37, "\n\n\b\b\b"},
      {{true, 3, 40}, 2, 40, Csi("A")},
      {{true, 0, 0}, 20, 70, Csi("21;71H")},
      {{false, 3, 10}, 3, 11, Csi("4;12H")},
      // Past the grid's last column, as a wider terminal leaves it: no 80-step form.
      {{true, 3, 80}, 4, 0, "\n\r"},
      {{true, 3, 80}, 4, 79, "\n\b"},
  };
  // 100 columns, so that a cursor in column 80, just past the grid, stands on a real column of the
  // terminal.
  seq.width = kScreenCols + 20;
  for (const Case& c : cases) {
    StreamCursor cursor = c.from;
    std::string out;
    AppendMove(seq, cursor, c.row, c.col, out);
    EXPECT_EQ(out, c.sent) << "to " << c.row << "," << c.col;
    // The cursor record has to end at the target even where it began unknown, because the next
    // move is worked out from it.
    EXPECT_TRUE(cursor.known);
    EXPECT_EQ(cursor.row, c.row);
    EXPECT_EQ(cursor.col, c.col);
  }
}

TEST(TerminalStream, MovesOnlyWithAbsoluteMovesWhereTheTerminalHasNoOthers) {
  // Only one entry is filled in. A relative move would have an empty sequence, which looks
  // cheapest of all but moves nothing, so an empty one must count as not available.
  TerminalSequences seq;
  seq.cursorTo[4][7] = Csi("5;8H");
  StreamCursor cursor{true, 4, 3};
  std::string out;
  AppendMove(seq, cursor, 4, 7, out);
  EXPECT_EQ(out, Csi("5;8H"));
}

/// A row of blanks in light grey on black, with text from `col`.
void RowWith(StreamCell* row, int col, const std::string& text, int fg) {
  for (int i = 0; i < kScreenCols; ++i) {
    row[i] = Text(' ', 7, 0);
  }
  // The text has to end within the row: col plus its length may not pass kScreenCols, and nothing
  // here checks it.
  for (size_t i = 0; i < text.size(); ++i) {
    row[col + static_cast<int>(i)] = Text(text[i], fg, 0);
  }
}

// Columns 11, 13 and 19 change. The unchanged c between B and D is written again, since one byte
// is less than a move of three. Before the J, five unchanged letters would cost five bytes and
// "5C" costs four, so the cursor moves.
TEST(TerminalStream, DrawsOnlyTheCellsThatChangeAndWritesShortGapsAgain) {
  TerminalSequences seq = AnsiSequences();
  StreamCell shown[kScreenCols];
  StreamCell wanted[kScreenCols];
  RowWith(shown, 10, "abcdefghij", 7);
  RowWith(wanted, 10, "aBcDefghiJ", 7);
  StreamPen pen = PenIn(7, 0);
  StreamCursor cursor{true, 0, 0};
  std::string out;
  AppendRow(seq, pen, cursor, 2, wanted, shown, -1, out);
  EXPECT_EQ(out, Csi("3;12H") + "BcD" + Csi("5C") + "J");
  // The row shown must now equal the one wanted, as the next comparison starts from it. That is
  // why the second call sends nothing.
  for (int col = 0; col < kScreenCols; ++col) {
    EXPECT_TRUE(LooksSame(shown[col], wanted[col])) << col;
  }
  out.clear();
  AppendRow(seq, pen, cursor, 2, wanted, shown, -1, out);
  EXPECT_EQ(out, "");
}

TEST(TerminalStream, TheLastColumnLeavesTheCursorUnknownAndTheSkippedCellAlone) {
  TerminalSequences seq = AnsiSequences();
  StreamCell shown[kScreenCols];
  StreamCell wanted[kScreenCols];
  RowWith(shown, 0, "", 7);
  RowWith(wanted, 78, "yz", 7);
  StreamPen pen = PenIn(7, 0);
  StreamCursor cursor{true, 5, 78};
  std::string out;
  // Column 79 is the one to skip, so only the y goes out. The shown row has to go on recording the
  // old cell there, or the z would never be sent by a later call.
  AppendRow(seq, pen, cursor, 5, wanted, shown, 79, out);
  EXPECT_EQ(out, "y");
  EXPECT_FALSE(LooksSame(shown[79], wanted[79]));
  out.clear();
  AppendRow(seq, pen, cursor, 5, wanted, shown, -1, out);
  EXPECT_EQ(out, "z");
  EXPECT_FALSE(cursor.known);  // the terminal may be waiting to wrap
  // Still on its row, where a carriage return finds the first column; a terminal that
  // wraps at once has left it.
  StreamCursor past = cursor;
  out.clear();
  AppendMove(seq, past, 6, 0, out);
  EXPECT_EQ(out, "\r\n");
  // With this off, writing the last column may already have taken the cursor to the next row, so
  // neither a carriage return nor a line feed can be relied on and the move has to be absolute.
  seq.lastColumnKeepsRow = false;
  cursor = StreamCursor{true, 5, 78};
  RowWith(shown, 0, "", 7);
  out.clear();
  AppendRow(seq, pen, cursor, 5, wanted, shown, -1, out);
  // Only the move after the row is of interest here, not the row's own bytes.
  out.clear();
  AppendMove(seq, cursor, 6, 0, out);
  EXPECT_EQ(out, Csi("7;1H"));
}

// With a shift of 1 the letters in rows 3 to 19 are wanted one row higher. Deleting the line at
// row 3 pulls them up, and inserting one at row 19 puts the rows below back in place; only 'a' +
// 20, which wasn't on the screen, is drawn. A shift of -1 swaps the two places. The delete has to
// come first, because an insert would push the bottom line off the screen.
TEST(TerminalStream, MovesLinesWhenABlockStandsOneRowHigherOrLower) {
  struct Case {
    int shift;               ///< the block's rows are wanted as shown `shift` rows lower
    std::string firstLines;  ///< sent first: where lines are taken out
    std::string thenLines;   ///< where lines are put in
    char drawn;              ///< the letter of the row drawn anew
    char moved;              ///< a letter of a row moved, not drawn again
  } cases[] = {
      {1, Csi("4;1H") + Csi("M"), Csi("20;1H") + Csi("L"), 'a' + 20, 'a' + 19},
      {-1, Csi("20;1H") + Csi("M"), Csi("4;1H") + Csi("L"), 'a' + 2, 'a' + 5},
  };
  TerminalSequences seq = AnsiSequences();
  seq.height = kScreenRows;
  for (const Case& c : cases) {
    StreamRows shown;
    StreamRows wanted;
    for (int row = 0; row < kScreenRows; ++row) {
      bool inBlock = row >= 3 && row < 20;
      // Each row of the block has a letter of its own, so it can match only one row of the other
      // screen.
      RowWith(shown[row], 4, inBlock ? std::string(20, static_cast<char>('a' + row)) : "fixed", 7);
      RowWith(wanted[row], 4,
              inBlock ? std::string(20, static_cast<char>('a' + row + c.shift)) : "fixed", 7);
    }
    StreamPen pen = PenIn(7, 0);
    StreamCursor cursor;
    std::string out;
    AppendScreen(seq, pen, cursor, wanted, shown, kScreenRows, -1, out);
    // In the terminal's own colours, so that the lines put in are blank ones.
    EXPECT_EQ(out.find(Csi("m") + c.firstLines), 0U) << out;
    EXPECT_NE(out.find(c.thenLines), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(20, c.drawn)), std::string::npos) << out;
    // Twenty of this letter in the output would mean that a moved row had been written again.
    EXPECT_EQ(out.find(std::string(20, c.moved)), std::string::npos) << out;
    for (int row = 0; row < kScreenRows; ++row) {
      for (int col = 0; col < kScreenCols; ++col) {
        ASSERT_TRUE(LooksSame(shown[row][col], wanted[row][col])) << row << "," << col;
      }
    }
  }
}

// A terminal with a scroll region but without line deletes and inserts has a block of
// rows moved with the region: set to the rows the block passes over, scrolled from its
// bottom or top row, then set back to the whole screen.
TEST(TerminalStream, MovesLinesWithTheScrollRegionWhereTheTerminalHasNoLineMoves) {
  // The letter is kept out of the literal because D is a hex digit and would be taken into the
  // escape.
  const std::string kIndex = "\x1b" + std::string("D");
  const std::string kReverseIndex = "\x1b" + std::string("M");
  TerminalSequences seq = AnsiSequences();
  seq.height = kScreenRows;
  // Both the single and the counted forms have to go; one left filled would still let lines be
  // moved without the region.
  seq.deleteLine1.clear();
  seq.insertLine1.clear();
  for (int count = 0; count < kScreenRows; ++count) {
    seq.deleteLines[count].clear();
    seq.insertLines[count].clear();
  }
  // A flat table with the top row as the major index: rows 3 to 18 stand at 3 * 25 + 18 = 93 and
  // hold "4;19r". Entries whose bottom lies above their top stay empty.
  seq.scrollRegions.resize(kScreenRows * kScreenRows);
  for (int top = 0; top < kScreenRows; ++top) {
    for (int bottom = top; bottom < kScreenRows; ++bottom) {
      seq.scrollRegions[top * kScreenRows + bottom] =
          Csi(std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r");
    }
  }
  seq.scrollForward1 = kIndex;
  seq.scrollBack1 = kReverseIndex;
  // An index on the region's last row scrolls its lines up, and a reverse index on its first row
  // scrolls them down. The block is rows 3 to 18, so the region is 4 to 19 counted from 1, and a
  // shift of 3 takes three indexes.
  struct Case {
    int shift;  ///< the block's rows are wanted as shown `shift` rows lower
    std::string region;
    std::string scroll;
  } cases[] = {
      {1, Csi("4;19r"), Csi("19;1H") + kIndex},
      {-1, Csi("4;19r"), Csi("4;1H") + kReverseIndex},
      {3, Csi("4;19r"), Csi("19;1H") + kIndex + kIndex + kIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    StreamRows shown;
    StreamRows wanted;
    TestTerminal terminal;
    for (int row = 0; row < kScreenRows; ++row) {
      bool inBlock = row >= 3 && row < 19;
      RowWith(shown[row], 4, inBlock ? std::string(20, static_cast<char>('a' + row)) : "fixed", 7);
      RowWith(wanted[row], 4,
              inBlock ? std::string(20, static_cast<char>('a' + row + c.shift)) : "fixed", 7);
      terminal.Show(row, shown[row], 7, 0);
    }
    StreamPen pen = PenIn(7, 0);
    StreamCursor cursor;
    std::string out;
    AppendScreen(seq, pen, cursor, wanted, shown, kScreenRows, -1, out);
    terminal.Play(out);
    // The order matters: setting a region may move the cursor, so the move to the scrolling row
    // follows it. The region has to be the whole screen again before rows are drawn, or later
    // scrolling would stay confined to the block.
    EXPECT_EQ(out.find(Csi("m") + c.region + c.scroll + Csi("1;25r")), 0U) << out;
    // This letter is on both screens in each case, so its row must arrive by scrolling alone.
    EXPECT_EQ(out.find(std::string(20, 'a' + 10)), std::string::npos) << out;
    EXPECT_FALSE(terminal.strayed);
    for (int row = 0; row < kScreenRows; ++row) {
      for (int col = 0; col < kScreenCols; ++col) {
        ASSERT_TRUE(terminal.Shows(wanted[row][col], row, col)) << row << "," << col;
      }
    }
  }
}

TEST(TerminalStream, BlanksLookTheSameWhateverTheirForeground) {
  EXPECT_TRUE(LooksSame(Text(' ', 7, 1), Text(' ', 2, 1)));
  EXPECT_FALSE(LooksSame(Text(' ', 7, 1), Text(' ', 7, 2)));
  EXPECT_FALSE(LooksSame(Text('x', 7, 1), Text('x', 2, 1)));
  // A space in reverse shows its foreground colour as its background. It therefore doesn't count
  // as a blank, and the foreground matters again.
  StreamCell reversed = Text(' ', 7, 1);
  reversed.reverse = true;
  reversed.blank = false;
  EXPECT_FALSE(LooksSame(reversed, Text(' ', 7, 1)));
}

}  // namespace

/// A row of the chart: a job name, a bar and a marker, blanks, and the job number at the
/// end where asked.
void ChartRow(StreamCell* row, int barAt, int bg, bool numbered) {
  // The bar is 16 columns wide with a marker 20 columns from its start, both kept below column 70;
  // the bar is also cut off before column 17. Only this middle part moves with barAt. The name on
  // the left and the number in column 79 stay, so a sideways move has to leave both where they
  // are.
  for (int col = 0; col < kScreenCols; ++col) {
    row[col] = Text(' ', 7, bg);
  }
  for (int col = 0; col < 9; ++col) {
    row[col] = Text("  3 Job 3"[col], 6, bg);
  }
  for (int col = std::max(barAt, 17); col < barAt + 16 && col < 70; ++col) {
    row[col] = Text(col == barAt || col == barAt + 15 ? '>' : '=', 9, bg);
  }
  if (barAt + 20 < 70) {
    row[barAt + 20] = Text('!', 11, bg);
  }
  if (numbered) {
    row[79] = Text('3', 6, bg);
  }
}

// What the sender is told about blanks and what the terminal does are set apart. A terminal that
// fills with the background without declaring it must end with the right picture too, and so must
// one that doesn't. Where the background is declared, the terminal does fill with it.
TEST(TerminalStream, MovesPartOfARowSidewaysWhereThatCostsLess) {
  struct Case {
    int barBefore;
    int barAfter;
    int bg;
    bool declaredBackground;  ///< the terminal says blanks take the background
    bool fillsBackground;     ///< what the terminal does
    int width;
    bool numbered = true;
  } cases[] = {
      {40, 37, -1, false, false, 80},
      {40, 37, -1, false, true, 80},
      {40, 37, 0, false, true, 80},
      {40, 37, 0, false, false, 80},
      {40, 37, 0, true, true, 80},
      {37, 40, 0, false, true, 80},
      {37, 40, -1, false, false, 80},
      {40, 37, -1, false, true, 100},
      {40, 37, 0, false, false, 100},
      {37, 40, 0, true, true, 100},
      {37, 40, 0, false, false, 80},
      {37, 40, 0, false, true, 80},
      {40, 30, -1, false, false, 100},
      {40, 30, -1, false, false, 80},
      {40, 30, -1, false, false, 100, false},
      {40, 30, -1, false, false, 80, false},
  };
  for (const Case& c : cases) {
    TerminalSequences seq = MovingSequences(c.width, c.declaredBackground);
    StreamCell shown[kScreenCols];
    StreamCell wanted[kScreenCols];
    ChartRow(shown, c.barBefore, c.bg, c.numbered);
    ChartRow(wanted, c.barAfter, c.bg, c.numbered);
    TestTerminal terminal;
    terminal.width = c.width;
    terminal.blanksTakeBackground = c.fillsBackground;
    terminal.row = 3;
    terminal.Show(3, shown, 6, c.bg);
    StreamCell plainShown[kScreenCols];
    // Drawing changes the shown cells, the pen and the cursor, so the plain way works on copies.
    // Both ways then start from the same state and their lengths can be compared.
    std::copy(shown, shown + kScreenCols, plainShown);
    StreamPen pen = PenIn(6, c.bg);
    StreamCursor cursor{true, 3, 0};
    std::string plain;
    StreamPen plainPen = pen;
    StreamCursor plainCursor = cursor;
    AppendRow(seq, plainPen, plainCursor, 3, wanted, plainShown, -1, plain);
    std::string out;
    AppendRowShifted(seq, pen, cursor, 3, wanted, shown, -1, out);
    SCOPED_TRACE(testing::Message() << c.barBefore << " to " << c.barAfter << " on " << c.bg
                                    << ", width " << c.width << ": " << out);
    // Neither letter occurs in the chart's own text, so finding one proves that an operation was
    // sent.
    EXPECT_NE(out.find_first_of("P@"), std::string::npos);  // characters deleted or inserted
    EXPECT_LE(out.size(), plain.size());
    terminal.Play(out);
    // The sender's record and the terminal's picture are checked separately, as either could be
    // right while the other is wrong.
    for (int col = 0; col < kScreenCols; ++col) {
      EXPECT_TRUE(LooksSame(shown[col], wanted[col])) << col;
      EXPECT_TRUE(terminal.Shows(wanted[col], 3, col)) << col;
    }
  }
}

// The row has to be drawn plainly in two cases: where the terminal can neither delete nor insert
// characters, and where it can but a cell of the row must be left alone. The output then has to
// equal that of AppendRow byte for byte.
TEST(TerminalStream, DrawsTheRowAsItStandsWhereNothingMovesItSideways) {
  struct Case {
    bool deletes;
    int skipCol;
  } cases[] = {{false, -1}, {true, 79}};
  for (const Case& c : cases) {
    TerminalSequences seq = AnsiSequences();
    if (c.deletes) {
      seq.deleteChar1 = Csi("P");
      seq.insertChar1 = Csi("@");
    }
    StreamCell shown[kScreenCols];
    StreamCell wanted[kScreenCols];
    ChartRow(shown, 40, -1, true);
    ChartRow(wanted, 37, -1, true);
    StreamCell plainShown[kScreenCols];
    std::copy(shown, shown + kScreenCols, plainShown);
    StreamPen pen = PenIn(6, -1);
    StreamPen plainPen = pen;
    StreamCursor cursor{true, 3, 0};
    StreamCursor plainCursor = cursor;
    std::string plain;
    AppendRow(seq, plainPen, plainCursor, 3, wanted, plainShown, c.skipCol, plain);
    std::string out;
    AppendRowShifted(seq, pen, cursor, 3, wanted, shown, c.skipCol, out);
    EXPECT_EQ(out, plain);
  }
}

/// A screen of 18 chart rows on `bg`, each bar in a column of its own (so that no line is
/// moved), as the terminal shows it and as wanted with every bar `shift` columns along;
/// the terminal is given what it shows.
void SidewaysScreens(int shift, int bg, TestTerminal& terminal, StreamRows& shown,
                     StreamRows& wanted) {
  for (int row = 0; row < kScreenRows; ++row) {
    std::fill(shown[row], shown[row] + kScreenCols, Text(' ', 7, bg));
    std::fill(wanted[row], wanted[row] + kScreenCols, Text(' ', 7, bg));
    if (row < 18) {
      // 11 and 40 have no common factor, so the 18 rows get 18 different offsets. They run from 0
      // to 37, which puts the bars at 20 to 57; a shift of -3 reaches 17, the first column where a
      // bar is drawn in full.
      int barAt = 20 + row * 11 % 40;
      ChartRow(shown[row], barAt, bg, true);
      ChartRow(wanted[row], barAt + shift, bg, true);
    }
    terminal.Show(row, shown[row], 6, bg);
  }
}

// The cases vary the direction, the width and what is known about inserted blanks. kStaysPut is a
// terminal with an insert mode in which the cursor may not be moved, so the sender has to do
// without it just as with kNone.
TEST(TerminalStream, MovesRowsSidewaysInPassesDownTheScreen) {
  enum InsertMode { kMovesIn, kNone, kStaysPut };  // what insert mode the terminal has
  struct Case {
    int shift;
    int bg;
    bool declaredBackground;
    bool fillsBackground;
    int width;
    InsertMode insertMode = kMovesIn;
  } cases[] = {
      {-3, 0, true, true, 80},          {3, 0, true, true, 80},
      {-3, 0, false, false, 80},        {3, 0, false, true, 80},
      {-3, -1, false, false, 80},       {3, -1, false, false, 100},
      {-3, 0, true, true, 100},         {-2, 0, false, false, 100},
      {-3, 0, false, false, 80, kNone}, {-3, 0, false, false, 80, kStaysPut},
      {3, 0, false, true, 100, kNone},  {3, 0, false, true, 100, kStaysPut},
  };
  for (const Case& c : cases) {
    TerminalSequences seq = MovingSequences(c.width, c.declaredBackground);
    // Static, so the cells of the previous case are still here until SidewaysScreens fills each
    // row again.
    static StreamRows shown;
    static StreamRows wanted;
    TestTerminal terminal;
    terminal.width = c.width;
    terminal.blanksTakeBackground = c.fillsBackground;
    if (c.insertMode == kNone) {
      seq.insertModeOn.clear();
      seq.insertModeOff.clear();
    }
    // Sender and terminal are given the same trait, so that a move made in insert mode where it
    // isn't allowed can show up in the terminal.
    seq.movesInInsertMode = terminal.movesInInsertMode = c.insertMode != kStaysPut;
    SidewaysScreens(c.shift, c.bg, terminal, shown, wanted);
    StreamPen pen = PenIn(6, c.bg);
    StreamCursor cursor{true, 23, 0};
    std::string out;
    // The 79 holds back the last cell of the bottom row only, where writing could scroll the
    // screen; the numbers in column 79 of the other rows are still drawn.
    AppendScreen(seq, pen, cursor, wanted, shown, kScreenRows, 79, out);
    SCOPED_TRACE(testing::Message()
                 << "shift " << c.shift << " on " << c.bg << ", width " << c.width
                 << ", insert mode " << c.insertMode << ": " << out.size() << " bytes " << out);
    // The terminal has to start where the sender's cursor was before AppendScreen, since the
    // output may begin with a relative move.
    terminal.row = 23;
    terminal.col = 0;
    terminal.Play(out);
    EXPECT_FALSE(terminal.strayed);
    // Insert mode left on would make later text push cells aside instead of replacing them.
    EXPECT_FALSE(terminal.insertMode);
    // Where the blanks an insert brings in are not known, the cells it makes room for
    // are written in insert mode, if the cursor may move in it.
    bool blanksKnown = c.declaredBackground || c.bg < 0;
    // An exact test in both directions: insert mode appears on background 0 when undeclared, and
    // never for a background of -1 or a terminal that can't move in it.
    EXPECT_EQ(out.find(Csi("4h")) != std::string::npos, !blanksKnown && c.insertMode == kMovesIn);
    for (int row = 0; row < kScreenRows; ++row) {
      for (int col = 0; col < kScreenCols; ++col) {
        EXPECT_TRUE(LooksSame(shown[row][col], wanted[row][col])) << row << "," << col;
        EXPECT_TRUE(terminal.Shows(wanted[row][col], row, col)) << row << "," << col;
      }
    }
    // Where the blanks brought in are known, the rows are moved a column at a time: one
    // kind of operation after another, each reached from the row above by a line feed.
    if (c.declaredBackground || c.bg < 0) {
      std::string count = std::to_string(std::abs(c.shift));
      // Both operations are needed whichever way the bars go. Moving left deletes before the bar
      // and inserts the same count further right, so that column 79 stays put; moving right does
      // the reverse. Neither operation moves the cursor, so one line feed reaches the same column
      // of the next row.
      EXPECT_NE(out.find("\n" + Csi(count + "P") + "\n" + Csi(count + "P")), std::string::npos);
      EXPECT_NE(out.find("\n" + Csi(count + "@") + "\n" + Csi(count + "@")), std::string::npos);
    }
  }
}

TEST(TerminalStream, MovesRowsSidewaysOnlyWithTheOperationsTheTerminalHas) {
  struct Case {
    int shift;
    bool deletes;
  } cases[] = {{-3, true}, {3, true}, {-3, false}, {3, false}};
  for (const Case& c : cases) {
    TerminalSequences seq = MovingSequences(kScreenCols, false);
    // Points to the table of the operation the terminal lacks: where it deletes, the inserts are
    // emptied, and the other way round.
    std::string* missing = c.deletes ? seq.insertChars : seq.deleteChars;
    std::fill(missing, missing + kScreenCols, std::string());
    if (!c.deletes) {
      seq.insertModeOn.clear();  // nor an insert mode to stand in for them
      seq.insertModeOff.clear();
    }
    static StreamRows shown;
    static StreamRows wanted;
    TestTerminal terminal;
    SidewaysScreens(c.shift, 0, terminal, shown, wanted);
    StreamPen pen = PenIn(6, 0);
    StreamCursor cursor{true, 23, 0};
    std::string out;
    AppendScreen(seq, pen, cursor, wanted, shown, kScreenRows, 79, out);
    SCOPED_TRACE(testing::Message()
                 << "shift " << c.shift << ", deletes " << c.deletes << ": " << out);
    // The chart's text has neither character, so the one looked for could only come from the
    // operation that was taken away. Whether the other operation is used is left open; only the
    // picture has to be right.
    EXPECT_EQ(out.find(c.deletes ? "@" : "P"), std::string::npos);
    terminal.row = 23;
    terminal.col = 0;
    terminal.Play(out);
    for (int row = 0; row < kScreenRows; ++row) {
      for (int col = 0; col < kScreenCols; ++col) {
        EXPECT_TRUE(terminal.Shows(wanted[row][col], row, col)) << row << "," << col;
      }
    }
  }
}

// Starts from a cleared screen, so there are no old bars to move, yet inserts may still be chosen
// while painting. The result must not depend on how a terminal colours the cells an insert opens
// up, even where the background is declared.
TEST(TerminalStream, RepaintsAClearedScreenWhateverBlanksInsertsBringIn) {
  struct Case {
    bool declaredBackground;
    bool insertFillsOnlyMoved;
  } cases[] = {{true, false}, {true, true}, {false, true}};
  for (const Case& c : cases) {
    TerminalSequences seq = MovingSequences(kScreenCols, c.declaredBackground);
    static StreamRows shown;
    static StreamRows wanted;
    TestTerminal terminal;
    terminal.insertFillsOnlyMoved = c.insertFillsOnlyMoved;
    for (int row = 0; row < kScreenRows; ++row) {
      std::fill(shown[row], shown[row] + kScreenCols, StreamCell{});
      std::fill(wanted[row], wanted[row] + kScreenCols, Text(' ', 7, 0));
      if (row < 18) {
        ChartRow(wanted[row], 20 + row * 11 % 40, 0, true);
      }
      terminal.Show(row, shown[row], -1, -1);
    }
    // Nothing is known of the pen, so its first use has to begin with a reset.
    StreamPen pen;
    StreamCursor cursor{true, 0, 0};
    std::string out;
    AppendScreen(seq, pen, cursor, wanted, shown, kScreenRows, 79, out);
    SCOPED_TRACE(testing::Message()
                 << c.declaredBackground << c.insertFillsOnlyMoved << ": " << out);
    terminal.Play(out);
    for (int row = 0; row < kScreenRows; ++row) {
      for (int col = 0; col < kScreenCols; ++col) {
        // The bottom right cell is the one AppendScreen is told to skip, so it still differs from
        // the wanted cell and is left out of both checks.
        if (row == kScreenRows - 1 && col == 79) {
          continue;  // never written
        }
        EXPECT_TRUE(LooksSame(shown[row][col], wanted[row][col])) << row << "," << col;
        EXPECT_TRUE(terminal.Shows(wanted[row][col], row, col)) << row << "," << col;
      }
    }
  }
}
