/*
 * Checks how input from a curses terminal becomes the bytes of PC keys. Most tests walk a table
 * and compare each result with the bytes, characters or kind expected. A typed byte first goes
 * through DecodeTextByte, which gathers bytes into characters by the current locale; a character
 * or key code then goes through DecodeTerminalKey, and ClassifyEscapeTail judges the input after
 * an Esc. The locale belongs to the whole process, so the helper that changes it has to put it
 * back.
 */
#include "platform/terminal_keys.h"

#include <clocale>
#include <curses.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#include "support/keys.h"

namespace {

// The length comes from count and not from a closing zero, so a zero byte within a key is compared
// like the others.
std::string Bytes(const PcKey& key) {
  return std::string(reinterpret_cast<const char*>(key.bytes), key.count);
}

// Char and Code differ only in the flag, which decides what the number means: KEY_UP is 259 in
// curses, and 259 is also the character ă (U+0103).
TerminalInput Char(int ch) {
  return TerminalInput{ch, false};
}

TerminalInput Code(int code) {
  return TerminalInput{code, true};
}

// Six different numbers above the fixed key codes of ncurses, so that two keys mixed up would
// show. The table below also tries 606, one past the last, which has to match nothing.
const CtrlKeyCodes kCtrl{600, 601, 602, 603, 604, 605};

// An empty string means that the input types nothing. A result may be longer than one byte: the
// ellipsis becomes three full stops. Control characters are let through one by one and not as a
// range, as 3, 12, 26 and 28 pass while 1 and 31 give nothing.
TEST(TerminalKeys, DecodesToPcKeys) {
  const struct {
    TerminalInput input;
    std::string pc;
  } cases[] = {
      // Characters.
      {Char('\r'), keys::Enter},
      {Char('\t'), "\t"},
      {Char(27), keys::Esc},
      {Char('\b'), keys::Backspace},
      {Char(127), keys::Backspace},
      {Char(3), "\x03"},   // Ctrl-C
      {Char(26), "\x1a"},  // Ctrl-Z
      {Char(28), "\x1c"},  // Ctrl-backslash
      {Char(12), "\x0c"},  // Ctrl-L
      {Char(' '), " "},
      {Char('a'), "a"},
      {Char('~'), "~"},
      {Char(0), ""},
      {Char(1), ""},
      {Char('\n'), ""},
      {Char(31), ""},
      // Characters beyond ASCII: the letters and signs of the PC character set as its
      // bytes; the others are refused.
      {Char(U'\u00E9'), "\x82"},  // é
      {Char(U'\u00FC'), "\x81"},  // ü
      {Char(U'\u00DF'), "\xE1"},  // ß
      {Char(U'\u00F1'), "\xA4"},  // ñ
      {Char(U'\u00C7'), "\x80"},  // Ç, the first
      {Char(U'\u25A0'), "\xFE"},  // ■, the last
      {Char(U'\u00A3'), "\x9C"},  // £
      {Char(U'\u2502'), "\xB3"},  // │
      {Char(128), ""},
      {Char(U'\u20AC'), ""},  // €
      {Char(U'\u2665'), ""},  // ♥, whose PC byte is a control code
      // Characters it lacks are typed as their plain form.
      {Char(U'\u00A0'), " "},    // no-break space, at FFh
      {Char(U'\u201C'), "\""},   // “
      {Char(U'\u2019'), "'"},    // ’
      {Char(U'\u2013'), "-"},    // –
      {Char(U'\u2026'), "..."},  // …
      {Char(U'\u0141'), "L"},    // Ł
      {Char(U'\u0151'), "o"},    // ő
      {Char(kNoCharacter), ""},
      {Char(KEY_UP), "a"},  // a character (ă) is never taken for the key code of its value
      // Key codes of the terminal description.
      {Code(KEY_UP), keys::Up},
      {Code(KEY_DOWN), keys::Down},
      {Code(KEY_LEFT), keys::Left},
      {Code(KEY_RIGHT), keys::Right},
      {Code(KEY_PPAGE), keys::PgUp},
      {Code(KEY_NPAGE), keys::PgDn},
      {Code(KEY_HOME), keys::Home},
      {Code(KEY_END), keys::End},
      {Code(KEY_IC), keys::Ins},
      {Code(KEY_DC), keys::Del},
      {Code(KEY_F(1)), keys::F(1)},
      {Code(KEY_F(2)), keys::F(2)},
      {Code(KEY_F(8)), keys::F(8)},
      {Code(KEY_F(10)), keys::F(10)},
      {Code(KEY_F(11)), keys::Ext(0x85)},
      {Code(KEY_F(12)), keys::Ext(0x86)},
      {Code(KEY_BTAB), keys::Ext(0x0F)},
      {Code(KEY_ENTER), keys::Enter},
      {Code(KEY_BACKSPACE), keys::Backspace},
      {Code(KEY_A1), keys::Home},
      {Code(KEY_FIND), keys::Home},
      {Code(KEY_C1), keys::End},
      {Code(KEY_SELECT), keys::End},
      {Code(KEY_A3), keys::PgUp},
      {Code(KEY_C3), keys::PgDn},
      {Code(kCtrl.left), keys::CtrlLeft},
      {Code(kCtrl.right), keys::Ext(0x74)},
      {Code(kCtrl.end), keys::Ext(0x75)},
      {Code(kCtrl.pageDown), keys::Ext(0x76)},
      {Code(kCtrl.home), keys::Ext(0x77)},
      {Code(kCtrl.pageUp), keys::Ext(0x84)},
      // Keys without a PC counterpart.
      {Code(KEY_F(13)), ""},
      {Code(KEY_F(0)), ""},
      {Code(KEY_B2), ""},
      {Code(KEY_SLEFT), ""},
      {Code(KEY_MOUSE), ""},
      {Code(KEY_RESIZE), ""},
      {Code(606), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Bytes(DecodeTerminalKey(c.input, kCtrl)), c.pc)
        << "code " << c.input.code << (c.input.isKeyCode ? " (key code)" : " (character)");
  }
}

// No bytes and refused are different answers. The euro sign is refused, while character 1 and F13
// give no bytes either but must not set the flag.
TEST(TerminalKeys, RefusesCharactersThePcCharacterSetLacks) {
  // The braces turn the char32_t literals into int, since a list in a range-based for needs
  // elements of one type.
  for (int ch : {int{U'\u20AC'}, int{U'\u2665'}, 0x80, kNoCharacter}) {
    EXPECT_TRUE(DecodeTerminalKey(Char(ch), kCtrl).refused) << std::hex << ch;
  }
  for (int ch : {int{U'\u00E9'}, int{'a'}, 1, 27}) {
    EXPECT_FALSE(DecodeTerminalKey(Char(ch), kCtrl).refused) << std::hex << ch;
  }
  EXPECT_FALSE(DecodeTerminalKey(Code(KEY_F(13)), kCtrl).refused);
}

/// The characters that typed bytes make in a locale; kNoCharacter shows as "?".
std::u32string DecodeInLocale(const char* locale, std::string_view bytes) {
  // With a null pointer setlocale only asks for the name. The name is copied because the next call
  // may overwrite the string it points to.
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  // An ASSERT can't be used in a function that returns a value, so with a locale the system lacks
  // the decoding goes on in the old one.
  EXPECT_NE(std::setlocale(LC_CTYPE, locale), nullptr) << locale;
  // One decoder serves the whole string, because it holds the bytes of a character begun but not
  // finished.
  TextDecoder decoder;
  std::u32string chars;
  for (char byte : bytes) {
    DecodedText text = DecodeTextByte(decoder, static_cast<uint8_t>(byte));
    // A byte may complete no character, one or two: after C3, the letter a yields both the broken
    // character and itself.
    for (int i = 0; i < text.count; ++i) {
      chars.push_back(text.chars[i] == kNoCharacter ? U'?' : static_cast<char32_t>(text.chars[i]));
    }
  }
  // Without this, later tests in the same process would run in the locale of the last row.
  std::setlocale(LC_CTYPE, saved.c_str());
  return chars;
}

TEST(TerminalKeys, ReadsTypedBytesInTheLocale) {
  // Literals are split after a hex escape where the next letter is a hex digit: "\xC3a" would be
  // read as a single escape. The zero byte needs an explicit length, or its string would be empty.
  const struct {
    const char* locale;
    std::string bytes;
    std::u32string chars;
  } cases[] = {
      {"C.UTF-8", "Caf\xC3\xA9", U"Caf\u00E9"},
      {"C.UTF-8",
       "\xE2\x82\xAC"
       "a",
       U"\u20ACa"},  // € then a letter
      {"C.UTF-8",
       "\xC3"
       "a",
       U"?a"},  // a broken character keeps the next
      {"C.UTF-8",
       "\xE2\x82"
       "\xC3\xBC",
       U"?\u00FC"},  // two bytes of three, then ü
      {"C.UTF-8",
       "\xFF"
       "b",
       U"?b"},
      {"C.UTF-8", "\xBC", U"?"},  // a lone continuation byte
      {"C.UTF-8", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"C.UTF-8", std::string("\0", 1), std::u32string(1, U'\0')},
      {"C",
       "a\xE9"
       "bc",
       U"a?bc"},  // a high byte says nothing here: refused alone
      {"C",
       "\xC3\xA9"
       "d",
       U"??d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeInLocale(c.locale, c.bytes), c.chars) << c.locale << " " << c.bytes;
  }
}

// Code 0 is tried as well as 600, so a field left unset can't be mistaken for a key whose code
// happens to be 0.
TEST(TerminalKeys, UnknownCtrlKeysMatchNothing) {
  const CtrlKeyCodes none;
  EXPECT_EQ(Bytes(DecodeTerminalKey(Code(0), none)), "");
  EXPECT_EQ(Bytes(DecodeTerminalKey(Code(600), none)), "");
}

// The tail leaves out the Esc itself. It is partial while more input could still complete a
// sequence, so "[1;2" waits and "[1;2A" is done; anything after the final character, as in "[Ax",
// makes it other.
TEST(TerminalKeys, ClassifiesWhatFollowsAnEsc) {
  const struct {
    std::vector<TerminalInput> tail;
    EscapeTail kind;
  } cases[] = {
      {{}, EscapeTail::partial},
      {{Char('[')}, EscapeTail::partial},
      {{Char('['), Char('A')}, EscapeTail::sequence},
      {{Char('['), Char('1'), Char(';'), Char('2')}, EscapeTail::partial},
      {{Char('['), Char('1'), Char(';'), Char('2'), Char('A')}, EscapeTail::sequence},
      {{Char('['), Char('2'), Char('3'), Char('~')}, EscapeTail::sequence},
      {{Char('['), Char('['), Char('E')}, EscapeTail::sequence},
      {{Char('['), Char('[')}, EscapeTail::partial},
      {{Char('O')}, EscapeTail::partial},
      {{Char('O'), Char('P')}, EscapeTail::sequence},
      {{Char('['), Char('A'), Char('x')}, EscapeTail::other},
      {{Char('x')}, EscapeTail::other},  // Alt-x: an Esc and an x
      {{Char(27)}, EscapeTail::other},   // two Escs
      {{Char('['), Char('\r')}, EscapeTail::other},
      {{Char('['), Code(KEY_UP)}, EscapeTail::other},
      {{Code(KEY_UP)}, EscapeTail::other},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const TerminalInput& in : c.tail) {
      shown += in.isKeyCode ? std::string("<key>") : std::string(1, static_cast<char>(in.code));
    }
    EXPECT_EQ(ClassifyEscapeTail(c.tail.data(), static_cast<int>(c.tail.size())), c.kind)
        << "Esc " << shown;
  }
}

}  // namespace
