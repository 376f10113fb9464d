/*
 * Drives the command menu with queued keys and checks the chosen slot, the scroll request and
 * count, the beeps and the screen. The menu has ten slots in two rows of five, any of which may be
 * empty. RunMenu fills the shared slots, queues the keys and calls CommandMenu, which starts at
 * the slot in its choice argument and leaves the result there. Screens are compared either after
 * the return or as saved at the moment a key was read. Settings such as scrollKeys, statusText and
 * errorText live in the shared toolkit and have to be set before the run.
 */
#include <initializer_list>
#include <string>
#include <vector>

#include "support/screen_test.h"

namespace {

const std::vector<std::string> kTenSlots = {"Add", "Bars", "Copy", "Delete", "Erase",
                                            "Fix", "Goto", "Help", "Insert", "Join"};
const std::vector<std::string> kSevenSlots = {"Add",   "Bars", "Copy", "Delete",
                                              "Erase", "Fix",  "Goto"};

class MenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // With the area at row 20, the explanation is on row 20, the slots are on rows 21 and 22, and
    // the status line is on row 23.
    toolkit.areaTop = 20;
  }

  /// Fills the shared menu slot by slot; an empty text leaves its slot empty.
  static void FillMenu(const std::vector<std::string>& items) {
    // Several runs share one menu within a test, so slots left from a longer item list must go
    // before a shorter one is filled in.
    ClearMenuSlots();
    for (size_t slot = 0; slot < items.size(); ++slot) {
      if (!items[slot].empty()) {
        SetMenuSlot(static_cast<int>(slot), items[slot], "Explains " + items[slot]);
      }
    }
  }

  /// Runs the shared menu from the start slot on the keys and returns the choice.
  int16_t RunMenu(const std::vector<std::string>& items, int16_t start, const std::string& k) {
    FillMenu(items);
    // The keys have to be queued before the call, because CommandMenu reads them until one of them
    // ends the menu.
    Keys(k);
    int16_t choice = start;
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    return choice;
  }
};

using namespace keys;

TEST_F(MenuTest, MovesLettersAndRefusedKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> items;
    int16_t start;
    std::string keys;
    int16_t choice;
    int beeps;
  };
  const std::vector<std::string> twoRows = {"Add", "", "", "", "", "Fix", "Goto"};
  const std::vector<std::string> sameLetter = {"Save", "Open", "Slip", "Quit", "Show"};
  // Left and Right move by 1 and Up and Down by 5, modulo 10, and then pass over empty slots. Down
  // from 3 in the seven-slot menu lands on 8, passes 9 and stops at 0. From the second row the
  // search runs backward: Down from 6 in twoRows lands on empty 1 and stops at 0, where a forward
  // search would have reached 5. A letter chooses at once without Enter, and its search looks at
  // the current slot last, so "C" on Copy finds Copy again.
  const Case cases[] = {
      {"Enter chooses the start slot", kTenSlots, 3, Enter, 3, 0},
      {"Right moves one slot on", kTenSlots, 0, Right + Enter, 1, 0},
      {"Right from 9 wraps to 0", kTenSlots, 9, Right + Enter, 0, 0},
      {"Left from 0 wraps to 9", kTenSlots, 0, Left + Enter, 9, 0},
      {"Left from 0 skips back to the last filled slot", kSevenSlots, 0, Left + Enter, 6, 0},
      {"Right from the last filled slot skips on to 0", kSevenSlots, 6, Right + Enter, 0, 0},
      {"Down from 3 lands on empty 8 and skips forward", kSevenSlots, 3, Down + Enter, 0, 0},
      {"Down from 6 lands on 1", kSevenSlots, 6, Down + Enter, 1, 0},
      {"Down from the second row skips backward", twoRows, 6, Down + Enter, 0, 0},
      {"Up from the first row skips forward", twoRows, 0, Up + Enter, 5, 0},
      {"Space moves to the other row", kTenSlots, 2, " " + Enter, 7, 0},
      {"Up moves to the other row", kTenSlots, 8, Up + Enter, 3, 0},
      {"Moves add up", kTenSlots, 0, Right + Right + Down + Left + Enter, 6, 0},
      {"The letter of the current slot chooses it", kTenSlots, 2, "C", 2, 0},
      {"Letters are taken in upper case", kTenSlots, 0, "e", 4, 0},
      {"Letter search starts after the current slot", sameLetter, 2, "S", 4, 0},
      {"Letter search wraps after slot 9", sameLetter, 4, "S", 0, 0},
      {"Letter search after a move", kTenSlots, 0, Right + "A", 0, 0},
      {"An item beginning with a blank answers to its second letter",
       {"Add", " Load"},
       0,
       "L",
       1,
       0},
      {"A letter no slot has beeps", kTenSlots, 3, "Z" + Enter, 3, 1},
      {"ESC beeps", kTenSlots, 3, Esc + Enter, 3, 1},
      {"F8 outside the colour menus beeps", kTenSlots, 3, F(8) + Enter, 3, 1},
      {"Without scroll keys PgDn beeps", kTenSlots, 0, PgDn + Enter, 0, 1},
      {"Without scroll keys U is a letter", {"Add", "Undo", "2nd"}, 0, "U", 1, 0},
      {"Without scroll keys a digit is a letter", {"Add", "Undo", "2nd"}, 0, "2", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The beep count runs on through the whole test, so each case compares the difference.
    int beepsBefore = ErrorBeeps();
    EXPECT_EQ(RunMenu(c.items, c.start, c.keys), c.choice);
    EXPECT_EQ(toolkit.scrollRequest, 0);
    EXPECT_EQ(ErrorBeeps() - beepsBefore, c.beeps);
  }
}

TEST_F(MenuTest, ScrollKeysHandBackRequestAndCount) {
  struct Case {
    const char* name;
    std::string keys;
    int request;
    int count;
    int16_t choice;
  };
  // A digit is appended only while the count is below 1000: 9, 99, 999, 9999 and then the fifth 9
  // is dropped. U and PgDn give the same request, as do D and PgUp, but the paging keys and F9 and
  // F10 replace a typed count with their own. "D" scrolls although slot 3 is Delete, so scroll
  // letters win over item letters. The count of 0 there, right after a run that left 7, shows that
  // a count does not carry over to the next run.
  const Case cases[] = {
      {"typed count and U", "12U", 3, 12, 0},
      {"lower-case u", "7u", 3, 7, 0},
      {"D without a count", "D", 4, 0, 0},
      {"L", "L", 1, 0, 0},
      {"R after leading zeros", "007R", 2, 7, 0},
      {"PgUp has its own count", "12" + PgUp, 4, 17, 0},
      {"PgDn has its own count", "12" + PgDn, 3, 17, 0},
      {"F9", F(9), 2, 20, 0},
      {"F10", "5" + F(10), 1, 20, 0},
      {"Home", Home, 7, 0, 0},
      {"End keeps the count", "34" + End, 8, 34, 0},
      {"digits add while the count is below 1000", "99999U", 3, 9999, 0},
      {"a digit after 1000 is dropped", "10005D", 4, 1000, 0},
      {"arrows still move", Right + "U", 3, 0, 1},
      {"Enter still chooses", Right + Enter, 0, 0, 1},
  };
  toolkit.scrollKeys = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunMenu(kTenSlots, 0, c.keys), c.choice);
    EXPECT_EQ(toolkit.scrollRequest, c.request);
    EXPECT_EQ(toolkit.scrollCount, c.count);
  }
  EXPECT_EQ(ErrorBeeps(), 0);
}

TEST_F(MenuTest, F8SwitchesColoursOnlyInTheColourMenus) {
  // The result is -(slot + 1), so slot 2 gives -3 and slot 0 gives -1, which stays distinct from
  // the ordinary choice of 0.
  EXPECT_EQ(RunMenu({"Proceed", "Today", "Reporter"}, 2, F(8)), -3);
  EXPECT_EQ(RunMenu({"Load", "Save"}, 0, F(8)), -1);
  EXPECT_EQ(ErrorBeeps(), 0);
  // On a screen without colour F8 is refused with a beep even in this menu, and the Enter behind
  // it is needed to end the run.
  screen.colorCapable = false;
  EXPECT_EQ(RunMenu({"Proceed", "Today", "Reporter"}, 2, F(8) + Enter), 2);
  EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(MenuTest, DrawsSlotsExplanationHelpNoteAndStatus) {
  toolkit.helpNote.Set("F1=Help");
  toolkit.statusText.Set("Status here");
  EXPECT_EQ(RunMenu(kSevenSlots, 0, Right + "E"), 4);

  // While waiting on slot 1: its explanation, and the whole 16 cells highlighted.
  const CellGrid& waiting = screen.screensAtRead.back();
  EXPECT_EQ(HeadlessPlatform::TextAt(waiting, 0, 20, 14), "Explains Bars ");
  EXPECT_EQ(waiting.cells[21][16].attr, 0x1F);
  EXPECT_EQ(waiting.cells[21][31].attr, 0x1F);
  EXPECT_EQ(waiting.cells[21][0].attr, 0x0A);

  // The letter returns after the menu shows the chosen slot once more.
  EXPECT_EQ(screen.RowText(20), "Explains Erase" + std::string(57, ' ') + "F1=Help");
  // The help note is set flush right: 14 characters, 57 blanks and 7 more fill columns 0 to 77,
  // and the line's colour reaches column 78.
  EXPECT_EQ(screen.AttrAt(0, 20), 0x3F);
  EXPECT_EQ(screen.AttrAt(78, 20), 0x3F);
  EXPECT_EQ(screen.RowText(21),
            "Add             Bars            Copy            Delete          "
            "Erase");
  EXPECT_EQ(screen.RowText(22), "Fix             Goto");
  EXPECT_EQ(screen.AttrAt(16, 21), 0x0A);  // slot 1 is no longer current
  // Slots are 16 columns wide, so slot 4 starts at 64 and a full highlight would reach column 79.
  EXPECT_EQ(screen.AttrAt(64, 21), 0x1F);
  EXPECT_EQ(screen.AttrAt(78, 21), 0x1F);
  EXPECT_EQ(screen.AttrAt(79, 21), 0x0A);  // the last column's highlight is 15 wide
  EXPECT_EQ(screen.AttrAt(79, 22), 0x0A);  // empty slots are blanks in "Normal"
  EXPECT_EQ(screen.RowText(23), "Status here");
  EXPECT_EQ(screen.AttrAt(78, 23), 0x3F);
  EXPECT_EQ(screen.AttrAt(79, 23), 0x00);  // the hidden cursor
}

TEST_F(MenuTest, ScrollHintAndTypedCountOnTheStatusLine) {
  toolkit.scrollKeys = true;
  toolkit.statusText.Set("Status");
  RunMenu(kTenSlots, 0, "12U");
  // The hint is 30 characters long and starts at column 48, so it ends at column 77 with one blank
  // after it.
  EXPECT_EQ(HeadlessPlatform::TextAt(screen.screensAtRead[0], 0, 23, 79),
            "Status" + std::string(42, ' ') + "(or F9 F10 PgUp PgDn Home End)" + " ");
  // Once digits have been typed, the count message takes the whole line and hides both the status
  // text and the hint. The saved screen is the one at the read of "U".
  EXPECT_EQ(HeadlessPlatform::TextAt(screen.screensAtRead.back(), 0, 23, 79),
            "U, D, L & R will scroll 12 units" + std::string(47, ' '));
  EXPECT_EQ(screen.screensAtRead.back().cells[23][0].attr, 0x3F);
}

TEST_F(MenuTest, PendingErrorIsShownOnceThenTheStatusLineComesBack) {
  toolkit.scrollKeys = true;
  toolkit.statusText.Set("Status");
  toolkit.errorText.Set("E22-No more room in memory");
  // The first key only acknowledges the message: it is no letter and beeps nothing.
  EXPECT_EQ(RunMenu(kTenSlots, 1, "x" + Enter), 1);
  const CellGrid& shown = screen.screensAtRead[0];
  EXPECT_EQ(HeadlessPlatform::TextAt(shown, 0, 23, 78),
            "E22-No more room in memory" + std::string(27, ' ') + "Press any key to continue");
  EXPECT_EQ(shown.cells[23][0].attr, 0x4F);
  EXPECT_EQ(shown.cells[23][77].attr, 0x4F);
  EXPECT_EQ(HeadlessPlatform::TextAt(screen.screensAtRead.back(), 0, 23, 79),
            "Status" + std::string(42, ' ') + "(or F9 F10 PgUp PgDn Home End)" + " ");
  EXPECT_EQ(screen.screensAtRead.back().cells[23][79].attr, 0x00);
  // This beep belongs to the message itself. Had "x" been taken as a letter, it would have added a
  // second one, since no slot begins with X.
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_TRUE(toolkit.errorText.Empty());
}

}  // namespace
