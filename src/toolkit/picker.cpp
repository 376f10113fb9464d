// The item picker: a list of up to 19 short texts, one per row from row 6, in which the
// user picks one item (single mode) or marks any number of them (multiple mode). The
// special items "[None]" and "[All]" clear the other marks or mark every plain item.
#include <string>

#include "toolkit/toolkit.h"

namespace {

constexpr int kPromptRow = 0;
constexpr int kStatusRow = 3;
constexpr int kFirstItemRow = 6;
constexpr int kMarkCol = 0;
constexpr int kItemCol = 2;
constexpr int kPickerCursorCol = 79;

bool IsNone(const PickerItem& item) {
  return item == "[None]";
}

bool IsAll(const PickerItem& item) {
  return item == "[All]";
}

bool BeginsWithBracket(const PickerItem& item) {
  return !item.Empty() && item.chars[0] == '[';
}

void ShowMark(int index, bool marked) {
  ShowText(marked ? "*" : " ", kMarkCol, kFirstItemRow + index, 1, roleData);
}

void ShowItem(const PickerItem& item, int index, int role) {
  ShowText(item.View(), kItemCol, kFirstItemRow + index, item.length, role);
}

/// Changes one mark, redrawing it only when it changes.
void SetMark(bool* picked, int index, bool marked) {
  if (picked[index] != marked) {
    picked[index] = marked;
    ShowMark(index, marked);
  }
}

/// The three heading lines; the help lines depend on the mode.
void ShowHeading(bool single) {
  ShowText(toolkit.promptText.View(), 0, kPromptRow, kPromptLineWidth, roleInfo);
  ShowText(single ? "Arrows move the cursor" : "Space bar selects an item", 0, kPromptRow + 1,
           kPromptLineWidth, roleMenuText);
  ShowText(single ? "ENTER selects an item" : "Arrows move the cursor, ENTER continues", 0,
           kPromptRow + 2, kPromptLineWidth, roleMenuText);
}

void ShowStatus() {
  ShowText(toolkit.statusText.View(), 0, kStatusRow, kPromptLineWidth, roleInfo);
}

/// The sum of the numbers that begin the marked items: the digits before the first blank
/// of each marked item that has one.
int MarkedTotal(const PickerItem* items, int count, const bool* picked) {
  int total = 0;
  for (int i = 0; i < count; ++i) {
    size_t blank = items[i].View().find(' ');
    if (picked[i] && blank != std::string_view::npos) {
      total += DigitsValue(items[i].View(), static_cast<int>(blank));
    }
  }
  return total;
}

void ShowTotal(const PickerItem* items, int count, const bool* picked) {
  std::string line =
      toolkit.statusText.Str() + " Total=" + std::to_string(MarkedTotal(items, count, picked));
  ShowText(line, 0, kStatusRow, kPromptLineWidth, roleInfo);
}

/// The character an item answers to besides its first one: the first character at or above
/// "A", which passes over leading digits, blanks and signs, or the last character when there
/// is none. The item is not empty.
uint8_t SearchLetter(const PickerItem& item) {
  for (int i = 0; i < item.length; ++i) {
    if (static_cast<uint8_t>(item.chars[i]) >= 'A') {
      return static_cast<uint8_t>(item.chars[i]);
    }
  }
  return static_cast<uint8_t>(item.chars[item.length - 1]);
}

/// An item answers to a key by its first character, by its search letter, or, when it
/// begins with "[", by its second character. Item characters are taken as they stand.
bool ItemAnswersTo(const PickerItem& item, uint8_t key) {
  if (item.Empty()) {
    return false;
  }
  if (static_cast<uint8_t>(item.chars[0]) == key || SearchLetter(item) == key) {
    return true;
  }
  return BeginsWithBracket(item) && item.length > 1 && static_cast<uint8_t>(item.chars[1]) == key;
}

/// The first item after current (wrapping, current itself last) that answers to the key, or
/// -1.
int FindItem(const PickerItem* items, int count, int current, uint8_t key) {
  for (int step = 1; step <= count; ++step) {
    int index = (current + step) % count;
    if (ItemAnswersTo(items[index], key)) {
      return index;
    }
  }
  return -1;
}

/// What an accepted key asks for: where the cursor goes, and whether the key was ENTER
/// or space.
struct PickerKey {
  int target = 0;
  bool finishing = false;
  bool marking = false;
};

/// Reads keys until one is accepted; a key that neither moves, marks, finishes nor
/// matches an item beeps.
PickerKey ReadPickerKey(const PickerItem* items, int count, int current) {
  while (true) {
    CommandKey key = ReadCommandKey();
    key.ch = UpCase(key.ch);
    PickerKey accepted;
    accepted.target = current;
    if (key.code == keyNone && key.ch == kEnter) {
      accepted.finishing = true;
      return accepted;
    }
    if (key.code == keyNone && key.ch == ' ') {
      accepted.marking = true;
      return accepted;
    }
    if (key.code == keyLeft || key.code == keyUp) {
      accepted.target = (current + count - 1) % count;
      return accepted;
    }
    if (key.code == keyRight || key.code == keyDown) {
      accepted.target = (current + 1) % count;
      return accepted;
    }
    accepted.target = FindItem(items, count, current, key.ch);
    if (accepted.target >= 0) {
      return accepted;
    }
    Beep(1);
  }
}

/// Marks the current item. In multiple mode a marked current item is only unmarked.
/// Otherwise single mode clears every other mark, "[None]" clears every mark but its own,
/// any other item clears the mark of "[None]", and "[All]" marks every item that does not
/// begin with "[" instead of itself.
void MarkCurrent(const PickerItem* items, int count, int current, bool single, bool* picked) {
  if (!single && picked[current]) {
    SetMark(picked, current, false);
    return;
  }
  const bool currentIsNone = IsNone(items[current]);
  const bool currentIsAll = IsAll(items[current]);
  for (int i = 0; i < count; ++i) {
    bool cleared = single || currentIsNone || IsNone(items[i]);
    bool marked = (picked[i] && !cleared) || (currentIsAll && !BeginsWithBracket(items[i])) ||
                  (i == current && !currentIsAll);
    SetMark(picked, i, marked);
  }
}

bool AnyMarked(const bool* picked, int count) {
  for (int i = 0; i < count; ++i) {
    if (picked[i]) {
      return true;
    }
  }
  return false;
}

}  // namespace

void PickItems(const PickerItem* items, int first, int count, bool single, bool showTotal,
               bool* picked) {
  HideCursor(kPickerCursorCol, kStatusRow);
  ShowHeading(single);
  if (toolkit.errorText.Empty()) {
    ShowStatus();
  }
  if (single) {
    picked[first] = true;
  }
  for (int i = 0; i < count; ++i) {
    ShowMark(i, picked[i]);
    ShowItem(items[i], i, roleData);
  }
  int current = first;
  while (true) {
    if (!toolkit.errorText.Empty()) {
      HideCursor(kPickerCursorCol, kStatusRow);
      ShowPendingError(kStatusRow);
      ShowStatus();
    }
    if (showTotal) {
      ShowTotal(items, count, picked);
    }
    ShowItem(items[current], current, roleCommand);
    HideCursor(kPickerCursorCol, kStatusRow);
    PickerKey key = ReadPickerKey(items, count, current);
    const int left = current;
    current = key.target;
    if (key.marking || single) {
      MarkCurrent(items, count, current, single, picked);
    }
    if (current != left && !key.finishing) {
      ShowItem(items[left], left, roleData);
    }
    if (key.finishing) {
      if (AnyMarked(picked, count)) {
        break;
      }
      toolkit.errorText.Set("You must pick an item!");
    }
  }
  ShowItem(items[current], current, roleData);
}
