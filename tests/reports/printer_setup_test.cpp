/*
 * Drives the printer setup form with scripted keys and checks its screens and the stored settings.
 * Each test queues its input with Keys before it calls PrinterSetupForm, which reads the queue
 * until Q, or Enter on Quit, ends it. A mark from KeyMark, taken between two calls of Keys, stands
 * for the screen as it looks when the next queued key is read, so marks are set beforehand and
 * looked up after the form returns. Tests with a table of cases reset the project for each one.
 */
#include <string>
#include <vector>

#include "reports_test.h"

using keys::Enter;
using keys::Esc;

namespace {

class PrinterSetupTest : public ReportsTest {
 protected:
  PrinterSetup& Printer() { return project.printerSetup; }
  std::string Row(size_t mark, int row) const {
    return HeadlessPlatform::RowText(screen.ScreenAtKey(mark), row);
  }
  std::string TextAt(size_t mark, int col, int row, int count) const {
    return HeadlessPlatform::TextAt(screen.ScreenAtKey(mark), col, row, count);
  }
  /// A number as the form shows it after a change: six cells wide.
  static std::string Field(int value) {
    // The value must print in at most six characters: the subtraction is unsigned and would wrap
    // round for a longer one. 51 becomes "51" and four blanks.
    std::string text = std::to_string(value);
    return text + std::string(6 - text.size(), ' ');
  }
  /// Whether slot i of the menu in the prompt area is highlighted.
  bool SlotIsCurrent(size_t mark, int i) const {
    // The menu has five slots to a row, each 16 columns wide, from screen row 21 on. Slot 8 gives
    // row 21 + 8 / 5 = 22 and column 16 * 3 = 48. One cell's attribute stands for the whole slot.
    uint8_t attr = screen.ScreenAtKey(mark).cells[21 + i / 5][16 * (i % 5)].attr;
    return attr == toolkit.activeColors[roleCommand];
  }
};

TEST_F(PrinterSetupTest, FormShowsEveryFieldAndQuitLeavesItUnchanged) {
  Printer().setupCount = 2;
  Printer().setupCodes[0] = 27;
  Printer().setupCodes[1] = 64;
  size_t form = screen.KeyMark();
  Keys("Q");
  PrinterSetupForm();

  EXPECT_EQ(Row(form, 0), "Printer Setup:");
  EXPECT_EQ(Row(form, 2), "            File name=LPT1:");
  EXPECT_EQ(Row(form, 3), "           Page width=79");
  EXPECT_EQ(Row(form, 4), "          Page length=66");
  EXPECT_EQ(Row(form, 5), "           Top margin=3");
  EXPECT_EQ(Row(form, 6), "        Bottom margin=3");
  EXPECT_EQ(Row(form, 7), "        Single sheets=No");
  EXPECT_EQ(Row(form, 8), "       Use form feeds=No");
  EXPECT_EQ(Row(form, 9), " Initial setup string=27,64");
  EXPECT_EQ(screen.ScreenAtKey(form).cells[2][0].attr, toolkit.activeColors[roleMenuText]);
  EXPECT_EQ(screen.ScreenAtKey(form).cells[2][22].attr, toolkit.activeColors[roleData]);
  EXPECT_EQ(Row(form, 20), "Where to send reports, normally LPT1:");
  EXPECT_TRUE(SlotIsCurrent(form, 0));
  EXPECT_EQ(Printer().printerFile, "LPT1:");
}

TEST_F(PrinterSetupTest, HighlightMovesToTheNextItemAfterEachCommand) {
  Keys("U" + Esc);
  size_t afterUseFF = screen.KeyMark();
  Keys("I" + Esc);
  size_t afterInitstring = screen.KeyMark();
  Keys(Enter);  // Enter on the highlighted item: Quit
  PrinterSetupForm();
  EXPECT_TRUE(SlotIsCurrent(afterUseFF, 8));
  EXPECT_TRUE(SlotIsCurrent(afterInitstring, 9));
}

TEST_F(PrinterSetupTest, NumbersAreCheckedAgainstTheirRanges) {
  struct Case {
    const char* name;
    int16_t topMargin, bottomMargin;
    std::string command;  // the menu letter
    std::string refused;  // typed first, refused
    std::string error;    // the message for it
    int16_t accepted;     // typed next
  };
  // Some limits depend on other fields. The length must be at least both margins plus 12: 10 + 10
  // + 12 = 32, or 3 + 3 + 12 = 18. A margin may be at most the page length less the other margin
  // and 12: 66 - 3 - 12 = 51 for the top, 66 - 10 - 12 = 44 for the bottom. The accepted values
  // are themselves limits, so both ends count as inside.
  const Case cases[] = {
      {"width too small", 3, 3, "W", "78", "E69-Width must be between 79 and 218", 218},
      {"width too large", 3, 3, "W", "219", "E69-Width must be between 79 and 218", 79},
      {"length below margins", 10, 10, "L", "30", "E69-Length must be between 32 and 255", 32},
      {"length too large", 3, 3, "L", "256", "E69-Length must be between 18 and 255", 255},
      {"top margin", 3, 3, "T", "52", "E69-Topmargin must be between 0 and 51", 51},
      {"bottom margin", 10, 3, "B", "45", "E69-Botmargin must be between 0 and 44", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProject();
    Printer().topMargin = c.topMargin;
    Printer().bottomMargin = c.bottomMargin;
    Keys(c.command + c.refused + Enter);
    size_t error = screen.KeyMark();
    Keys(" " + std::to_string(c.accepted) + Enter);
    size_t shown = screen.KeyMark();
    Keys("Q");
    PrinterSetupForm();

    EXPECT_EQ(TextAt(error, 0, 20, static_cast<int>(c.error.size())), c.error);
    const int16_t values[] = {Printer().pageWidth, Printer().pageLength, Printer().topMargin,
                              Printer().bottomMargin};
    // The letters stand in the order of `values` and of the form's rows, so one index serves both:
    // T is at 2, which picks topMargin and screen row 3 + 2 = 5.
    const std::string commands = "WLTB";
    int field = static_cast<int>(commands.find(c.command));
    EXPECT_EQ(values[field], c.accepted);
    EXPECT_EQ(TextAt(shown, 22, 3 + field, 6), Field(c.accepted));
  }
}

TEST_F(PrinterSetupTest, NumberPromptShowsTheExplanationAndEscapeKeepsTheValue) {
  Keys("W");
  size_t asked = screen.KeyMark();
  Keys("100" + Esc + "Q");
  PrinterSetupForm();
  EXPECT_EQ(Row(asked, 20), "Printer width in columns?");
  EXPECT_EQ(Printer().pageWidth, 79);
}

TEST_F(PrinterSetupTest, SheetsAndFormFeedsAreYesNoAnswers) {
  Keys("S");
  size_t asked = screen.KeyMark();
  Keys("y");
  size_t shown = screen.KeyMark();
  Keys("U" + Esc + "Q");
  PrinterSetupForm();
  EXPECT_EQ(Row(asked, 20), "Are you using single sheets of paper?");
  EXPECT_TRUE(Printer().singleSheets);
  EXPECT_FALSE(Printer().useFormFeeds);
  EXPECT_EQ(Row(shown, 7), "        Single sheets=Yes");
}

TEST_F(PrinterSetupTest, FileNameDialogTakesDevicesAndTextFileNames) {
  struct Case {
    std::string typed;
    std::string error;    // empty when the name is taken
    std::string offered;  // the answer offered again after the error
    std::string stored;   // printerFile afterwards
  };
  // Names are stored in upper case. A device may be typed without its colon, and a name without an
  // extension gets .TXT; the extension .b and an empty base name are refused. A refused answer
  // leaves the LPT1: of the fresh project.
  const Case cases[] = {
      {"lpt2", "", "", "LPT2:"},
      {"com1:", "", "", "COM1:"},
      {"report", "", "", "REPORT.TXT"},
      {"x.txt", "", "", "X.TXT"},
      {"plan_2", "", "", "PLAN_2.TXT"},
      {"prn:", "E70-Illegal print device name", "PRN:", "LPT1:"},
      {"lpt4:", "E70-Illegal print device name", "LPT4:", "LPT1:"},
      {"my-file", "E7-Illegal filename", "MY-FILE", "LPT1:"},
      {".txt", "E7-Illegal filename", ".TXT", "LPT1:"},
      {"a.b", "E7-Illegal filename", "A.B", "LPT1:"},
      {"", "E20-Name can't be blank", "", "LPT1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ResetProject();
    // An empty answer: the old name is erased with Backspace after one typed character.
    Keys("F" + (c.typed.empty() ? "x" + keys::Backspace : c.typed) + Enter);
    size_t after = screen.KeyMark();
    if (!c.error.empty()) {
      Keys(" ");  // the error is shown until a key is pressed
      Keys(Esc);
    }
    Keys("Q");
    PrinterSetupForm();
    EXPECT_EQ(Printer().printerFile, c.stored);
    if (c.error.empty()) {
      EXPECT_EQ(TextAt(after, 22, 2, 15), c.stored + std::string(15 - c.stored.size(), ' '));
    } else {
      EXPECT_EQ(TextAt(after, 0, 23, static_cast<int>(c.error.size())), c.error);
      // Marks count keys, so after + 1 is the screen when Esc is read, once the space has
      // dismissed the error.
      EXPECT_EQ(TextAt(after + 1, 0, 22, 8), c.offered + std::string(8 - c.offered.size(), ' '));
    }
  }
}

TEST_F(PrinterSetupTest, FileNameDialogOffersTheNameWithoutItsExtension) {
  Printer().printerFile.Set("REPORT.TXT");
  Keys("F");
  size_t asked = screen.KeyMark();
  // Only the offered text loses the extension: taking REPORT with Enter adds .TXT again.
  Keys(Enter + "Q");
  PrinterSetupForm();
  EXPECT_EQ(Row(asked, 20), "Send reports to what file?  (ESC to cancel)");
  EXPECT_EQ(Row(asked, 22), "REPORT");
  EXPECT_EQ(Row(asked, 23), "Disk file or COM1:, COM2:, LPT1:, LPT2:, LPT3:");
  EXPECT_EQ(Printer().printerFile, "REPORT.TXT");
}

TEST_F(PrinterSetupTest, SetupStringDialogParsesTheSequence) {
  struct Case {
    std::string typed;
    std::string error;  // empty when the sequence is taken
    std::vector<int16_t> codes;
  };
  // An empty place between commas counts as 0, but one after the last comma adds nothing. A lone 0
  // means no codes, while 0,0 stores two zeros. Numbers past the eighth are dropped. Blanks are
  // illegal, and a refused sequence leaves the old code 7 in place.
  const Case cases[] = {
      {"27,64", "", {27, 64}},
      {"0", "", {}},
      {"", "", {}},
      {"27,", "", {27}},
      {"27,,64", "", {27, 0, 64}},
      {"0,0", "", {0, 0}},
      {"1,2,3,4,5,6,7,8,9", "", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"1,2,3,4,5,6,7,8,999", "", {1, 2, 3, 4, 5, 6, 7, 8}},  // a dropped number is not checked
      {"300", "E69-Values must be between 0 and 255", {7}},
      {"99999999", "E69-Values must be between 0 and 255", {7}},
      {"27;64", "E72-Illegal character in sequence", {7}},
      {"27, 64", "E72-Illegal character in sequence", {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ResetProject();
    ResetReportOutput();
    Printer().setupCount = 1;
    Printer().setupCodes[0] = 7;
    // Set to true so that both outcomes can be seen: a sequence that is taken clears the flag, a
    // refused one leaves it set.
    reportOutput.paperAligned = true;
    Keys("I" + (c.typed.empty() ? "x" + keys::Backspace : c.typed) + Enter);
    size_t after = screen.KeyMark();
    if (!c.error.empty()) {
      Keys(" " + Esc);
    }
    Keys("Q");
    PrinterSetupForm();
    ASSERT_EQ(Printer().setupCount, static_cast<int16_t>(c.codes.size()));
    std::string shown;
    // All eight slots are checked, not just setupCount of them: those past the count must be 0.
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(Printer().setupCodes[i], i < c.codes.size() ? c.codes[i] : 0) << i;
      if (i < c.codes.size()) {
        shown += (i > 0 ? "," : "") + std::to_string(c.codes[i]);
      }
    }
    if (c.error.empty()) {
      EXPECT_EQ(Row(after, 9), " Initial setup string=" + shown);
      EXPECT_FALSE(reportOutput.paperAligned);
    } else {
      EXPECT_EQ(TextAt(after, 0, 23, static_cast<int>(c.error.size())), c.error);
      EXPECT_EQ(Row(after + 1, 22), c.typed);  // asked again with the typed text
      EXPECT_TRUE(reportOutput.paperAligned);
    }
  }
}

}  // namespace
