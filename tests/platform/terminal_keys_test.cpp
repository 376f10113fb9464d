#include "platform/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/keys.h"

namespace {

std::string Bytes(const PcKey& key) {
  return std::string(reinterpret_cast<const char*>(key.bytes), key.count);
}

TerminalInput Char(int ch) {
  return TerminalInput{ch, false};
}

TerminalInput Code(int code) {
  return TerminalInput{code, true};
}

const CtrlKeyCodes kCtrl{600, 601, 602, 603, 604, 605};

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
      {Char(' '), " "},
      {Char('a'), "a"},
      {Char('~'), "~"},
      {Char(0), ""},
      {Char(1), ""},
      {Char('\n'), ""},
      {Char(31), ""},
      {Char(128), ""},
      {Char(0xE9), ""},    // a letter outside ASCII
      {Char(KEY_UP), ""},  // a character is never taken for a key code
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

TEST(TerminalKeys, UnknownCtrlKeysMatchNothing) {
  const CtrlKeyCodes none;
  EXPECT_EQ(Bytes(DecodeTerminalKey(Code(0), none)), "");
  EXPECT_EQ(Bytes(DecodeTerminalKey(Code(600), none)), "");
}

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
