// Command menus: up to ten one-word commands in two rows of five in the prompt area, with
// the explanation of the current command above them. On screens that scroll, the menu also
// takes the scroll keys and hands them back to the caller.
#include <string>

#include "toolkit/toolkit.h"

namespace {

constexpr int kSlotCount = 10;
constexpr int kSlotsPerRow = 5;
constexpr int kSlotWidth = 16;
constexpr uint8_t keyF8 = keyF1 + 7;
constexpr uint8_t keyF9 = keyF1 + 8;
constexpr int16_t kCountLimit = 1000;  ///< digits add to the count only while it is below
constexpr int16_t kKeepCount = -1;     ///< a scroll key that keeps the typed count

/// A scroll key: a character (with no key code) or an extended key, the request it hands
/// back and its fixed count.
struct ScrollKey {
  uint8_t ch;
  uint8_t code;
  uint8_t request;
  int16_t count;
};

constexpr ScrollKey kScrollKeys[] = {
    {'U', keyNone, 3, kKeepCount},
    {'D', keyNone, 4, kKeepCount},
    {'L', keyNone, 1, kKeepCount},
    {'R', keyNone, 2, kKeepCount},
    {0, keyPgUp, 4, 17},
    {0, keyPgDn, 3, 17},
    {0, keyF9, 2, 20},
    {0, keyF10, 1, 20},
    {0, keyHome, 7, kKeepCount},
    {0, keyEnd, 8, kKeepCount},
};

void ShowSlot(const MenuItems& items, int slot, int top, int role) {
  // The highlight of a slot in the last column stops short of column 79.
  bool lastColumn = slot % kSlotsPerRow == kSlotsPerRow - 1;
  int width = (role == roleCommand && lastColumn) ? kSlotWidth - 1 : kSlotWidth;
  ShowText(items[slot].View(), kSlotWidth * (slot % kSlotsPerRow), top + 1 + slot / kSlotsPerRow,
           width, role);
}

/// The fourth line of the menu: statusText and, when the scroll keys are on, their hint.
void ShowStatusLine(int top) {
  ShowText(toolkit.statusText.View(), 0, top + 3, kPromptLineWidth, roleInfo);
  if (toolkit.scrollKeys) {
    ShowText("(or F9 F10 PgUp PgDn Home End)", 48, top + 3, 30, roleInfo);
  }
}

/// The explanation of the current slot with helpNote, and the highlight moved from the slot
/// that was current to the one that is.
void ShowCurrentSlot(const MenuExplanations& explanations, const MenuItems& items, int previous,
                     int current, int top) {
  ShowText(explanations[current].View(), 0, top, kPromptLineWidth, roleInfo);
  int noteLength = toolkit.helpNote.length;
  ShowText(toolkit.helpNote.View(), 78 - noteLength, top, noteLength, roleInfo);
  ShowSlot(items, previous, top, roleNormal);
  ShowSlot(items, current, top, roleCommand);
}

void ShowScrollCount(int top) {
  std::string line = "U, D, L & R will scroll " + std::to_string(toolkit.scrollCount) + " units   ";
  ShowText(line, 0, top + 3, kPromptLineWidth, roleInfo);
}

/// F8 switches the colours only in the menus that start the program and load a project.
bool IsColourSwitchMenu(const MenuItems& items) {
  return items[0] == "Proceed" || items[0] == "Load";
}

/// Takes a digit or scroll key into scrollCount and scrollRequest; false for other keys.
bool TakeScrollKey(const CommandKey& key) {
  if (key.code == keyNone && key.ch >= '0' && key.ch <= '9') {
    if (toolkit.scrollCount < kCountLimit) {
      toolkit.scrollCount = static_cast<int16_t>(toolkit.scrollCount * 10 + (key.ch - '0'));
    }
    return true;
  }
  for (const ScrollKey& scroll : kScrollKeys) {
    if (key.ch == scroll.ch && key.code == scroll.code) {
      toolkit.scrollRequest = scroll.request;
      if (scroll.count != kKeepCount) {
        toolkit.scrollCount = scroll.count;
      }
      return true;
    }
  }
  return false;
}

/// A slot answers to a letter by its first character, or by its second when the first is a
/// blank.
bool SlotAnswersTo(const BoundedString<10>& item, uint8_t letter) {
  if (item.Empty()) {
    return false;
  }
  if (static_cast<uint8_t>(item.chars[0]) == letter) {
    return true;
  }
  return item.chars[0] == ' ' && item.length > 1 && static_cast<uint8_t>(item.chars[1]) == letter;
}

/// The first slot after choice (wrapping, choice itself last) that answers to the letter,
/// or -1.
int FindLetter(const MenuItems& items, int choice, uint8_t letter) {
  for (int step = 1; step <= kSlotCount; ++step) {
    int slot = (choice + step) % kSlotCount;
    if (SlotAnswersTo(items[slot], letter)) {
      return slot;
    }
  }
  return -1;
}

/// Moves choice by step slots and then on past empty slots, one at a time in the direction,
/// wrapping.
void MoveChoice(const MenuItems& items, int16_t& choice, int step, bool forward) {
  choice = static_cast<int16_t>((choice + step) % kSlotCount);
  int skip = forward ? 1 : kSlotCount - 1;
  for (int tries = 0; tries < kSlotCount && items[choice].Empty(); ++tries) {
    choice = static_cast<int16_t>((choice + skip) % kSlotCount);
  }
}

/// Carries out an arrow key or space; false when the key is none of them.
bool TakeMoveKey(const MenuItems& items, const CommandKey& key, int16_t& choice) {
  if (key.code == keyRight) {
    MoveChoice(items, choice, 1, true);
  } else if (key.code == keyLeft) {
    MoveChoice(items, choice, kSlotCount - 1, false);
  } else if (key.code == keyUp || key.code == keyDown || (key.code == keyNone && key.ch == ' ')) {
    // To the other row; empty slots are skipped away from the slot that was current.
    int target = (choice + kSlotsPerRow) % kSlotCount;
    MoveChoice(items, choice, kSlotsPerRow, target > choice);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void ClearMenuSlots() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    toolkit.menuItems[slot].Clear();
    toolkit.menuExplanations[slot].Clear();
  }
}

void SetMenuSlot(int slot, std::string_view item, std::string_view explanation) {
  toolkit.menuItems[slot].Set(item);
  toolkit.menuExplanations[slot].Set(explanation);
}

void CommandMenu(const MenuExplanations& explanations, const MenuItems& items, int16_t& choice) {
  toolkit.scrollRequest = 0;
  toolkit.scrollCount = 0;
  const int top = toolkit.areaTop;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    ShowSlot(items, slot, top, roleNormal);
  }
  ShowStatusLine(top);
  int previous = choice;
  bool chosenByLetter = false;
  while (true) {
    ShowCurrentSlot(explanations, items, previous, choice, top);
    previous = choice;
    if (chosenByLetter) {
      return;
    }
    if (!toolkit.errorText.Empty()) {
      ShowPendingError(top + 3);
      HideCursor(kHiddenCursorCol, kHiddenCursorRow);
      ShowStatusLine(top);
    }
    if (toolkit.scrollKeys && toolkit.scrollCount > 0) {
      ShowScrollCount(top);
    }
    HideCursor(kHiddenCursorCol, kHiddenCursorRow);
    CommandKey key = ReadCommandKey();
    key.ch = UpCase(key.ch);
    if (key.code == keyF8 && IsColourSwitchMenu(items) && ColorCapable()) {
      choice = static_cast<int16_t>(-choice - 1);
      return;
    }
    if (key.code == keyNone && key.ch == kEnter) {
      if (!items[choice].Empty()) {
        return;
      }
    } else if (toolkit.scrollKeys && TakeScrollKey(key)) {
      if (toolkit.scrollRequest != 0) {
        return;
      }
    } else if (!TakeMoveKey(items, key, choice)) {
      int slot = FindLetter(items, choice, key.ch);
      if (slot < 0) {
        Beep(1);
      } else {
        choice = static_cast<int16_t>(slot);
        chosenByLetter = true;
      }
    }
  }
}
