// The headless platform: an in-memory screen, a scripted key queue, a fixed date and a
// temporary start directory, for tests. When the key script runs out the platform
// prints the screen and ends the process with a failure, so a test never hangs.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

class HeadlessPlatform : public Platform {
 public:
  /// Creates an empty temporary start directory and makes it the start directory.
  HeadlessPlatform();
  /// Removes the temporary start directory with everything in it.
  ~HeadlessPlatform() override;

  void WriteCells(int col, int row, const uint8_t* chars, const uint8_t* attrs, int count) override;
  Cell ReadCell(int col, int row) const override;
  void SetCursor(int col, int row) override;
  void GetCursor(int& col, int& row) const override;
  bool ColorCapable() const override { return colorCapable; }
  uint8_t ReadKey() override;
  bool KeyWaiting() override { return !keys.empty(); }
  void Sound(std::span<const ToneStep> tones) override;
  ClockDate GetDate() const override { return today; }

  /// Appends bytes to the key queue (extended keys as 0 and the scan code).
  void QueueKeys(std::string_view bytes);

  /// Row r of the screen as text, trailing blanks removed.
  std::string RowText(int row) const;
  /// The whole screen as 25 lines, trailing blanks removed, each ending in a newline.
  std::string ScreenText() const;
  /// Text of count cells from (col,row), blanks kept.
  std::string TextAt(int col, int row, int count) const;
  uint8_t AttrAt(int col, int row) const { return grid.cells[row][col].attr; }

  CellGrid grid;
  std::deque<uint8_t> keys;
  std::vector<std::vector<ToneStep>> sounds;  ///< every sound made, in order
  bool colorCapable = true;
  ClockDate today{6, 15, 1985};
  std::string startDir;  ///< the temporary start directory
};
