// Code page 437 for the terminal platform (cp437.h): each byte as a Unicode character
// and as a stand-in for terminals whose locale lacks it.
#include "platform/cp437.h"

#include <string_view>

namespace {

// clang-format off
const char32_t kUnicode[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00h
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08h
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10h
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18h
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20h
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28h
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30h
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38h
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40h
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48h
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50h
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58h
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60h
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68h
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70h
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78h
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88h
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98h
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8h
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8h
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8h
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8h
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8h
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8h
};

// Stand-ins for the glyphs 00h-1Fh and 80h-FFh. The box-drawing bytes B0h-DFh hold the
// letters that select the terminal's line-drawing characters: double lines become single
// ones, shades the checkerboard, blocks the solid block.
const char kLowFallback[] =
    " oo*****#o#oodd*"  // 00h
    "><|!PS-|^v><L-^v";  // 10h
const char kHighFallback[] =
    "CueaaaaceeeiiiAA"   // 80h
    "EaAooouuyOUcLYPf"   // 90h
    "aiounNao?--%%!<>"   // A0h
    "haaxuuukkuxkjjjk"   // B0h
    "mvwtqnttmlvwtqnv"   // C0h
    "vwwmmllnnjl00000"   // D0h
    "aBGpSsutFOOd8fen"   // E0h
    "=+><||/~o..vn2# ";  // F0h
// clang-format on
static_assert(sizeof(kLowFallback) == 0x20 + 1 && sizeof(kHighFallback) == 0x80 + 1);

constexpr uint8_t kFirstBoxDrawing = 0xB0;
constexpr uint8_t kLastBoxDrawing = 0xDF;

// The plain forms of characters code page 437 lacks. Rows of letters give the base
// letter of each character from the first on, '?' where the row has none (the character
// is in code page 437, or its plain form is one of the longer ones below).
constexpr char kNoPlainLetter = '?';
struct PlainLetterRow {
  char32_t first;
  std::string_view letters;
};
// clang-format off
constexpr PlainLetterRow kPlainLetterRows[] = {
    {0x00C0, "AAAAAA?CEEEEIIII"  "DNOOOOOxOUUUUY?s"    // C0h: Latin-1 capitals
             "aaaaaa?ceeeeiiii"  "dnooooo?ouuuuy?y"},  // E0h: Latin-1 small letters
    {0x0100, "AaAaAaCcCcCcCcDd"  "DdEeEeEeEeEeGgGg"    // Latin Extended-A
             "GgGgHhHhIiIiIiIi"  "Ii??JjKkkLlLlLlL"
             "lLlNnNnNnnNnOoOo"  "Oo??RrRrRrSsSsSs"
             "SsTtTtTtUuUuUuUu"  "UuUuWwYyYZzZzZzs"},
    {0x01CD, "AaIiOoUuUuUuUuUu"},                      // with caron and diaeresis
    {0x0218, "SsTt"},                                  // with comma below
};
// clang-format on

struct PlainText {
  char32_t ch;
  std::string_view text;
};
constexpr PlainText kPlainTexts[] = {
    {0x00A0, " "},   {0x00DE, "Th"}, {0x00FE, "th"}, {0x0132, "IJ"}, {0x0133, "ij"}, {0x0152, "OE"},
    {0x0153, "oe"},  {0x2002, " "},  {0x2003, " "},  {0x2004, " "},  {0x2005, " "},  {0x2006, " "},
    {0x2007, " "},   {0x2008, " "},  {0x2009, " "},  {0x200A, " "},  {0x2010, "-"},  {0x2011, "-"},
    {0x2012, "-"},   {0x2013, "-"},  {0x2014, "-"},  {0x2015, "-"},  {0x2018, "'"},  {0x2019, "'"},
    {0x201A, "'"},   {0x201B, "'"},  {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""},
    {0x2026, "..."}, {0x2032, "'"},  {0x2033, "\""}, {0x2039, "<"},  {0x203A, ">"},  {0x202F, " "},
    {0x205F, " "},   {0x2212, "-"},  {0x3000, " "},
};

Cp437Text TextOf(std::string_view text) {
  Cp437Text result;
  for (char ch : text) {
    result.bytes[result.count++] = static_cast<uint8_t>(ch);
  }
  return result;
}

/// The byte 80h-FEh at which code page 437 holds the character; false when it holds it
/// nowhere there.
bool HighByteOf(char32_t ch, uint8_t& byte) {
  for (int candidate = 0x80; candidate <= 0xFE; ++candidate) {
    if (kUnicode[candidate] == ch) {
      byte = static_cast<uint8_t>(candidate);
      return true;
    }
  }
  return false;
}

Cp437Text PlainFormOf(char32_t ch) {
  for (const PlainText& plain : kPlainTexts) {
    if (plain.ch == ch) {
      return TextOf(plain.text);
    }
  }
  for (const PlainLetterRow& row : kPlainLetterRows) {
    if (ch >= row.first && ch - row.first < row.letters.size() &&
        row.letters[ch - row.first] != kNoPlainLetter) {
      return TextOf(row.letters.substr(ch - row.first, 1));
    }
  }
  return Cp437Text{};
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t ch) {
  return kUnicode[ch];
}

Cp437Text Cp437TextOf(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) {
    return Cp437Text{};
  }
  uint8_t byte = static_cast<uint8_t>(ch);
  if (ch < 0x7F || HighByteOf(ch, byte)) {
    return Cp437Text{1, {byte, 0, 0}};
  }
  return PlainFormOf(ch);
}

Cp437Fallback Cp437ToFallback(uint8_t ch) {
  if (ch < 0x20) {
    return Cp437Fallback{kLowFallback[ch], false};
  }
  if (ch < 0x7F) {
    return Cp437Fallback{static_cast<char>(ch), false};
  }
  if (ch == 0x7F) {
    return Cp437Fallback{'^', false};  // the house
  }
  bool box = ch >= kFirstBoxDrawing && ch <= kLastBoxDrawing;
  return Cp437Fallback{kHighFallback[ch - 0x80], box};
}
