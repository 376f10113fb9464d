// The batch platform: the program's screen work without a terminal, for commands that
// run from scripts. The screen is a grid in memory that nobody sees, no key is ever
// typed, the speaker is silent and the clock is the system's.
#pragma once

#include <string>

#include "platform/platform.h"

class BatchPlatform : public Platform {
 public:
  /// Makes the host directory the start directory, which every drive letter names as
  /// its root.
  explicit BatchPlatform(const std::string& startDirectory);

  void WriteCells(int col, int row, const uint8_t* chars, const uint8_t* attrs, int count) override;
  Cell ReadCell(int col, int row) const override { return grid.At(col, row); }
  void SetCursor(int col, int row) override;
  void GetCursor(int& col, int& row) const override;
  bool ColorCapable() const override { return false; }
  /// Nobody is there to answer: every question is left with Esc.
  uint8_t ReadKey() override { return kEscape; }
  bool KeyWaiting() override { return false; }
  void Sound(std::span<const ToneStep>) override {}
  ClockDate GetDate() const override { return LocalDate(); }

 private:
  static constexpr uint8_t kEscape = 27;
  CellGrid grid;
};
