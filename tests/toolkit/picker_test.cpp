/*
 * Runs the item picker on queued keys and checks the marks it returns, what it draws and the total
 * on its status line. In single mode the mark travels with the cursor, while in multiple mode the
 * arrows only move and space toggles a mark. The Pick helper copies the caller's marks into the
 * array that PickItems both reads and updates. The bracketed entries [All] and [None] act on the
 * other marks. Tests look at the final screen or at the one saved for a given key read, where an
 * arrow key takes up two reads.
 */
#include <string>
#include <vector>

#include "support/screen_test.h"

namespace {

using namespace keys;

constexpr uint8_t kInfo = 0x3F;
constexpr uint8_t kMenuText = 0x60;
constexpr uint8_t kCommand = 0x1F;
constexpr uint8_t kData = 0x0B;
constexpr uint8_t kError = 0x4F;

// The two lists differ on purpose: the skills start with numbers and include [All], while in the
// files two plain names share B and two bracketed ones share N, to test the order of the letter
// search.
const std::vector<std::string> kSkills = {"12 Design", "3 Testing", "7 Writing", "[All]", "[None]"};
const std::vector<std::string> kFiles = {"ALPHA", "BETA", "BRAVO", "[New name]", "[None]"};

class PickerTest : public ScreenTest {
 protected:
  /// Runs the picker over the items on the keys and returns the marks it leaves.
  std::vector<bool> Pick(const std::vector<std::string>& texts, int first, bool single,
                         std::vector<bool> marks, const std::string& k, bool showTotal = false) {
    std::vector<PickerItem> items(texts.begin(), texts.end());
    // The array starts out cleared, so a shorter list of marks, or an empty one, leaves the
    // remaining items unmarked.
    bool picked[kPickerMaxItems] = {};
    for (size_t i = 0; i < marks.size(); ++i) {
      picked[i] = marks[i];
    }
    Keys(k);
    PickItems(items.data(), first, static_cast<int>(items.size()), single, showTotal, picked);
    return std::vector<bool>(picked, picked + texts.size());
  }

  /// The marks shown in column 0 of the item rows, "*" or blank per item.
  std::string ShownMarks(int count) const {
    std::string marks;
    for (int i = 0; i < count; ++i) {
      // Items are drawn from row 6 down, with the mark in column 0 and the text from column 2.
      marks += screen.TextAt(0, 6 + i, 1);
    }
    return marks;
  }
};

// Turns a pattern such as "* *" into true, false, true, so that the marks before and after a run
// can be written as they look on the screen.
std::vector<bool> Marks(const std::string& pattern) {
  std::vector<bool> marks;
  for (char c : pattern) {
    marks.push_back(c == '*');
  }
  return marks;
}

TEST_F(PickerTest, KeysMoveSearchAndMark) {
  struct Case {
    const char* name;
    std::vector<std::string> items;
    int first;
    bool single;
    std::string before;  ///< the caller's marks, "*" for a marked item
    std::string keys;
    std::string after;
    int beeps;
  };
  // Unlike in the command menu, a letter only moves the cursor, so every run ends with Enter. The
  // search begins behind the current item, wraps and tries the current one last: "N" from [New
  // name] finds [None], and from [None] it wraps round to [New name]. An item answers to its first
  // character and to its first capital letter, so "12 Design" is found by D. If it has no capital,
  // its last character answers instead, so "123" is found by 3 but not by 2. The key is turned
  // into upper case and the item is not, which leaves "apple" out of reach of any letter.
  const Case cases[] = {
      // Single mode: the mark goes with the cursor.
      {"single: ENTER takes the first item", kFiles, 1, true, "", Enter, " *   ", 0},
      {"single: only the item under the cursor stays marked", kFiles, 0, true, "** * ", Enter,
       "*    ", 0},
      {"single: Down twice", kFiles, 0, true, "", Down + Down + Enter, "  *  ", 0},
      {"single: Right and Left", kFiles, 1, true, "", Right + Right + Left + Enter, "  *  ", 0},
      {"single: Up from the first wraps to the last", kFiles, 0, true, "", Up + Enter, "    *", 0},
      {"single: Down from the last wraps to the first", kFiles, 4, true, "", Down + Enter, "*    ",
       0},
      {"single: a letter moves the cursor and the mark", kFiles, 0, true, "", "B" + Enter, " *   ",
       0},
      {"single: [None] answers to N", kFiles, 3, true, "", "N" + Enter, "    *", 0},
      {"single: [New name] answers to N before [None]", kFiles, 4, true, "", "N" + Enter, "   * ",
       0},
      {"single: [All] marks every plain item", kSkills, 0, true, "", "A" + Enter, "***  ", 0},
      {"single: [All] reached by the arrows", kSkills, 2, true, "", Down + Enter, "***  ", 0},

      // Multiple mode: space marks, the arrows only move.
      {"multiple: space marks, arrows keep the marks", kSkills, 0, false, "",
       " " + Down + Down + " " + Enter, "* *  ", 0},
      {"multiple: space on a marked item unmarks it", kSkills, 1, false, "***  ", " " + Enter,
       "* *  ", 0},
      {"multiple: [All] marks the plain items and clears [None]", kSkills, 3, false, "    *",
       " " + Enter, "***  ", 0},
      {"multiple: [None] clears every other mark", kSkills, 4, false, "** * ", " " + Enter, "    *",
       0},
      {"multiple: a plain item clears [None]", kSkills, 4, false, "    *", Right + " " + Enter,
       "*    ", 0},
      {"multiple: a letter only moves", kSkills, 0, false, "", "W " + Enter, "  *  ", 0},

      // The letter search.
      {"number first: the first letter after the digits", kSkills, 4, true, "", "D" + Enter,
       "*    ", 0},
      {"number first: the first character too", kSkills, 4, true, "", "3" + Enter, " *   ", 0},
      {"the key is taken in upper case", kSkills, 4, true, "", "t" + Enter, " *   ", 0},
      {"item characters are not", {"apple", "Axe"}, 1, true, "", "A" + Enter, " *", 0},
      {"lower-case items answer to no letter", {"apple", "Axe"}, 1, true, "", "p" + Enter, " *", 1},
      {"search starts after the current item", kFiles, 1, true, "", "B" + Enter, "  *  ", 0},
      {"search wraps, the current item last",
       {"Bee", "Ant", "Bat"},
       2,
       true,
       "",
       "B" + Enter,
       "*  ",
       0},
      {"the current item answers last", {"Bee", "Ant"}, 0, true, "", "B" + Enter, "* ", 0},
      {"signs and blanks are passed over", {"Ant", "-5 +Cost"}, 0, true, "", "C" + Enter, " *", 0},
      {"without a letter the last character answers",
       {"Ant", "123"},
       0,
       true,
       "",
       "3" + Enter,
       " *",
       0},
      {"a middle digit does not answer", {"Ant", "123"}, 0, true, "", "2" + Enter, "* ", 1},
      {"[ answers to the bracket items", kFiles, 0, true, "", "[" + Enter, "   * ", 0},

      // Refused keys beep and change nothing.
      {"a letter no item has", kFiles, 2, true, "", "Z" + Enter, "  *  ", 1},
      {"ESC", kFiles, 2, true, "", Esc + Enter, "  *  ", 1},
      {"PgDn and F1", kSkills, 0, false, "*    ", PgDn + F(1) + Enter, "*    ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int beepsBefore = ErrorBeeps();
    std::vector<bool> after = Pick(c.items, c.first, c.single, Marks(c.before), c.keys);
    EXPECT_EQ(after, Marks(c.after));
    // The marks on the screen must agree with the returned ones, including those that [All] and
    // [None] change on other rows.
    EXPECT_EQ(ShownMarks(static_cast<int>(c.items.size())), c.after);
    EXPECT_EQ(ErrorBeeps() - beepsBefore, c.beeps);
  }
}

TEST_F(PickerTest, DrawsHeadingItemsAndMarks) {
  // What the caller drew stays where the picker does not write.
  for (int row = 4; row < 12; ++row) {
    // The dots reveal every cell the picker writes. Those still there afterwards, in column 1,
    // behind the item texts and on rows 4, 5 and 11, were left alone.
    ShowText(std::string(80, '.'), 0, row, 80, roleTitle);
  }
  toolkit.promptText.Set("Pick the file you want to load");
  toolkit.statusText.Set("Status here");
  Pick(kFiles, 1, true, {}, Down + Enter);

  // While waiting for the first key: BETA is current and marked.
  const CellGrid& waiting = screen.screensAtRead[0];
  EXPECT_EQ(HeadlessPlatform::RowText(waiting, 6), " .ALPHA" + std::string(73, '.'));
  EXPECT_EQ(HeadlessPlatform::RowText(waiting, 7), "*.BETA" + std::string(74, '.'));
  // The mark keeps the data colour even on the current row; only the item's text is highlighted,
  // here columns 2 to 5 for the four letters of BETA.
  EXPECT_EQ(waiting.cells[7][0].attr, kData);
  EXPECT_EQ(waiting.cells[7][2].attr, kCommand);
  EXPECT_EQ(waiting.cells[7][5].attr, kCommand);
  EXPECT_EQ(waiting.cells[7][6].attr, 0x0E);  // past the text: the caller's cells
  EXPECT_EQ(waiting.cells[6][2].attr, kData);

  // On return: BRAVO marked, every item in "Data".
  EXPECT_EQ(screen.RowText(0), "Pick the file you want to load");
  EXPECT_EQ(screen.AttrAt(78, 0), kInfo);
  EXPECT_EQ(screen.RowText(1), "Arrows move the cursor");
  EXPECT_EQ(screen.AttrAt(78, 1), kMenuText);
  EXPECT_EQ(screen.RowText(2), "ENTER selects an item");
  EXPECT_EQ(screen.AttrAt(0, 2), kMenuText);
  EXPECT_EQ(screen.RowText(3), "Status here");
  EXPECT_EQ(screen.AttrAt(78, 3), kInfo);
  EXPECT_EQ(screen.AttrAt(79, 3), 0x00);  // the hidden cursor
  int col = 0;
  int row = 0;
  screen.GetCursor(col, row);
  EXPECT_EQ(col, 79);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(screen.RowText(4), std::string(80, '.'));
  EXPECT_EQ(screen.RowText(5), std::string(80, '.'));
  EXPECT_EQ(screen.RowText(6), " .ALPHA" + std::string(73, '.'));
  EXPECT_EQ(screen.RowText(7), " .BETA" + std::string(74, '.'));
  EXPECT_EQ(screen.RowText(8), "*.BRAVO" + std::string(73, '.'));
  EXPECT_EQ(screen.RowText(9), " .[New name]" + std::string(68, '.'));
  EXPECT_EQ(screen.RowText(10), " .[None]" + std::string(72, '.'));
  EXPECT_EQ(screen.RowText(11), std::string(80, '.'));
  // The highlight is taken off before the picker returns, so BRAVO is told apart only by its mark.
  for (int itemRow = 6; itemRow <= 10; ++itemRow) {
    EXPECT_EQ(screen.AttrAt(2, itemRow), kData) << "row " << itemRow;
  }

  // Multiple mode has its own help lines.
  Pick(kSkills, 0, false, Marks("*"), Enter);
  EXPECT_EQ(screen.RowText(1), "Space bar selects an item");
  EXPECT_EQ(screen.RowText(2), "Arrows move the cursor, ENTER continues");
}

TEST_F(PickerTest, TheHighlightFollowsTheCursor) {
  // The three arrows take reads 0 to 5, space is read 6 and Enter read 7. The saved screens at
  // reads 0, 2, 4, 6 and 7 are therefore those just before each key.
  Pick(kSkills, 0, false, {}, Down + Down + Up + " " + Enter);
  struct Step {
    size_t key;
    int current;
  };
  // The cursor goes 0, 1, 2 and back to 1, and marking the item with space does not move it.
  const Step steps[] = {{0, 0}, {2, 1}, {4, 2}, {6, 1}, {7, 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    const CellGrid& at = screen.screensAtRead[step.key];
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(at.cells[6 + i][2].attr, i == step.current ? kCommand : kData) << "item " << i;
    }
  }
}

TEST_F(PickerTest, EnterWithNothingMarkedAsksAgain) {
  toolkit.statusText.Set("Status");
  // Enter is read 0 and brings up the message, "x" is read 1 and dismisses it, and Right starts at
  // read 2 with the status line restored. The picker only returns at the second Enter, once space
  // has marked item 1.
  std::vector<bool> after = Pick(kSkills, 0, false, {}, Enter + "x" + Right + " " + Enter);
  EXPECT_EQ(after, Marks(" *   "));
  // The message waits for the key "x", which does nothing else.
  const CellGrid& shown = screen.screensAtRead[1];
  // The message and the prompt together fill columns 0 to 77: 22 characters, 31 blanks and 25
  // characters. Column 79 keeps the hidden cursor.
  EXPECT_EQ(HeadlessPlatform::TextAt(shown, 0, 3, 78),
            "You must pick an item!" + std::string(31, ' ') + "Press any key to continue");
  EXPECT_EQ(shown.cells[3][0].attr, kError);
  EXPECT_EQ(shown.cells[3][79].attr, 0x00);
  EXPECT_EQ(HeadlessPlatform::RowText(screen.screensAtRead[2], 3), "Status");
  EXPECT_EQ(screen.screensAtRead[2].cells[3][0].attr, kInfo);
  // The single beep comes with the message; the key that dismisses it makes none, although no item
  // answers to X.
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_TRUE(toolkit.errorText.Empty());
}

TEST_F(PickerTest, PendingErrorIsShownBeforeTheFirstKey) {
  toolkit.statusText.Set("Status");
  toolkit.errorText.Set("E71-Columns are wider than the printer");
  // The "x" is used up by the waiting message, so Enter is the first key that the picker itself
  // acts on.
  Pick(kSkills, 0, true, {}, "x" + Enter);
  const CellGrid& shown = screen.screensAtRead[0];
  EXPECT_EQ(HeadlessPlatform::TextAt(shown, 0, 3, 78), "E71-Columns are wider than the printer" +
                                                           std::string(15, ' ') +
                                                           "Press any key to continue");
  // Item 0 is the current one, yet it still has the plain data colour here, so the highlight is
  // put on only after the message has been dismissed.
  EXPECT_EQ(shown.cells[6][2].attr, kData);  // items are drawn before the message
  EXPECT_EQ(screen.RowText(3), "Status");
  EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(PickerTest, TotalOfTheLeadingNumbers) {
  toolkit.statusText.Set("Skills");
  std::vector<std::string> items = {"12 Design", "3 Testing", "7 Writing", "40", "[None]"};
  // "40" has no blank, so it adds nothing.
  Pick(items, 0, false, Marks("**"), Right + Right + " " + Right + " " + Left + " " + Enter, true);
  // The line at the reads of the keys (an arrow is two reads): before the first key,
  // around the first space, at the space on "40" and at the last two keys.
  struct Step {
    size_t read;
    const char* line;
  };
  // The marked 12 and 3 give 15. Space on "7 Writing" is read 4, so read 5 shows 22. Space on "40"
  // is read 7 and read 8 still shows 22. Left takes reads 8 and 9, and space at read 10 unmarks
  // the 7, which brings the total back to 15 at the final Enter, read 11.
  const Step steps[] = {{0, "Skills Total=15"}, {4, "Skills Total=15"}, {5, "Skills Total=22"},
                        {7, "Skills Total=22"}, {8, "Skills Total=22"}, {11, "Skills Total=15"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.read);
    EXPECT_EQ(HeadlessPlatform::RowText(screen.screensAtRead[step.read], 3), step.line);
  }
  EXPECT_EQ(screen.AttrAt(0, 3), kInfo);

  // Without showTotal the status line is statusText alone.
  Pick(items, 0, false, Marks("**"), Enter);
  // The total left by the run before must be gone from the line, even though the same two items
  // are marked.
  EXPECT_EQ(screen.RowText(3), "Skills");
}

TEST_F(PickerTest, TotalIsShownAgainAfterAnError) {
  toolkit.statusText.Set("Width must be less than 80,");
  // Enter with nothing marked raises the error at read 0 and "x" clears it at read 1. The line at
  // read 2 must then be rebuilt with its total of 0, not just with the status text. Space marks "4
  // Job number", which makes the total 4; the 80 inside the status text plays no part in the sum.
  Pick({"4  Job number", "10 Job length"}, 0, false, {}, Enter + "x" + " " + Enter, true);
  EXPECT_EQ(HeadlessPlatform::RowText(screen.screensAtRead[2], 3),
            "Width must be less than 80, Total=0");
  EXPECT_EQ(screen.RowText(3), "Width must be less than 80, Total=4");
}

}  // namespace
