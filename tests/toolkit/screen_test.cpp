/*
 * Checks drawing, clearing, beeping and key decoding against a headless screen, plus a few text
 * helpers that need no screen. Tests draw with known text and attributes, then read cells back,
 * often with one just outside the target to catch overruns. Settings live in the shared toolkit
 * object, so a test puts blankAttr, errorText or a colour in place before the call that uses it.
 */
#include "support/screen_test.h"

#include <string>

class ScreenOutput : public ScreenTest {};

TEST_F(ScreenOutput, ShowTextCutsAndPadsInTheRoleColour) {
  ShowText("abcdef", 2, 3, 4, roleData);
  EXPECT_EQ(screen.TextAt(2, 3, 5), "abcd ");
  // Width 4 from column 2 covers columns 2 to 5, so column 6 must keep the 0x07 it had.
  EXPECT_EQ(screen.AttrAt(5, 3), 0x0B);
  EXPECT_EQ(screen.AttrAt(6, 3), 0x07);
  // An empty text still paints its full width, while the width of 0 further down paints nothing.
  ShowText("", 0, 4, 3, roleError);
  EXPECT_EQ(screen.AttrAt(2, 4), 0x4F);
  EXPECT_EQ(screen.AttrAt(3, 4), 0x07);
  ShowText("xyz", 0, 5, 0, roleError);
  EXPECT_EQ(screen.RowText(5), "");
  ShowText("corner", 79, 24, 1, roleTitle);  // the last cell can be written
  EXPECT_EQ(screen.TextAt(79, 24, 1), "c");
}

TEST_F(ScreenOutput, MonochromeRolesAndSwitching) {
  SetColorMode(false);
  ShowText("x", 0, 0, 1, roleCommand);
  EXPECT_EQ(screen.AttrAt(0, 0), 0x78);
  EXPECT_FALSE(toolkit.colorOn);
  // Changed while monochrome is on; the switch back to colour loads activeColors from colorSet, so
  // the new value shows up there.
  toolkit.colorSet[roleCommand] = 0x2E;
  SetColorMode(true);
  EXPECT_EQ(toolkit.activeColors[roleCommand], 0x2E);
  EXPECT_TRUE(toolkit.colorOn);
}

TEST_F(ScreenOutput, ClearingUsesTheBlankAttributeAndMovesTheCursor) {
  toolkit.blankAttr = 0x17;
  ShowText("abc", 0, 3, 3, roleData);
  ClearToLineEnd(1, 3);
  EXPECT_EQ(screen.RowText(3), "a");
  EXPECT_EQ(screen.AttrAt(1, 3), 0x17);
  int col = 0;
  int row = 0;
  GetCursor(col, row);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 3);
  ClearFromRow(20);
  GetCursor(col, row);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 20);
  EXPECT_EQ(screen.AttrAt(79, 24), 0x17);
  EXPECT_EQ(screen.AttrAt(79, 19), 0x07);
}

TEST_F(ScreenOutput, HideCursorMakesItsCellBlackOnBlack) {
  ShowText("abc", 77, 23, 3, roleInfo);
  HideCursor(79, 23);
  EXPECT_EQ(screen.AttrAt(79, 23), 0x00);
  // The character stays in its cell; only the colours hide it.
  EXPECT_EQ(screen.TextAt(79, 23, 1), "c");
  EXPECT_EQ(ReadCellAttribute(), 0x00);
}

TEST_F(ScreenOutput, BeepKinds) {
  struct Case {
    int kind;
    std::vector<ToneStep> tones;
  };
  // Kinds 0 and -1 are silent, and 7 falls back to the tone of kind 1.
  const Case cases[] = {
      {0, {}},
      {-1, {}},
      {1, {{2200, 300}}},
      {2, {{2200, 100}, {1100, 100}, {2200, 100}}},
      {3, {{500, 500}}},
      {7, {{2200, 300}}},
  };
  for (const Case& c : cases) {
    screen.sounds.clear();
    Beep(c.kind);
    // A beep of several steps still counts as one sound. The size assertions stop the test before
    // an index could run past the end.
    ASSERT_EQ(screen.sounds.size(), c.tones.empty() ? 0u : 1u) << c.kind;
    if (!c.tones.empty()) {
      ASSERT_EQ(screen.sounds[0].size(), c.tones.size()) << c.kind;
      for (size_t i = 0; i < c.tones.size(); ++i) {
        EXPECT_EQ(screen.sounds[0][i].frequency, c.tones[i].frequency) << c.kind;
        EXPECT_EQ(screen.sounds[0][i].milliseconds, c.tones[i].milliseconds) << c.kind;
      }
    }
  }
}

TEST_F(ScreenOutput, ReadCommandKeyCodes) {
  struct Case {
    std::string key;
    uint8_t ch;
    uint8_t code;
  };
  // Plain keys come back in ch with keyNone, most extended keys in code with ch 0. CtrlLeft has no
  // code of its own, so its second byte, 0x73, is passed on in ch.
  const Case cases[] = {
      {"a", 'a', keyNone},      {keys::Enter, 13, keyNone},
      {keys::Left, 0, keyLeft}, {keys::Right, 0, keyRight},
      {keys::Up, 0, keyUp},     {keys::Down, 0, keyDown},
      {keys::PgUp, 0, keyPgUp}, {keys::PgDn, 0, keyPgDn},
      {keys::Home, 0, keyHome}, {keys::End, 0, keyEnd},
      {keys::Del, 0, keyDel},   {keys::Ins, 0, keyIns},
      {keys::F(1), 0, keyF1},   {keys::F(10), 0, keyF10},
      {keys::F(8), 0, 18},      {keys::CtrlLeft, 0x73, keyNone},
  };
  for (const Case& c : cases) {
    Keys(c.key);
    CommandKey key = ReadCommandKey();
    EXPECT_EQ(key.ch, c.ch) << static_cast<int>(c.key.back());
    EXPECT_EQ(key.code, c.code) << static_cast<int>(c.key.back());
  }
}

TEST_F(ScreenOutput, PendingErrorIsShownOnceAndKeysTypedAheadAreDropped) {
  toolkit.errorText.Set("E22-No more room in memory");
  screen.TypeAhead("xyz");  // typed before the message appeared: not an acknowledgement
  Keys("k");
  ShowPendingError(23);
  EXPECT_EQ(screen.TextAt(0, 23, 26), "E22-No more room in memory");
  EXPECT_EQ(screen.TextAt(53, 23, 25), "Press any key to continue");
  EXPECT_EQ(screen.AttrAt(0, 23), 0x4F);
  EXPECT_EQ(screen.AttrAt(78, 23), 0x4F);
  EXPECT_TRUE(toolkit.errorText.Empty());
  EXPECT_EQ(ErrorBeeps(), 1);
  ShowPendingError(23);  // nothing pending: no beep, no key read
  EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(ScreenOutput, StartupBannerKeepsTheBlankAttribute) {
  // Differs from the usual 0x07, so finding 0x1E in blankAttr and on row 24 proves that
  // StartToolkit took it from this cell.
  screen.grid.cells[0][0].attr = 0x1E;  // the attribute found under the cursor
  StartToolkit();
  EXPECT_EQ(toolkit.blankAttr, 0x1E);
  EXPECT_EQ(screen.RowText(0), std::string(28, ' ') + "Z e n t r o v a");
  EXPECT_EQ(screen.RowText(2), std::string(19, ' ') + "Version 1.20");
  EXPECT_EQ(screen.RowText(20), "Loading...");
  EXPECT_EQ(screen.AttrAt(28, 0), 0x1E);
  EXPECT_EQ(screen.AttrAt(70, 24), 0x1E);
  EXPECT_EQ(toolkit.versionNumber, 120);
}

TEST(TextHelpers, DigitsAndUpperCase) {
  EXPECT_EQ(DigitCount(0), 1);
  EXPECT_EQ(DigitCount(-5), 1);
  EXPECT_EQ(DigitCount(9), 1);
  EXPECT_EQ(DigitCount(10), 2);
  EXPECT_EQ(DigitCount(32767), 5);
  EXPECT_EQ(DigitsValue("1234", 3), 123);
  EXPECT_EQ(DigitsValue("1234", 0), 0);
  // 99999 does not fit 16 bits: 99999 - 65536 = 34463, which reads as -31073 when signed.
  EXPECT_EQ(DigitsValue("99999", 5), static_cast<int16_t>(99999 & 0xFFFF));
  EXPECT_EQ(UpCase('a'), 'A');
  EXPECT_EQ(UpCase('z'), 'Z');
  EXPECT_EQ(UpCase('A'), 'A');
  // The brace follows z in ASCII, so it tests the upper end of the letter range.
  EXPECT_EQ(UpCase('{'), '{');
  EXPECT_TRUE(IsEscape(27));
  EXPECT_FALSE(IsEscape(13));
}
