// The session of a run in the user's terminal (session.h): the run lock, the signal
// handlers and what they set off. A handler makes only async-signal-safe calls: it
// records a request to end and wakes the wait for input through a pipe, or, for a fatal
// signal, writes sequences prepared beforehand and puts the terminal modes back.
#include "platform/session.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/host_text.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace {

/// What it takes to give the terminal back from a signal handler: the terminal modes
/// from before the program took it over and the control sequences that end the
/// full-screen mode.
struct SignalRestore {
  termios savedModes{};
  bool haveModes = false;
  char sequence[kSignalRestoreLimit] = {};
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

void CloseAtExit() {
  if (session.open != nullptr) {
    session.open->Close();
  }
}

}  // namespace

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

void KeepTerminalModes() {
  SignalRestore& restore = session.restore;
  restore.haveModes = tcgetattr(STDIN_FILENO, &restore.savedModes) == 0;
}

// Ctrl-C, Ctrl-\ and Ctrl-Z are keys like any other, never signals. A reader that went
// away and a file grown to the largest size allowed are failures of the write that met
// them, which the program reports.
void IgnoreKeySignals() {
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGPIPE, SIGXFSZ}) {
    signal(sig, SIG_IGN);
  }
}

void StartSession(TerminalPlatform& terminal, const std::string& restore) {
  session.open = &terminal;
  if (!session.exitHookSet) {
    session.exitHookSet = std::atexit(CloseAtExit) == 0;
  }
  SetSignalRestore(restore);
  InstallEndingSignals();
}

// The handler never sees a sequence half replaced: it writes nothing while this runs.
void SetSignalRestore(const std::string& sequence) {
  SignalRestore& restore = session.restore;
  restore.active = 0;
  restore.length = sequence.size() <= sizeof restore.sequence ? sequence.size() : 0;
  std::memcpy(restore.sequence, sequence.data(), restore.length);
  restore.active = 1;
}

void EndSession() {
  session.restore.active = 0;
  session.open = nullptr;
  ReleaseEndRequests();
}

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

void EndAsRequested(int request) {
  if (request != 0 && request != SIGHUP) {
    raise(request);
  }
  std::exit(1);
}
