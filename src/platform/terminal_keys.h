// Terminal keys to PC keys. The terminal delivers bytes of the locale's multibyte text
// and the key codes of its terminal description; the program sees PC keys: a character
// of code page 437, or a 0 byte followed by the scan code of an extended key. Keys
// without a PC counterpart are dropped; a character the PC character set lacks is typed
// as its plain form (Cp437TextOf: " for a curly quote, ... for the ellipsis), and one
// without a plain form is refused, which rings the bell.
#pragma once

#include <cstdint>
#include <cwchar>

/// One input of the terminal: a character (its Unicode value), or a key code of the
/// terminal description.
struct TerminalInput {
  int code = 0;
  bool isKeyCode = false;  ///< code is a key code, not a character
};

/// The character that stands for typed bytes that make no character of the locale.
constexpr int kNoCharacter = 0xFFFD;

/// Typed bytes read as the locale's multibyte text: the bytes of a character that has
/// not arrived whole yet.
struct TextDecoder {
  std::mbstate_t state{};
  int pending = 0;  ///< bytes taken of the character under way
};

/// What one typed byte completes: no character yet, one, or two (kNoCharacter for the
/// bytes before it that turned out to make no character, then the byte's own).
struct DecodedText {
  int count = 0;
  int chars[2] = {};
};

/// Takes one typed byte. A byte that cannot go on the character under way ends that one
/// as kNoCharacter and starts anew, so that it is never lost with it.
DecodedText DecodeTextByte(TextDecoder& decoder, uint8_t byte);

/// The key codes of the Ctrl keys. The terminal description numbers them when the
/// terminal is opened; 0 means the key is not known.
struct CtrlKeyCodes {
  int left = 0;
  int right = 0;
  int home = 0;
  int end = 0;
  int pageUp = 0;
  int pageDown = 0;
};

/// The PC keys an input stands for: no bytes (dropped or refused), a character (up to
/// three for the plain form of one the PC character set lacks), or 0 and a scan code.
struct PcKey {
  uint8_t count = 0;
  uint8_t bytes[3] = {};
  bool refused = false;  ///< a character the PC character set lacks: the bell rings
};

PcKey DecodeTerminalKey(TerminalInput input, const CtrlKeyCodes& ctrl);

/// What the inputs that arrived at once after an Esc make of it.
enum class EscapeTail : uint8_t {
  partial,   ///< so far the start of a key sequence; the next input decides
  sequence,  ///< a whole key sequence that the terminal description does not know
  other,     ///< no key sequence: the Esc is a key of its own
};

EscapeTail ClassifyEscapeTail(const TerminalInput* tail, int count);

/// Finds the Ctrl key codes in the terminal description (numbering those it lacks) and
/// binds the sequences of common terminals that a weaker description may not list.
/// Needs the open terminal.
CtrlKeyCodes BindKeySequences();
