// Terminal input to PC keys (terminal_keys.h), for the terminal platform's key read:
// the locale's text decoded byte by byte, key codes and unknown Esc sequences sorted.
#define NCURSES_WIDECHAR 1

#include "platform/terminal_keys.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <curses.h>
#include <initializer_list>
#include <term.h>

#include "platform/cp437.h"

namespace {

// PC scan codes of the extended keys.
constexpr uint8_t kScanShiftTab = 0x0F;
constexpr uint8_t kScanF1 = 0x3B;
constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanPgUp = 0x49;
constexpr uint8_t kScanLeft = 0x4B;
constexpr uint8_t kScanRight = 0x4D;
constexpr uint8_t kScanEnd = 0x4F;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanPgDn = 0x51;
constexpr uint8_t kScanIns = 0x52;
constexpr uint8_t kScanDel = 0x53;
constexpr uint8_t kScanCtrlLeft = 0x73;
constexpr uint8_t kScanCtrlRight = 0x74;
constexpr uint8_t kScanCtrlEnd = 0x75;
constexpr uint8_t kScanCtrlPgDn = 0x76;
constexpr uint8_t kScanCtrlHome = 0x77;
constexpr uint8_t kScanCtrlPgUp = 0x84;
constexpr uint8_t kScanF11 = 0x85;
constexpr uint8_t kScanF12 = 0x86;

constexpr int kEscape = 27;

PcKey Character(int ch) {
  return PcKey{1, {static_cast<uint8_t>(ch), 0}};
}

PcKey Extended(uint8_t scan) {
  return PcKey{2, {0, scan}};
}

PcKey DecodeCharacter(int ch) {
  switch (ch) {
    case '\r':
    case '\b':
    case '\t':
    case kEscape:
    case 3:   // Ctrl-C
    case 26:  // Ctrl-Z
    case 28:  // Ctrl-backslash
    case 12:  // Ctrl-L, which the terminal platform takes to repaint the screen
      return Character(ch);
    case 127:  // the Backspace key of most terminals
      return Character('\b');
    default:
      break;
  }
  if (ch >= ' ' && ch <= '~') {
    return Character(ch);
  }
  PcKey key;
  if (ch > '~') {
    Cp437Text text = Cp437TextOf(static_cast<char32_t>(ch));
    key.count = text.count;
    std::copy(text.bytes, text.bytes + text.count, key.bytes);
    key.refused = text.count == 0;
  }
  return key;
}

/// One byte read afresh as the start of a character; kNoCharacter when it is none, 0
/// when more bytes must follow.
int StartCharacter(TextDecoder& decoder, char byte) {
  decoder.state = std::mbstate_t{};
  wchar_t wide = 0;
  size_t got = std::mbrtowc(&wide, &byte, 1, &decoder.state);
  if (got == static_cast<size_t>(-2)) {
    decoder.pending = 1;
    return 0;
  }
  decoder.pending = 0;
  if (got == static_cast<size_t>(-1)) {
    decoder.state = std::mbstate_t{};
    return kNoCharacter;
  }
  return static_cast<int>(wide);
}

PcKey DecodeCtrlKey(int code, const CtrlKeyCodes& ctrl) {
  const struct {
    int code;
    uint8_t scan;
  } keys[] = {{ctrl.left, kScanCtrlLeft},   {ctrl.right, kScanCtrlRight},
              {ctrl.home, kScanCtrlHome},   {ctrl.end, kScanCtrlEnd},
              {ctrl.pageUp, kScanCtrlPgUp}, {ctrl.pageDown, kScanCtrlPgDn}};
  for (const auto& key : keys) {
    if (key.code > 0 && key.code == code) {
      return Extended(key.scan);
    }
  }
  return PcKey{};
}

PcKey DecodeKeyCode(int code, const CtrlKeyCodes& ctrl) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return Extended(static_cast<uint8_t>(kScanF1 + (code - KEY_F(1))));
  }
  switch (code) {
    case KEY_UP:
      return Extended(kScanUp);
    case KEY_DOWN:
      return Extended(kScanDown);
    case KEY_LEFT:
      return Extended(kScanLeft);
    case KEY_RIGHT:
      return Extended(kScanRight);
    case KEY_HOME:
    case KEY_A1:    // keypad upper left
    case KEY_FIND:  // where the VT220 keypad has Home
      return Extended(kScanHome);
    case KEY_END:
    case KEY_C1:      // keypad lower left
    case KEY_SELECT:  // where the VT220 keypad has End
      return Extended(kScanEnd);
    case KEY_PPAGE:
    case KEY_A3:  // keypad upper right
      return Extended(kScanPgUp);
    case KEY_NPAGE:
    case KEY_C3:  // keypad lower right
      return Extended(kScanPgDn);
    case KEY_IC:
      return Extended(kScanIns);
    case KEY_DC:
      return Extended(kScanDel);
    case KEY_F(11):
      return Extended(kScanF11);
    case KEY_F(12):
      return Extended(kScanF12);
    case KEY_BTAB:
      return Extended(kScanShiftTab);
    case KEY_ENTER:
      return Character('\r');
    case KEY_BACKSPACE:
      return Character('\b');
    default:
      break;
  }
  return DecodeCtrlKey(code, ctrl);
}

/// A parameter or intermediate byte of a control sequence.
bool IsSequenceMiddle(int ch) {
  return ch >= 0x20 && ch <= 0x3F;
}

/// The byte that ends a control sequence.
bool IsSequenceFinal(int ch) {
  return ch >= 0x40 && ch <= 0x7E;
}

/// The key code that the terminal description gives the named key, or 0.
int KeyCodeOfCapability(const char* name) {
  const char* sequence = tigetstr(name);
  if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) {
    return 0;
  }
  int code = key_defined(sequence);
  return code > 0 ? code : 0;
}

/// A key code above the standard ones that no sequence is bound to and that is not in
/// taken.
int UnusedKeyCode(std::initializer_list<int> taken) {
  for (int code = KEY_MAX + 1;; ++code) {
    char* bound = keybound(code, 0);
    bool free = bound == nullptr;
    std::free(bound);
    for (int other : taken) {
      free = free && other != code;
    }
    if (free) {
      return code;
    }
  }
}

/// The key code of a Ctrl key: the terminal description's own, or a new one.
void FindCtrlKey(int& code, const char* capability, const CtrlKeyCodes& found) {
  code = KeyCodeOfCapability(capability);
  if (code == 0) {
    code = UnusedKeyCode(
        {found.left, found.right, found.home, found.end, found.pageUp, found.pageDown});
  }
}

}  // namespace

DecodedText DecodeTextByte(TextDecoder& decoder, uint8_t byte) {
  const char ch = static_cast<char>(byte);
  DecodedText text;
  if (decoder.pending == 0) {
    int started = StartCharacter(decoder, ch);
    if (started != 0 || decoder.pending == 0) {
      text.chars[text.count++] = started;
    }
    return text;
  }
  wchar_t wide = 0;
  size_t got = std::mbrtowc(&wide, &ch, 1, &decoder.state);
  if (got == static_cast<size_t>(-2) && decoder.pending + 1 < MB_LEN_MAX) {
    ++decoder.pending;
    return text;
  }
  if (got == static_cast<size_t>(-1) || got == static_cast<size_t>(-2)) {
    text.chars[text.count++] = kNoCharacter;  // the bytes before this one
    int started = StartCharacter(decoder, ch);
    if (started != 0 || decoder.pending == 0) {
      text.chars[text.count++] = started;
    }
    return text;
  }
  decoder.pending = 0;
  text.chars[text.count++] = static_cast<int>(wide);
  return text;
}

PcKey DecodeTerminalKey(TerminalInput input, const CtrlKeyCodes& ctrl) {
  return input.isKeyCode ? DecodeKeyCode(input.code, ctrl) : DecodeCharacter(input.code);
}

EscapeTail ClassifyEscapeTail(const TerminalInput* tail, int count) {
  if (count == 0) {
    return EscapeTail::partial;
  }
  int introducer = tail[0].code;
  if (tail[0].isKeyCode || (introducer != '[' && introducer != 'O')) {
    return EscapeTail::other;
  }
  for (int i = 1; i < count; ++i) {
    int ch = tail[i].code;
    if (tail[i].isKeyCode) {
      return EscapeTail::other;
    }
    // The Linux console's function keys are Esc [ [ and a letter.
    bool consoleBracket = introducer == '[' && i == 1 && ch == '[';
    if (IsSequenceFinal(ch) && !consoleBracket) {
      return i == count - 1 ? EscapeTail::sequence : EscapeTail::other;
    }
    if (!IsSequenceMiddle(ch) && !consoleBracket) {
      return EscapeTail::other;
    }
  }
  return EscapeTail::partial;
}

CtrlKeyCodes BindKeySequences() {
  CtrlKeyCodes ctrl;
  FindCtrlKey(ctrl.left, "kLFT5", ctrl);
  FindCtrlKey(ctrl.right, "kRIT5", ctrl);
  FindCtrlKey(ctrl.home, "kHOM5", ctrl);
  FindCtrlKey(ctrl.end, "kEND5", ctrl);
  FindCtrlKey(ctrl.pageUp, "kPRV5", ctrl);
  FindCtrlKey(ctrl.pageDown, "kNXT5", ctrl);

  // The sequences of xterm, the VT220, rxvt and the Linux console. A sequence that the
  // terminal description already binds keeps its meaning there.
  const struct {
    const char* sequence;
    int code;
  } bindings[] = {
      {"\033[A", KEY_UP},       {"\033[B", KEY_DOWN},       {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},     {"\033OA", KEY_UP},         {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},    {"\033OD", KEY_LEFT},       {"\033[1~", KEY_HOME},
      {"\033[7~", KEY_HOME},    {"\033[H", KEY_HOME},       {"\033OH", KEY_HOME},
      {"\033[4~", KEY_END},     {"\033[8~", KEY_END},       {"\033[F", KEY_END},
      {"\033OF", KEY_END},      {"\033[2~", KEY_IC},        {"\033[3~", KEY_DC},
      {"\033[5~", KEY_PPAGE},   {"\033[6~", KEY_NPAGE},     {"\033OP", KEY_F(1)},
      {"\033OQ", KEY_F(2)},     {"\033OR", KEY_F(3)},       {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)},   {"\033[12~", KEY_F(2)},     {"\033[13~", KEY_F(3)},
      {"\033[14~", KEY_F(4)},   {"\033[15~", KEY_F(5)},     {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},   {"\033[19~", KEY_F(8)},     {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)},  {"\033[23~", KEY_F(11)},    {"\033[24~", KEY_F(12)},
      {"\033[[A", KEY_F(1)},    {"\033[[B", KEY_F(2)},      {"\033[[C", KEY_F(3)},
      {"\033[[D", KEY_F(4)},    {"\033[[E", KEY_F(5)},      {"\033[Z", KEY_BTAB},
      {"\033[1;5D", ctrl.left}, {"\033[1;5C", ctrl.right},  {"\033[1;5H", ctrl.home},
      {"\033[1;5F", ctrl.end},  {"\033[5;5~", ctrl.pageUp}, {"\033[6;5~", ctrl.pageDown},
      {"\033Od", ctrl.left},    {"\033Oc", ctrl.right},     {"\033[7^", ctrl.home},
      {"\033[8^", ctrl.end},    {"\033[5^", ctrl.pageUp},   {"\033[6^", ctrl.pageDown},
  };
  for (const auto& binding : bindings) {
    if (key_defined(binding.sequence) == 0) {
      define_key(binding.sequence, binding.code);
    }
  }
  return ctrl;
}
