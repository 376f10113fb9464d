// The terminal platform of the real program: the 80x25 grid drawn through ncursesw in
// the user's terminal, raw keys decoded to PC key codes, the terminal bell, the local
// clock. The terminal is restored on every way out.
//
// The program writes into a copy of the grid held here; the terminal is brought up to
// date from it just before a key is waited for, and repainted whole after a resize and
// on Ctrl-L. A terminal of 24 rows shows all rows but one (terminal_view.h); a smaller
// one shows a notice until it grows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_stream.h"

class TerminalPlatform : public Platform {
 public:
  ~TerminalPlatform() override { Close(); }

  /// Takes over the terminal and makes the current directory the start directory; false
  /// (with a message on stderr) when that is not possible. The start directory is first
  /// locked for the run (LockStartDirectory): when another run holds it, Open says so on
  /// stderr, naming that process, and returns false before the terminal is touched.
  bool Open();
  /// Gives the terminal back in its normal mode; safe to call more than once.
  void Close();

  void WriteCells(int col, int row, const uint8_t* chars, const uint8_t* attrs, int count) override;
  Cell ReadCell(int col, int row) const override;
  void SetCursor(int col, int row) override;
  void GetCursor(int& col, int& row) const override;
  bool ColorCapable() const override;
  uint8_t ReadKey() override;
  bool KeyWaiting() override;
  void Sound(std::span<const ToneStep> tones) override;
  ClockDate GetDate() const override;

 private:
  /// PC key bytes decoded but not yet read: the scan code after a 0, and the keys typed
  /// while the terminal is too small.
  struct HeldKeys {
    static constexpr int capacity = 64;
    uint8_t bytes[capacity] = {};
    int first = 0;
    int count = 0;
  };

  enum class InputKind : uint8_t { none, key, resize };

  void HandleResize();
  void Refresh();
  /// Leaves the terminal as curses last left it: normal video, the cursor at the top left.
  void HandOverToCurses();
  void ClearForRepaint();
  void ShowSizeNotice();
  /// Writes what the stream has gathered for the terminal.
  void Flush();
  /// Works out how the grid rows that changed are to look on the terminal.
  void WantChangedRows();
  /// How the cells of a grid row are to look on the terminal.
  void WantRow(int row, StreamCell* cells) const;
  /// The terminal row that shows a grid row; -1 for the row left out.
  int TerminalRowOf(int row) const;
  /// Whether the cursor stands on a cell of the terminal where it can be seen.
  bool CursorShownWhere() const;
  void ShowCursor(bool shown);
  void RingBell();
  void SendBells();

  bool KeyReady() const { return !tooSmall && held.count > 0; }
  void TakeKey(const PcKey& key);
  void HoldKey(const PcKey& key);
  uint8_t TakeHeldByte();
  InputKind NextInput(bool wait, TerminalInput& input);
  bool ReadInput(bool wait);
  void ReadEscapeTail();
  [[noreturn]] void EndOfInput();

  CellGrid grid;
  bool open = false;
  ColourDepth depth = ColourDepth::none;
  StreamCell glyphs[256];  ///< how each code page 437 byte is drawn, in the normal look
  CtrlKeyCodes ctrlKeys;
  HeldKeys held;
  TextDecoder decoder;   ///< typed bytes of a character not yet whole
  DecodedText decoded;   ///< characters the last typed byte completed
  int decodedTaken = 0;  ///< of them, the ones already taken
  static constexpr int kNoRowLeftOut = -1;
  int leftOut = kNoRowLeftOut;  ///< the grid row a terminal of 24 rows does not show
  bool tooSmall = false;        ///< the terminal cannot show the whole grid
  bool repaintAll = true;       ///< the terminal is cleared and the grid drawn anew
  bool cursorShown = true;      ///< the terminal cursor is visible
  TerminalSequences sequences;
  StreamPen pen;
  StreamCursor cursor;
  StreamRows shown;   ///< what each terminal cell shows
  StreamRows wanted;  ///< how each terminal cell is to look
  /// The grid rows `wanted` was worked out from, where known (none after a repaint), and
  /// the row then left out.
  Cell wantedFrom[kScreenRows][kScreenCols];
  bool wantedFromKnown[kScreenRows] = {};
  int wantedLeftOut = kNoRowLeftOut;
  std::string output;    ///< gathered for the terminal, not yet written
  int pendingBells = 0;  ///< bells rung since the terminal was last brought up to date
};
