// The headless platform: an in-memory screen, a scripted key queue, a fixed date and a
// temporary start directory, for tests. When the key script runs out the platform
// prints the screen and ends the process with a failure, so a test never hangs.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

class HeadlessPlatform : public Platform {
 public:
  /// Creates an empty temporary start directory and makes it the start directory. The
  /// output devices become stand-in files in it (StandInDeviceTable).
  HeadlessPlatform();
  /// Removes the temporary start directory with everything in it.
  ~HeadlessPlatform() override;

  void WriteCells(int col, int row, const uint8_t* chars, const uint8_t* attrs, int count) override;
  Cell ReadCell(int col, int row) const override;
  void SetCursor(int col, int row) override;
  void GetCursor(int& col, int& row) const override;
  bool ColorCapable() const override { return colorCapable; }
  uint8_t ReadKey() override;
  /// Only keys marked as typed ahead are waiting: the rest of the script is typed when
  /// the program asks for a key, as a user reads the screen before typing.
  bool KeyWaiting() override { return typedAhead > 0 && !keys.empty(); }
  void Sound(std::span<const ToneStep> tones) override;
  ClockDate GetDate() const override { return today; }

  /// Appends bytes to the key queue (extended keys as 0 and the scan code).
  void QueueKeys(std::string_view bytes);
  /// Appends bytes that count as typed already, so that KeyWaiting sees them.
  void TypeAhead(std::string_view bytes);
  /// The number of key bytes queued so far: the mark of the next key queued.
  size_t KeyMark() const { return keysQueued; }
  /// The screen as it was when the key at the mark was about to be read.
  const CellGrid& ScreenAtKey(size_t mark) const { return screensAtRead.at(mark); }
  /// Runs the action just before the key at the mark is read.
  void AtKey(size_t mark, std::function<void()> action) { actionsAtKey[mark] = std::move(action); }
  /// Runs at the start of every key read, before the queue is looked at, so that it may
  /// look at the program between keys and queue more of them; empty for none.
  std::function<void()> atEveryRead;
  /// Makes every verification of the track in the diskette drive (0 = A:) fail with the
  /// status, as a bad diskette would; a new headless platform starts with none.
  void FailVerify(int drive, int track, uint8_t status) { SetVerifyFault(drive, track, status); }
  /// Lets only bytes more be written to files before the disk counts as full: the write
  /// that would pass the limit stores what fits and fails with class 8 (ENOSPC). A
  /// negative value gives the room back; a new headless platform has no limit.
  void LimitDiskSpace(int64_t bytes) { SetWriteBudget(bytes); }
  /// Makes one step of the file layer fail once with the failure class, after it has
  /// worked passes times (SetFileFault); a new headless platform has no faults.
  void FailFileStep(FileStep step, int failureClass, int passes = 0) {
    SetFileFault(step, passes, failureClass);
  }

  /// Row r of the screen as text, trailing blanks removed.
  std::string RowText(int row) const { return RowText(grid, row); }
  /// The whole screen as 25 lines, trailing blanks removed, each ending in a newline.
  std::string ScreenText() const { return ScreenText(grid); }
  /// Text of count cells from (col,row), blanks kept.
  std::string TextAt(int col, int row, int count) const { return TextAt(grid, col, row, count); }
  uint8_t AttrAt(int col, int row) const { return grid.cells[row][col].attr; }

  // The same for a screen kept from earlier.
  static std::string RowText(const CellGrid& g, int row);
  static std::string ScreenText(const CellGrid& g);
  static std::string TextAt(const CellGrid& g, int col, int row, int count);

  CellGrid grid;
  std::deque<uint8_t> keys;
  std::vector<std::vector<ToneStep>> sounds;  ///< every sound made, in order
  std::vector<CellGrid> screensAtRead;        ///< the screen at each key read, in order
  size_t keysQueued = 0;
  size_t typedAhead = 0;  ///< keys at the front of the queue that were typed ahead
  std::map<size_t, std::function<void()>> actionsAtKey;
  bool colorCapable = true;
  /// When the key script runs out, the input ends as when the terminal goes away: the
  /// end-of-input hook runs, its line goes to stderr and the process ends with status 1.
  bool scriptEndsInput = false;
  ClockDate today{6, 15, 1985};
  std::string startDir;  ///< the temporary start directory
};
