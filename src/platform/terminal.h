// The terminal platform of the real program: the 80x25 grid drawn through ncursesw in
// the user's terminal, raw keys decoded to PC key codes, the terminal bell, the local
// clock. The terminal is restored on every way out.
#pragma once

#include "platform/platform.h"

class TerminalPlatform : public Platform {
 public:
  /// Takes over the terminal and makes the current directory the start directory; false
  /// (with a message on stderr) when that is not possible.
  bool Open();
  /// Gives the terminal back in its normal mode; safe to call more than once.
  void Close();

  void WriteCells(int col, int row, const uint8_t* chars, const uint8_t* attrs,
                  int count) override;
  Cell ReadCell(int col, int row) const override;
  void SetCursor(int col, int row) override;
  void GetCursor(int& col, int& row) const override;
  bool ColorCapable() const override;
  uint8_t ReadKey() override;
  bool KeyWaiting() override;
  void Sound(std::span<const ToneStep> tones) override;
  ClockDate GetDate() const override;
};
