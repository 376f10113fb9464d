// The pen, for every step of the stream that writes cells: what changes the video
// attributes and colours in effect to those of the next cell. Method: fields compared
// with the cell's; an attribute that must go off costs a reset and the others on again,
// a colour that stays is not sent, a blank keeps the foreground in effect, and
// renditions that follow each other are joined into one. Cost: a few comparisons a
// cell (first whether the pen already draws it as it is), and a string only where the
// pen changes; where a change is only priced, its length is built once and then looked
// up by a key of the pen and the cell.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/terminal_stream_steps.h"

bool HasVideo(const StreamPen& pen) {
  return pen.bold || pen.blink || pen.reverse || pen.underline;
}

bool PenIsPlain(const StreamPen& pen) {
  return pen.known && !HasVideo(pen) && pen.fg < 0 && pen.bg < 0;
}

namespace {

/// Turns a video attribute on where the terminal has a sequence for it.
void TurnOn(const std::string& sequence, bool wanted, bool& on, std::string& out) {
  if (wanted && !on && !sequence.empty()) {
    out += sequence;
    on = true;
  }
}

}  // namespace

template <class Out>
void ResetPen(const TerminalSequences& seq, StreamPen& pen, Out& out) {
  Send(out, seq.resetVideo.data(), seq.resetVideo.size());
  bool lineDrawing = pen.lineDrawing;
  bool lineDrawingKnown = pen.known && pen.lineDrawingKnown;
  pen = StreamPen{};
  pen.known = true;
  pen.lineDrawing = seq.resetEndsLineDrawing ? false : lineDrawing;
  pen.lineDrawingKnown = seq.resetEndsLineDrawing || lineDrawingKnown;
}

template void ResetPen(const TerminalSequences&, StreamPen&, std::string&);
template void ResetPen(const TerminalSequences&, StreamPen&, ByteCount&);

namespace {

void SetLineDrawing(const TerminalSequences& seq, StreamPen& pen, bool wanted, std::string& out) {
  if (pen.lineDrawingKnown && pen.lineDrawing == wanted) {
    return;
  }
  out += wanted ? seq.lineDrawingOn : seq.lineDrawingOff;
  pen.lineDrawing = wanted;
  pen.lineDrawingKnown = true;
}

/// What changes the pen to draw the cell, one sequence after another.
void ChangePen(const TerminalSequences& seq, StreamPen& pen, const StreamCell& cell,
               std::string& out) {
  bool bold = cell.blank ? pen.known && pen.bold : cell.bold;
  bool blink = cell.blank ? pen.known && pen.blink : cell.blink;
  bool underlineStays = pen.underline && !cell.underline && seq.underlineOff.empty();
  // The terminal's own colours come back only with a reset.
  bool ownColours = (cell.bg < 0 && pen.bg >= 0) || (!cell.blank && cell.fg < 0 && pen.fg >= 0);
  if (!pen.known || (pen.bold && !bold) || (pen.blink && !blink) ||
      (pen.reverse && !cell.reverse) || underlineStays || ownColours) {
    ResetPen(seq, pen, out);
    bold = cell.blank ? false : bold;
    blink = cell.blank ? false : blink;
  }
  if (pen.underline && !cell.underline) {
    out += seq.underlineOff;
    pen.underline = false;
  }
  TurnOn(seq.bold, bold, pen.bold, out);
  TurnOn(seq.blink, blink, pen.blink, out);
  TurnOn(seq.reverse, cell.reverse, pen.reverse, out);
  TurnOn(seq.underline, cell.underline, pen.underline, out);
  int8_t fg = cell.fg;
  if (cell.blank) {
    fg = cell.preferredFg >= 0 ? cell.preferredFg : pen.fg;
  }
  if (fg != pen.fg && fg >= 0) {
    out += seq.foreground[fg];
    pen.fg = fg;
  }
  if (cell.bg != pen.bg && cell.bg >= 0) {
    out += seq.background[cell.bg];
    pen.bg = cell.bg;
  }
  SetLineDrawing(seq, pen, cell.lineDrawing, out);
}

}  // namespace

bool PenDrawsAsIs(const StreamPen& pen, const StreamCell& cell) {
  if (!pen.known || !pen.lineDrawingKnown || pen.lineDrawing != cell.lineDrawing ||
      pen.reverse != cell.reverse || pen.underline != cell.underline || pen.bg != cell.bg) {
    return false;
  }
  if (cell.blank) {
    return cell.preferredFg < 0 || cell.preferredFg == pen.fg;
  }
  return pen.fg == cell.fg && pen.bold == cell.bold && pen.blink == cell.blink;
}

void AppendPen(const TerminalSequences& seq, StreamPen& pen, const StreamCell& cell,
               std::string& out) {
  if (PenDrawsAsIs(pen, cell)) {
    return;
  }
  std::string change;
  ChangePen(seq, pen, cell, change);
  if (!change.empty()) {
    out += JoinedRenditions(change);
  }
}

namespace {

/// A key of everything a pen change depends on, as two words: the pen's first eight
/// fields, with its ninth and the cell's line drawing put in the first byte by the
/// first (a flag, 0 or 1) and a bit set there so that a key is never 0; then the cell's
/// fields from the foreground on.
void PenChangeKey(const StreamPen& pen, const StreamCell& cell, uint64_t* key) {
  static_assert(sizeof(StreamPen) == 9 && offsetof(StreamPen, known) == 0 &&
                offsetof(StreamPen, lineDrawingKnown) == 8);
  std::memcpy(&key[0], &pen, sizeof key[0]);
  key[0] |= (pen.lineDrawingKnown ? 2U : 0U) | (cell.lineDrawing ? 4U : 0U) | 8U;
  std::memcpy(&key[1], reinterpret_cast<const char*>(&cell) + offsetof(StreamCell, fg),
              sizeof key[1]);
}

}  // namespace

size_t PenChangeLength(const TerminalSequences& seq, StreamPen& pen, const StreamCell& cell) {
  static_assert(sizeof(StreamPen) <= sizeof(TerminalSequences::KnownPenChange::after));
  uint64_t key[2];
  PenChangeKey(pen, cell, key);
  constexpr size_t kSlots =
      sizeof(TerminalSequences::penChanges) / sizeof(TerminalSequences::KnownPenChange);
  constexpr int kSlotBits = std::countr_zero(kSlots);
  TerminalSequences::KnownPenChange& known =
      seq.penChanges[((key[0] ^ key[1] * 31) * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)];
  if (known.key[0] != key[0] || known.key[1] != key[1]) {
    std::string change;
    AppendPen(seq, pen, cell, change);
    known.key[0] = key[0];
    known.key[1] = key[1];
    std::memcpy(known.after, &pen, sizeof pen);
    known.length = static_cast<uint32_t>(change.size());
    return change.size();
  }
  std::memcpy(&pen, known.after, sizeof pen);
  return known.length;
}

namespace {

/// The length of a select graphic rendition sequence (ESC [ digits and semicolons m) at
/// `at`; 0 when none starts there.
size_t RenditionLength(const std::string& text, size_t at) {
  if (at + 2 >= text.size() || text[at] != '\x1b' || text[at + 1] != '[') {
    return 0;
  }
  for (size_t end = at + 2; end < text.size(); ++end) {
    char ch = text[end];
    if (ch == 'm') {
      return end - at + 1;
    }
    if ((ch < '0' || ch > '9') && ch != ';') {
      return 0;
    }
  }
  return 0;
}

}  // namespace

std::string JoinedRenditions(const std::string& sequences) {
  std::string joined;
  size_t lastEnd = std::string::npos;  // where the last rendition written ends
  for (size_t at = 0; at < sequences.size();) {
    size_t length = RenditionLength(sequences, at);
    if (length == 0) {
      joined += sequences[at++];
      continue;
    }
    std::string parameters = sequences.substr(at + 2, length - 3);
    if (lastEnd == joined.size()) {
      joined.pop_back();  // the 'm'
      if (joined.back() == '[') {
        joined += '0';  // an empty list resets, as 0 does
      }
      joined += ';';
      joined += parameters.empty() ? "0" : parameters;
      joined += 'm';
    } else {
      joined.append(sequences, at, length);
    }
    lastEnd = joined.size();
    at += length;
  }
  return joined;
}
