// The printer setup: where reports go, the shape of a page and the string of codes sent
// to the printer before it prints.
#include <string>

#include "reports/reports.h"

namespace {

constexpr int kValueCol = 22;
constexpr int kFileNameWidth = 15;
constexpr int kNumberWidth = 6;
constexpr int kMinPageWidth = 79;
constexpr int kMaxPageLength = 255;
constexpr int kMinBodyLines = 12;
constexpr int kMaxSetupCodes = 8;
constexpr int kMaxSetupValue = 255;
constexpr int16_t kNumberCap = 32767;

// The values index the menu slots, whose texts AskSetupNumber reads back. Slot 7 is left empty,
// and NextSlot steps over it.
enum SetupSlot : int16_t {
  slotFilename = 0,
  slotWidth = 1,
  slotLength = 2,
  slotTopmargin = 3,
  slotBotmargin = 4,
  slotSheets = 5,
  slotUseFF = 6,
  slotInitstring = 8,
  slotQuit = 9,
};

// ShowForm draws label i on row rowFileName + i, so these rows must stay consecutive and in the
// order of its labels.
enum FormRow : int {
  rowFileName = 2,
  rowWidth = 3,
  rowLength = 4,
  rowTopMargin = 5,
  rowBottomMargin = 6,
  rowSheets = 7,
  rowFormFeeds = 8,
  rowSetupString = 9,
};

PrinterSetup& Setup() {
  return project.printerSetup;
}

const char* YesNoText(bool value) {
  return value ? "Yes" : "No";
}

// Gives the same comma-separated form that ParseSetupCodes reads, so SetupStringDialog can offer
// it for editing. No codes give an empty text.
std::string SetupCodesText() {
  std::string text;
  for (int i = 0; i < Setup().setupCount && i < kMaxSetupCodes; ++i) {
    if (i > 0) {
      text += ",";
    }
    text += std::to_string(Setup().setupCodes[i]);
  }
  return text;
}

void ShowValue(std::string_view value, int row, int width) {
  ShowText(value, kValueCol, row, width, roleData);
}

void ShowWholeValue(std::string_view value, int row) {
  ShowValue(value, row, static_cast<int>(value.size()));
}

void ShowForm() {
  ClearScreen();
  ShowText("Printer Setup:", 0, 0, 14, roleTitle);
  const char* const labels[] = {
      "            File name=", "           Page width=", "          Page length=",
      "           Top margin=", "        Bottom margin=", "        Single sheets=",
      "       Use form feeds=", " Initial setup string="};
  for (int i = 0; i < 8; ++i) {
    ShowText(labels[i], 0, rowFileName + i, kValueCol, roleMenuText);
  }
  const PrinterSetup& setup = Setup();
  ShowWholeValue(setup.printerFile.View(), rowFileName);
  ShowWholeValue(std::to_string(setup.pageWidth), rowWidth);
  ShowWholeValue(std::to_string(setup.pageLength), rowLength);
  ShowWholeValue(std::to_string(setup.topMargin), rowTopMargin);
  ShowWholeValue(std::to_string(setup.bottomMargin), rowBottomMargin);
  ShowWholeValue(YesNoText(setup.singleSheets), rowSheets);
  ShowWholeValue(YesNoText(setup.useFormFeeds), rowFormFeeds);
  ShowWholeValue(SetupCodesText(), rowSetupString);
}

void FillMenu() {
  ClearMenuSlots();
  SetMenuSlot(slotFilename, "Filename", "Where to send reports, normally LPT1:");
  SetMenuSlot(slotWidth, "Width", "Printer width in columns");
  SetMenuSlot(slotLength, "Length", "Printer page length in lines");
  SetMenuSlot(slotTopmargin, "Topmargin", "Blank lines at top of page");
  SetMenuSlot(slotBotmargin, "Botmargin", "Blank lines at bottom of page");
  SetMenuSlot(slotSheets, "Sheets", "Single sheets of paper");
  SetMenuSlot(slotUseFF, "UseFF", "Printer can do a form-feed");
  SetMenuSlot(slotInitstring, "Initstring", "Character sequence to setup printer");
  SetMenuSlot(slotQuit, "Quit", "Quit and return to the printout menu");
}

// Serves single settings and setup codes alike, for example "E69-Values must be between 0 and
// 255".
std::string RangeError(std::string_view item, int low, int high) {
  return "E69-" + std::string(item) + " must be between " + std::to_string(low) + " and " +
         std::to_string(high);
}

/// Asks for a number of up to 3 digits until it lies in low..high or ESC keeps the value.
void AskSetupNumber(int slot, int16_t& value, int low, int high, int row) {
  toolkit.promptText.Clear();
  toolkit.statusText.Clear();
  // The slot's menu explanation turned into a question, such as "Printer width in columns?". The
  // menu must therefore be filled before this runs.
  toolkit.helpText.Set(toolkit.menuExplanations[slot].Str() + "?");
  toolkit.numberAnswer = value;
  while (true) {
    bool escaped = false;
    Ask(askNumber, 3, true, escaped);
    if (escaped) {
      return;
    }
    if (toolkit.numberAnswer >= low && toolkit.numberAnswer <= high) {
      // value refers straight into the project's printer setup, so an accepted number takes effect
      // at once; until then the old one stays untouched.
      value = toolkit.numberAnswer;
      ShowValue(std::to_string(value), row, kNumberWidth);
      return;
    }
    // The message is set before the loop asks again. With both margins at 3, a page length of 10
    // gives "E69-Length must be between 18 and 255".
    toolkit.errorText.Set(RangeError(toolkit.menuItems[slot].View(), low, high));
  }
}

void AskSetupYesNo(std::string_view help, bool& value, int row) {
  toolkit.helpText.Set(help);
  toolkit.yesNoAnswer = value;
  bool escaped = false;
  Ask(askYesNo, 0, true, escaped);
  if (!escaped) {
    value = toolkit.yesNoAnswer;
    ShowValue(YesNoText(value), row, 3);
  }
}

bool IsFileNameChar(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
}

/// Completes a typed output name: a device name with its colon, or a disk file name
/// ending in ".TXT". On an error the message is pending and answer holds the text to offer
/// again.
bool CompletePrinterFile(std::string& answer) {
  // "LPT1" becomes "LPT1:". Without the colon the name would fail the device test below and be
  // completed as a disk file name.
  for (const char* device : {"COM1", "COM2", "LPT1", "LPT2", "LPT3"}) {
    if (answer == device) {
      answer += ":";
    }
  }
  if (!IsDeviceName(answer)) {
    return CompleteFileName(answer, ".TXT", IsFileNameChar);
  }
  // A trailing colon alone is not enough: the name must also be one that DeviceIndex knows.
  if (DeviceIndex(answer) < 0) {
    toolkit.errorText.Set("E70-Illegal print device name");
    return false;
  }
  return true;
}

void FileNameDialog() {
  toolkit.promptText.Set("Send reports to what file?  (ESC to cancel)");
  toolkit.helpText.Clear();
  toolkit.statusText.Set("Disk file or COM1:, COM2:, LPT1:, LPT2:, LPT3:");
  ClearFromRow(toolkit.areaTop);
  if (AskOutputFileName(Setup().printerFile, ".TXT", CompletePrinterFile)) {
    ShowValue(Setup().printerFile.View(), rowFileName, kFileNameWidth);
  }
}

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

/// The numbers of a setup sequence: digits build a number (stopping at 32767), a comma or
/// the end of the text stores it, and numbers after the eighth are dropped.
int ParseSetupCodes(std::string_view text, int (&codes)[kMaxSetupCodes]) {
  int count = 0;
  int number = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (IsDigit(ch)) {
      number = number * 10 + (ch - '0');
      // Capping after every digit keeps the next multiplication far from overflow, however long
      // the digits run. The cap lies above 255, so AcceptSetupString still refuses such a number.
      if (number > kNumberCap) {
        number = kNumberCap;
      }
    }
    // "27,15" gives 27 and 15, and "27," gives only 27, because a comma at the end starts no new
    // number. A comma with no digits before it stores 0, so ",5" gives 0 and 5.
    if (ch == ',' || (i + 1 == text.size() && IsDigit(ch))) {
      if (count < kMaxSetupCodes) {
        codes[count++] = number;
      }
      number = 0;
    }
  }
  return count;
}

/// Checks the sequence and stores it; false with the message pending when it is refused.
bool AcceptSetupString(std::string_view text) {
  // Blanks are refused too: "27, 15" fails where "27,15" passes.
  for (char ch : text) {
    if (!IsDigit(ch) && ch != ',') {
      toolkit.errorText.Set("E72-Illegal character in sequence");
      return false;
    }
  }
  // Parsing goes into a local array, so a refused sequence leaves the stored codes as they were.
  int codes[kMaxSetupCodes] = {};
  int count = ParseSetupCodes(text, codes);
  for (int i = 0; i < count; ++i) {
    if (codes[i] > kMaxSetupValue) {
      toolkit.errorText.Set(RangeError("Values", 0, kMaxSetupValue));
      return false;
    }
  }
  // A single 0 means no setup sequence, which gives the user a way to clear it by typing "0". An
  // empty text ends with a count of 0 as well.
  if (count == 1 && codes[0] == 0) {
    count = 0;
  }
  PrinterSetup& setup = Setup();
  setup.setupCount = static_cast<int16_t>(count);
  // Slots past the count are zeroed, so no codes of a longer earlier sequence stay behind.
  for (int i = 0; i < kMaxSetupCodes; ++i) {
    setup.setupCodes[i] = static_cast<int16_t>(i < count ? codes[i] : 0);
  }
  return true;
}

void SetupStringDialog() {
  ClearFromRow(toolkit.areaTop);
  toolkit.textAnswer.Set(SetupCodesText());
  toolkit.promptText.Set("What is the setup sequence?");
  toolkit.helpText.Set("Enter numbers separated by commas");
  toolkit.statusText.Set("Values must be from 0 to 255");
  while (true) {
    bool escaped = false;
    // 31 characters hold the longest full sequence: eight codes of three digits and seven commas.
    Ask(askText, 31, false, escaped);
    if (escaped) {
      toolkit.statusText.Clear();
      return;
    }
    if (AcceptSetupString(toolkit.textAnswer.View())) {
      break;
    }
  }
  ClearFromRow(toolkit.areaTop);
  // StartReport sends the codes only when it has just had the paper aligned. Clearing the flag
  // makes the next report to a device ask again and send the new sequence.
  reportOutput.paperAligned = false;
  // The new text may be shorter than the old: going from "27,15,18" to "27" would otherwise leave
  // the tail on the screen.
  ClearToLineEnd(kValueCol, rowSetupString);
  ShowWholeValue(SetupCodesText(), rowSetupString);
}

void RunSetupCommand(int16_t choice) {
  PrinterSetup& setup = Setup();
  switch (choice) {
    case slotFilename:
      FileNameDialog();
      break;
    case slotWidth:
      AskSetupNumber(choice, setup.pageWidth, kMinPageWidth, kMaxPageWidth, rowWidth);
      break;
    case slotLength:
      // The limits for length and margins depend on each other, so that an accepted value leaves
      // at least 12 lines between the margins. With margins of 3 and 6, the shortest page is 21
      // lines.
      AskSetupNumber(choice, setup.pageLength, setup.topMargin + setup.bottomMargin + kMinBodyLines,
                     kMaxPageLength, rowLength);
      break;
    case slotTopmargin:
      // With a length of 66 and a bottom margin of 6, the top margin can go up to 48.
      AskSetupNumber(choice, setup.topMargin, 0,
                     setup.pageLength - setup.bottomMargin - kMinBodyLines, rowTopMargin);
      break;
    case slotBotmargin:
      AskSetupNumber(choice, setup.bottomMargin, 0,
                     setup.pageLength - setup.topMargin - kMinBodyLines, rowBottomMargin);
      break;
    case slotSheets:
      AskSetupYesNo("Are you using single sheets of paper?", setup.singleSheets, rowSheets);
      break;
    case slotUseFF:
      AskSetupYesNo("Can the printer do form-feeds?", setup.useFormFeeds, rowFormFeeds);
      break;
    case slotInitstring:
      SetupStringDialog();
      break;
    default:
      break;
  }
}

// Picks the item the menu offers after a command, so the user can walk through the settings in
// order. Quit never gets here, as PrinterSetupForm returns first.
int16_t NextSlot(int16_t choice) {
  switch (choice) {
    case slotUseFF:
      return slotInitstring;
    case slotInitstring:
      return slotQuit;
    default:
      return static_cast<int16_t>(choice + 1);
  }
}

}  // namespace

void PrinterSetupForm() {
  ShowForm();
  ClearFromRow(toolkit.areaTop);
  int16_t choice = slotFilename;
  while (true) {
    FillMenu();
    // choice goes in as the item to offer and comes back as the one picked.
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    if (choice == slotQuit) {
      return;
    }
    RunSetupCommand(choice);
    choice = NextSlot(choice);
  }
}
