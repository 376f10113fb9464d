// The terminal platform (terminal.h): the grid kept here and drawn by the stream
// (terminal_stream.h) with the sequences of the terminal's description, the keys read
// through curses and decoded (terminal_keys.h), the bell and the clock. The run lock and
// the signals are the session's (session.h); curses itself only clears the screen and
// shows the notice of a terminal too small.
#define NCURSES_WIDECHAR 1

#include "platform/terminal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <iterator>
#include <memory>
#include <poll.h>
#include <string>
#include <term.h>
#include <unistd.h>

#include "platform/host_text.h"
#include "platform/session.h"
#include "platform/terminal_description.h"
#include "platform/terminal_stream.h"
#include "platform/terminal_view.h"

namespace {

constexpr int kEscape = 27;
constexpr int kEscapeTailLimit = 16;
constexpr int kEscapeDelayMs = 25;
constexpr int kRepaintKey = 12;  // Ctrl-L

/// The state of the one terminal of the program that curses keeps.
struct TerminalScreen {
  SCREEN* screen = nullptr;
};

TerminalScreen curses;

/// Appends a capability of the terminal description, left out where the sequence would
/// grow longer than a signal handler can write.
void AppendCapability(std::string& sequence, const char* text) {
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) {
    return;
  }
  if (sequence.size() + std::strlen(text) <= kSignalRestoreLimit) {
    sequence += text;
  }
}

/// The sequences a signal handler writes: normal video out of insert mode (a screen
/// update cut short may have left it on), the cursor on the last line and visible, the
/// keypad and the screen back in their normal modes.
std::string SignalRestoreSequence() {
  std::string sequence;
  AppendCapability(sequence, tigetstr("sgr0"));
  AppendCapability(sequence, tigetstr("rmir"));
  const char* move = tigetstr("cup");
  if (move != nullptr && move != reinterpret_cast<const char*>(-1)) {
    AppendCapability(sequence, tiparm(move, LINES - 1, 0));
  }
  AppendCapability(sequence, tigetstr("cnorm"));
  AppendCapability(sequence, tigetstr("rmkx"));
  AppendCapability(sequence, tigetstr("rmcup"));
  return sequence;
}

/// NO_COLOR, when set to anything, asks programs not to use colours.
bool ColoursRefused() {
  const char* noColor = std::getenv("NO_COLOR");
  return noColor != nullptr && noColor[0] != '\0';
}

/// Starts the colours of the terminal, when it has them and they are wanted. What curses
/// draws itself (the notice of a terminal too small, the cleared screen) is in the
/// terminal's own colours.
ColourDepth StartColours() {
  if (!has_colors() || ColoursRefused() || start_color() == ERR) {
    return ColourDepth::none;
  }
  assume_default_colors(-1, -1);
  if (COLORS >= 16) {
    return ColourDepth::sixteen;
  }
  return COLORS >= 8 ? ColourDepth::eight : ColourDepth::none;
}

/// The time within which an Esc followed by more input starts a key sequence: ESCDELAY
/// from the environment when it holds a number of milliseconds, 25 ms otherwise.
int EscapeDelay() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || text[0] == '\0') {
    return kEscapeDelayMs;
  }
  char* end = nullptr;
  long delay = std::strtol(text, &end, 10);
  if (*end != '\0' || delay < 0 || delay > 10000) {
    return kEscapeDelayMs;
  }
  return static_cast<int>(delay);
}

/// Whether the terminal description can place the cursor anywhere on the screen.
bool CanAddressCursor() {
  const char* move = tigetstr("cup");
  return move != nullptr && move != reinterpret_cast<const char*>(-1) && move[0] != '\0';
}

/// The notice shown while the terminal is too small, one sentence a line.
std::string SizeNotice() {
  return "The terminal is too small:\nZentrova needs " + std::to_string(kScreenCols) + "x" +
         std::to_string(kFewestTerminalRows) + ", it has " + std::to_string(COLS) + "x" +
         std::to_string(LINES) + ".\nCtrl-C or q quits.";
}

/// Writes text from the top left, breaking lines at its line ends and, where a line is
/// wider than the terminal, at the last blank that fits.
void ShowWrapped(const std::string& text) {
  int row = 0;
  size_t at = 0;
  while (at < text.size() && row < LINES) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      end = text.size();
    }
    size_t width = static_cast<size_t>(COLS);
    if (end - at > width) {
      size_t blank = text.rfind(' ', at + width);
      end = blank != std::string::npos && blank > at ? blank : at + width;
    }
    mvwaddnstr(stdscr, row++, 0, text.c_str() + at, static_cast<int>(end - at));
    at = end < text.size() && (text[end] == '\n' || text[end] == ' ') ? end + 1 : end;
  }
}

/// Whether input can be read at once.
bool InputPending() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0;
}

/// Whether the terminal can show the grid, leaving out at most one row of it.
bool TerminalTooSmall() {
  return LINES < kFewestTerminalRows || COLS < kScreenCols;
}

/// A PC cursor has the foreground colour of its cell: on a cell whose foreground equals
/// its background it cannot be seen.
bool CursorVisibleOn(uint8_t attr) {
  return (attr & 0x0F) != ((attr >> 4) & 0x07);
}

static_assert(offsetof(TerminalLook, underline) == 5 &&
                  offsetof(StreamCell, underline) == offsetof(StreamCell, fg) + 5,
              "a look's colours and video attributes lie in a cell's order");

/// Gives a glyph the colours and video attributes of a look, all six at once.
void TakeLook(StreamCell& cell, const TerminalLook& look) {
  std::memcpy(&cell.fg, &look.fg, offsetof(TerminalLook, underline) + 1);
  cell.blank = cell.blank && !look.reverse && !look.underline;
}

}  // namespace

bool TerminalPlatform::Open() {
  if (open) {
    return true;
  }
  std::setlocale(LC_ALL, "");
  char directory[PATH_MAX];
  if (getcwd(directory, sizeof directory) == nullptr) {
    PrintText(stderr, std::string("ztk: the current directory: ") + std::strerror(errno) + "\n");
    return false;
  }
  SetStartDirectory(directory);
  if (!LockForRun()) {
    return false;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    PrintText(stderr, "ztk: standard input and output must be a terminal\n");
    return false;
  }
  KeepTerminalModes();
  IgnoreKeySignals();
  curses.screen = newterm(nullptr, stdout, stdin);
  const std::string type =
      EchoedValue(Utf8FromLocaleText(std::getenv("TERM") != nullptr ? std::getenv("TERM") : ""));
  if (curses.screen == nullptr) {
    PrintText(stderr, "ztk: cannot use the terminal type \"" + type + "\"\n");
    return false;
  }
  if (!CanAddressCursor()) {
    endwin();
    delscreen(curses.screen);
    curses.screen = nullptr;
    PrintText(stderr, "ztk: the terminal type \"" + type +
                          "\" cannot place the cursor; a full-screen terminal is needed\n");
    return false;
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  idlok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  set_escdelay(EscapeDelay());
  depth = StartColours();
  DescribedGlyphs(glyphs);
  ctrlKeys = BindKeySequences();

  grid = CellGrid{};
  held = HeldKeys{};
  decoder = TextDecoder{};
  decoded = DecodedText{};
  decodedTaken = 0;
  leftOut = kNoRowLeftOut;
  std::destroy_at(&sequences);  // made anew where they stand
  std::construct_at(&sequences);
  DescribeSequences(sequences, depth, COLS, LINES);
  pen = StreamPen{};
  cursor = StreamCursor{};
  output.clear();
  cursorShown = true;
  tooSmall = TerminalTooSmall();
  repaintAll = true;
  open = true;

  StartSession(*this, SignalRestoreSequence());
  return true;
}

void TerminalPlatform::Close() {
  if (!open) {
    return;
  }
  SendBells();
  ShowCursor(true);
  HandOverToCurses();
  Flush();
  open = false;
  EndSession();
  endwin();
  delscreen(curses.screen);
  curses.screen = nullptr;
}

// ---------------------------------------------------------------------------------------
// The grid and the cursor.

void TerminalPlatform::WriteCells(int col, int row, const uint8_t* chars, const uint8_t* attrs,
                                  int count) {
  if (row < 0 || row >= kScreenRows) {
    return;
  }
  for (int i = 0; i < count && col + i < kScreenCols; ++i) {
    if (col + i < 0) {
      continue;
    }
    grid.cells[row][col + i] = Cell{chars[i], attrs[i]};
  }
}

Cell TerminalPlatform::ReadCell(int col, int row) const {
  return grid.At(col, row);
}

void TerminalPlatform::SetCursor(int col, int row) {
  grid.cursorCol = col;
  grid.cursorRow = row;
}

void TerminalPlatform::GetCursor(int& col, int& row) const {
  col = grid.cursorCol;
  row = grid.cursorRow;
}

bool TerminalPlatform::ColorCapable() const {
  return depth != ColourDepth::none;
}

// ---------------------------------------------------------------------------------------
// Bringing the terminal up to date. The grid is drawn by the stream (terminal_stream.h),
// which writes the terminal itself; curses clears the screen for a repaint and shows the
// notice of a terminal too small, and nothing is drawn into curses otherwise, so that
// reading input never draws either.

void TerminalPlatform::HandleResize() {
  tooSmall = TerminalTooSmall();
  repaintAll = true;
  sequences.width = COLS;
  sequences.height = LINES;
  wnoutrefresh(stdscr);  // the resized window is not drawn by the next read of a key
  SetSignalRestore(SignalRestoreSequence());
}

// While more input is already waiting the terminal is left as it is: the keys are taken
// first, so that typing ahead never waits for screens that the next keys change anyway.
void TerminalPlatform::Refresh() {
  if (InputPending()) {
    return;
  }
  SendBells();
  if (tooSmall) {
    ShowCursor(false);
    HandOverToCurses();
    Flush();
    ShowSizeNotice();
    return;
  }
  leftOut = LINES < kScreenRows ? RowLeftOut(grid, leftOut) : kNoRowLeftOut;
  if (repaintAll) {
    repaintAll = false;
    ClearForRepaint();
  }
  bool cursorVisible = CursorShownWhere();
  if (!cursorVisible) {
    ShowCursor(false);  // hidden before anything moves
  }
  WantChangedRows();
  int rows = LINES < kScreenRows ? LINES : kScreenRows;
  AppendScreen(sequences, pen, cursor, wanted, shown, rows, UnwritableCol(COLS, LINES), output);
  if (cursorVisible) {
    int row = TerminalRowOf(grid.cursorRow);
    AppendMove(sequences, cursor, row, grid.cursorCol, output);
    ShowCursor(true);  // shown once it stands where it belongs
  }
  Flush();
}

// Curses draws in normal video from where it last left the cursor, which is where the
// stream leaves it too.
void TerminalPlatform::HandOverToCurses() {
  if (!pen.known && !cursor.known) {
    return;
  }
  output += sequences.resetVideo;
  if (depth != ColourDepth::none) {
    output += DescribedSequence("op");
  }
  output += CursorTo(sequences, 0, 0);
  pen = StreamPen{};
  cursor = StreamCursor{};
}

// Curses clears the terminal, leaving the cursor at the top left; every cell is then
// drawn anew, except those that show nothing in the terminal's own colours.
void TerminalPlatform::ClearForRepaint() {
  HandOverToCurses();
  Flush();
  werase(stdscr);
  wmove(stdscr, 0, 0);
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  for (auto& row : shown) {
    for (StreamCell& cell : row) {
      cell = StreamCell{};
    }
  }
  std::fill(std::begin(wantedFromKnown), std::end(wantedFromKnown), false);
}

void TerminalPlatform::ShowSizeNotice() {
  werase(stdscr);
  ShowWrapped(SizeNotice());
  if (repaintAll) {
    clearok(stdscr, TRUE);
  }
  repaintAll = true;
  wrefresh(stdscr);
}

void TerminalPlatform::Flush() {
  if (output.empty()) {
    return;
  }
  fflush(stdout);
  size_t done = 0;
  while (done < output.size()) {
    ssize_t written = write(STDOUT_FILENO, output.data() + done, output.size() - done);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      break;  // a terminal that is gone is shown nothing
    }
    done += static_cast<size_t>(written);
  }
  output.clear();
}

int TerminalPlatform::TerminalRowOf(int row) const {
  if (leftOut < 0 || row < leftOut) {
    return row;
  }
  return row == leftOut ? -1 : row - 1;
}

// A grid row that holds what it held when its wanted row was last worked out, and is
// shown on the same terminal row, keeps that wanted row.
void TerminalPlatform::WantChangedRows() {
  if (wantedLeftOut != leftOut) {
    wantedLeftOut = leftOut;
    std::fill(std::begin(wantedFromKnown), std::end(wantedFromKnown), false);
  }
  for (int row = 0; row < kScreenRows; ++row) {
    int shownRow = TerminalRowOf(row);
    if (shownRow < 0 || (wantedFromKnown[row] && std::memcmp(wantedFrom[row], grid.cells[row],
                                                             sizeof wantedFrom[row]) == 0)) {
      continue;
    }
    WantRow(row, wanted[shownRow]);
    std::memcpy(wantedFrom[row], grid.cells[row], sizeof wantedFrom[row]);
    wantedFromKnown[row] = true;
  }
}

// The blanks before the first text of a row take its foreground, so that the row shows
// one colour up to its text.
void TerminalPlatform::WantRow(int row, StreamCell* cells) const {
  int firstText = -1;
  const TerminalLook* looks = LooksAtDepth(depth);
  for (int col = 0; col < kScreenCols; ++col) {
    const Cell& cell = grid.cells[row][col];
    const TerminalLook& look = looks[cell.attr];
    cells[col] = glyphs[look.blank ? ' ' : cell.ch];
    TakeLook(cells[col], look);
    if (firstText < 0 && !cells[col].blank) {
      firstText = col;
    }
  }
  for (int col = 0; col < firstText; ++col) {
    cells[col].preferredFg = cells[firstText].fg;
  }
}

bool TerminalPlatform::CursorShownWhere() const {
  int col = grid.cursorCol;
  int row = grid.cursorRow;
  if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols || TerminalRowOf(row) < 0) {
    return false;
  }
  return CursorVisibleOn(grid.cells[row][col].attr);
}

void TerminalPlatform::ShowCursor(bool visible) {
  if (visible != cursorShown) {
    cursorShown = visible;
    output += DescribedSequence(visible ? "cnorm" : "civis");
  }
}

// ---------------------------------------------------------------------------------------
// Keys.

uint8_t TerminalPlatform::ReadKey() {
  while (!KeyReady()) {
    Refresh();
    ReadInput(true);
  }
  return TakeHeldByte();
}

bool TerminalPlatform::KeyWaiting() {
  while (!KeyReady() && ReadInput(false)) {
  }
  return KeyReady();
}

// Ctrl-L repaints the screen wherever a key is read; it is no key of the program. While
// the terminal is too small the notice shows, keys are dropped, and Ctrl-C or q ends the
// program as the end of input does.
void TerminalPlatform::TakeKey(const PcKey& key) {
  if (key.count == 1 && key.bytes[0] == kRepaintKey) {
    repaintAll = true;
    return;
  }
  if (tooSmall) {
    if (key.count == 1 && (key.bytes[0] == 3 || key.bytes[0] == 'q' || key.bytes[0] == 'Q')) {
      EndOfInput();
    }
    return;
  }
  if (key.refused) {
    RingBell();
  }
  HoldKey(key);
}

void TerminalPlatform::HoldKey(const PcKey& key) {
  if (held.count + key.count > HeldKeys::capacity) {
    return;  // typed far ahead
  }
  for (int i = 0; i < key.count; ++i) {
    held.bytes[(held.first + held.count) % HeldKeys::capacity] = key.bytes[i];
    ++held.count;
  }
}

uint8_t TerminalPlatform::TakeHeldByte() {
  uint8_t byte = held.bytes[held.first];
  held.first = (held.first + 1) % HeldKeys::capacity;
  --held.count;
  return byte;
}

// Input is taken without waiting in curses; the waiting is done here, so that it also
// ends for a hangup or termination request, even one that came just before it started.
// Typed text arrives byte by byte and is read here in the locale's encoding, so that a
// byte that makes no character is refused alone and the bytes after it are kept.
// A request to end is carried out at the first look for a key after it, also by work
// that only looks whether one is waiting (a report noticing Esc).
TerminalPlatform::InputKind TerminalPlatform::NextInput(bool wait, TerminalInput& input) {
  wtimeout(stdscr, 0);
  for (;;) {
    if (EndRequest() != 0) {
      EndOfInput();
    }
    if (decodedTaken < decoded.count) {
      input = TerminalInput{decoded.chars[decodedTaken++], false};
      return InputKind::key;
    }
    int got = wgetch(stdscr);
    if (got == KEY_RESIZE) {
      return InputKind::resize;
    }
    if (got >= KEY_MIN) {
      input = TerminalInput{got, true};
      return InputKind::key;
    }
    if (got != ERR) {
      decoded = DecodeTextByte(decoder, static_cast<uint8_t>(got));
      decodedTaken = 0;
      continue;
    }
    if (!wait) {
      return InputKind::none;
    }
    if (!WaitForInput()) {
      EndOfInput();
    }
  }
}

bool TerminalPlatform::ReadInput(bool wait) {
  TerminalInput input;
  switch (NextInput(wait, input)) {
    case InputKind::none:
      return false;
    case InputKind::resize:
      HandleResize();
      return true;
    case InputKind::key:
      break;
  }
  if (!input.isKeyCode && input.code == kEscape) {
    ReadEscapeTail();
  } else {
    TakeKey(DecodeTerminalKey(input, ctrlKeys));
  }
  return true;
}

// An Esc that curses hands over followed at once by more input starts a key sequence that
// the terminal description does not know (Shift with an arrow under a weak description,
// for example). Such a key has no PC counterpart and is dropped whole; anything else is
// an Esc of its own followed by the keys that came with it.
void TerminalPlatform::ReadEscapeTail() {
  TerminalInput tail[kEscapeTailLimit];
  int count = 0;
  EscapeTail kind = EscapeTail::partial;
  while (kind == EscapeTail::partial && count < kEscapeTailLimit) {
    InputKind got = NextInput(false, tail[count]);
    if (got == InputKind::resize) {
      HandleResize();
    }
    if (got != InputKind::key) {
      break;
    }
    ++count;
    kind = ClassifyEscapeTail(tail, count);
  }
  if (kind == EscapeTail::sequence) {
    return;
  }
  TakeKey(DecodeTerminalKey(TerminalInput{kEscape, false}, ctrlKeys));
  for (int i = 0; i < count; ++i) {
    TakeKey(DecodeTerminalKey(tail[i], ctrlKeys));
  }
}

// The program keeps what it must first, then the terminal is given back. A request to
// end other than a hangup ends the process as its signal does; any other end of input
// with status 1.
void TerminalPlatform::EndOfInput() {
  const int request = EndRequest();
  std::string note = RunEndOfInputHook();
  Close();
  if (!note.empty()) {
    PrintText(stderr, note + "\n");
  }
  EndAsRequested(request);
}

// ---------------------------------------------------------------------------------------
// Speaker and clock.

void TerminalPlatform::Sound(std::span<const ToneStep>) {
  RingBell();  // the terminal bell, once, without waiting for the tones' length
}

// Bells are kept until the terminal is next brought up to date and then sent with it in
// one write, so that a burst of them is one write however many there are.
void TerminalPlatform::RingBell() {
  if (pendingBells < INT_MAX) {
    ++pendingBells;
  }
}

void TerminalPlatform::SendBells() {
  if (pendingBells == 0) {
    return;
  }
  std::string ring = DescribedSequence("bel");
  if (ring.empty()) {
    Flush();
    beep();  // the terminal's own way, a flash where it has no bell
  } else {
    for (int i = 0; i < pendingBells; ++i) {
      output += ring;
    }
  }
  pendingBells = 0;
}

ClockDate TerminalPlatform::GetDate() const {
  return LocalDate();
}
