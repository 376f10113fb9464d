#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(Cp437, ShowsTheGlyphsOfThePcCharacterSet) {
  const struct {
    uint8_t ch;
    char32_t unicode;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x04, U'\u2666'}, {0x10, U'\u25BA'}, {0x1F, U'\u25BC'},
      {'A', U'A'},       {'~', U'~'},       {0x7F, U'\u2302'}, {0x82, U'\u00E9'}, {0x9B, U'\u00A2'},
      {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
      {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'},
      {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    // The braces widen the byte to int, since a uint8_t would be streamed as a character and
    // std::hex would have no effect.
    EXPECT_EQ(Cp437ToUnicode(c.ch), c.unicode) << "byte " << std::hex << int{c.ch};
  }
  // Apart from 00h, which is shown as a blank, every byte has a glyph of its own.
  std::set<char32_t> glyphs;
  // The counter is an int because a uint8_t wraps from 255 to 0 and the loop would never end.
  for (int ch = 1; ch < 256; ++ch) {
    glyphs.insert(Cp437ToUnicode(static_cast<uint8_t>(ch)));
  }
  // A set drops duplicates, so two bytes sharing a glyph would leave fewer than 255 entries.
  EXPECT_EQ(glyphs.size(), 255u);
}

// With the flag set, the letter is a code in the terminal's line-drawing set: B3h and BAh both
// give 'x', a vertical line, so single and double lines fall together and the fallback need not be
// unique.
TEST(Cp437, FallsBackToLineDrawingAndAscii) {
  const struct {
    uint8_t ch;
    char fallback;
    bool lineDrawing;
  } cases[] = {
      {'A', 'A', false},  {0x04, '*', false}, {0x10, '>', false}, {0x1B, '<', false},
      {0x7F, '^', false}, {0x82, 'e', false}, {0x99, 'O', false}, {0xB0, 'h', true},
      {0xB3, 'x', true},  {0xBA, 'x', true},  {0xC4, 'q', true},  {0xCD, 'q', true},
      {0xC5, 'n', true},  {0xC9, 'l', true},  {0xBB, 'k', true},  {0xC8, 'm', true},
      {0xBC, 'j', true},  {0xDB, '0', true},  {0xFF, ' ', false},
  };
  for (const auto& c : cases) {
    Cp437Fallback fallback = Cp437ToFallback(c.ch);
    EXPECT_EQ(fallback.ch, c.fallback) << "byte " << std::hex << int{c.ch};
    EXPECT_EQ(fallback.lineDrawing, c.lineDrawing) << "byte " << std::hex << int{c.ch};
  }
  // Exactly the box-drawing range uses the line-drawing set; everything else is
  // printable ASCII.
  for (int ch = 0; ch < 256; ++ch) {
    Cp437Fallback fallback = Cp437ToFallback(static_cast<uint8_t>(ch));
    EXPECT_EQ(fallback.lineDrawing, ch >= 0xB0 && ch <= 0xDF) << "byte " << std::hex << ch;
    EXPECT_TRUE(fallback.ch >= ' ' && fallback.ch <= '~') << "byte " << std::hex << ch;
  }
}

std::string TextOf(char32_t ch) {
  Cp437Text text = Cp437TextOf(ch);
  return std::string(text.bytes, text.bytes + text.count);
}

TEST(Cp437, TakesCharactersFromOutsideInTheirOwnByteOrTheirPlainForm) {
  const struct {
    char32_t ch;
    std::string text;
  } cases[] = {
      {U'A', "A"},         {U'~', "~"},         {U'\u00E9', "\x82"},  // é
      {U'\u00C7', "\x80"}, {U'\u25A0', "\xFE"}, {U'\u2502', "\xB3"},  // Ç ■ │
      {U'\u201C', "\""},   {U'\u201D', "\""},   {U'\u201E', "\""},    // “ ” „
      {U'\u2018', "'"},    {U'\u2019', "'"},    {U'\u2013', "-"},     // ‘ ’ –
      {U'\u2014', "-"},    {U'\u2212', "-"},    {U'\u2026', "..."},   // — − …
      {U'\u00A0', " "},    {U'\u202F', " "},    {U'\u2009', " "},     // no-break, thin
      {U'\u0141', "L"},    {U'\u0142', "l"},    {U'\u0151', "o"},     // Ł ł ő
      {U'\u010D', "c"},    {U'\u0160', "S"},    {U'\u017E', "z"},     // č Š ž
      {U'\u00C0', "A"},    {U'\u00D5', "O"},    {U'\u00F8', "o"},     // À Õ ø
      {U'\u00DD', "Y"},    {U'\u0219', "s"},    {U'\u01D4', "u"},     // Ý ș ǔ
      {U'\u0152', "OE"},   {U'\u00FE', "th"},   {U'\u00D7', "x"},     // Œ þ ×
      {U'\u20AC', ""},     {U'\u2665', ""},     {U'\u4E2D', ""},      // € ♥ 中
      {U'\u0001', ""},     {U'\u007F', ""},     {U'\u0180', ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextOf(c.ch), c.text) << "character " << std::hex << uint32_t{c.ch};
  }
  // Every byte that is no control character stands for its own glyph, except FFh, the
  // no-break space, which is taken as a blank.
  for (int ch = 0x20; ch < 0xFF; ++ch) {
    if (ch != 0x7F) {
      EXPECT_EQ(TextOf(Cp437ToUnicode(static_cast<uint8_t>(ch))),
                std::string(1, static_cast<char>(ch)))
          << "byte " << std::hex << ch;
    }
  }
}

}  // namespace
