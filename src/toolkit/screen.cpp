// Screen cells, colour roles, the cursor, keys, beeps, the pending error and the
// toolkit's start-up with its banner.
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "toolkit/toolkit.h"

// Turns requests to draw, move the cursor, read keys and make sounds into calls on the active
// platform, and holds the one toolkit state they share. Text takes its attribute from activeColors
// by role, while clearing uses blankAttr; StartToolkit fills both before it draws the banner. Keys
// arrive as one byte, or as 0 followed by a scan code, so a reader that gets 0 must take the
// second byte too.
ToolkitState toolkit;

// Indexed by ColorRole, so the order must follow that enum: roleError is 6 and gets 0x4F here.
const uint8_t kDefaultColorSet[kRoleCount] = {0x0A, 0x0E, 0x60, 0x1F, 0x0B, 0x3F, 0x4F, 0x4B, 0x0A,
                                              0x0C, 0x0E, 0x0F, 0x03, 0x1B, 0x2F, 0x0E, 0x71};
const uint8_t kDefaultMonoSet[kRoleCount] = {0x0F, 0x0F, 0x78, 0x78, 0x0F, 0x78, 0x78, 0x0F, 0x0F,
                                             0x0F, 0x0F, 0x0F, 0x0F, 0x78, 0x0F, 0x0F, 0x0F};

// This also clears started, so StartToolkit runs in full again; until then every role's attribute
// is 0.
void ResetToolkit() {
  toolkit = ToolkitState{};
}

void WriteCells(const uint8_t* chars, const uint8_t* attrs, int col, int row, int count) {
  if (count > 0) {
    ActivePlatform().WriteCells(col, row, chars, attrs, count);
  }
}

namespace {

/// Writes count copies of one character in one attribute.
void FillCells(uint8_t ch, uint8_t attr, int col, int row, int count) {
  if (count <= 0) {
    return;
  }
  uint8_t chars[kScreenCols];
  uint8_t attrs[kScreenCols];
  // The buffers hold one row, so a longer count is cut to kScreenCols.
  int n = count < kScreenCols ? count : kScreenCols;
  for (int i = 0; i < n; ++i) {
    chars[i] = ch;
    attrs[i] = attr;
  }
  WriteCells(chars, attrs, col, row, n);
}

/// Writes text from (col,row) in the attribute, as the banner does.
void WriteConsoleText(std::string_view s, int col, int row, uint8_t attr) {
  uint8_t chars[kScreenCols];
  uint8_t attrs[kScreenCols];
  int n = 0;
  for (char c : s) {
    if (n == kScreenCols) {
      break;
    }
    chars[n] = static_cast<uint8_t>(c);
    attrs[n] = attr;
    ++n;
  }
  WriteCells(chars, attrs, col, row, n);
}

}  // namespace

void ShowText(std::string_view s, int col, int row, int width, int role) {
  if (width <= 0) {
    return;
  }
  uint8_t attr = toolkit.activeColors[role];
  // The text is cut or padded to exactly width cells, which wipes what a longer earlier value
  // left: "NO" in a width of 3 writes two characters and one blank.
  int shown = static_cast<int>(s.size()) < width ? static_cast<int>(s.size()) : width;
  WriteConsoleText(s.substr(0, shown), col, row, attr);
  FillCells(' ', attr, col + shown, row, width - shown);
}

void ClearToLineEnd(int col, int row) {
  FillCells(' ', toolkit.blankAttr, col, row, kScreenCols - col);
  // Unlike ShowText, the clearing routines move the cursor, here to the first cleared cell.
  SetCursor(col, row);
}

void ClearFromRow(int row) {
  for (int r = row; r < kScreenRows; ++r) {
    FillCells(' ', toolkit.blankAttr, 0, r, kScreenCols);
  }
  SetCursor(0, row);
}

void ClearScreen() {
  ClearFromRow(0);
  SetCursor(0, 0);
}

void SetCursor(int col, int row) {
  ActivePlatform().SetCursor(col, row);
}

void GetCursor(int& col, int& row) {
  ActivePlatform().GetCursor(col, row);
}

void CursorLeft() {
  int col = 0;
  int row = 0;
  GetCursor(col, row);
  SetCursor(col - 1, row);
}

void HideCursor(int col, int row) {
  SetCursor(col, row);
  // The character is read back and rewritten, so only the attribute of the cell changes; it stays
  // black until something draws there again.
  Cell cell = ActivePlatform().ReadCell(col, row);
  uint8_t black = 0;
  WriteCells(&cell.ch, &black, col, row, 1);
}

void BlankAtCursor(int n) {
  int col = 0;
  int row = 0;
  GetCursor(col, row);
  // Overwrites textAnswer as scratch space, so an answer still needed must be copied out first.
  toolkit.textAnswer.Set(std::string(n > 0 ? n : 0, ' '));
  ShowText(toolkit.textAnswer.View(), col, row, n, roleData);
}

void Beep(int kind) {
  static constexpr ToneStep kError[] = {{2200, 300}};
  static constexpr ToneStep kAttention[] = {{2200, 100}, {1100, 100}, {2200, 100}};
  static constexpr ToneStep kLow[] = {{500, 500}};
  if (kind <= 0) {
    return;
  }
  if (kind == 2) {
    ActivePlatform().Sound(kAttention);
  } else if (kind == 3) {
    ActivePlatform().Sound(kLow);
  } else {
    ActivePlatform().Sound(kError);
  }
}

void ErrorBeeps(int count) {
  for (int k = 0; k < count; ++k) {
    Beep(1);
  }
}

void Tone(int frequency, int milliseconds) {
  const ToneStep tone[] = {{frequency, milliseconds}};
  ActivePlatform().Sound(tone);
}

uint8_t ReadKey() {
  return ActivePlatform().ReadKey();
}

void WaitKey() {
  // An extended key leaves its scan code waiting; unread, it would be taken for the next key.
  if (ReadKey() == 0) {
    ReadKey();
  }
}

bool KeyWaiting() {
  return ActivePlatform().KeyWaiting();
}

void FlushKeys() {
  while (KeyWaiting()) {
    ReadKey();
  }
}

CommandKey ReadCommandKey() {
  uint8_t ch = ReadKey();
  if (ch != 0) {
    return CommandKey{ch, keyNone};
  }
  uint8_t scan = ReadKey();
  switch (scan) {
    case scanLeft:
      return CommandKey{0, keyLeft};
    case scanRight:
      return CommandKey{0, keyRight};
    case scanUp:
      return CommandKey{0, keyUp};
    case scanDown:
      return CommandKey{0, keyDown};
    case scanPgUp:
      return CommandKey{0, keyPgUp};
    case scanPgDn:
      return CommandKey{0, keyPgDn};
    case scanHome:
      return CommandKey{0, keyHome};
    case scanEnd:
      return CommandKey{0, keyEnd};
    case scanDel:
      return CommandKey{0, keyDel};
    case scanIns:
      return CommandKey{0, keyIns};
    default:
      break;
  }
  if (scan >= scanF1 && scan <= scanF10) {
    // Function keys have consecutive scan codes and key codes: F3 is 0x3D, two above scanF1, and
    // gives keyF1 + 2 = 13.
    return CommandKey{0, static_cast<uint8_t>(keyF1 + (scan - scanF1))};
  }
  return CommandKey{scan, keyNone};
}

bool IsEscape(uint8_t ch) {
  return ch == kEscape;
}

uint8_t UpCase(uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}

int32_t RoundedTenths(int32_t tenths) {
  // This value marks a total held at the limit, so it is passed through rather than divided.
  if (tenths == INT32_MAX) {
    return tenths;
  }
  // Adding 10 near the 32-bit limit would overflow int32_t, hence the wider type.
  const int64_t wide = tenths;
  // 125 becomes 135 and gives 13; 124 is left as it is and gives 12.
  return static_cast<int32_t>((wide % 10 >= 5 ? wide + 10 : wide) / 10);
}

std::string RightAligned(std::string_view text, int width) {
  const int blanks = width - static_cast<int>(text.size());
  std::string field = blanks > 0 ? std::string(static_cast<size_t>(blanks), ' ') : std::string();
  field.append(text);
  return field;
}

std::string LeftAligned(std::string_view text, int width) {
  std::string field(text);
  const int blanks = width - static_cast<int>(text.size());
  if (blanks > 0) {
    field.append(static_cast<size_t>(blanks), ' ');
  }
  return field;
}

int DigitCount(int n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

int16_t DigitsValue(std::string_view s, int n) {
  uint16_t value = 0;  // 16-bit arithmetic, wrapping as the original field does
  for (int i = 0; i < n && i < static_cast<int>(s.size()); ++i) {
    // The cast keeps the low 16 bits at each digit, so "40000" comes back as -25536.
    value = static_cast<uint16_t>(value * 10 + (s[i] - '0'));
  }
  return static_cast<int16_t>(value);
}

bool ReadWholeNumber(std::string_view text, int low, int high, int& value) {
  // Six digits give at most 999999, so the sum below cannot overflow; leading zeros count towards
  // the six.
  if (text.empty() || text.size() > 6) {
    return false;
  }
  int number = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') {
      return false;
    }
    number = number * 10 + (ch - '0');
  }
  if (number < low || number > high) {
    return false;
  }
  // Stored only after every check has passed, so a failed read keeps the caller's value.
  value = number;
  return true;
}

bool ColorCapable() {
  return ActivePlatform().ColorCapable();
}

uint8_t ReadCellAttribute() {
  int col = 0;
  int row = 0;
  GetCursor(col, row);
  return ActivePlatform().ReadCell(col, row).attr;
}

void ShowPendingError(int row) {
  if (toolkit.errorText.Empty()) {
    return;
  }
  Beep(1);
  // Drops keys typed ahead, which would otherwise dismiss the message before it could be read.
  FlushKeys();
  ShowText(toolkit.errorText.View(), 0, row, 79, roleError);
  // Drawn over the padding of the first text: errorText holds at most 40 characters, so it ends
  // before column 53.
  ShowText("Press any key to continue", 53, row, 25, roleError);
  const int detailRow = row < kScreenRows - 1 ? row + 1 : row - 1;
  const bool detailed = !toolkit.errorDetail.Empty();
  if (detailed) {
    ShowText(toolkit.errorDetail.View(), 0, detailRow, 79, roleError);
  }
  WaitKey();
  if (detailed) {
    // Only the detail row is blanked; the error row keeps its message until the caller redraws it.
    ClearToLineEnd(0, detailRow);
  }
  toolkit.errorText.Clear();
  toolkit.errorDetail.Clear();
}

void SetColorMode(bool on) {
  const uint8_t* set = on ? toolkit.colorSet : toolkit.monoSet;
  for (int i = 0; i < kRoleCount; ++i) {
    // The set is copied, so a later change to colorSet or monoSet shows only after another call.
    toolkit.activeColors[i] = set[i];
  }
  toolkit.colorOn = on;
}

void InitToolkitState() {
  for (int i = 0; i < kRoleCount; ++i) {
    // The colour set becomes active whatever the display is, matching colorOn below; a monochrome
    // screen needs SetColorMode(false) afterwards.
    toolkit.activeColors[i] = kDefaultColorSet[i];
    toolkit.colorSet[i] = kDefaultColorSet[i];
    toolkit.monoSet[i] = kDefaultMonoSet[i];
  }
  toolkit.colorOn = true;
  toolkit.dayFirst = false;
  toolkit.scrollKeys = false;
}

std::string VersionText() {
  int minor = toolkit.versionNumber % 100;
  // The minor part is padded to two digits, so 105 gives "1.05" and not "1.5".
  return "Version " + std::to_string(toolkit.versionNumber / 100) + "." + (minor < 10 ? "0" : "") +
         std::to_string(minor);
}

void StartToolkit() {
  if (toolkit.started) {
    return;
  }
  toolkit.started = true;
  // Must come before ClearScreen, which fills the screen with this attribute.
  toolkit.blankAttr = ReadCellAttribute();
  InitToolkitState();
  ClearScreen();
  toolkit.versionNumber = 120;
  uint8_t attr = toolkit.blankAttr;
  WriteConsoleText("Z e n t r o v a", 28, 0, attr);
  WriteConsoleText(VersionText(), 19, 2, attr);
  WriteConsoleText("Loading...", 0, 20, attr);
  // Writing the banner does not move the cursor, so it is placed just behind the ten characters of
  // "Loading...".
  SetCursor(10, 20);
}
