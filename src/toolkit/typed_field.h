// Private to the toolkit: the pieces the field editors share. A key as an editor reads
// it, and the run of characters typed into a field of dots.
#pragma once

#include <cstdint>
#include <string>

/// One key as the editors read it: a character, or an extended key with its scan code.
/// Extended keys are kept apart from characters, so that no key without a meaning in a
/// field is ever typed into it.
struct FieldKey {
  uint8_t ch = 0;    ///< the character; 0 for an extended key
  uint8_t scan = 0;  ///< scan code of an extended key
  bool Extended() const { return ch == 0; }
  bool Is(uint8_t c) const { return ch == c; }
  bool IsDigit() const { return ch >= '0' && ch <= '9'; }
};

FieldKey ReadFieldKey();

/// The characters typed into a field: they start at col and may fill room cells.
struct TypedRun {
  int col = 0;
  int row = 0;
  int room = 0;
  std::string chars;
  bool started = false;  ///< something was typed, even if it was erased again
};

/// Adds a typed character at the cursor; the first one fills the room with dots. A
/// character that finds no room sounds the beep.
void TypeInto(TypedRun& run, uint8_t ch);
/// Removes the last typed character and blanks its cell; with nothing typed it beeps.
void EraseLast(TypedRun& run);
