// What the description of the terminal in use says (terminal_description.h), for the
// terminal platform: each sequence is looked up once when the terminal is opened, with
// its padding left out and its parameters filled in, and the line-drawing cells are
// mapped through the description's pairs of line-drawing letters and the bytes the
// terminal wants for them.
#define NCURSES_WIDECHAR 1

#include "platform/terminal_description.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <curses.h>
#include <cwchar>
#include <string_view>
#include <term.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/cp437.h"

namespace {

/// The text of a string capability of the description; null where it has none.
const char* CapabilityText(const char* name) {
  const char* text = tigetstr(name);
  return text == reinterpret_cast<const char*>(-1) ? nullptr : text;
}

/// Fills in the parameters of a sequence that only pushes them (%p1, %p2), prints them
/// in decimal (%d), counts from one (%i) or writes a percent sign (%%), as the moves and
/// counts of nearly every terminal do, without the description's general interpreter,
/// which takes a few thousand instructions a call; false for any other sequence.
bool FillPlainly(const char* text, int first, int second, std::string& filled) {
  int parameters[2] = {first, second};
  int stack[2] = {};
  int depth = 0;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at != '%') {
      filled += *at;
      continue;
    }
    ++at;
    if (*at == '%') {
      filled += '%';
    } else if (*at == 'i') {
      ++parameters[0];
      ++parameters[1];
    } else if (*at == 'p' && (at[1] == '1' || at[1] == '2') && depth < 2) {
      stack[depth++] = parameters[*++at - '1'];
    } else if (*at == 'd' && depth > 0) {
      filled += std::to_string(stack[--depth]);
    } else {
      return false;
    }
  }
  return true;
}

/// A sequence with its parameters filled in and its padding left out.
std::string FilledSequence(const char* text, int first, int second) {
  std::string filled;
  if (FillPlainly(text, first, second, filled)) {
    return WithoutPadding(filled.c_str());
  }
  const char* general = tiparm(text, first, second);
  return general != nullptr ? WithoutPadding(general) : std::string{};
}

/// The sequence with each count from `from` up to `to` (exclusive), by count; those
/// before `from` are left empty, as all are where the description has none.
void FillCounted(const char* name, std::string* table, int from, int to) {
  const char* text = CapabilityText(name);
  for (int count = from; text != nullptr && count < to; ++count) {
    table[count] = FilledSequence(text, count, 0);
  }
}

/// The colour sequences: by terminal colour number, or where the terminal has only the
/// older colour sequences, in their order (blue and red, cyan and brown swapped).
void ChooseColourSequences(TerminalSequences& seq, ColourDepth depth) {
  int colours = depth == ColourDepth::sixteen ? 16 : depth == ColourDepth::eight ? 8 : 0;
  bool ansi = !DescribedSequence("setaf").empty();
  static constexpr int kOlderOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int colour = 0; colour < colours; ++colour) {
    int number = ansi ? colour : kOlderOrder[colour & 7] + (colour & 8);
    seq.foreground[colour] = DescribedSequence(ansi ? "setaf" : "setf", number);
    seq.background[colour] = DescribedSequence(ansi ? "setab" : "setb", number);
  }
}

/// Whether the terminal driver turns a character the program writes into others: a
/// line feed into a carriage return and line feed, or a carriage return into a line feed.
bool OutputTranslates(char ch) {
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) {
    return true;
  }
  if ((modes.c_oflag & OPOST) == 0) {
    return false;
  }
  return ch == '\n' ? (modes.c_oflag & ONLCR) != 0 : (modes.c_oflag & (OCRNL | ONOCR)) != 0;
}

/// A relative move, left out where the terminal driver would change it on the way.
std::string Untranslated(std::string move) {
  for (char ch : move) {
    if ((ch == '\n' || ch == '\r') && OutputTranslates(ch)) {
      return {};
    }
  }
  return move;
}

void ChooseRelativeMoves(TerminalSequences& seq) {
  seq.carriageReturn = Untranslated(DescribedSequence("cr"));
  seq.cursorRight1 = DescribedSequence("cuf1");
  seq.cursorLeft1 = Untranslated(DescribedSequence("cub1"));
  seq.cursorDown1 = Untranslated(DescribedSequence("cud1"));
  seq.cursorUp1 = DescribedSequence("cuu1");
  FillCounted("cuf", seq.cursorRight, 1, kScreenCols);
  FillCounted("cub", seq.cursorLeft, 1, kScreenCols);
  FillCounted("cud", seq.cursorDown, 1, kScreenRows);
  FillCounted("cuu", seq.cursorUp, 1, kScreenRows);
}

/// Character deletes and inserts, where they work alone: not where deleting needs a
/// delete mode, nor the one-character insert where it may be meant to go with an insert
/// mode.
void ChooseCharacterShifts(TerminalSequences& seq) {
  if (DescribedSequence("smdc").empty()) {
    seq.deleteChar1 = DescribedSequence("dch1");
    FillCounted("dch", seq.deleteChars, 1, kScreenCols);
  }
  if (DescribedSequence("smir").empty()) {
    seq.insertChar1 = DescribedSequence("ich1");
  }
  FillCounted("ich", seq.insertChars, 1, kScreenCols);
  seq.insertModeOn = DescribedSequence("smir");
  seq.insertModeOff = DescribedSequence("rmir");
  seq.movesInInsertMode = DescribedFlag("mir");
  seq.blanksTakeBackground = DescribedFlag("bce");
  seq.lastColumnKeepsRow = !DescribedFlag("am") || DescribedFlag("xenl");
}

/// The parameters of a select graphic rendition sequence (ESC [ p ; p m), each as it is
/// written; false for any other sequence.
bool RenditionParameters(std::string_view sequence, std::vector<std::string_view>& parameters) {
  if (!sequence.starts_with("\x1b[") || !sequence.ends_with('m')) {
    return false;
  }
  std::string_view list = sequence.substr(2, sequence.size() - 3);
  if (list.find_first_not_of("0123456789;") != std::string_view::npos) {
    return false;
  }
  for (size_t at = 0; at <= list.size();) {
    size_t end = std::min(list.find(';', at), list.size());
    parameters.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

/// The sequences one after another in a string of them: each from an Esc to the next.
std::vector<std::string_view> SequencesIn(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (at < text.size()) {
    size_t next = text.find('\x1b', at + 1);
    next = next == std::string_view::npos ? text.size() : next;
    parts.push_back(text.substr(at, next - at));
    at = next;
  }
  return parts;
}

/// The ASCII stand-in for a line-drawing letter the terminal's set lacks.
char PlainStandIn(char letter) {
  switch (letter) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'a':
      return ':';
    case 'h':
    case '0':
      return '#';
    default:
      return '+';  // the corners, the tees and the crossing
  }
}

/// Whether the locale's encoding holds the character as one that takes one cell.
bool LocaleShows(wchar_t wide) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, wide, &state) != static_cast<size_t>(-1) && wcwidth(wide) == 1;
}

/// The scroll region and the scrolling within it, only where the terminal has no line
/// deletes and inserts (which move lines for less) and is no higher than the grid, whose
/// rows the regions name.
void ChooseScrollRegion(TerminalSequences& seq, int height) {
  bool hasLineMoves = (!DescribedSequence("dl1").empty() || !DescribedSequence("dl", 1).empty()) &&
                      (!DescribedSequence("il1").empty() || !DescribedSequence("il", 1).empty());
  if (hasLineMoves || DescribedSequence("csr", 0, 0).empty() || height > kScreenRows) {
    return;
  }
  seq.scrollRegions.resize(kScreenRows * kScreenRows);
  const char* region = CapabilityText("csr");
  for (int top = 0; top < kScreenRows; ++top) {
    for (int bottom = top; bottom < kScreenRows; ++bottom) {
      seq.scrollRegions[top * kScreenRows + bottom] = FilledSequence(region, top, bottom);
    }
  }
  seq.scrollForward1 = DescribedSequence("ind");
  seq.scrollBack1 = DescribedSequence("ri");
  FillCounted("indn", seq.scrollForward, 1, kScreenRows);
  FillCounted("rin", seq.scrollBack, 1, kScreenRows);
}

}  // namespace

bool UseTerminalDescription(const char* type) {
  if (cur_term != nullptr) {
    del_curterm(cur_term);
  }
  int status = 0;
  return setupterm(type, -1, &status) == OK;
}

std::string DescribedSequence(const char* name) {
  const char* text = CapabilityText(name);
  return text != nullptr ? WithoutPadding(text) : std::string{};
}

std::string DescribedSequence(const char* name, int first, int second) {
  const char* text = CapabilityText(name);
  return text != nullptr ? FilledSequence(text, first, second) : std::string{};
}

bool DescribedFlag(const char* name) {
  return tigetflag(name) > 0;
}

void DescribeSequences(TerminalSequences& seq, ColourDepth depth, int width, int height) {
  seq.resetVideo = DescribedSequence("sgr0");
  seq.bold = DescribedSequence("bold");
  seq.blink = DescribedSequence("blink");
  seq.reverse = DescribedSequence("rev");
  seq.underline = DescribedSequence("smul");
  seq.underlineOff = DescribedSequence("rmul");
  seq.lineDrawingOn = DescribedSequence("smacs");
  seq.lineDrawingOff = DescribedSequence("rmacs");
  seq.resetEndsLineDrawing = ResetEndsLineDrawing(seq.resetVideo, seq.lineDrawingOff);
  seq.moveNeedsPlainVideo = !DescribedFlag("msgr");
  ChooseColourSequences(seq, depth);
  seq.fillCursorTo = [](int row, int col) { return DescribedSequence("cup", row, col); };
  FillCounted("hpa", seq.toColumn, 0, kScreenCols);
  ChooseRelativeMoves(seq);
  ChooseScrollRegion(seq, height);
  seq.clearToEnd = DescribedSequence("el");
  seq.clearToStart = DescribedSequence("el1");
  seq.deleteLine1 = DescribedSequence("dl1");
  seq.insertLine1 = DescribedSequence("il1");
  FillCounted("dl", seq.deleteLines, 1, kScreenRows);
  FillCounted("il", seq.insertLines, 1, kScreenRows);
  ChooseCharacterShifts(seq);
  seq.width = width;
  seq.height = height;
}

bool ResetEndsLineDrawing(const std::string& reset, const std::string& lineDrawingOff) {
  if (lineDrawingOff.empty() || reset.find(lineDrawingOff) != std::string::npos) {
    return true;
  }
  std::vector<std::string_view> ending;
  if (!RenditionParameters(lineDrawingOff, ending)) {
    return false;
  }
  for (std::string_view part : SequencesIn(reset)) {
    std::vector<std::string_view> set;
    if (RenditionParameters(part, set) &&
        std::all_of(ending.begin(), ending.end(), [&](std::string_view parameter) {
          return std::find(set.begin(), set.end(), parameter) != set.end();
        })) {
      return true;
    }
  }
  return false;
}

char LineDrawingByte(const char* pairs, char letter) {
  if (pairs == nullptr || pairs == reinterpret_cast<const char*>(-1)) {
    return 0;
  }
  for (size_t at = 0; pairs[at] != '\0' && pairs[at + 1] != '\0'; at += 2) {
    if (pairs[at] == letter) {
      return pairs[at + 1];
    }
  }
  return 0;
}

// Every character the locale holds is shown as itself: all of them in a UTF-8 locale, the
// accented letters both sets share in a Latin-1 one; the rest have stand-ins, the lines
// and corners from the terminal's line-drawing set where it has them, as the byte the
// description gives for each.
void DescribedGlyphs(StreamCell (&glyphs)[256]) {
  const char* pairs = tigetstr("acsc");
  for (int ch = 0; ch < 256; ++ch) {
    auto wide = static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(ch)));
    StreamCell& glyph = glyphs[ch];
    glyph = StreamCell{};
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    size_t length = LocaleShows(wide) ? std::wcrtomb(bytes, wide, &state) : 0;
    if (length >= 1 && length <= sizeof glyph.text) {
      std::memcpy(glyph.text, bytes, length);
      glyph.length = static_cast<uint8_t>(length);
    } else {
      Cp437Fallback fallback = Cp437ToFallback(static_cast<uint8_t>(ch));
      char drawn = fallback.lineDrawing ? LineDrawingByte(pairs, fallback.ch) : '\0';
      glyph.lineDrawing = drawn != '\0';
      glyph.text[0] = glyph.lineDrawing      ? drawn
                      : fallback.lineDrawing ? PlainStandIn(fallback.ch)
                                             : fallback.ch;
    }
    glyph.blank = glyph.length == 1 && glyph.text[0] == ' ' && !glyph.lineDrawing;
  }
}

int UnwritableCol(int width, int height) {
  bool wrapsAtOnce = DescribedFlag("am") && !DescribedFlag("xenl");
  return wrapsAtOnce && height <= kScreenRows && width == kScreenCols ? kScreenCols - 1 : -1;
}
