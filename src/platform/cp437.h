// The PC character set as the terminal shows it: every code page 437 byte as a Unicode
// character for terminals in a UTF-8 locale, and a close stand-in for the others (the
// terminal's line-drawing set for box drawing, plain ASCII for everything else).
#pragma once

#include <cstdint>

/// The Unicode character that the code page 437 byte shows; 00h is a blank.
char32_t Cp437ToUnicode(uint8_t ch);

/// The byte 80h-FEh at which code page 437 holds the character; false when it holds it
/// nowhere there.
bool Cp437LetterOf(char32_t ch, uint8_t& byte);

/// A stand-in for a code page 437 byte on a terminal without Unicode.
struct Cp437Fallback {
  char ch;           ///< printable ASCII, or the line-drawing letter when lineDrawing
  bool lineDrawing;  ///< ch selects a character of the terminal's line-drawing set
};
Cp437Fallback Cp437ToFallback(uint8_t ch);
