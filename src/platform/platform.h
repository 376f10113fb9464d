// The platform layer: the one seam between the program and the machine it runs on.
//
// Everything above this layer sees a PC: an 80x25 grid of cells, each holding a code
// page 437 character byte and an attribute byte, PC key codes (extended keys as a 0 byte
// followed by the scan code), a speaker, a clock, and drive-lettered 8.3 file names.
// Two implementations exist: the terminal platform of the real program (terminal.h) and
// the headless platform used by tests (headless.h). The toolkit reaches the active one
// through ActivePlatform(); nothing above the toolkit calls it for screen or keys.
//
// File services are shared by both implementations and live in files.cpp: names are
// resolved below the start directory, which each implementation sets.
//
// This is the only layer that includes curses or POSIX headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

/// One tone of the speaker.
struct ToneStep {
  int frequency;     ///< Hz
  int milliseconds;  ///< duration
};

/// A calendar date as the system clock gives it.
struct ClockDate {
  int month;  ///< 1-12
  int day;    ///< 1-31
  int year;   ///< full year, for example 1985
};

/// One character cell of the screen.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

/// The screen contents held by a platform: the grid and the cursor.
struct CellGrid {
  Cell cells[kScreenRows][kScreenCols];
  int cursorCol = 0;
  int cursorRow = 0;

  /// The cell at (col,row); a blank in attribute 07h for a place off the screen.
  Cell At(int col, int row) const {
    if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) {
      return Cell{};
    }
    return cells[row][col];
  }
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Screen.
  /// Stores count cells from (col,row), character i with attribute i; cells past
  /// column 79 of the row are dropped.
  virtual void WriteCells(int col, int row, const uint8_t* chars, const uint8_t* attrs,
                          int count) = 0;
  virtual Cell ReadCell(int col, int row) const = 0;
  virtual void SetCursor(int col, int row) = 0;
  virtual void GetCursor(int& col, int& row) const = 0;
  /// False when only a colourless display is available.
  virtual bool ColorCapable() const = 0;

  // Keyboard.
  /// Reads one key without echo: a character, or a 0 followed (on the next call) by the
  /// scan code of an extended key. Brings the screen up to date before it waits. At the
  /// end of input it does not return: the platform ends the program.
  virtual uint8_t ReadKey() = 0;
  /// True when ReadKey would return without waiting.
  virtual bool KeyWaiting() = 0;

  // Speaker: one sound made of the given tones.
  virtual void Sound(std::span<const ToneStep> tones) = 0;

  // Clock: today's local date.
  virtual ClockDate GetDate() const = 0;
};

/// The platform every screen, key, speaker and clock operation goes to.
Platform& ActivePlatform();
/// Makes p the active platform (the program body and test fixtures call this).
void SetActivePlatform(Platform* p);

// ---------------------------------------------------------------------------------------
// Files. Names are drive-lettered DOS names ("B:\PLANS\PLAN.DAT", "ZENTROV.WRK"); every
// drive letter A to H names the start directory as its root, and a name without a drive
// is on the default drive. Nothing outside the start directory is ever touched.
// Results are the file layer's failure classes: 0 success, 1 read failure, 2 bad device
// name, 3 illegal operation, 4 file-system failure, 5 device off line, 6 lost file,
// 7 bad file name, 8 device full, 9 unknown device, 10 file not found, 11 protected
// file, 12 file in use, 13 file not open, 14 bad data format, 15 line too long,
// 16 write-protected medium.

/// Sets the directory that all drive letters name as their root, and resets every
/// drive's current directory to its root.
void SetStartDirectory(const std::string& hostPath);
const std::string& StartDirectory();

enum class FileMode {
  read,       ///< an existing file, for reading
  create,     ///< created anew (emptied when it exists), for writing
  createNew,  ///< created for writing; fails with class 11 when it exists
};

/// An open file; the handle is only valid between OpenFile and CloseFile.
struct FileHandle {
  int fd = -1;
};

[[nodiscard]] int OpenFile(std::string_view dosName, FileMode mode, FileHandle& file);
/// Reads up to size bytes; got is the number read (0 at the end of the file).
[[nodiscard]] int ReadFile(FileHandle& file, uint8_t* buffer, size_t size, size_t& got);
[[nodiscard]] int WriteFile(FileHandle& file, const uint8_t* buffer, size_t size);
/// Closes the file; with flush, its contents reach the disk first.
[[nodiscard]] int CloseFile(FileHandle& file, bool flush = false);

/// The host path that a DOS name stands for, or false when it lies outside the start
/// directory or is not a valid name. Existing entries are matched without regard to
/// case; missing ones take the upper-case name.
[[nodiscard]] bool ResolveDosName(std::string_view dosName, std::string& hostPath);

/// The file class of a POSIX errno value.
int FileClassOfErrno(int err);

// ---------------------------------------------------------------------------------------
// Directories: listing, current directory per drive, rename and delete.

// ---------------------------------------------------------------------------------------
// Diskettes: the drives A: and B: as image files in the start directory.
