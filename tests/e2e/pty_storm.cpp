// A storm of input into the real program through a pseudo-terminal of its own: random
// bytes, key sequences cut in half, pastes and resizes, for a fixed number of bytes from
// a fixed seed. The program may end on its own (Exit, Ctrl-C at a question); it is then
// started again in the same directory. It must never crash, never stop taking input, end
// within seconds when asked to, and leave every project file it wrote loadable and no
// temporary file behind.
//
//   ztk_pty_storm ZTK [BYTES [SEED]]
//
// Exit status 0 when the storm found nothing, 1 with the finding on stderr.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <random>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/headless.h"
#include "files/files.h"
#include "support/project_builder.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHangSeconds = 20;

/// Key sequences of the common terminals, whole or to be cut.
const char* const kSequences[] = {
    "\x1b[A",   "\x1b[B",    "\x1b[C",    "\x1b[D",        "\x1bOA",       "\x1bOP",
    "\x1bOQ",   "\x1bOR",    "\x1bOS",    "\x1b[15~",      "\x1b[17~",     "\x1b[24~",
    "\x1b[H",   "\x1b[F",    "\x1b[1~",   "\x1b[4~",       "\x1b[2~",      "\x1b[3~",
    "\x1b[5~",  "\x1b[6~",   "\x1b[1;5D", "\x1b[1;5C",     "\x1b[1;5H",    "\x1b[1;2A",
    "\x1b[Z",   "\x1b[200~", "\x1b[201~", "\x1b[<0;10;5M", "\x1b]0;x\x07", "\x1b[?1;2c",
    "\x1b\x1b", "\x1b",      "\r",        "\x7f",          "\x03",         "\x1a",
    "\xc3\xa9", "\xe2\x94",  "\xff\xfe",
};

struct Storm {
  std::string ztk;
  fs::path dir;
  int master = -1;
  pid_t child = -1;
  int starts = 0;
  std::mt19937 random;
};

void Drain(Storm& storm, int waitMs);

bool Fail(const std::string& what) {
  std::fprintf(stderr, "storm: %s\n", what.c_str());
  return false;
}

void Resize(Storm& storm, unsigned short rows, unsigned short cols) {
  winsize size{rows, cols, 0, 0};
  ioctl(storm.master, TIOCSWINSZ, &size);
}

/// Waits until the program has its terminal in raw mode, where a typed Ctrl-C is a key
/// and no signal; false when that does not come.
bool TakesKeys(Storm& storm) {
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(kHangSeconds)) {
    termios modes{};
    if (tcgetattr(storm.master, &modes) == 0 && (modes.c_lflag & (ICANON | ISIG)) == 0) {
      return true;
    }
    Drain(storm, 10);
  }
  return Fail("the program did not take over its terminal");
}

/// Starts the program on a new pseudo-terminal in the storm's directory, its errors in
/// a file there, the print spooler a program that takes the output and drops it.
bool Start(Storm& storm) {
  winsize size{25, 80, 0, 0};
  pid_t child = forkpty(&storm.master, nullptr, nullptr, &size);
  if (child < 0) {
    return Fail("forkpty failed");
  }
  if (child == 0) {
    if (chdir(storm.dir.c_str()) != 0) {
      _exit(126);
    }
    const std::string log = (storm.dir / "errors.log").string();
    std::freopen(log.c_str(), "a", stderr);
    setenv("TERM", "xterm-256color", 1);
    setenv("PATH", (storm.dir / "bin").c_str(), 1);
    setenv("ESCDELAY", "25", 1);
    execl(storm.ztk.c_str(), storm.ztk.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // A write never waits: a program that ended just before it would leave it waiting on a
  // terminal nobody reads, for ever.
  fcntl(storm.master, F_SETFL, fcntl(storm.master, F_GETFL) | O_NONBLOCK);
  storm.child = child;
  ++storm.starts;
  return TakesKeys(storm);
}

/// Reads whatever the program drew, so that it never waits on its terminal.
void Drain(Storm& storm, int waitMs) {
  char buffer[65536];
  pollfd readable{storm.master, POLLIN, 0};
  while (poll(&readable, 1, waitMs) > 0 && (readable.revents & POLLIN) != 0) {
    if (read(storm.master, buffer, sizeof buffer) <= 0) {
      return;
    }
    waitMs = 0;
  }
}

/// True while the program runs; when it has ended, whether it ended well is in ok.
bool Running(Storm& storm, bool& ok) {
  int status = 0;
  pid_t ended = waitpid(storm.child, &status, WNOHANG);
  if (ended == 0) {
    return true;
  }
  ok = ended == storm.child && WIFEXITED(status) &&
       (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
  if (!ok) {
    Fail("the program ended with status " + std::to_string(status) + " (see " +
         (storm.dir / "errors.log").string() + ")");
  }
  close(storm.master);
  storm.master = -1;
  storm.child = -1;
  return false;
}

/// Writes the bytes, restarting the program when it ended on its own. False when it
/// ended badly or took no input for kHangSeconds.
bool Send(Storm& storm, const std::string& bytes) {
  size_t sent = 0;
  auto since = Clock::now();
  while (sent < bytes.size()) {
    bool ok = true;
    if (!Running(storm, ok)) {
      return ok && Start(storm);
    }
    ssize_t n = write(storm.master, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      since = Clock::now();
    } else if (Clock::now() - since > std::chrono::seconds(kHangSeconds)) {
      return Fail("the program took no input for " + std::to_string(kHangSeconds) + " s");
    }
    Drain(storm, n > 0 ? 0 : 10);
  }
  return true;
}

std::string RandomBytes(Storm& storm, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    bytes += static_cast<char>(storm.random() & 0xFF);
  }
  return bytes;
}

/// Text as a paste brings it: printable characters, blanks and line ends, sometimes
/// between the brackets of a bracketed paste.
std::string Paste(Storm& storm) {
  std::string text;
  const int count = 20 + static_cast<int>(storm.random() % 300);
  for (int i = 0; i < count; ++i) {
    unsigned r = storm.random() % 100;
    text += r < 5 ? '\r' : (r < 15 ? ' ' : static_cast<char>('!' + storm.random() % 94));
  }
  return storm.random() % 2 == 0 ? "\x1b[200~" + text + "\x1b[201~" : text;
}

/// One step of the storm; the number of bytes it sent.
size_t Step(Storm& storm, bool& ok) {
  const unsigned kind = storm.random() % 100;
  std::string bytes;
  if (kind < 45) {
    // Keys a user types: letters the menus know, Enter, Esc and digits.
    static const std::string typed = "LMCDFSRPOEQNYyn0123456789 \r\x1b\t\x08";
    bytes = std::string(1, typed[storm.random() % typed.size()]);
  } else if (kind < 65) {
    bytes = kSequences[storm.random() % std::size(kSequences)];
  } else if (kind < 80) {
    // A sequence cut in half, the second half after a pause around the Esc delay.
    std::string whole = kSequences[storm.random() % std::size(kSequences)];
    size_t cut = 1 + storm.random() % whole.size();
    ok = Send(storm, whole.substr(0, cut));
    Drain(storm, static_cast<int>(storm.random() % 60));
    bytes = whole.substr(cut);
    if (ok && !bytes.empty()) {
      ok = Send(storm, bytes);
    }
    return whole.size();
  } else if (kind < 93) {
    bytes = RandomBytes(storm, 1 + static_cast<int>(storm.random() % 8));
  } else if (kind < 98) {
    bytes = Paste(storm);
  } else {
    // A resize, now and then below the size the program needs.
    const bool small = storm.random() % 4 == 0;
    Resize(storm, static_cast<unsigned short>((small ? 10 : 25) + storm.random() % 30),
           static_cast<unsigned short>((small ? 40 : 80) + storm.random() % 60));
    return 0;
  }
  ok = Send(storm, bytes);
  return bytes.size();
}

/// Asks the program to end and waits until it has; false when it does not end well.
bool Stop(Storm& storm) {
  if (storm.child < 0) {
    return true;
  }
  Resize(storm, 25, 80);
  kill(storm.child, SIGTERM);
  const auto start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(kHangSeconds)) {
    Drain(storm, 10);
    int status = 0;
    if (waitpid(storm.child, &status, WNOHANG) == storm.child) {
      close(storm.master);
      bool asked = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
      bool ended = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
      return asked || ended ||
             Fail("at the end the program ended with status " + std::to_string(status));
    }
  }
  kill(storm.child, SIGKILL);
  return Fail("the program did not end when asked to");
}

/// The DOS name of a file below the directory ("C:\PLANS\PLAN.DAT").
std::string DosName(const fs::path& relative) {
  std::string name = "C:";
  for (const fs::path& part : relative) {
    name += "\\" + part.string();
  }
  return name;
}

/// Every project file loads, and no temporary file is left.
bool CheckFiles(const Storm& storm) {
  HeadlessPlatform platform;
  SetStartDirectory(storm.dir.string());
  bool ok = true;
  int projects = 0;
  for (const auto& entry : fs::recursive_directory_iterator(storm.dir)) {
    const std::string name = entry.path().filename().string();
    if (name.front() == '.') {
      ok = Fail("a temporary file is left: " + entry.path().string());
    }
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".DAT" && ext != ".BAK")) {
      continue;
    }
    StartTestProject();
    int status = ReadProject(DosName(fs::relative(entry.path(), storm.dir)));
    if (status != 0) {
      ok = Fail(entry.path().string() + " does not load: error " + std::to_string(status));
    }
    ++projects;
  }
  SetStartDirectory(platform.startDir);
  std::printf("storm: %d project files load\n", projects);
  return ok;
}

/// A print spooler that takes the output and drops it, so that no printer is reached.
void MakeSpooler(const fs::path& bin) {
  fs::create_directories(bin);
  std::ofstream(bin / "lp") << "#!/bin/sh\nexec cat >/dev/null\n";
  fs::permissions(bin / "lp", fs::perms::owner_all);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: ztk_pty_storm ZTK [BYTES [SEED]]\n", stderr);
    return 2;
  }
  Storm storm;
  storm.ztk = fs::absolute(argv[1]).string();
  const size_t bytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 150000;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1987;
  storm.random.seed(seed);
  char pattern[] = "/tmp/ztk-storm-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    Fail("no scratch directory");
    return 1;
  }
  storm.dir = pattern;
  MakeSpooler(storm.dir / "bin");
  signal(SIGPIPE, SIG_IGN);

  bool ok = Start(storm);
  size_t sent = 0;
  while (ok && sent < bytes) {
    sent += Step(storm, ok);
  }
  ok = Stop(storm) && ok;
  fs::remove_all(storm.dir / "bin");
  ok = CheckFiles(storm) && ok;
  std::printf("storm: seed %u, %zu bytes, %d starts of the program\n", seed, sent, storm.starts);
  if (ok) {
    fs::remove_all(storm.dir);
  } else {
    std::fprintf(stderr, "storm: the files are kept in %s\n", storm.dir.c_str());
  }
  return ok ? 0 : 1;
}
