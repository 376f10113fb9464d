// How a PC attribute byte looks on a terminal: its foreground and background as
// terminal colour numbers and the video attributes that go with them, for terminals with
// 16 or more colours, with 8 colours and without colours.
#pragma once

#include <cstdint>

/// The colours a terminal offers.
enum class ColourDepth : uint8_t {
  none,     ///< no colours: video attributes only, as a monochrome display shows them
  eight,    ///< 8 colours: bright foregrounds are drawn bold
  sixteen,  ///< 16 or more colours: all 16 PC colours directly
};

struct TerminalLook {
  int8_t fg = -1;  ///< terminal colour number (ANSI order), -1 without colours
  int8_t bg = -1;  ///< terminal colour number (ANSI order), -1 without colours
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool blank = false;  ///< the character is not shown
};

TerminalLook LookOfAttribute(uint8_t attr, ColourDepth depth);

/// The look of each of the 256 attributes at a depth, by attribute.
const TerminalLook* LooksAtDepth(ColourDepth depth);
