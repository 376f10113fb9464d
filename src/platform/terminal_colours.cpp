// PC attributes as terminal colours and video attributes (terminal_colours.h), for the
// terminal platform's drawing of each cell.
#include "platform/terminal_colours.h"

namespace {

/// The terminal colour number of a PC colour 0-7. PC order has blue at 1 and red at 4,
/// the terminal's order the other way round; cyan and brown swap the same way.
int TerminalColourOf(int pcColour) {
  static constexpr int kTerminalOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kTerminalOfPc[pcColour & 7];
}

}  // namespace

TerminalLook LookOfAttribute(uint8_t attr, ColourDepth depth) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  bool bright = (fg & 0x08) != 0;
  TerminalLook look;
  look.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::sixteen:
      look.fg = TerminalColourOf(fg) + (bright ? 8 : 0);
      look.bg = TerminalColourOf(bg);
      break;
    case ColourDepth::eight:
      look.fg = TerminalColourOf(fg);
      look.bg = TerminalColourOf(bg);
      look.bold = bright;
      break;
    case ColourDepth::none:
      // A monochrome display: foreground equal to background hides the character, any
      // background lights the cell, the bright foregrounds are intense and foreground
      // blue on black is underlined.
      look.blank = fg == bg;
      look.reverse = bg != 0;
      look.bold = bright;
      look.underline = (fg & 0x07) == 1 && bg == 0;
      break;
  }
  return look;
}
