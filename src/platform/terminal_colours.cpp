// PC attributes as terminal colours and video attributes (terminal_colours.h), for the
// terminal platform's drawing of each cell. The look of every attribute at every depth is
// worked out when the program is compiled, so that drawing a cell only looks it up.
#include "platform/terminal_colours.h"

#include <array>

namespace {

/// The terminal colour number of a PC colour 0-7. PC order has blue at 1 and red at 4,
/// the terminal's order the other way round; cyan and brown swap the same way.
constexpr int TerminalColourOf(int pcColour) {
  constexpr int kTerminalOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kTerminalOfPc[pcColour & 7];
}

constexpr TerminalLook WorkedOutLook(uint8_t attr, ColourDepth depth) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  bool bright = (fg & 0x08) != 0;
  TerminalLook look;
  look.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::sixteen:
      look.fg = static_cast<int8_t>(TerminalColourOf(fg) + (bright ? 8 : 0));
      look.bg = static_cast<int8_t>(TerminalColourOf(bg));
      break;
    case ColourDepth::eight:
      look.fg = static_cast<int8_t>(TerminalColourOf(fg));
      look.bg = static_cast<int8_t>(TerminalColourOf(bg));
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

constexpr int kDepths = 3;

/// The look of each attribute, by depth.
constexpr auto kLooks = [] {
  std::array<std::array<TerminalLook, 256>, kDepths> looks{};
  for (int depth = 0; depth < kDepths; ++depth) {
    for (int attr = 0; attr < 256; ++attr) {
      looks[depth][attr] =
          WorkedOutLook(static_cast<uint8_t>(attr), static_cast<ColourDepth>(depth));
    }
  }
  return looks;
}();

static_assert(static_cast<int>(ColourDepth::sixteen) == kDepths - 1, "a table for each depth");

}  // namespace

TerminalLook LookOfAttribute(uint8_t attr, ColourDepth depth) {
  return LooksAtDepth(depth)[attr];
}

const TerminalLook* LooksAtDepth(ColourDepth depth) {
  return kLooks[static_cast<int>(depth)].data();
}
