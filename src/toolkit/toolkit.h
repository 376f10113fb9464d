// The screen and input toolkit: the layer every other module draws and reads keys
// through. It owns the toolkit state (colour roles, the shared texts of the prompt area,
// the answers of the last prompt, the pending error), writing text into screen cells,
// the cursor, keys, beeps, command menus, prompted input and the dates.
//
// Called by every module above it. It includes only the platform layer.
//
// Files: screen.cpp (cells, colours, keys, beeps, pending error, start-up banner),
// menu.cpp (command menus), prompt.cpp (Ask and its three field editors), dates.cpp
// (calendar arithmetic and date texts), date_entry.cpp (AskDate and EditDate),
// picker.cpp (the item picker), file_services.cpp (file listing, directories, the date),
// scroll.cpp (scrolling the screen up).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------------------
// Bounded strings: a text with a fixed maximum length; a longer value is cut.

template <size_t N>
struct BoundedString {
  static constexpr size_t maxLength = N;
  uint8_t length = 0;
  char chars[N] = {};

  BoundedString() = default;
  BoundedString(std::string_view s) { Set(s); }  // NOLINT: implicit by design

  void Set(std::string_view s) {
    length = static_cast<uint8_t>(s.size() < N ? s.size() : N);
    for (size_t i = 0; i < length; ++i) {
      chars[i] = s[i];
    }
  }
  void Append(std::string_view s) {
    std::string joined(View());
    joined.append(s);
    Set(joined);
  }
  void Clear() { length = 0; }
  bool Empty() const { return length == 0; }
  std::string_view View() const { return std::string_view(chars, length); }
  std::string Str() const { return std::string(View()); }
  bool operator==(std::string_view s) const { return View() == s; }
  template <size_t M>
  bool operator==(const BoundedString<M>& other) const {
    return View() == other.View();
  }
};

// ---------------------------------------------------------------------------------------
// Dates: month, day and two-digit year; years 77-99 are 1977-1999, 0-76 are 2000-2076.
// Stored in a 4-byte slot whose fourth byte has no meaning and is never compared.

struct Date {
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t year = 77;
  uint8_t unused = 0;
  bool operator==(const Date& o) const {
    return month == o.month && day == o.day && year == o.year;
  }
};

constexpr int16_t kLastDayNumber = 32507;  ///< 31 December 2065

// ---------------------------------------------------------------------------------------
// Record fields: the fields of a file record at their byte offsets. Integers are 16-bit,
// least significant byte first; a boolean is one byte (0 false); a date is its 4 bytes; a
// string is a length byte followed by room for its characters. The caller makes sure the
// field lies inside the record.

inline int16_t LoadInt16(const uint8_t* record, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(record[at] | (record[at + 1] << 8)));
}

inline void StoreInt16(uint8_t* record, size_t at, int16_t value) {
  uint16_t bits = static_cast<uint16_t>(value);
  record[at] = static_cast<uint8_t>(bits & 0xFF);
  record[at + 1] = static_cast<uint8_t>(bits >> 8);
}

inline bool LoadBool(const uint8_t* record, size_t at) {
  return record[at] != 0;
}

inline void StoreBool(uint8_t* record, size_t at, bool value) {
  record[at] = value ? 1 : 0;
}

inline Date LoadDate(const uint8_t* record, size_t at) {
  return Date{record[at], record[at + 1], record[at + 2], record[at + 3]};
}

inline void StoreDate(uint8_t* record, size_t at, const Date& date) {
  record[at] = date.month;
  record[at + 1] = date.day;
  record[at + 2] = date.year;
  record[at + 3] = date.unused;
}

/// Reads a string field with room for `room` characters (at most N); a length byte above
/// the room is cut to it.
template <size_t N>
void LoadString(const uint8_t* record, size_t at, BoundedString<N>& s, size_t room = N) {
  size_t limit = room < N ? room : N;
  size_t length = record[at] < limit ? record[at] : limit;
  s.Set(std::string_view(reinterpret_cast<const char*>(record + at + 1), length));
}

/// True when a boolean byte holds 0 or 1, the only values a writer puts there.
inline bool StoredBoolIsClean(const uint8_t* record, size_t at) {
  return record[at] <= 1;
}

/// True when a string field with room for `room` characters has a length within the room
/// and no control character (0-31 or 127) in its text: what the keyboard can type. Code
/// page characters from 128 on can be typed.
inline bool StoredStringIsClean(const uint8_t* record, size_t at, size_t room) {
  if (record[at] > room) {
    return false;
  }
  for (size_t i = 1; i <= record[at]; ++i) {
    if (record[at + i] < 32 || record[at + i] == 127) {
      return false;
    }
  }
  return true;
}

/// Writes a string field with room for `room` characters (at most N), a longer text cut
/// to the room; the room behind the text is left as it is (a writer starts from a record
/// of zeros).
template <size_t N>
void StoreString(uint8_t* record, size_t at, const BoundedString<N>& s, size_t room = N) {
  size_t length = s.length < room ? s.length : room;
  record[at] = static_cast<uint8_t>(length);
  for (size_t i = 0; i < length; ++i) {
    record[at + 1 + i] = static_cast<uint8_t>(s.chars[i]);
  }
}

// ---------------------------------------------------------------------------------------
// Colour roles, keys and prompt kinds.

constexpr int kRoleCount = 17;
enum ColorRole : int {
  roleNormal = 0,
  roleTitle = 1,
  roleMenuText = 2,
  roleCommand = 3,
  roleData = 4,
  roleInfo = 5,
  roleError = 6,
  roleUnused = 7,
  roleNoncrit = 8,
  roleCritical = 9,
  roleSlack = 10,
  roleFinished = 11,
  roleJobname = 12,
  roleHighlight = 13,
  roleProjcost = 14,
  roleBreak = 15,
  roleDate = 16,
};

/// Characters of the keys the program gives a meaning to.
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;

/// Key codes returned by ReadCommandKey for extended keys (0 for all others).
enum KeyCode : uint8_t {
  keyNone = 0,
  keyLeft = 1,
  keyRight = 2,
  keyUp = 3,
  keyDown = 4,
  keyPgUp = 5,
  keyPgDn = 6,
  keyHome = 7,
  keyEnd = 8,
  keyDel = 9,
  keyIns = 10,
  keyF1 = 11,
  keyF10 = 20,
};

/// PC scan codes of extended keys (after the 0 byte).
enum ScanCode : uint8_t {
  scanShiftTab = 0x0F,
  scanF1 = 0x3B,
  scanF8 = 0x42,
  scanF9 = 0x43,
  scanF10 = 0x44,
  scanHome = 0x47,
  scanUp = 0x48,
  scanPgUp = 0x49,
  scanLeft = 0x4B,
  scanRight = 0x4D,
  scanEnd = 0x4F,
  scanDown = 0x50,
  scanPgDn = 0x51,
  scanIns = 0x52,
  scanDel = 0x53,
  scanCtrlLeft = 0x73,
  scanCtrlRight = 0x74,
  scanCtrlEnd = 0x75,
  scanCtrlPgDn = 0x76,
  scanCtrlHome = 0x77,
  scanCtrlPgUp = 0x84,
  scanF11 = 0x85,
  scanF12 = 0x86,
};

enum PromptKind : int {
  askText = 0,
  askNumber = 1,
  askDate = 2,
  askYesNo = 5,
};

// ---------------------------------------------------------------------------------------
// Toolkit state: one instance for the whole run.

using MenuItems = std::array<BoundedString<10>, 10>;
using MenuExplanations = std::array<BoundedString<40>, 10>;

struct ToolkitState {
  uint8_t activeColors[kRoleCount] = {};  ///< attribute per colour role; ShowText reads it
  uint8_t colorSet[kRoleCount] = {};      ///< the colour-mode attributes
  uint8_t monoSet[kRoleCount] = {};       ///< the monochrome attributes
  bool colorOn = true;                    ///< activeColors holds colorSet
  uint8_t blankAttr = 0x07;               ///< attribute found under the cursor at start-up
  int16_t areaTop = 20;                   ///< top row of the prompt area
  BoundedString<60> promptText;           ///< question or title line
  BoundedString<60> helpText;             ///< help line; filled in by Ask when empty
  BoundedString<40> helpNote;             ///< note right-aligned to end in column 77
  BoundedString<40> errorText;            ///< pending error, shown once by the next input
  BoundedString<80> errorDetail;          ///< another program's words on it, shown below it
  BoundedString<60> statusText;           ///< fourth line of the prompt area
  BoundedString<80> textAnswer;           ///< answer of a text prompt; scratch string
  int16_t numberAnswer = 0;               ///< answer of a number prompt
  bool yesNoAnswer = false;               ///< answer of a yes/no prompt
  Date dateAnswer;                        ///< answer of a date prompt
  bool dayFirst = false;                  ///< dates shown day/month/year
  bool scrollKeys = false;                ///< command menus accept the scroll keys
  uint8_t scrollRequest = 0;              ///< scroll key returned by the last menu
  int16_t scrollCount = 0;                ///< count typed or fixed by that key
  int16_t versionNumber = 120;            ///< program version times 100
  bool started = false;                   ///< the start-up has run
  MenuItems menuItems;                    ///< the shared command menu slots
  MenuExplanations menuExplanations;      ///< their explanations
  int16_t capturedFileError = 0;          ///< a listing failure FileErrorNumber has not taken
};

extern ToolkitState toolkit;

/// Puts the toolkit state back to what it is before start-up (tests call this).
void ResetToolkit();

// ---------------------------------------------------------------------------------------
// Screen output and colours.

/// The default attributes of the colour roles.
extern const uint8_t kDefaultColorSet[kRoleCount];
extern const uint8_t kDefaultMonoSet[kRoleCount];

/// Writes the first min(length, width) characters of s from (col,row), then blanks up to
/// width cells, all in activeColors[role]; the cursor does not move.
void ShowText(std::string_view s, int col, int row, int width, int role);
/// Stores count cells from (col,row): character i with attribute i.
void WriteCells(const uint8_t* chars, const uint8_t* attrs, int col, int row, int count);
void ClearToLineEnd(int col, int row);
void ClearFromRow(int row);
void ClearScreen();
/// Moves the whole screen up by lines rows, as writing line ends on the last row does; the
/// rows that come in at the bottom are blank in the start-up attribute.
void ScrollScreenUp(int lines);
void SetCursor(int col, int row);
void GetCursor(int& col, int& row);
void CursorLeft();
/// Moves the cursor to (col,row) and makes that cell black on black.
void HideCursor(int col, int row);
/// n blanks in the "Data" role from the cursor; the cursor does not move.
void BlankAtCursor(int n);
/// Warning sounds: 1 (and above 3) error, 2 attention, 3 long low tone; 0 or below none.
void Beep(int kind);
/// One error beep for each of count problems found (none for 0 or below).
void ErrorBeeps(int count);
void Tone(int frequency, int milliseconds);
uint8_t ReadKey();
/// Reads one key and, when it was extended, its scan code too.
void WaitKey();
bool KeyWaiting();
void FlushKeys();

struct CommandKey {
  uint8_t ch = 0;          ///< the character, or the scan code of an extended key without code
  uint8_t code = keyNone;  ///< key code of the extended keys in the table, else 0
};
CommandKey ReadCommandKey();

bool IsEscape(uint8_t ch);
uint8_t UpCase(uint8_t ch);
/// Number of decimal digits of n; 1 for n of 0 or below.
int DigitCount(int n);
/// 16-bit decimal value of the first n characters of s, each taken as character - '0'.
int16_t DigitsValue(std::string_view s, int n);
/// Reads a decimal number of one to six digits from low to high into value; false, with
/// value left alone, for anything else.
bool ReadWholeNumber(std::string_view text, int low, int high, int& value);
/// The text right-aligned in a field of the width; a longer text is kept whole.
std::string RightAligned(std::string_view text, int width);
/// The text followed by blanks up to the width; a longer text is kept whole.
std::string LeftAligned(std::string_view text, int width);
/// Tenths of an amount in whole units, half up: 10 is added when the last digit is 5 or
/// more, then the sum is divided by 10, in arithmetic wide enough for any value. A total
/// held at the 32-bit limit of 2147483647 stays there.
int32_t RoundedTenths(int32_t tenths);
bool ColorCapable();
/// Attribute of the cell under the cursor.
uint8_t ReadCellAttribute();
/// Shows a pending errorText on the row with a beep until a key is pressed, then clears it;
/// an errorDetail with it stands on the row below (above on the last row) until then.
void ShowPendingError(int row);
/// Makes the colour (on) or monochrome attributes active.
void SetColorMode(bool on);
/// Gives the colour tables their defaults and resets the switches of the toolkit.
void InitToolkitState();
/// Starts the toolkit once: blank attribute, colour tables, banner.
void StartToolkit();
/// The program's version as the banner shows it: "Version 1.20".
std::string VersionText();

// ---------------------------------------------------------------------------------------
// File services.

/// A file name as a listing gives it: 12 characters, the name padded with blanks to 8,
/// ".", the extension padded to 3 ("PLAN    .DAT").
using FileListName = BoundedString<24>;

/// The file error number of a file operation's status. A failure captured since the last
/// call (a listing that could not be read) is taken first and cleared; otherwise the
/// status itself, which on this system is already the file layer's failure class (16 a
/// read-only medium, 5 a missing device).
int FileErrorNumber(int status);
/// Lists the wanted files of the current directory of the drive whose letter begins path:
/// a file is wanted when any is set, or its extension is ".TXT" and txt, ".DAT" and dat,
/// or ".BAK" and bak. The first firstOne - 1 wanted files are skipped, then up to max
/// (at most names.size()) are stored from names[0]; more tells whether a further wanted
/// file follows them. A drive that cannot be read lists as empty and its failure is kept
/// for FileErrorNumber.
void ListFiles(std::string_view path, int firstOne, int max, bool any, bool txt, bool dat, bool bak,
               std::span<FileListName> names, int& count, bool& more);
/// The current directory of the drive (0 the default drive, 1 A:), without drive and
/// leading backslash.
[[nodiscard]] bool GetCurrentDir(int drive, BoundedString<80>& path);
/// Makes path ("C:\PLANS", "C:\") the current directory of its drive.
[[nodiscard]] bool ChangeDir(std::string_view path);
/// True: this system has directories.
bool DosVersion2();

// ---------------------------------------------------------------------------------------
// The prompt area.

/// Width of the explanation, prompt, help and status lines.
constexpr int kPromptLineWidth = 79;
/// Where menus and prompts hide the cursor while they wait.
constexpr int kHiddenCursorCol = 79;
constexpr int kHiddenCursorRow = 23;

// ---------------------------------------------------------------------------------------
// Command menus.

/// Empties all ten slots of the shared menu.
void ClearMenuSlots();
/// Fills one slot of the shared menu.
void SetMenuSlot(int slot, std::string_view item, std::string_view explanation);
/// Lets the user choose one of up to ten commands in the prompt area. On return either
/// scrollRequest is 0 and choice the chosen slot, or scrollRequest is a scroll key, or
/// choice is negative after F8 in a "Proceed" or "Load" menu (the slot was -choice - 1).
void CommandMenu(const MenuExplanations& explanations, const MenuItems& items, int16_t& choice);

// ---------------------------------------------------------------------------------------
// Item picker.

using PickerItem = BoundedString<24>;
/// The most items one picker page shows (rows 6 to 24).
constexpr int kPickerMaxItems = 19;

/// Shows count items (1 to 19) one per row from row 6 and lets the user pick one (single)
/// or mark any number (multiple), starting on item first. The caller sets promptText,
/// statusText, any errorText and the starting marks; picked[i] holds item i's mark on
/// return. With showTotal the status line also shows the sum of the numbers that begin
/// the marked items.
void PickItems(const PickerItem* items, int first, int count, bool single, bool showTotal,
               bool* picked);

// ---------------------------------------------------------------------------------------
// Prompted input.

/// Asks for a value of the kind in the prompt area (compact: two lines). The answer is in
/// textAnswer, numberAnswer or yesNoAnswer; escaped tells whether ESC left the field.
void Ask(int kind, int size, bool compact, bool& escaped);
/// Asks a yes/no question with the status line below it: the prompt area is cleared, the
/// beep of the kind sounds, and the answer starts at no, so ESC answers no.
bool AskYesNoQuestion(std::string_view statusLine, std::string_view question, int beepKind);
void EditText(bool& escaped, int col, int row, BoundedString<80>& s, int size);
void EditInteger(bool& escaped, int col, int row, int16_t& value, int size);
void EditYesNo(bool& escaped, int col, int row, bool& answer);
/// Draws the lines of a prompt: unless compact the prompt line; the help line with,
/// when withHelpNote, helpNote right-aligned to end in column 77; any pending error
/// on the error line (after it, in the compact layout, the help line again); then
/// clears the input line, shows statusText unless compact, and hides the cursor at
/// (79,23). Returns the row of the input line. helpText must already be filled in.
int ShowPromptLines(bool compact, bool withHelpNote);

// ---------------------------------------------------------------------------------------
// Dates.

/// Days since 31 December 1976 (1 January 1977 is 1), in 16-bit arithmetic.
int16_t DayNumber(const Date& date);
/// 0-6, 0 = Sunday.
int WeekDay(const Date& date);
bool IsLeapYear(int year);
/// Number of days of the month in the two-digit year.
int MonthLength(int month, int year);
/// True for a real calendar date: month 1-12, a day of that month, a two-digit year.
bool IsCalendarDate(const Date& date);
void NextDay(Date& date);
void PrevDay(Date& date);
/// 8 characters, month/day/year or with dayFirst day/month/year, " 3/ 5/85".
std::string DateText(const Date& date);
/// The same without padding, "3/5/85".
std::string ShortDateText(const Date& date);
/// Weekday, month name and day, "Tue Mar 5".
std::string LongDateText(const Date& date);
/// The three-letter name of the month, "Jan" for 1; a damaged month gives the nearest
/// real one.
std::string_view MonthName(int month);
/// Asks for dateAnswer in the layout of Ask; kind and size are not used.
void AskDate(int kind, int size, bool compact, bool& escaped);
void EditDate(bool& escaped, int col, int row, Date& date);
