// The PC character set as the terminal shows it: every code page 437 byte as a Unicode
// character for terminals in a UTF-8 locale, and a close stand-in for the others (the
// terminal's line-drawing set for box drawing, plain ASCII for everything else); and the
// other way, the code page 437 text of a character typed, pasted or imported, with the
// plain form of those it lacks.
#pragma once

#include <cstdint>

/// The Unicode character that the code page 437 byte shows; 00h is a blank.
char32_t Cp437ToUnicode(uint8_t ch);

/// The code page 437 text that stands for a character typed or read from outside: the
/// byte 20h-7Eh or 80h-FEh that holds it, else its plain form (curly quotes " and ',
/// dashes -, the ellipsis "...", a no-break or other wide blank a blank, a letter with
/// an accent code page 437 lacks its base letter: Ł L, ő o, č c, œ oe). count is 0 for
/// a control character and for one that has neither.
struct Cp437Text {
  uint8_t count = 0;
  uint8_t bytes[3] = {};
};
Cp437Text Cp437TextOf(char32_t ch);

/// A stand-in for a code page 437 byte on a terminal without Unicode.
struct Cp437Fallback {
  char ch;           ///< printable ASCII, or the line-drawing letter when lineDrawing
  bool lineDrawing;  ///< ch selects a character of the terminal's line-drawing set
};
Cp437Fallback Cp437ToFallback(uint8_t ch);
