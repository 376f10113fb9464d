/*
 * Checks how a PC text attribute byte becomes a terminal look at three colour depths. A table
 * pairs an attribute and a depth with the look expected, written as text; the loop converts the
 * attribute with LookOfAttribute and Describe puts the result into the same text form, so that a
 * mismatch prints both looks in full.
 */
#include "platform/terminal_colours.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Adds the flags in a fixed order, which the strings of the table have to follow: bold, blink,
// reverse, underline, blank. A colour of -1 is printed as it stands and means that no colour is
// set.
std::string Describe(const TerminalLook& look) {
  std::string text = "fg " + std::to_string(look.fg) + " bg " + std::to_string(look.bg);
  text += look.bold ? " bold" : "";
  text += look.blink ? " blink" : "";
  text += look.reverse ? " reverse" : "";
  text += look.underline ? " underline" : "";
  text += look.blank ? " blank" : "";
  return text;
}

// The low four bits are the foreground, bits 4 to 6 the background, and bit 7 is blink. The PC has
// blue in bit 0 and red in bit 2, the terminal the other way round: 0x8C has foreground 8 + 4,
// which becomes 8 + 1 = 9, on 0 with blink. With eight colours the 8 turns into bold, so 0xCF is 7
// on 1, bold and blinking.
TEST(TerminalColours, AttributesLookAsOnAPc) {
  const struct {
    uint8_t attr;
    ColourDepth depth;
    const char* look;
  } cases[] = {
      // The PC order of the colours against the terminal's.
      {0x07, ColourDepth::sixteen, "fg 7 bg 0"},
      {0x01, ColourDepth::sixteen, "fg 4 bg 0"},  // blue
      {0x02, ColourDepth::sixteen, "fg 2 bg 0"},  // green
      {0x03, ColourDepth::sixteen, "fg 6 bg 0"},  // cyan
      {0x04, ColourDepth::sixteen, "fg 1 bg 0"},  // red
      {0x05, ColourDepth::sixteen, "fg 5 bg 0"},  // magenta
      {0x06, ColourDepth::sixteen, "fg 3 bg 0"},  // brown
      {0x00, ColourDepth::sixteen, "fg 0 bg 0"},
      {0x08, ColourDepth::sixteen, "fg 8 bg 0"},
      {0x09, ColourDepth::sixteen, "fg 12 bg 0"},
      {0x0E, ColourDepth::sixteen, "fg 11 bg 0"},
      {0x1F, ColourDepth::sixteen, "fg 15 bg 4"},
      {0x3F, ColourDepth::sixteen, "fg 15 bg 6"},
      {0x4F, ColourDepth::sixteen, "fg 15 bg 1"},
      {0x60, ColourDepth::sixteen, "fg 0 bg 3"},
      {0x71, ColourDepth::sixteen, "fg 4 bg 7"},
      {0x8C, ColourDepth::sixteen, "fg 9 bg 0 blink"},
      // Eight colours: the bright foregrounds are bold.
      {0x07, ColourDepth::eight, "fg 7 bg 0"},
      {0x08, ColourDepth::eight, "fg 0 bg 0 bold"},
      {0x0E, ColourDepth::eight, "fg 3 bg 0 bold"},
      {0x1F, ColourDepth::eight, "fg 7 bg 4 bold"},
      {0x60, ColourDepth::eight, "fg 0 bg 3"},
      {0xCF, ColourDepth::eight, "fg 7 bg 1 bold blink"},
      // No colours: as a monochrome display shows the attribute.
      {0x07, ColourDepth::none, "fg -1 bg -1"},
      {0x0F, ColourDepth::none, "fg -1 bg -1 bold"},
      {0x70, ColourDepth::none, "fg -1 bg -1 reverse"},
      {0x78, ColourDepth::none, "fg -1 bg -1 bold reverse"},
      {0x01, ColourDepth::none, "fg -1 bg -1 underline"},
      {0x09, ColourDepth::none, "fg -1 bg -1 bold underline"},
      {0x00, ColourDepth::none, "fg -1 bg -1 blank"},
      {0x77, ColourDepth::none, "fg -1 bg -1 reverse blank"},
      {0x11, ColourDepth::none, "fg -1 bg -1 reverse blank"},
      {0x87, ColourDepth::none, "fg -1 bg -1 blink"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(LookOfAttribute(c.attr, c.depth)), c.look)
        << "attribute " << std::hex << int{c.attr} << " at depth " << int(c.depth);
  }
}

}  // namespace
