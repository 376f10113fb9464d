/*
 * Drives the date field, and the question built around it, with scripted keys and checks the date,
 * cursor, beeps and screen that result. Most tests are tables: RunTypingCases adds ENTER to each
 * script and passes it to Edit, which queues the keys, runs EditDate and gathers a Result from the
 * headless screen. The remaining tests look at the screens captured at single key reads. All cases
 * of a table share one screen and toolkit, so Edit sets the date order and clears the captured
 * screens on each run. The fixture's teardown fails if a script leaves keys unread.
 */
#include <ostream>
#include <string>
#include <vector>

#include "support/dates.h"
#include "support/screen_test.h"

// Lets a failed comparison print a date readably. It stands outside the unnamed namespace so that
// argument-dependent lookup finds it for Date, and it widens the fields to int because a uint8_t
// would be streamed as a character.
static void PrintTo(const Date& d, std::ostream* os) {
  *os << int{d.month} << "/" << int{d.day} << "/" << int{d.year};
}

namespace {

using namespace keys;

// The usual start date. Month and day have one digit each, so in "5/3/85" the first part starts at
// column 0, the second at 2 and the year at 4, which is what most expected cursors are counted
// from.
const Date kMay3 = D(5, 3, 85);

struct TypingCase {
  const char* name;
  bool dayFirst;
  Date start;
  // A script may hold an ENTER or ESC of its own only where something other than the field takes
  // it, as a relative move does; otherwise the field would end early and leave the added ENTER
  // unread.
  std::string keys;  ///< ENTER follows
  Date want;
  // Counted in the text as redrawn: "12/3" turns the field into "12/3/85" and leaves the cursor at
  // 4, behind the day.
  int cursor;  ///< where the state left the cursor before ENTER
  int beeps;
};

class DateEntry : public ScreenTest {
 protected:
  static constexpr int kCol = 10;
  static constexpr int kRow = 22;

  void SetUp() override { ScreenTest::SetUp(); }

  struct Result {
    Date date;
    bool escaped = false;
    int cursor = 0;  ///< cursor column, from the field's start, when the last key was read
    int beeps = 0;
  };

  /// Runs the date field at (kCol,kRow) on the keys in the order given.
  Result Edit(bool dayFirst, const Date& start, const std::string& k) {
    toolkit.dayFirst = dayFirst;
    // Captures from earlier cases would otherwise shift the indexes that callers use to pick a
    // screen by key.
    screen.screensAtRead.clear();
    // ErrorBeeps counts from the start of the test, so the beeps of this run are the difference.
    int beepsBefore = ErrorBeeps();
    Keys(k);
    Result r;
    r.date = start;
    EditDate(r.escaped, kCol, kRow, r.date);
    // The last capture was taken as the closing key was read, before that key could redraw the row
    // or move the cursor.
    r.cursor = screen.screensAtRead.back().cursorCol - kCol;
    r.beeps = ErrorBeeps() - beepsBefore;
    return r;
  }

  /// The field row as it should stand at the end: the date, nothing behind it.
  std::string FinalRow(const Date& d) const { return std::string(kCol, ' ') + ShortDateText(d); }

  /// Runs each case and checks the answer, the cursor, the beeps and the row left behind.
  void RunTypingCases(const std::vector<TypingCase>& cases) {
    for (const TypingCase& c : cases) {
      SCOPED_TRACE(c.name);
      Result r = Edit(c.dayFirst, c.start, c.keys + Enter);
      EXPECT_EQ(r.date, c.want);
      EXPECT_EQ(r.cursor, c.cursor);
      EXPECT_EQ(r.beeps, c.beeps);
      EXPECT_FALSE(r.escaped);
      EXPECT_EQ(screen.RowText(kRow), FinalRow(c.want));
    }
  }
};

// A digit that cannot continue the part is refused with a beep and changes nothing: in "1/32" the
// 3 is taken as the day, the 2 is refused because January has no 32nd, and the cursor stays at 3.
// A digit that leaves no room for a second one completes its part. Typed years from 66 to 76 lie
// outside the range and are moved to an end of it, those starting with 6 to 65 and those starting
// with 7 to 77. The arrow key is two bytes in the script but gives one beep.
TEST_F(DateEntry, MonthFirstDigitsSlashesAndLimits) {
  const std::vector<TypingCase> cases = {
      {"nothing typed", false, kMay3, "", kMay3, 0, 0},
      {"month, slash, day digit", false, kMay3, "12/3", D(12, 3, 85), 4, 0},
      {"zero as the first month digit", false, kMay3, "0", kMay3, 0, 1},
      {"1 waits for a second digit", false, kMay3, "1", D(1, 3, 85), 1, 0},
      {"second month digit above 2", false, kMay3, "13", D(1, 3, 85), 1, 1},
      {"2-9 complete the month", false, kMay3, "3", D(3, 3, 85), 1, 0},
      {"digit after a complete month", false, kMay3, "34", D(3, 3, 85), 1, 1},
      {"slash to the day", false, kMay3, "/", kMay3, 2, 0},
      {"slash to the year", false, kMay3, "//", kMay3, 4, 0},
      {"slash in the year completes it", false, kMay3, "///", kMay3, 6, 0},
      {"slash after the year complete", false, kMay3, "////", kMay3, 6, 0},
      {"zero as the first day digit", false, kMay3, "/0", kMay3, 2, 1},
      {"4-9 complete the day", false, kMay3, "/4", D(5, 4, 85), 3, 0},
      {"31 in January", false, kMay3, "1/31", D(1, 31, 85), 4, 0},
      {"32 in January", false, kMay3, "1/32", D(1, 3, 85), 3, 1},
      {"31 in April", false, kMay3, "4/31", D(4, 3, 85), 3, 1},
      {"30 in April", false, kMay3, "4/30", D(4, 30, 85), 4, 0},
      {"29 February in a common year", false, kMay3, "2/29", D(2, 2, 85), 3, 1},
      {"29 February in a leap year", false, D(5, 3, 84), "2/29", D(2, 29, 84), 4, 0},
      {"19 February", false, kMay3, "2/19", D(2, 19, 85), 4, 0},
      {"3 in February completes the day", false, kMay3, "2/3", D(2, 3, 85), 3, 0},
      {"day digit after a complete day", false, kMay3, "/45", D(5, 4, 85), 3, 1},
      {"first year digit 7 shows 77", false, kMay3, "//7", D(5, 3, 77), 5, 0},
      {"68 gives 65", false, kMay3, "//68", D(5, 3, 65), 6, 0},
      {"66 gives 65", false, kMay3, "//66", D(5, 3, 65), 6, 0},
      {"65 stays", false, kMay3, "//65", D(5, 3, 65), 6, 0},
      {"60 stays", false, kMay3, "//60", D(5, 3, 60), 6, 0},
      {"74 gives 77", false, kMay3, "//74", D(5, 3, 77), 6, 0},
      {"76 gives 77", false, kMay3, "//76", D(5, 3, 77), 6, 0},
      {"70 gives 77", false, kMay3, "//70", D(5, 3, 77), 6, 0},
      {"79 stays", false, kMay3, "//79", D(5, 3, 79), 6, 0},
      {"03", false, kMay3, "//03", D(5, 3, 3), 6, 0},
      {"first year digit 0 shows 00", false, kMay3, "//0", D(5, 3, 0), 5, 0},
      {"year digit after a complete year", false, kMay3, "//861", D(5, 3, 86), 6, 1},
      {"a letter and an arrow", false, kMay3, "x" + Up, kMay3, 0, 2},
      {"plus after the first state", false, kMay3, "1+", D(1, 3, 85), 1, 1},
  };
  RunTypingCases(cases);
}

// A change of month or year can leave a day that the new month lacks, and the day is then cut to
// the month's last. In the third case the year digit 5 stands for 50 at once, and as 2050 is no
// leap year the 29th becomes the 28th.
TEST_F(DateEntry, DayCutToTheMonth) {
  const std::vector<TypingCase> cases = {
      {"January 31 to February", false, D(1, 31, 85), "2", D(2, 28, 85), 1, 0},
      {"March 31 to April", false, D(3, 31, 85), "4", D(4, 30, 85), 1, 0},
      {"29 February to a common year", false, D(2, 29, 84), "//5", D(2, 28, 50), 6, 0},
  };
  RunTypingCases(cases);
}

// Backspace at the start of a part returns to the last digit of the part before it: the only digit
// of a one-digit number, or the units of a two-digit one, whose tens are kept. So from 12/25/85 a
// slash, Backspace and 0 give month 10. Going back changes no value by itself; the digit typed
// next does.
TEST_F(DateEntry, BackspaceMonthFirst) {
  const std::vector<TypingCase> cases = {
      {"first state stays", false, kMay3, Backspace, kMay3, 0, 0},
      {"second month digit back to the first", false, kMay3, "1" + Backspace + "3", D(3, 3, 85), 1,
       0},
      {"day to a one-digit month", false, kMay3, "/" + Backspace + "7", D(7, 3, 85), 1, 0},
      {"day to the units of a two-digit month", false, D(12, 25, 85), "/" + Backspace + "0",
       D(10, 25, 85), 2, 0},
      {"complete month to its units", false, D(12, 25, 85), "/" + Backspace, D(12, 25, 85), 1, 0},
      {"year to a one-digit day", false, kMay3, "//" + Backspace, kMay3, 2, 0},
      {"year to the units of a two-digit day", false, D(12, 25, 85), "//" + Backspace + "2",
       D(12, 22, 85), 5, 0},
      {"complete year to its units", false, kMay3, "///" + Backspace + "6", D(5, 3, 86), 6, 0},
      {"second year digit to the first", false, kMay3, "//9" + Backspace + "8", D(5, 3, 80), 5, 0},
  };
  RunTypingCases(cases);
}

// The same rules with the parts swapped; the expected dates are still written month, day, year.
// The day is typed before its month, so it is checked against the month in place and cut later if
// needed: "29/2" takes 29 in May and becomes 28 when the month turns to February. A plus is
// refused on the month here, as it starts a move only at the field's first digit.
TEST_F(DateEntry, DayFirstOrder) {
  const std::vector<TypingCase> cases = {
      {"starts on the day", true, kMay3, "", kMay3, 0, 0},
      {"slash to the month", true, kMay3, "/", kMay3, 2, 0},
      {"slash from the month to the year", true, kMay3, "//", kMay3, 4, 0},
      {"slash in the year completes it", true, kMay3, "///", kMay3, 6, 0},
      {"two-digit day and month", true, kMay3, "12/12", D(12, 12, 85), 5, 0},
      {"one-digit day, month 1 waits", true, kMay3, "3/1", D(1, 3, 85), 3, 0},
      {"one-digit day and month complete", true, kMay3, "3/2", D(2, 3, 85), 3, 0},
      {"month cuts the day typed before", true, kMay3, "29/2", D(2, 28, 85), 4, 0},
      {"3 in February completes the day", true, D(2, 10, 85), "3", D(2, 3, 85), 1, 0},
      {"plus on the month's first digit", true, kMay3, "/+", kMay3, 2, 1},
      {"backspace on the first state stays", true, kMay3, Backspace, kMay3, 0, 0},
      {"month back to a one-digit day", true, kMay3, "/" + Backspace, kMay3, 0, 0},
      {"month back to the units of a two-digit day", true, kMay3, "12/" + Backspace + "5",
       D(5, 15, 85), 2, 0},
      {"second month digit back to the first", true, kMay3, "/1" + Backspace + "4", D(4, 3, 85), 3,
       0},
      {"complete month back to its units", true, D(11, 3, 85), "/11" + Backspace + "2",
       D(12, 3, 85), 4, 0},
      {"year back to a one-digit month", true, kMay3, "//" + Backspace, kMay3, 2, 0},
      {"year back to the units of a two-digit month", true, D(12, 3, 85), "//" + Backspace + "0",
       D(10, 3, 85), 4, 0},
      {"complete year back to its units", true, kMay3, "///" + Backspace, kMay3, 5, 0},
  };
  RunTypingCases(cases);
}

// A sign at the first digit opens a move of up to three digits, closed by D, W, M or Y in either
// case. "+1234D" beeps at the 4 and moves 123 days, from May 3 to September 3. Once the move has
// ended, keys go to the field again: in "+1D6" the 6 sets the month, and after the second
// Backspace the D is a stray letter that beeps. An ENTER or ESC inside a move is used up by it, so
// the ENTER added to the script still ends the field.
TEST_F(DateEntry, RelativeMoves) {
  const std::vector<TypingCase> cases = {
      {"a month into a shorter one", false, D(1, 31, 85), "+1M", D(2, 28, 85), 0, 0},
      {"two weeks", false, kMay3, "+2W", D(5, 17, 85), 0, 0},
      {"ten days, lower case", false, kMay3, "+10d", D(5, 13, 85), 0, 0},
      {"a fourth digit", false, kMay3, "+1234D", D(9, 3, 85), 0, 1},
      {"a year back from 29 February", false, D(2, 29, 84), "-1y", D(2, 28, 83), 0, 0},
      {"a month back over the new year", false, D(1, 15, 0), "-1M", D(12, 15, 99), 0, 0},
      {"a day over the century", false, D(12, 31, 99), "+1D", D(1, 1, 0), 0, 0},
      {"twelve months", false, D(3, 15, 85), "+12M", D(3, 15, 86), 0, 0},
      {"no digits", false, kMay3, "+D", kMay3, 0, 0},
      {"zero", false, kMay3, "+0W", kMay3, 0, 0},
      {"backspace without digits ends it", false, kMay3, "+1" + Backspace + Backspace + "D", kMay3,
       0, 1},
      {"ENTER ends it and is not seen", false, kMay3, "+5" + Enter, kMay3, 0, 0},
      {"ESC ends it and is not seen", false, kMay3, "+5" + Esc, kMay3, 0, 0},
      {"a letter beeps", false, kMay3, "+x1D", D(5, 4, 85), 0, 1},
      {"an arrow beeps", false, kMay3, "+" + Up + "1D", D(5, 4, 85), 0, 1},
      {"the field goes on in the same state", false, kMay3, "+1D6", D(6, 4, 85), 1, 0},
      {"day first, a month", true, D(1, 31, 85), "+1m", D(2, 28, 85), 0, 0},
  };
  RunTypingCases(cases);
}

// Moves that end outside 1 January 1977 to 31 December 2065 give 31 December 2065, also
// when the two-digit year would come round into the usable range again.
TEST_F(DateEntry, RelativeMovesOutOfRange) {
  const Date last = D(12, 31, 65);
  const std::vector<TypingCase> cases = {
      {"a day before the first date", false, D(1, 1, 77), "-1D", last, 0, 0},
      {"a day after the last date", false, last, "+1D", last, 0, 0},
      {"a month after December 2065", false, D(12, 15, 65), "+1M", last, 0, 0},
      {"eight years back stays in range", false, kMay3, "-8Y", D(5, 3, 77), 0, 0},
      {"nine years back", false, kMay3, "-9Y", last, 0, 0},
      {"24 years back from the first year", false, D(1, 1, 77), "-24Y", last, 0, 0},
      {"92 years on", false, kMay3, "+92Y", last, 0, 0},
      {"999 months on", false, D(12, 31, 99), "+999M", last, 0, 0},
      {"999 weeks on", false, D(1, 1, 60), "+999W", last, 0, 0},
      {"999 weeks back", false, D(1, 1, 77), "-999W", last, 0, 0},
      {"999 months from the first date", false, D(1, 1, 77), "+999M", D(4, 1, 60), 0, 0},
  };
  RunTypingCases(cases);
}

TEST_F(DateEntry, RelativeEntryShowsSignAndDigits) {
  // Six keys are read, and screen i shows the state just before key i: the sign, 1, 2, Backspace,
  // ESC, ENTER. The ESC ends only the move, so the ENTER is needed to end the field.
  Edit(false, kMay3, "+12" + Backspace + Esc + Enter);
  const std::vector<CellGrid>& seen = screen.screensAtRead;
  // Stops the test here if the count is wrong, since the fixed indexes below would run past the
  // end.
  ASSERT_EQ(seen.size(), 6u);
  // At the first digit: the sign over eight blank field cells.
  EXPECT_EQ(HeadlessPlatform::TextAt(seen[1], kCol, kRow, 9), "+        ");
  EXPECT_EQ(seen[1].cursorCol, kCol + 1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(seen[1].cells[kRow][kCol + i].attr, 0x0B) << i;
  }
  // At Backspace: the digits over three dots.
  EXPECT_EQ(HeadlessPlatform::TextAt(seen[3], kCol, kRow, 8), "+12.    ");
  EXPECT_EQ(seen[3].cursorCol, kCol + 3);
  // At ESC: the last digit blanked.
  EXPECT_EQ(HeadlessPlatform::TextAt(seen[4], kCol, kRow, 8), "+1 .    ");
  EXPECT_EQ(seen[4].cursorCol, kCol + 2);
  // At ENTER: the date again, with nothing of the move left behind.
  EXPECT_EQ(HeadlessPlatform::TextAt(seen[5], 0, kRow, 80), FinalRow(kMay3) + std::string(64, ' '));
  EXPECT_EQ(seen[5].cursorCol, kCol);
}

TEST_F(DateEntry, RedrawAfterEveryKey) {
  // Marks under and behind the field show which cells each redraw overwrites; on an empty row a
  // cleared cell would look like an untouched one.
  ShowText("################################", kCol, kRow, 32, roleTitle);
  // The 1 replaces month 12, so the text shrinks from eight characters to seven and a cell has to
  // be blanked.
  Result r = Edit(false, D(12, 25, 85), "1" + Enter);
  EXPECT_EQ(r.date, D(1, 25, 85));
  const CellGrid& before = screen.screensAtRead[0];
  const CellGrid& after = screen.screensAtRead[1];
  // Before the first key only the text is shown, the cursor on the month's first digit.
  EXPECT_EQ(HeadlessPlatform::TextAt(before, kCol, kRow, 9), "12/25/85#");
  EXPECT_EQ(before.cursorCol, kCol);
  EXPECT_EQ(before.cursorRow, kRow);
  EXPECT_EQ(before.cells[kRow][kCol].attr, 0x0B);
  // After it: the shorter text, one blank field cell, the rest of the row cleared.
  EXPECT_EQ(HeadlessPlatform::TextAt(after, kCol, kRow, 9), "1/25/85  ");
  // Column 6 holds the last character of "1/25/85", and column 7 is the blank cell that still has
  // the field's attribute.
  EXPECT_EQ(after.cells[kRow][kCol + 6].attr, 0x0B);
  EXPECT_EQ(after.cells[kRow][kCol + 7].attr, 0x0B);
  EXPECT_EQ(after.cells[kRow][kCol + 8].attr, 0x07);
  EXPECT_EQ(HeadlessPlatform::TextAt(after, kCol + 7, kRow, 80 - kCol - 7),
            std::string(80 - kCol - 7, ' '));
  EXPECT_EQ(after.cursorCol, kCol + 1);
  // At the end the cell behind the text is cleared too.
  EXPECT_EQ(screen.AttrAt(kCol + 7, kRow), 0x07);
  EXPECT_EQ(screen.RowText(kRow), FinalRow(D(1, 25, 85)));
}

TEST_F(DateEntry, EscapeKeepsAndShowsTheOldDate) {
  // The typed keys make a complete, valid date, so only the ESC can be the reason it is dropped.
  Result r = Edit(false, kMay3, "12/25" + Esc);
  EXPECT_TRUE(r.escaped);
  EXPECT_EQ(r.date, kMay3);
  EXPECT_EQ(screen.RowText(kRow), FinalRow(kMay3));
  EXPECT_EQ(screen.AttrAt(kCol, kRow), 0x0B);
  // "5/3/85" fills columns 0 to 5, so this is the first cell behind it, which must be back in the
  // plain attribute.
  EXPECT_EQ(screen.AttrAt(kCol + 6, kRow), 0x07);
}

TEST_F(DateEntry, EnterClearsAnEarlierEscape) {
  toolkit.dayFirst = false;
  Keys(Enter);
  // Starts as true so that the check proves EditDate writes the flag on ENTER too. Edit cannot
  // show this, as its Result starts with false.
  bool escaped = true;
  Date d = kMay3;
  EditDate(escaped, kCol, kRow, d);
  EXPECT_FALSE(escaped);
}

// Sets up the whole question: with the area starting at row 20, the prompt is on row 20, the help
// on 21, the field on 22 and the status on 23. The help note is filled in so that a test can
// notice if it is shown.
class AskDateTest : public DateEntry {
 protected:
  void SetUp() override {
    DateEntry::SetUp();
    toolkit.areaTop = 20;
    toolkit.promptText.Set("What is today's date?");
    toolkit.statusText.Set("To leave the date as shown, press Esc");
    toolkit.helpNote.Set("Not for dates");
    toolkit.dateAnswer = kMay3;
  }
};

TEST_F(AskDateTest, AutomaticHelpLineInBothOrders) {
  struct Case {
    bool dayFirst;
    const char* help;
  };
  const Case cases[] = {
      {false, "Enter a date in the form \"MM/DD/YY\""},
      {true, "Enter a date in the form \"DD/MM/YY\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    toolkit.dayFirst = c.dayFirst;
    // AskDate makes its own help line only when none is set, so the line left by the round before
    // would otherwise be kept and name the wrong order.
    toolkit.helpText.Clear();
    toolkit.dateAnswer = kMay3;
    screen.screensAtRead.clear();
    Keys("12" + Enter);
    bool escaped = true;
    AskDate(askDate, 0, false, escaped);
    EXPECT_FALSE(escaped);
    EXPECT_EQ(toolkit.helpText, c.help);
    const CellGrid& first = screen.screensAtRead[0];
    EXPECT_EQ(HeadlessPlatform::TextAt(first, 0, 20, 21), "What is today's date?");
    EXPECT_EQ(screen.RowText(21), c.help);  // no help note
    EXPECT_EQ(first.cursorCol, 0);
    EXPECT_EQ(first.cursorRow, 22);
    EXPECT_EQ(screen.RowText(23), "To leave the date as shown, press Esc");
  }
  // Month first, 12 is the month; day first, 12 is the day.
  toolkit.dayFirst = false;
  // The answer is that of the last round, day first: 12 replaced the day and the month stayed 5.
  EXPECT_EQ(toolkit.dateAnswer, D(5, 12, 85));
}

TEST_F(AskDateTest, AnswerOnTheInputLine) {
  toolkit.helpText.Set("Enter the project start");
  // No order is set here, so the script relies on the toolkit starting month first; there is no
  // 25th month for the other reading.
  Keys("12/25" + Enter);
  bool escaped = true;
  AskDate(askDate, 0, false, escaped);
  EXPECT_FALSE(escaped);
  EXPECT_EQ(toolkit.dateAnswer, D(12, 25, 85));
  EXPECT_EQ(toolkit.helpText, "Enter the project start");
  EXPECT_EQ(screen.RowText(21), "Enter the project start");
  EXPECT_EQ(screen.RowText(22), "12/25/85");
}

TEST_F(AskDateTest, CompactWithPendingError) {
  toolkit.errorText.Set("E51-No more room, list limit is 24");
  // The x is the key that dismisses the error, so it does not reach the field; only "12" is typed
  // there, and the ESC drops it.
  Keys("x12" + Esc);
  bool escaped = false;
  AskDate(askDate, 0, true, escaped);
  EXPECT_TRUE(escaped);
  EXPECT_EQ(toolkit.dateAnswer, kMay3);
  // Just one beep in the whole run, so the x was not also refused as a letter in the date.
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_TRUE(toolkit.errorText.Empty());
  const CellGrid& atError = screen.screensAtRead[0];
  EXPECT_EQ(HeadlessPlatform::TextAt(atError, 0, 20, 34), "E51-No more room, list limit is 24");
  EXPECT_EQ(HeadlessPlatform::TextAt(atError, 53, 20, 25), "Press any key to continue");
  // The help line is shown again over the error, the field is on the last line.
  const CellGrid& atField = screen.screensAtRead[1];
  EXPECT_EQ(HeadlessPlatform::TextAt(atField, 0, 20, 35), "Enter a date in the form \"MM/DD/YY\"");
  EXPECT_EQ(atField.cursorRow, 23);
  EXPECT_EQ(screen.RowText(23), "5/3/85");
  EXPECT_EQ(screen.RowText(21), "");
  EXPECT_EQ(screen.RowText(22), "");
}

}  // namespace
