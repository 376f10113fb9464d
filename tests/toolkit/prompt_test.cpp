/*
 * Drives the prompt area and its text, number and yes/no editors with scripted keys, then checks
 * what was drawn, stored and beeped. A test queues input with Keys, calls Ask, ShowPromptLines or
 * one editor, and compares the results. Two views of the screen are used: screensAtRead holds a
 * picture for each key read and so shows the field while the editor waits, and screen itself shows
 * what is left after the call. Ask works on the shared toolkit fields, so texts and answers have
 * to be set before it runs.
 */
#include <string>

#include "support/screen_test.h"

namespace {

class PromptTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Set after the base SetUp, so that nothing done there can replace it. From row 20 the normal
    // layout uses rows 20 to 23: prompt, help, input, status.
    toolkit.areaTop = 20;
  }
};

using namespace keys;

TEST_F(PromptTest, AskDrawsTheFourLinesAndKeepsTheAutomaticHelp) {
  toolkit.promptText.Set("Project title");
  toolkit.helpNote.Set("F1=Help");
  toolkit.statusText.Set("Status line");
  toolkit.textAnswer.Set("Design");
  Keys(Enter);
  // Starts as true so that the later EXPECT_FALSE proves Ask writes the flag itself.
  bool escaped = true;
  Ask(askText, 24, false, escaped);

  const CellGrid& waiting = screen.screensAtRead.back();
  EXPECT_EQ(HeadlessPlatform::TextAt(waiting, 0, 20, 14), "Project title ");
  EXPECT_EQ(waiting.cells[20][78].attr, 0x3F);
  // The help takes 37 columns and the gap 34, so the note fills columns 71 to 77 and column 78 is
  // a coloured blank.
  EXPECT_EQ(HeadlessPlatform::TextAt(waiting, 0, 21, 79),
            "Enter a string of up to 24 characters" + std::string(34, ' ') + "F1=Help ");
  EXPECT_EQ(waiting.cells[21][78].attr, 0x3F);
  EXPECT_EQ(HeadlessPlatform::TextAt(waiting, 0, 22, 25), "Design" + std::string(19, ' '));
  EXPECT_EQ(waiting.cells[22][23].attr, 0x0B);
  EXPECT_EQ(waiting.cells[22][24].attr, 0x07);  // the rest of the input line is cleared
  EXPECT_EQ(HeadlessPlatform::TextAt(waiting, 0, 23, 12), "Status line ");
  EXPECT_EQ(waiting.cells[23][79].attr, 0x00);
  EXPECT_EQ(waiting.cursorCol, 0);
  EXPECT_EQ(waiting.cursorRow, 22);

  EXPECT_FALSE(escaped);
  EXPECT_EQ(toolkit.textAnswer, "Design");
  // The generated help is stored back in helpText, where the next Ask would find it as if the
  // caller had set it.
  EXPECT_EQ(toolkit.helpText, "Enter a string of up to 24 characters");
}

TEST_F(PromptTest, AskChoosesHelpAndEditorByKind) {
  struct Case {
    int kind;
    int size;
    const char* help;
    const char* field;
  };
  // Only askText and askNumber have help and an editor of their own here; the other kinds listed
  // share the yes/no pair. The size goes into the help text of the first two.
  const Case cases[] = {
      {askText, 8, "Enter a string of up to 8 characters", "Design  "},
      {askNumber, 3, "Enter up to a 3 digit number", "12 "},
      {askDate, 0, "Press \"y\" or \"n\"", "NO "},
      {3, 0, "Press \"y\" or \"n\"", "NO "},
      {4, 0, "Press \"y\" or \"n\"", "NO "},
      {askYesNo, 0, "Press \"y\" or \"n\"", "NO "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    // Needed in each round: Ask leaves its generated help in helpText and prefers a text it finds
    // there, so the second case would otherwise show the help of the first.
    toolkit.helpText.Clear();
    toolkit.textAnswer.Set("Design");
    toolkit.numberAnswer = 12;
    toolkit.yesNoAnswer = false;
    Keys(Enter);
    bool escaped = true;
    Ask(c.kind, c.size, false, escaped);
    EXPECT_EQ(screen.RowText(21), c.help);
    EXPECT_EQ(HeadlessPlatform::TextAt(screen.screensAtRead.back(), 0, 22, 8)
                  .substr(0, std::string(c.field).size()),
              c.field);
    EXPECT_FALSE(escaped);
  }
}

TEST_F(PromptTest, AskShowsTheCallersHelpText) {
  toolkit.helpText.Set("Name of the project leader");
  Keys(Enter);
  bool escaped = false;
  Ask(askText, 20, false, escaped);
  EXPECT_EQ(screen.RowText(21), "Name of the project leader");
  EXPECT_EQ(toolkit.helpText, "Name of the project leader");
}

TEST_F(PromptTest, AskReportsEscapeAndKeepsTheOldAnswer) {
  toolkit.numberAnswer = 12;
  Keys("5" + Esc);
  bool escaped = false;
  Ask(askNumber, 3, false, escaped);
  EXPECT_TRUE(escaped);
  EXPECT_EQ(toolkit.numberAnswer, 12);
}

TEST_F(PromptTest, CompactLayoutUsesTheFirstAndLastLinesOnly) {
  toolkit.promptText.Set("Not shown");
  toolkit.statusText.Set("Not shown either");
  toolkit.helpNote.Set("Note");
  toolkit.numberAnswer = 12;
  // Rows 21 and 22 are filled beforehand because the compact layout uses just rows 20 and 23; a
  // write in between would spoil these texts.
  ShowText("row 21 stays", 0, 21, 12, roleNormal);
  ShowText("row 22 stays", 0, 22, 12, roleNormal);
  Keys(Enter);
  bool escaped = false;
  Ask(askNumber, 3, true, escaped);
  EXPECT_EQ(screen.RowText(20), "Enter up to a 3 digit number" + std::string(46, ' ') + "Note");
  EXPECT_EQ(screen.RowText(21), "row 21 stays");
  EXPECT_EQ(screen.RowText(22), "row 22 stays");
  EXPECT_EQ(screen.RowText(23), "12");
  EXPECT_EQ(screen.screensAtRead.back().cursorRow, 23);
}

TEST_F(PromptTest, PendingErrorInTheCompactLayoutCoversTheHelpLineUntilAKey) {
  toolkit.helpText.Set("Help");
  toolkit.helpNote.Set("Note");
  toolkit.errorText.Set("E5-Drive not ready");
  toolkit.yesNoAnswer = true;
  Keys("x" + Enter);  // the x only acknowledges the message
  bool escaped = false;
  Ask(askYesNo, 0, true, escaped);
  const CellGrid& shown = screen.screensAtRead[0];
  EXPECT_EQ(HeadlessPlatform::TextAt(shown, 0, 20, 78),
            "E5-Drive not ready" + std::string(35, ' ') + "Press any key to continue");
  EXPECT_EQ(shown.cells[20][0].attr, 0x4F);
  EXPECT_EQ(screen.RowText(20), "Help" + std::string(70, ' ') + "Note");
  EXPECT_EQ(screen.AttrAt(0, 20), 0x3F);
  // One beep belongs to the message. Had the x reached the yes/no editor as well, it would have
  // been refused with a second one.
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_TRUE(toolkit.errorText.Empty());
  EXPECT_TRUE(toolkit.yesNoAnswer);
}

TEST_F(PromptTest, PendingErrorInTheNormalLayoutGivesWayToTheStatusLine) {
  toolkit.helpText.Set("Help");
  toolkit.statusText.Set("Status");
  toolkit.errorText.Set("E5-Drive not ready");
  Keys("x" + Enter);
  bool escaped = false;
  Ask(askText, 10, false, escaped);
  // Here the message takes the last row, areaTop + 3, and the status text replaces it after the x.
  EXPECT_EQ(HeadlessPlatform::TextAt(screen.screensAtRead[0], 0, 23, 18), "E5-Drive not ready");
  EXPECT_EQ(screen.screensAtRead[0].cells[23][0].attr, 0x4F);
  EXPECT_EQ(screen.RowText(21), "Help");
  EXPECT_EQ(screen.RowText(23), "Status");
  EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(PromptTest, ShowPromptLinesGivesTheInputRowAndDrawsTheNoteOnRequest) {
  struct Case {
    int top;
    bool compact;
    bool withHelpNote;
    int inputRow;
    int helpRow;
  };
  // The normal layout puts the help at top + 1 and the input at top + 2; the compact one uses top
  // and top + 3. With top 21 the compact input row is 24, the last row of the screen.
  const Case cases[] = {
      {20, false, true, 22, 21},
      {20, false, false, 22, 21},
      {0, true, true, 3, 0},
      {21, true, false, 24, 21},
  };
  toolkit.helpText.Set("Help");
  toolkit.helpNote.Set("Note");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top * 10 + c.compact);
    toolkit.areaTop = static_cast<int16_t>(c.top);
    // Keeps text from the round before out of the comparison, such as the note in the case that
    // asks for none.
    ClearScreen();
    EXPECT_EQ(ShowPromptLines(c.compact, c.withHelpNote), c.inputRow);
    std::string note = c.withHelpNote ? std::string(70, ' ') + "Note" : "";
    EXPECT_EQ(screen.RowText(c.helpRow), "Help" + note);
  }
}

TEST_F(PromptTest, EditTextOutcomes) {
  struct Case {
    const char* name;
    const char* old;
    int size;
    std::string keys;
    const char* result;
    bool escaped;
    int beeps;
  };
  // EditText builds its result from a kept part and a typed part. Right keeps one more character
  // of the old text, Left gives one up, and the first typed character drops the rest. The typed
  // part may fill what the kept part leaves: with size 5, two Rights keep De, xyz takes the other
  // 3 cells and w beeps. With nothing typed, ENTER leaves the old text whole, even Design in a
  // field of 4. Typing and then erasing still counts as an edit, so the result is the kept part
  // alone.
  const Case cases[] = {
      {"kept part and typed text", "Design", 30, Right + Right + Right + "k" + Enter, "Desk", false,
       0},
      {"arrows alone change nothing", "Design", 30, Right + Right + Right + Enter, "Design", false,
       0},
      {"typed and erased gives the empty text", "Design", 30, "x" + Backspace + Enter, "", false,
       0},
      {"typed and erased keeps the kept part", "Design", 30,
       Right + Right + "x" + Backspace + Enter, "De", false, 0},
      {"typing replaces the old text", "Design", 30, "abc" + Enter, "abc", false, 0},
      {"Left takes back a kept character", "Design", 30, Right + Right + Right + Left + "x" + Enter,
       "Dex", false, 0},
      {"Left at the start does nothing", "Design", 30, Left + "a" + Enter, "a", false, 0},
      {"Right stops at the end of the old text", "ab", 10,
       Right + Right + Right + Right + "c" + Enter, "abc", false, 0},
      {"Right stops at the size; the full field refuses characters", "Design", 4,
       Right + Right + Right + Right + Right + "x" + Enter, "Design", false, 1},
      {"a character beyond the size beeps", "", 3, "abcd" + Enter, "abc", false, 1},
      {"the room is what the kept part leaves", "Design", 5, Right + Right + "xyzw" + Enter,
       "Dexyz", false, 1},
      {"Backspace with nothing typed beeps", "ab", 10, Backspace + Enter, "ab", false, 1},
      {"ESC keeps the old text", "Design", 30, "xy" + Esc, "Design", true, 0},
      {"ESC after arrows keeps the old text", "Design", 30, Right + Esc, "Design", true, 0},
      {"arrows after typing beep", "Design", 30, "x" + Right + Left + Enter, "x", false, 2},
      {"other extended keys beep", "Design", 30, Up + F(1) + Del + Enter, "Design", false, 3},
      {"an extended key is never typed", "ab", 10, CtrlLeft + Enter, "ab", false, 1},
      {"control characters beep", "ab", 10, std::string("\t") + Enter, "ab", false, 1},
      {"blanks and punctuation are typed", "", 10, " a-b~" + Enter, " a-b~", false, 0},
      {"letters of the PC character set are typed", "", 10, "Caf\x82 \x80\xFE" + Enter,
       "Caf\x82 \x80\xFE", false, 0},
      {"DEL and FFh beep", "", 10, "a\x7F\xFF" + Enter, "a", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter runs on through the whole test, so a case is judged by the difference.
    int beepsBefore = ErrorBeeps();
    BoundedString<80> s(c.old);
    Keys(c.keys);
    // Starts as the opposite of the expected value, so a call that left the flag alone would fail.
    bool escaped = !c.escaped;
    EditText(escaped, 5, 3, s, c.size);
    EXPECT_EQ(s, c.result);
    EXPECT_EQ(escaped, c.escaped);
    EXPECT_EQ(ErrorBeeps() - beepsBefore, c.beeps);
  }
}

TEST_F(PromptTest, EditTextFillsTheRoomWithDotsAndShowsTheResultAtTheEnd) {
  BoundedString<80> s("Design");
  Keys(Right + Right + Right + "k" + Enter);
  bool escaped = false;
  EditText(escaped, 5, 3, s, 10);
  const CellGrid& typing = screen.screensAtRead.back();
  EXPECT_EQ(HeadlessPlatform::TextAt(typing, 5, 3, 10), "Desk......");
  EXPECT_EQ(typing.cells[3][14].attr, 0x0B);
  EXPECT_EQ(typing.cursorCol, 9);
  // A Right takes two reads, so three of them use pictures 0 to 5 and picture 6 is the wait for
  // the k. The cursor is at 5 + 3 kept characters, and no dots are drawn until something is typed.
  EXPECT_EQ(screen.screensAtRead[6].cursorCol, 8);  // after three Rights, before the k
  EXPECT_EQ(HeadlessPlatform::TextAt(screen.screensAtRead[6], 5, 3, 10), "Design    ");
  // The field spans columns 5 to 14, so the eleventh cell lies beyond it. On ENTER the dots turn
  // into blanks.
  EXPECT_EQ(screen.TextAt(5, 3, 11), "Desk       ");
  EXPECT_EQ(screen.AttrAt(14, 3), 0x0B);
  EXPECT_EQ(screen.AttrAt(15, 3), 0x07);
}

TEST_F(PromptTest, EditTextBackspaceBlanksTheErasedCell) {
  BoundedString<80> s;
  Keys("xy" + Backspace + Enter);
  bool escaped = false;
  EditText(escaped, 0, 0, s, 5);
  // After xy the field reads xy... and Backspace puts a blank, not a dot, in column 1.
  EXPECT_EQ(HeadlessPlatform::TextAt(screen.screensAtRead.back(), 0, 0, 5), "x ...");
  EXPECT_EQ(screen.screensAtRead.back().cursorCol, 1);
  EXPECT_EQ(screen.TextAt(0, 0, 5), "x    ");
}

TEST_F(PromptTest, EditIntegerOutcomes) {
  struct Case {
    const char* name;
    int16_t value;
    int size;
    std::string keys;
    int16_t result;
    bool escaped;
    int beeps;
  };
  // A typed digit starts a new number, and digits past the size are refused: 1234 in 3 cells gives
  // 123 and one beep. Unlike in EditText, erasing all that was typed brings the old value back, so
  // 5 and Backspace leave 12. A typed 0 is a real entry and does replace the 12.
  const Case cases[] = {
      {"ENTER alone keeps the value", 12, 3, Enter, 12, false, 0},
      {"a digit replaces the value", 12, 3, "7" + Enter, 7, false, 0},
      {"a digit beyond the size beeps", 12, 3, "1234" + Enter, 123, false, 1},
      {"all digits erased keeps the value", 12, 3, "5" + Backspace + Enter, 12, false, 0},
      {"Backspace erases the last digit", 12, 3, "56" + Backspace + Enter, 5, false, 0},
      {"Backspace with nothing typed beeps", 12, 3, Backspace + Enter, 12, false, 1},
      {"letters, signs and arrows beep", 12, 3, "a-" + Right + Enter, 12, false, 3},
      {"ESC keeps the value", 12, 3, "99" + Esc, 12, true, 0},
      {"leading zeros", 12, 3, "007" + Enter, 7, false, 0},
      {"four digits", 0, 4, "9999" + Enter, 9999, false, 0},
      {"zero", 12, 1, "0" + Enter, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int beepsBefore = ErrorBeeps();
    int16_t value = c.value;
    Keys(c.keys);
    bool escaped = !c.escaped;
    EditInteger(escaped, 2, 1, value, c.size);
    EXPECT_EQ(value, c.result);
    EXPECT_EQ(escaped, c.escaped);
    EXPECT_EQ(ErrorBeeps() - beepsBefore, c.beeps);
  }
}

TEST_F(PromptTest, EditIntegerShowsTheValueDotsAndTheResult) {
  int16_t value = -5;
  Keys("7" + Enter);
  bool escaped = false;
  EditInteger(escaped, 2, 1, value, 4);
  EXPECT_EQ(HeadlessPlatform::TextAt(screen.screensAtRead[0], 2, 1, 4), "-5  ");
  EXPECT_EQ(HeadlessPlatform::TextAt(screen.screensAtRead.back(), 2, 1, 4), "7...");
  EXPECT_EQ(screen.screensAtRead.back().cursorCol, 3);
  EXPECT_EQ(screen.TextAt(2, 1, 4), "7   ");
  EXPECT_EQ(screen.AttrAt(5, 1), 0x0B);
}

TEST_F(PromptTest, EditYesNoOutcomes) {
  struct Case {
    const char* name;
    bool start;
    std::string keys;
    bool result;
    bool escaped;
    int beeps;
    const char* shown;
  };
  // Y and N in either case end the call without ENTER, so those scripts hold no further key. ENTER
  // and ESC both leave the answer as it was and differ only in the escaped flag.
  const Case cases[] = {
      {"N ends at once", true, "N", false, false, 0, "NO "},
      {"lower-case n", true, "n", false, false, 0, "NO "},
      {"y", false, "y", true, false, 0, "YES"},
      {"ENTER keeps the answer", true, Enter, true, false, 0, "YES"},
      {"ESC keeps the answer", true, Esc, true, true, 0, "YES"},
      {"other keys beep and wait", true, "X" + Enter, true, false, 1, "YES"},
      {"extended keys beep", false, Up + F(2) + "Y", true, false, 2, "YES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int beepsBefore = ErrorBeeps();
    bool answer = c.start;
    Keys(c.keys);
    bool escaped = !c.escaped;
    EditYesNo(escaped, 10, 5, answer);
    EXPECT_EQ(answer, c.result);
    EXPECT_EQ(escaped, c.escaped);
    EXPECT_EQ(ErrorBeeps() - beepsBefore, c.beeps);
    // The answer fills three cells, so NO gets a blank that wipes the S of YES and carries the
    // field colour.
    EXPECT_EQ(screen.TextAt(10, 5, 3), c.shown);
    EXPECT_EQ(screen.AttrAt(12, 5), 0x0B);
  }
}

}  // namespace
