#define NCURSES_WIDECHAR 1

#include "platform/terminal.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <curses.h>
#include <cwchar>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/host_text.h"
#include "platform/terminal_stream.h"
#include "platform/terminal_view.h"

namespace {

constexpr int kEscape = 27;
constexpr int kEscapeTailLimit = 16;
constexpr int kEscapeDelayMs = 25;
constexpr int kRepaintKey = 12;  // Ctrl-L

/// What it takes to give the terminal back from a signal handler, where only
/// async-signal-safe calls may be made: the terminal modes from before the program took
/// it over and the control sequences that end the full-screen mode.
struct SignalRestore {
  termios savedModes{};
  bool haveModes = false;
  char sequence[256] = {};
  size_t length = 0;
  volatile sig_atomic_t active = 0;
};

/// The signals that ask the program to end: a hangup, and the termination request with
/// the signals whose only use to this program can be the same (timers and limits it
/// never sets, and the user signals).
constexpr int kEndSignals[] = {SIGHUP, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM};

/// A request to end is dealt with from the key read: the handler only records it
/// (SetEndRequest) and writes a byte to a pipe that the wait for input watches too, so
/// that a wait that starts just after the signal still ends at once.
struct EndRequests {
  int wakeRead = -1;  ///< the pipe's end the wait watches; -1 when there is none
  int wakeWrite = -1;
};

/// The state of the one terminal session of the program.
struct TerminalSession {
  SCREEN* screen = nullptr;
  TerminalPlatform* open = nullptr;  ///< closed at exit when the program did not close it
  bool exitHookSet = false;
  SignalRestore restore;
  EndRequests endRequests;
};

TerminalSession session;

void RestoreFromSignal() {
  SignalRestore& restore = session.restore;
  if (restore.active == 0) {
    return;
  }
  restore.active = 0;
  ssize_t written = write(STDOUT_FILENO, restore.sequence, restore.length);
  static_cast<void>(written);  // nothing more can be done about a terminal that is gone
  if (restore.haveModes) {
    tcsetattr(STDIN_FILENO, TCSANOW, &restore.savedModes);
  }
}

/// A hangup (the terminal went away) or a termination request: the end of input, which
/// the next key read carries out.
void OnEndRequest(int sig) {
  int savedErrno = errno;
  EndRequests& requests = session.endRequests;
  SetEndRequest(sig);
  if (requests.wakeWrite >= 0) {
    const char byte = 1;
    ssize_t written = write(requests.wakeWrite, &byte, 1);
    static_cast<void>(written);  // a full pipe already wakes the wait
  }
  errno = savedErrno;
}

/// Termination and fatal signals: the terminal is given back, then the signal takes its
/// default course.
void OnEndingSignal(int sig) {
  RestoreFromSignal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void SetSignalHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

/// Ctrl-C, Ctrl-\ and Ctrl-Z are keys like any other, never signals. A reader that went
/// away and a file grown to the largest size allowed are failures of the write that met
/// them, which the program reports, never an end of the program.
void IgnoreSignals() {
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGPIPE, SIGXFSZ}) {
    signal(sig, SIG_IGN);
  }
}

void InstallEndingSignals() {
  EndRequests& requests = session.endRequests;
  SetEndRequest(0);
  int wake[2];
  if (requests.wakeRead < 0 && pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
    requests.wakeRead = wake[0];
    requests.wakeWrite = wake[1];
  }
  // Work under way is not interrupted: calls in progress go on after the handler.
  for (int sig : kEndSignals) {
    SetSignalHandler(sig, OnEndRequest, SA_RESTART);
  }
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    SetSignalHandler(sig, OnEndingSignal, SA_RESETHAND);
  }
}

/// Once the terminal is given back, a request to end takes its default course again.
void ReleaseEndRequests() {
  EndRequests& requests = session.endRequests;
  for (int sig : kEndSignals) {
    signal(sig, SIG_DFL);
  }
  if (requests.wakeRead >= 0) {
    close(requests.wakeRead);
    close(requests.wakeWrite);
    requests.wakeRead = requests.wakeWrite = -1;
  }
}

/// Waits until input can be read or a signal arrives. False when the input has ended: a
/// hangup or termination request came, or the input is closed (it reports itself
/// readable with nothing to read, or as hung up).
bool WaitForInput() {
  EndRequests& requests = session.endRequests;
  if (EndRequest() != 0) {
    return false;
  }
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {requests.wakeRead, POLLIN, 0}};
  nfds_t count = requests.wakeRead >= 0 ? 2 : 1;
  if (poll(watched, count, -1) < 0) {
    return errno == EINTR && EndRequest() == 0;  // a resize, for one, interrupts
  }
  if (EndRequest() != 0 || (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    return false;
  }
  if ((watched[0].revents & POLLIN) == 0) {
    return true;
  }
  int pending = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &pending) == 0 && pending > 0;
}

void AppendCapability(SignalRestore& restore, const char* text) {
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) {
    return;
  }
  size_t size = std::strlen(text);
  if (restore.length + size <= sizeof restore.sequence) {
    std::memcpy(restore.sequence + restore.length, text, size);
    restore.length += size;
  }
}

/// Prepares the sequences a signal handler writes: normal video out of insert mode (a
/// screen update cut short may have left it on), the cursor on the last line and visible,
/// the keypad and the screen back in their normal modes.
void PrepareSignalRestore() {
  SignalRestore& restore = session.restore;
  restore.active = 0;
  restore.length = 0;
  AppendCapability(restore, tigetstr("sgr0"));
  AppendCapability(restore, tigetstr("rmir"));
  const char* move = tigetstr("cup");
  if (move != nullptr && move != reinterpret_cast<const char*>(-1)) {
    AppendCapability(restore, tiparm(move, LINES - 1, 0));
  }
  AppendCapability(restore, tigetstr("cnorm"));
  AppendCapability(restore, tigetstr("rmkx"));
  AppendCapability(restore, tigetstr("rmcup"));
  restore.active = 1;
}

void CloseAtExit() {
  if (session.open != nullptr) {
    session.open->Close();
  }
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

/// Whether the locale's encoding holds the character as one that takes one cell.
bool LocaleShows(wchar_t wide) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, wide, &state) != static_cast<size_t>(-1) && wcwidth(wide) == 1;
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

/// A sequence of the terminal description, empty when it has none.
std::string Sequence(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  return WithoutPadding(text);
}

/// A sequence of the terminal description with its parameters filled in.
std::string Sequence(const char* name, int first, int second = 0) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  const char* filled = tiparm(text, first, second);
  return filled != nullptr ? WithoutPadding(filled) : std::string{};
}

bool HasFlag(const char* name) {
  return tigetflag(name) > 0;
}

/// The colour sequences: by terminal colour number, or where the terminal has only the
/// older colour sequences, in their order (blue and red, cyan and brown swapped).
void ChooseColourSequences(TerminalSequences& seq, ColourDepth depth) {
  int colours = depth == ColourDepth::sixteen ? 16 : depth == ColourDepth::eight ? 8 : 0;
  bool ansi = !Sequence("setaf").empty();
  static constexpr int kOlderOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int colour = 0; colour < colours; ++colour) {
    int number = ansi ? colour : kOlderOrder[colour & 7] + (colour & 8);
    seq.foreground[colour] = Sequence(ansi ? "setaf" : "setf", number);
    seq.background[colour] = Sequence(ansi ? "setab" : "setb", number);
  }
}

/// Whether the terminal driver turns a character the program writes into others: a
/// line feed into a carriage return and line feed, or a carriage return into a line feed.
bool OutputTranslates(char ch) {
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) {
    return true;
  }
  if ((modes.c_oflag & OPOST) == 0) {
    return false;
  }
  return ch == '\n' ? (modes.c_oflag & ONLCR) != 0 : (modes.c_oflag & (OCRNL | ONOCR)) != 0;
}

/// A relative move, left out where the terminal driver would change it on the way.
std::string Untranslated(std::string move) {
  for (char ch : move) {
    if ((ch == '\n' || ch == '\r') && OutputTranslates(ch)) {
      return {};
    }
  }
  return move;
}

void ChooseRelativeMoves(TerminalSequences& seq) {
  seq.carriageReturn = Untranslated(Sequence("cr"));
  seq.cursorRight1 = Sequence("cuf1");
  seq.cursorLeft1 = Untranslated(Sequence("cub1"));
  seq.cursorDown1 = Untranslated(Sequence("cud1"));
  seq.cursorUp1 = Sequence("cuu1");
  for (int distance = 1; distance < kScreenCols; ++distance) {
    seq.cursorRight[distance] = Sequence("cuf", distance);
    seq.cursorLeft[distance] = Sequence("cub", distance);
  }
  for (int distance = 1; distance < kScreenRows; ++distance) {
    seq.cursorDown[distance] = Sequence("cud", distance);
    seq.cursorUp[distance] = Sequence("cuu", distance);
  }
}

/// Character deletes and inserts, where they work alone: not where deleting needs a
/// delete mode, nor the one-character insert where it may be meant to go with an insert
/// mode.
void ChooseCharacterShifts(TerminalSequences& seq) {
  if (Sequence("smdc").empty()) {
    seq.deleteChar1 = Sequence("dch1");
    for (int count = 1; count < kScreenCols; ++count) {
      seq.deleteChars[count] = Sequence("dch", count);
    }
  }
  if (Sequence("smir").empty()) {
    seq.insertChar1 = Sequence("ich1");
  }
  for (int count = 1; count < kScreenCols; ++count) {
    seq.insertChars[count] = Sequence("ich", count);
  }
  seq.insertModeOn = Sequence("smir");
  seq.insertModeOff = Sequence("rmir");
  seq.movesInInsertMode = HasFlag("mir");
  seq.blanksTakeBackground = HasFlag("bce");
  seq.lastColumnKeepsRow = !HasFlag("am") || HasFlag("xenl");
}

TerminalSequences ChooseSequences(ColourDepth depth) {
  TerminalSequences seq;
  seq.resetVideo = Sequence("sgr0");
  seq.bold = Sequence("bold");
  seq.blink = Sequence("blink");
  seq.reverse = Sequence("rev");
  seq.underline = Sequence("smul");
  seq.underlineOff = Sequence("rmul");
  seq.lineDrawingOn = Sequence("smacs");
  seq.lineDrawingOff = Sequence("rmacs");
  seq.resetEndsLineDrawing =
      seq.lineDrawingOff.empty() || seq.resetVideo.find(seq.lineDrawingOff) != std::string::npos;
  seq.moveNeedsPlainVideo = !HasFlag("msgr");
  ChooseColourSequences(seq, depth);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      seq.cursorTo[row][col] = Sequence("cup", row, col);
    }
  }
  for (int col = 0; col < kScreenCols; ++col) {
    seq.toColumn[col] = Sequence("hpa", col);
  }
  ChooseRelativeMoves(seq);
  seq.deleteLine1 = Sequence("dl1");
  seq.insertLine1 = Sequence("il1");
  for (int count = 1; count < kScreenRows; ++count) {
    seq.deleteLines[count] = Sequence("dl", count);
    seq.insertLines[count] = Sequence("il", count);
  }
  ChooseCharacterShifts(seq);
  seq.width = COLS;
  seq.height = LINES;
  return seq;
}

/// The column of the grid's bottom row that cannot be written without scrolling the
/// terminal (which wraps at once after its last cell); -1 when every cell can be written.
int UnwritableCol() {
  bool wrapsAtOnce = HasFlag("am") && !HasFlag("xenl");
  return wrapsAtOnce && LINES <= kScreenRows && COLS == kScreenCols ? kScreenCols - 1 : -1;
}

/// How a cell looks: the glyph of its character in the colours and video of its
/// attribute.
StreamCell LookOfCell(const StreamCell& glyph, const Cell& cell, ColourDepth depth) {
  TerminalLook look = LookOfAttribute(cell.attr, depth);
  StreamCell shown = glyph;
  shown.fg = static_cast<int8_t>(look.fg);
  shown.bg = static_cast<int8_t>(look.bg);
  shown.bold = look.bold;
  shown.blink = look.blink;
  shown.reverse = look.reverse;
  shown.underline = look.underline;
  shown.blank = glyph.blank && !look.reverse && !look.underline;
  return shown;
}

/// Locks the start directory for the run; false, with a message on stderr, when another
/// run has it.
bool LockForRun() {
  long holder = 0;
  if (LockStartDirectory(holder)) {
    return true;
  }
  std::string message = "ztk: the directory " +
                        EchoedValue(Utf8FromLocaleText(StartDirectory()), kEchoedPathCharacters) +
                        " is in use by another run of ztk";
  if (holder > 0) {
    message += " (process " + std::to_string(holder) + ")";
  }
  PrintText(stderr, message + "\n");
  return false;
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
  session.restore.haveModes = tcgetattr(STDIN_FILENO, &session.restore.savedModes) == 0;
  IgnoreSignals();  // before the terminal is set up, so that curses leaves them so
  session.screen = newterm(nullptr, stdout, stdin);
  const std::string type =
      EchoedValue(Utf8FromLocaleText(std::getenv("TERM") != nullptr ? std::getenv("TERM") : ""));
  if (session.screen == nullptr) {
    PrintText(stderr, "ztk: cannot use the terminal type \"" + type + "\"\n");
    return false;
  }
  if (!CanAddressCursor()) {
    endwin();
    delscreen(session.screen);
    session.screen = nullptr;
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
  ChooseGlyphs();
  ctrlKeys = BindKeySequences();

  grid = CellGrid{};
  held = HeldKeys{};
  decoder = TextDecoder{};
  decoded = DecodedText{};
  decodedTaken = 0;
  leftOut = kNoRowLeftOut;
  sequences = ChooseSequences(depth);
  pen = StreamPen{};
  cursor = StreamCursor{};
  output.clear();
  cursorShown = true;
  tooSmall = TerminalTooSmall();
  repaintAll = true;
  open = true;

  session.open = this;
  if (!session.exitHookSet) {
    session.exitHookSet = std::atexit(CloseAtExit) == 0;
  }
  PrepareSignalRestore();
  InstallEndingSignals();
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
  session.restore.active = 0;
  session.open = nullptr;
  endwin();
  delscreen(session.screen);
  session.screen = nullptr;
  ReleaseEndRequests();
}

// Every character the locale holds is shown as itself: all of them in a UTF-8 locale, the
// accented letters both sets share in a Latin-1 one; the rest have stand-ins, the lines
// and corners from the terminal's line-drawing set where it has them.
void TerminalPlatform::ChooseGlyphs() {
  for (int ch = 0; ch < 256; ++ch) {
    auto wide = static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(ch)));
    StreamCell& glyph = glyphs[ch];
    glyph = StreamCell{};
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    size_t length = LocaleShows(wide) ? std::wcrtomb(bytes, wide, &state) : 0;
    if (length >= 1 && length <= sizeof glyph.text) {
      std::memcpy(glyph.text, bytes, length);
      glyph.length = static_cast<uint8_t>(length);
    } else {
      Cp437Fallback fallback = Cp437ToFallback(static_cast<uint8_t>(ch));
      chtype drawn = fallback.lineDrawing ? NCURSES_ACS(fallback.ch) : chtype{0};
      glyph.text[0] = drawn != 0 ? static_cast<char>(drawn & A_CHARTEXT) : fallback.ch;
      glyph.lineDrawing = (drawn & A_ALTCHARSET) != 0;
    }
    glyph.blank = glyph.length == 1 && glyph.text[0] == ' ' && !glyph.lineDrawing;
  }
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
  PrepareSignalRestore();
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
  StreamRows wanted;
  for (int row = 0; row < kScreenRows; ++row) {
    int shownRow = TerminalRowOf(row);
    if (shownRow >= 0) {
      WantRow(row, wanted[shownRow]);
    }
  }
  int rows = LINES < kScreenRows ? LINES : kScreenRows;
  AppendScreen(sequences, pen, cursor, wanted, shown, rows, UnwritableCol(), output);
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
    output += Sequence("op");
  }
  output += sequences.cursorTo[0][0];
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

// The blanks before the first text of a row take its foreground, so that the row shows
// one colour up to its text.
void TerminalPlatform::WantRow(int row, StreamCell* wanted) const {
  int firstText = -1;
  for (int col = 0; col < kScreenCols; ++col) {
    const Cell& cell = grid.cells[row][col];
    TerminalLook look = LookOfAttribute(cell.attr, depth);
    wanted[col] = LookOfCell(glyphs[look.blank ? ' ' : cell.ch], cell, depth);
    if (firstText < 0 && !wanted[col].blank) {
      firstText = col;
    }
  }
  for (int col = 0; col < firstText; ++col) {
    wanted[col].preferredFg = wanted[firstText].fg;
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
    output += Sequence(visible ? "cnorm" : "civis");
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
  if (request != 0 && request != SIGHUP) {
    raise(request);
  }
  std::exit(1);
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
  std::string ring = Sequence("bel");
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
