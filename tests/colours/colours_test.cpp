/*
 * Drives the display options screen with queued keys and checks what it draws and which colour
 * attributes it keeps. A test queues keys, takes marks between them and then runs DisplayOptions
 * once; afterwards each mark gives back the screen as it stood when the key after it was awaited.
 * The chosen colours are followed from the grid to the role's label and, once the keep question is
 * answered, into the toolkit's colour tables. StepGridColor is also tested directly. The toolkit
 * tables are shared state, so loops over several cases reset them at the start of each pass.
 */
#include "colours/colours.h"

#include <algorithm>
#include <string>

#include "support/screen_test.h"

using keys::Down;
using keys::Enter;
using keys::Esc;
using keys::Left;
using keys::Right;
using keys::Up;

namespace {

// Attributes hold the foreground in the low four bits, the background in the next three and blink
// in the top bit. 07h is light grey on black, and 87h is the same with blink.
constexpr uint8_t kFrameAttr = 0x07;
constexpr uint8_t kRoleMark = 0x10;
constexpr uint8_t kRoleMarkAttr = 0x87;

/// A role's label as the setup screen shows it.
struct Label {
  int role;
  int col;
  int row;
  const char* text;  ///< padded to the label's width
};

// The menu roles stand in the column at 5, the schedule roles in the one at 25. Padding matters:
// tests take the label's width from the text and check the attribute of each cell, blanks and line
// samples included.
const Label kLabels[] = {
    {roleNormal, 5, 6, "Normal    "},         {roleTitle, 5, 7, "Title     "},
    {roleMenuText, 5, 8, "Menu text "},       {roleCommand, 5, 9, "Command   "},
    {roleData, 5, 10, "Data      "},          {roleInfo, 5, 11, "Info      "},
    {roleError, 5, 12, "Error     "},         {roleNoncrit, 25, 6, "Noncrit   -----"},
    {roleCritical, 25, 7, "Critical  ====="}, {roleSlack, 25, 8, "Slack     ....."},
    {roleFinished, 25, 9, "Finished  :::::"}, {roleJobname, 25, 10, "Jobname   "},
    {roleHighlight, 25, 11, "Highlight "},    {roleProjcost, 25, 12, "Projcost  "},
    {roleBreak, 25, 13, "Break     !!!!!"},   {roleDate, 25, 14, "Date      "},
};

// The grid shows 128 colours, 16 to a row, on every second column and row, which leaves room for a
// box around each. Colour 71h is in column 1 of row 7, so it lands at 45 + 2 = 47 and 3 + 14 = 17.
int GridCol(int colour) {
  return 45 + 2 * (colour % 16);
}
int GridRow(int colour) {
  return 3 + 2 * (colour / 16);
}

class ColoursTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ResetColours();
    toolkit.areaTop = 20;
  }

  /// Gives a role the same attribute in the active and the colour table.
  void SetRole(int role, uint8_t attr) {
    // Both tables get the value, so the test starts from a consistent setup and a later difference
    // comes from the keys alone.
    toolkit.activeColors[role] = attr;
    toolkit.colorSet[role] = attr;
  }

  // Notes the current place in the key queue. Take it after queuing the keys that lead to a screen
  // and before queuing the next one; the picture itself exists only after DisplayOptions has run.
  size_t Mark() const { return screen.KeyMark(); }
  const CellGrid& At(size_t mark) const { return screen.ScreenAtKey(mark); }
  Cell CellAt(size_t mark, int col, int row) const { return At(mark).At(col, row); }

  /// Whether the single-line box stands around the colour's grid cell.
  void ExpectChoiceBoxAround(size_t mark, int colour) const {
    // The box starts one column left of the diamond. For 1Fh the diamond is at 75,5, so the box
    // covers columns 74 to 76 and rows 4 to 6.
    const int col = GridCol(colour) - 1;
    const int row = GridRow(colour);
    const struct {
      int dc;
      int dr;
      uint8_t ch;
    } parts[] = {{0, -1, 0xDA}, {1, -1, 0xC4}, {2, -1, 0xBF}, {0, 0, 0xB3},
                 {2, 0, 0xB3},  {0, 1, 0xC0},  {1, 1, 0xC4},  {2, 1, 0xD9}};
    for (const auto& p : parts) {
      Cell cell = CellAt(mark, col + p.dc, row + p.dr);
      EXPECT_EQ(cell.ch, p.ch) << "box part " << p.dc << "," << p.dr;
      EXPECT_EQ(cell.attr, kFrameAttr) << "box part " << p.dc << "," << p.dr;
    }
  }

  /// Whether the eight cells a box around the colour would take are black blanks.
  void ExpectNoChoiceBoxAround(size_t mark, int colour) const {
    // Neighbouring colours are two cells apart and share a box edge, so this holds only if the
    // current box is not right beside the colour asked about.
    const int col = GridCol(colour) - 1;
    const int row = GridRow(colour);
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = 0; dc <= 2; ++dc) {
        if (dr == 0 && dc == 1) {
          continue;  // the diamond itself
        }
        Cell cell = CellAt(mark, col + dc, row + dr);
        EXPECT_EQ(cell.ch, ' ') << dc << "," << dr;
        EXPECT_EQ(cell.attr, 0) << dc << "," << dr;
      }
    }
  }
};

// ---------------------------------------------------------------------------------------
// The screen.

TEST_F(ColoursTest, ScreenShowsTitlesEveryLabelInItsColourAndTheGridInItsFrame) {
  // Marked before any key is queued, so this is the first screen that DisplayOptions shows.
  size_t shown = Mark();
  Keys("Q");
  DisplayOptions();

  EXPECT_EQ(HeadlessPlatform::TextAt(At(shown), 30, 0, 20), "Display Options Menu");
  EXPECT_EQ(CellAt(shown, 30, 0).attr, 0x0E);
  EXPECT_EQ(HeadlessPlatform::TextAt(At(shown), 5, 4, 11), "Menu Colors");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(shown), 25, 4, 15), "Schedule Colors");
  EXPECT_EQ(CellAt(shown, 25, 4).attr, 0x0E);

  for (const Label& label : kLabels) {
    SCOPED_TRACE(label.text);
    const int width = static_cast<int>(std::string(label.text).size());
    EXPECT_EQ(HeadlessPlatform::TextAt(At(shown), label.col, label.row, width), label.text);
    for (int i = 0; i < width; ++i) {
      EXPECT_EQ(CellAt(shown, label.col + i, label.row).attr, kDefaultColorSet[label.role]);
    }
  }

  // Inside the frame: each colour's diamond in that colour, everything else black blanks.
  for (int row = 2; row <= 18; ++row) {
    for (int col = 44; col <= 76; ++col) {
      Cell cell = CellAt(shown, col, row);
      // Diamonds sit on odd columns 45 to 75 and odd rows 3 to 17; the other cells inside the
      // frame must be blank.
      bool diamond = row % 2 == 1 && col % 2 == 1 && row >= 3 && row <= 17 && col >= 45;
      // The inverse of GridCol and GridRow: 47,17 gives 7 * 16 + 1 = 71h. Between diamonds the
      // value means nothing and is not used.
      int colour = (row - 3) / 2 * 16 + (col - 45) / 2;
      EXPECT_EQ(cell.ch, diamond ? 0x04 : ' ') << col << "," << row;
      EXPECT_EQ(cell.attr, diamond ? colour : 0) << col << "," << row;
    }
  }
  EXPECT_EQ(CellAt(shown, GridCol(0x71), GridRow(0x71)).attr, 0x71);

  // The double frame.
  const struct {
    // Samples the four corners and some edge cells; the loops below cover the edges in full.
    int col;
    int row;
    uint8_t ch;
  } frame[] = {{43, 1, 0xC9},  {60, 1, 0xCD},  {77, 1, 0xBB},  {43, 2, 0xBA},  {77, 10, 0xBA},
               {43, 18, 0xBA}, {43, 19, 0xC8}, {44, 19, 0xCD}, {76, 19, 0xCD}, {77, 19, 0xBC}};
  for (const auto& f : frame) {
    EXPECT_EQ(CellAt(shown, f.col, f.row).ch, f.ch) << f.col << "," << f.row;
    EXPECT_EQ(CellAt(shown, f.col, f.row).attr, kFrameAttr) << f.col << "," << f.row;
  }
  for (int col = 44; col <= 76; ++col) {
    EXPECT_EQ(CellAt(shown, col, 1).ch, 0xCD) << col;
    EXPECT_EQ(CellAt(shown, col, 19).ch, 0xCD) << col;
  }
  for (int row = 2; row <= 18; ++row) {
    EXPECT_EQ(CellAt(shown, 43, row).ch, 0xBA) << row;
    EXPECT_EQ(CellAt(shown, 77, row).ch, 0xBA) << row;
  }

  // The display options menu below the grid.
  EXPECT_EQ(HeadlessPlatform::RowText(At(shown), 20), "Change menu colors");
  // Menu entries stand 16 columns apart on rows 21 and 22, with the explanation of the current
  // entry on row 20.
  EXPECT_EQ(HeadlessPlatform::TextAt(At(shown), 0, 21, 8), "Menu    ");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(shown), 16, 21, 8), "Schedule");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(shown), 32, 21, 8), "Defaults");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(shown), 64, 22, 4), "Quit");

  // Leaving clears the screen.
  for (int row = 0; row < 25; ++row) {
    // Reads the live screen and not a mark, because this state exists only after DisplayOptions
    // has returned.
    EXPECT_EQ(screen.RowText(row), "") << row;
  }
}

// One run visits both role menus, with a mark at each stop, and the checks follow once the run is
// over.
TEST_F(ColoursTest, RoleMenusListTheLabelsWithTheirExplanations) {
  Keys("M");
  size_t menuColours = Mark();
  Keys("Q");
  size_t backFromMenu = Mark();
  Keys("S");
  size_t scheduleColours = Mark();
  Keys("Q");
  size_t backFromSchedule = Mark();
  Keys("Q");
  DisplayOptions();

  EXPECT_EQ(HeadlessPlatform::RowText(At(menuColours), 20), "Set normal color");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(menuColours), 0, 21, 10), "Normal    ");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(menuColours), 32, 21, 10), "Menu text ");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(menuColours), 16, 22, 10), "Error     ");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(menuColours), 64, 22, 4), "Quit");

  EXPECT_EQ(HeadlessPlatform::RowText(At(scheduleColours), 20), "Set non-critical color");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(scheduleColours), 16, 21, 16), "Critical        ");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(scheduleColours), 32, 22, 16), "Break           ");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(scheduleColours), 48, 22, 16), "Date            ");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(scheduleColours), 64, 22, 4), "Quit");
  // After a role menu the options menu comes back on the command that led to it.
  EXPECT_EQ(CellAt(backFromMenu, 0, 21).attr, kDefaultColorSet[roleCommand]);
  EXPECT_EQ(CellAt(backFromSchedule, 16, 21).attr, kDefaultColorSet[roleCommand]);
  EXPECT_EQ(HeadlessPlatform::RowText(At(backFromSchedule), 20), "Change schedule colors");
  // No colour was chosen, so the exit asks nothing and makes no sound.
  EXPECT_EQ(Sounds(), 0);
}

// ---------------------------------------------------------------------------------------
// Moving over the grid.

TEST_F(ColoursTest, ArrowStepsWrapAndPassOverInvisibleColours) {
  struct Case {
    int from;
    int step;
    int to;
  };
  // Positions wrap at 128, and a colour is invisible when foreground equals background, as in 00h,
  // 11h or 77h. The full step is then repeated, so a vertical move stays in its column: 1 goes
  // over 17 to 33, not to 18.
  const Case cases[] = {
      {127, 1, 1},      // wraps to 0, which is invisible
      {113, 16, 1},     // 113 + 16 - 128
      {33, -16, 1},     // 17 is invisible
      {1, -1, 127},     // 0 is invisible, and the step back wraps
      {18, -1, 16},     // 17 is invisible
      {1, 16, 33},      // 17 is invisible
      {0x1F, 1, 0x20},  // the next row begins
      {0x70, -16, 0x60}, {0x05, -16, 0x75}, {0x76, 1, 0x78},  // 77h is invisible
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepGridColor(static_cast<uint8_t>(c.from), c.step), c.to)
        << c.from << " step " << c.step;
  }
}

TEST_F(ColoursTest, KeysInTheGridChooseTheKeptAttribute) {
  struct Case {
    const char* name;
    uint8_t start;
    std::string keys;
    uint8_t kept;
  };
  // The arrows move the low seven bits and leave blink alone: 9Fh is 1Fh with blink, Right makes
  // 20h, and the result is A0h. "Several moves" runs 1Fh, 20h, 21h, 20h, 30h. Every case ends on a
  // value other than its start, so the keep question appears and takes the "y".
  const Case cases[] = {
      {"right from 127", 127, Right, 1},
      {"down from 113", 113, Down, 1},
      {"up from 33", 33, Up, 1},
      {"left from 1", 1, Left, 127},
      {"home", 0x1F, keys::Home, 1},
      {"end", 0x1F, keys::End, 127},
      {"several moves", 0x1F, Right + Right + Left + Down, 0x30},
      {"blink kept while moving", 0x9F, Right, 0xA0},
      {"blink turned off", 0x9F, "b", 0x1F},
      {"blink on and off again", 0x1F, "Bb" + Right, 0x20},
      {"keys without meaning", 0x1F, "x" + keys::PgDn + keys::Del + "7" + Right, 0x20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case kept its colour, so the tables return to their defaults before this case
    // sets its own start value.
    InitToolkitState();
    SetRole(roleNormal, c.start);
    // "MN" opens Normal in the menu colours, Enter takes the colour, the two Qs leave the role
    // menu and the options menu, and "y" answers the keep question.
    Keys("MN" + c.keys + Enter + "QQy");
    DisplayOptions();
    EXPECT_EQ(toolkit.activeColors[roleNormal], c.kept);
    EXPECT_EQ(toolkit.colorSet[roleNormal], c.kept);
    // The toolkit is in colour mode here, so the mono table has to stay at its defaults.
    EXPECT_TRUE(std::equal(kDefaultMonoSet, kDefaultMonoSet + kRoleCount, toolkit.monoSet));
  }
}

TEST_F(ColoursTest, ChoiceBoxFollowsTheColourAndTheLabelShowsIt) {
  Keys("MC");  // "Command", 1Fh
  size_t choosing = Mark();
  Keys(Right);
  size_t moved = Mark();
  Keys("B");
  size_t blinking = Mark();
  Keys(Enter);
  size_t chosen = Mark();
  Keys("QQy");
  DisplayOptions();

  // The help lines, the mark beside the label and the box around 1Fh.
  EXPECT_EQ(HeadlessPlatform::RowText(At(choosing), 20),
            std::string(20, ' ') + "To change color, use arrow keys");
  EXPECT_EQ(HeadlessPlatform::RowText(At(choosing), 21),
            std::string(20, ' ') + "Press the \"B\" key to turn blink on or off");
  EXPECT_EQ(HeadlessPlatform::RowText(At(choosing), 22),
            std::string(20, ' ') + "To quit, press ESC");
  EXPECT_EQ(CellAt(choosing, 20, 21).attr, 0x60);
  EXPECT_EQ(CellAt(choosing, 60, 22).attr, 0x60);
  // The mark stands two columns left of the label, here 5 - 2 = 3.
  EXPECT_EQ(CellAt(choosing, 3, 9).ch, kRoleMark);
  EXPECT_EQ(CellAt(choosing, 3, 9).attr, kRoleMarkAttr);
  ExpectChoiceBoxAround(choosing, 0x1F);

  // Right: the box moves to 20h and the label takes it.
  ExpectChoiceBoxAround(moved, 0x20);
  // The step from 1Fh to 20h goes from the end of one grid row to the start of the next, so the
  // two boxes share no cells and the old place can be checked as fully blank.
  ExpectNoChoiceBoxAround(moved, 0x1F);
  EXPECT_EQ(CellAt(moved, GridCol(0x1F), GridRow(0x1F)).ch, 0x04);
  EXPECT_EQ(CellAt(moved, GridCol(0x1F), GridRow(0x1F)).attr, 0x1F);
  // First and last cell of the ten-character label, which is redrawn while the choice is still
  // open.
  EXPECT_EQ(CellAt(moved, 5, 9).attr, 0x20);
  EXPECT_EQ(CellAt(moved, 14, 9).attr, 0x20);

  // "B": the label blinks.
  EXPECT_EQ(CellAt(blinking, 5, 9).attr, 0xA0);

  // Enter: box and mark gone, the label in the new attribute, "Command" still current.
  ExpectNoChoiceBoxAround(chosen, 0x20);
  EXPECT_EQ(CellAt(chosen, 3, 9).ch, ' ');
  EXPECT_EQ(CellAt(chosen, 3, 9).attr, kDefaultColorSet[roleNormal]);
  EXPECT_EQ(CellAt(chosen, 5, 9).attr, 0xA0);
  EXPECT_EQ(HeadlessPlatform::RowText(At(chosen), 20), "Set command color");
  // Command is the fourth entry of the role menu, at column 3 * 16 = 48, and is still the current
  // one.
  EXPECT_EQ(CellAt(chosen, 48, 21).attr, kDefaultColorSet[roleCommand]);
  EXPECT_EQ(toolkit.activeColors[roleCommand], 0xA0);
}

TEST_F(ColoursTest, BlinkOnCommandGives9F) {
  Keys("MCB");
  size_t blinking = Mark();
  Keys(Enter + "QQ");
  // Taken between the last Quit and the answer, so it catches the question while it is on the
  // screen.
  size_t question = Mark();
  Keys("y");
  DisplayOptions();

  // The default 1Fh with the blink bit set gives 9Fh; no arrow key is needed for it to count as a
  // change.
  EXPECT_EQ(CellAt(blinking, 5, 9).attr, 0x9F);
  EXPECT_EQ(HeadlessPlatform::RowText(At(question), 20), "Keep the new setup?");
  EXPECT_EQ(HeadlessPlatform::RowText(At(question), 23), "Changes made");
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_EQ(toolkit.activeColors[roleCommand], 0x9F);
  EXPECT_EQ(toolkit.colorSet[roleCommand], 0x9F);
}

TEST_F(ColoursTest, ScheduleRoleIsMarkedAndRedrawnAtItsWidth) {
  Keys("SC");  // "Critical", 0Ch
  size_t choosing = Mark();
  // Down adds 16 to the default 0Ch, which gives 1Ch: the same foreground on the next background.
  Keys(Down + Enter);
  size_t chosen = Mark();
  Keys("QQy");
  DisplayOptions();

  EXPECT_EQ(CellAt(choosing, 23, 7).ch, kRoleMark);
  EXPECT_EQ(CellAt(choosing, 23, 7).attr, kRoleMarkAttr);
  ExpectChoiceBoxAround(choosing, 0x0C);
  EXPECT_EQ(HeadlessPlatform::TextAt(At(chosen), 25, 7, 15), "Critical  =====");
  // Schedule labels with a line sample are 15 cells wide, so the redraw must reach column 39 and
  // leave column 40 as it was.
  for (int col = 25; col < 40; ++col) {
    EXPECT_EQ(CellAt(chosen, col, 7).attr, 0x1C) << col;
  }
  EXPECT_EQ(CellAt(chosen, 40, 7).attr, 0x07);  // nothing past the label
  EXPECT_EQ(CellAt(chosen, 23, 7).ch, ' ');
  EXPECT_EQ(HeadlessPlatform::RowText(At(chosen), 20), "Set critical color");
  EXPECT_EQ(toolkit.colorSet[roleCritical], 0x1C);
}

// ---------------------------------------------------------------------------------------
// Leaving: the keep question.

TEST_F(ColoursTest, NothingIsAskedWhenTheSetupIsAsItWas) {
  struct Case {
    const char* name;
    std::string keys;  ///< up to the last "Quit" of the display options menu
  };
  // What counts is the setup at the end compared with the one on entry, not whether the grid was
  // used. Right then Left returns to the start, Esc drops the moves, and "D" restores changes made
  // in both role menus.
  const Case cases[] = {
      {"nothing chosen", ""},
      {"role left with Esc", "MN" + Right + Right + Esc + "Q"},
      {"role entered unchanged", "MN" + Enter + "Q"},
      {"back to the start colour", "MN" + Right + Left + Enter + "Q"},
      {"Defaults after changes",
       "MN" + Right + Enter + "C" + Right + Enter + "QSN" + Down + Enter + "QD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitToolkitState();
    screen.sounds.clear();
    Keys(c.keys);
    // Marked before the final Quit, because leaving clears the screen and the labels could no
    // longer be checked.
    size_t last = Mark();
    Keys("Q");
    DisplayOptions();
    // The keep question beeps when it appears, so silence shows that it was not asked.
    EXPECT_EQ(Sounds(), 0);
    EXPECT_TRUE(std::equal(kDefaultColorSet, kDefaultColorSet + kRoleCount, toolkit.activeColors));
    EXPECT_TRUE(std::equal(kDefaultColorSet, kDefaultColorSet + kRoleCount, toolkit.colorSet));
    // Every label is back in its own colour.
    for (const Label& label : kLabels) {
      EXPECT_EQ(CellAt(last, label.col, label.row).attr, kDefaultColorSet[label.role])
          << label.text;
    }
  }
}

TEST_F(ColoursTest, AnsweringNoOrEscKeepsNothing) {
  // Enter is among the answers that keep nothing, so accepting the question without a choice
  // discards the changes.
  for (const std::string& answer : {std::string("n"), Esc, Enter}) {
    SCOPED_TRACE(static_cast<int>(answer[0]));
    InitToolkitState();
    Keys("MN" + Right + Enter + "QQ" + answer);
    DisplayOptions();
    // The role had already taken the new colour while the menus were open, so refusing has to put
    // the old one back in the active table too.
    EXPECT_EQ(toolkit.activeColors[roleNormal], kDefaultColorSet[roleNormal]);
    EXPECT_EQ(toolkit.colorSet[roleNormal], kDefaultColorSet[roleNormal]);
  }
}

TEST_F(ColoursTest, KeptSetupGoesToTheTableOfTheActiveMode) {
  for (bool colourMode : {true, false}) {
    SCOPED_TRACE(colourMode);
    InitToolkitState();
    SetColorMode(colourMode);
    // Read after SetColorMode, since the active table then holds the colours of the chosen mode,
    // and the expected result is one step on from there.
    const uint8_t start = toolkit.activeColors[roleNormal];
    Keys("MN" + Right + Enter + "QQy");
    DisplayOptions();
    const uint8_t kept = StepGridColor(start, 1);
    EXPECT_EQ(toolkit.activeColors[roleNormal], kept);
    // Only the table of the active mode takes the new value; the other one keeps its default, so a
    // choice made in one mode does not change the other.
    EXPECT_EQ(toolkit.colorSet[roleNormal], colourMode ? kept : kDefaultColorSet[roleNormal]);
    EXPECT_EQ(toolkit.monoSet[roleNormal], colourMode ? kDefaultMonoSet[roleNormal] : kept);
    EXPECT_EQ(toolkit.colorOn, colourMode);
  }
}

}  // namespace
