// A helper for the end-to-end tests, with four commands:
//   e2e_helper project NAME COUNT   writes a computed project of COUNT jobs (chains of
//                                   prerequisites, lengths that vary from job to job) as
//                                   the file NAME in the current directory;
//   e2e_helper plan NAME COUNT      the same project made into a plan to draw: work
//                                   done, milestones, manpower, costs, slack and a
//                                   week off;
//   e2e_helper reversed NAME COUNT  writes a project of one chain of COUNT jobs stored
//                                   last job first: each job needs the one stored after
//                                   it, so every job but the last stands before its
//                                   prerequisite;
//   e2e_helper cells BEFORE AFTER   prints how many screen cells differ between two
//                                   screens as tmux captures them with their colours
//                                   (capture-pane -p -e): a cell differs when its
//                                   character or its look does (for a blank, the
//                                   look of its background);
//   e2e_helper look SCREEN COL ROW  prints the look of one cell of such a screen as
//                                   "fg=P bg=P flags=F": the SGR parameters of its
//                                   colours (empty for the default) and the SGR numbers
//                                   of its video attributes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/headless.h"
#include "files/files.h"
#include "schedule/schedule.h"
#include "support/project_builder.h"

namespace {

// ---------------------------------------------------------------------------------------
// The project.

/// Job n lasts 1 to 9 units; most jobs follow the one before, every fourth also needs
/// the one two before it, and every fifth starts a new chain, so that the bars of
/// neighbouring lines differ.
void AddChartJobs(int count) {
  for (int n = 1; n <= count; ++n) {
    auto number = static_cast<int16_t>(n);
    auto length = static_cast<int16_t>(1 + (n * 7) % 9);
    if (n == 1 || n % 5 == 0) {
      AddJob(number, length);
    } else if (n % 4 == 0 && n > 2) {
      AddJob(number, length, {static_cast<int16_t>(n - 1), static_cast<int16_t>(n - 2)});
    } else {
      AddJob(number, length, {static_cast<int16_t>(n - 1)});
    }
  }
}

/// The chart's jobs made into a plan to draw: every third job done in part, every seventh
/// a milestone of length 0, every job with manpower of a carpenter and a direct cost, a
/// short job at the head of each chain so that the others have slack, and a week off
/// (the holidays are those of a new project).
void AddPlanJobs(int count) {
  AddChartJobs(count);
  project.header.skills[1].title.Set("Carpenter");
  project.header.skills[1].salary = 90;
  InsertDate(project.header.nonworkingWeeks, project.header.nonworkingWeekCount,
             Date{7, 29, 85, 0});
  for (int n = 1; n <= count; ++n) {
    JobRecord& job = JobAt(static_cast<int16_t>(n));
    job.name.Set("Task " + std::to_string(n) + (n % 2 == 0 ? " frame" : " roof"));
    job.manpower[0] = static_cast<int16_t>(5 + n % 4 * 5);
    job.directCost = static_cast<int16_t>(n % 3);
    if (n % 7 == 0) {
      job.length = 0;
      job.milestoneAtEnd = true;
    } else if (n % 5 == 1) {
      job.length = 1;
      job.milestoneAtStart = n % 2 == 1;
    } else if (n % 3 == 0) {
      job.workDone = static_cast<int16_t>(job.length / 2);
    }
  }
}

/// Job n needs job n + 1; the jobs are stored in the order of their numbers.
void AddReversedChain(int count) {
  for (int n = 1; n <= count; ++n) {
    auto number = static_cast<int16_t>(n);
    if (n == count) {
      AddJob(number, 1);
    } else {
      AddJob(number, 1, {static_cast<int16_t>(n + 1)});
    }
  }
}

/// Writes the project of `count` jobs that `addJobs` makes as the file `name` in the
/// current directory, computed first when `compute` is set.
int WriteTestProject(const std::string& name, const char* title, void (*addJobs)(int), int count,
                     bool compute) {
  char directory[4096];
  if (getcwd(directory, sizeof directory) == nullptr) {
    std::perror("e2e_helper: the current directory");
    return 1;
  }
  HeadlessPlatform platform;  // screen and sounds go nowhere
  SetActivePlatform(&platform);
  SetStartDirectory(directory);
  StartTestProject();
  project.header.title.Set(title);
  addJobs(count);
  if (compute) {
    computeSchedule();
  }
  int result = WriteProject("B:" + name);
  SetActivePlatform(nullptr);
  if (result != 0) {
    std::fprintf(stderr, "e2e_helper: writing %s failed with file error %d\n", name.c_str(),
                 result);
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------
// Screens captured with their colours.

/// What a cell looks like apart from its character.
struct Look {
  std::string fg;  ///< the parameters that set the foreground, empty for the default
  std::string bg;
  unsigned flags = 0;  ///< bit n for SGR n (bold 1, underline 4, blink 5, reverse 7, ...)

  bool operator==(const Look&) const = default;
};

struct ScreenCell {
  std::string ch = " ";
  Look look;

  /// Cells look the same. A blank shows its background only, not its foreground, bold
  /// or blink, unless it is reversed or underlined.
  bool operator==(const ScreenCell& other) const {
    constexpr unsigned kShown = (1U << 4) | (1U << 7);  // underline, reverse
    bool blanks = ch == " " && other.ch == " " && (look.flags & kShown) == 0 &&
                  (other.look.flags & kShown) == 0;
    if (blanks) {
      return look.bg == other.look.bg;
    }
    return ch == other.ch && look == other.look;
  }
};

using ScreenRow = std::vector<ScreenCell>;

std::vector<std::string> SplitParameters(std::string_view text) {
  std::vector<std::string> parameters;
  std::string current;
  for (char c : text) {
    if (c == ';' || c == ':') {
      parameters.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parameters.push_back(current);
  return parameters;
}

/// The parameters of an extended colour (38;5;n or 38;2;r;g;b) from index i on, which
/// is moved past them.
std::string ExtendedColour(const std::vector<std::string>& p, size_t& i) {
  std::string colour = p[i];
  size_t extra = i + 1 < p.size() && p[i + 1] == "2" ? 4 : 2;
  for (size_t k = 0; k < extra && i + 1 < p.size(); ++k) {
    colour += ";" + p[++i];
  }
  return colour;
}

void ApplySgr(std::string_view text, Look& look) {
  std::vector<std::string> p = SplitParameters(text);
  for (size_t i = 0; i < p.size(); ++i) {
    int n = p[i].empty() ? 0 : std::atoi(p[i].c_str());
    if (n == 0) {
      look = Look{};
    } else if (n == 38) {
      look.fg = ExtendedColour(p, i);
    } else if (n == 48) {
      look.bg = ExtendedColour(p, i);
    } else if (n == 39) {
      look.fg.clear();
    } else if (n == 49) {
      look.bg.clear();
    } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
      look.fg = p[i];
    } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
      look.bg = p[i];
    } else if (n == 22) {
      look.flags &= ~((1U << 1) | (1U << 2));
    } else if (n >= 23 && n <= 29) {
      look.flags &= ~(1U << (n - 20));
    } else if (n < 10) {
      look.flags |= 1U << n;
    }
  }
}

/// One captured line as cells: escape sequences change the look of the cells after them.
/// The look goes on from the line before, since tmux writes only what changes.
ScreenRow ParseRow(const std::string& line, Look& look) {
  ScreenRow row;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      size_t end = i + 2;
      while (end < line.size() && (line[end] < 0x40 || line[end] > 0x7E)) {
        ++end;
      }
      if (end < line.size() && line[end] == 'm') {
        ApplySgr(std::string_view(line).substr(i + 2, end - i - 2), look);
      }
      i = end + 1;
      continue;
    }
    if (line[i] == '\x1b') {  // any other escape: the character after it ends it
      i += 2;
      continue;
    }
    size_t size = 1;  // the bytes of one UTF-8 character
    while (i + size < line.size() && (static_cast<unsigned char>(line[i + size]) & 0xC0) == 0x80) {
      ++size;
    }
    row.push_back(ScreenCell{line.substr(i, size), look});
    i += size;
  }
  return row;
}

/// A captured screen: its rows, and the look in effect where each line ends.
struct Screen {
  std::vector<ScreenRow> rows;
  std::vector<Look> ends;

  /// A cell of the screen. tmux leaves out the blanks at the end of a line, after the
  /// last change of look it writes: they have the look in effect where the line ends.
  ScreenCell At(size_t row, size_t col) const {
    if (row < rows.size() && col < rows[row].size()) {
      return rows[row][col];
    }
    return ScreenCell{" ", row < ends.size() ? ends[row] : Look{}};
  }
};

bool ReadScreen(const char* path, Screen& screen) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "e2e_helper: cannot read %s\n", path);
    return false;
  }
  Look look;
  std::string line;
  while (std::getline(file, line)) {
    screen.rows.push_back(ParseRow(line, look));
    screen.ends.push_back(look);
  }
  return true;
}

int CountChangedCells(const char* beforePath, const char* afterPath) {
  Screen before;
  Screen after;
  if (!ReadScreen(beforePath, before) || !ReadScreen(afterPath, after)) {
    return 1;
  }
  int changed = 0;
  for (size_t row = 0; row < static_cast<size_t>(kScreenRows); ++row) {
    for (size_t col = 0; col < static_cast<size_t>(kScreenCols); ++col) {
      if (!(before.At(row, col) == after.At(row, col))) {
        ++changed;
      }
    }
  }
  std::printf("%d\n", changed);
  return 0;
}

int PrintLook(const char* path, int col, int row) {
  Screen screen;
  if (!ReadScreen(path, screen)) {
    return 1;
  }
  const Look look = screen.At(static_cast<size_t>(row), static_cast<size_t>(col)).look;
  std::string flags;
  for (unsigned n = 1; n < 10; ++n) {
    if ((look.flags & (1U << n)) != 0) {
      flags += (flags.empty() ? "" : ",") + std::to_string(n);
    }
  }
  std::printf("fg=%s bg=%s flags=%s\n", look.fg.c_str(), look.bg.c_str(), flags.c_str());
  return 0;
}

int Usage() {
  std::fputs(
      "usage: e2e_helper project NAME COUNT | e2e_helper plan NAME COUNT |\n"
      "       e2e_helper reversed NAME COUNT |\n"
      "       e2e_helper cells BEFORE AFTER | e2e_helper look SCREEN COL ROW\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if ((command == "project" || command == "plan" || command == "reversed") && argc == 4) {
    int count = std::atoi(argv[3]);
    if (count < 1 || count > kMaxJobCount) {
      return Usage();
    }
    if (command == "project") {
      return WriteTestProject(argv[2], "Chart", AddChartJobs, count, true);
    }
    if (command == "plan") {
      return WriteTestProject(argv[2], "Harbour shed", AddPlanJobs, count, true);
    }
    return WriteTestProject(argv[2], "Reversed", AddReversedChain, count, false);
  }
  if (command == "cells" && argc == 4) {
    return CountChangedCells(argv[2], argv[3]);
  }
  if (command == "look" && argc == 5) {
    int col = std::atoi(argv[3]);
    int row = std::atoi(argv[4]);
    if (col < 0 || col >= kScreenCols || row < 0 || row >= kScreenRows) {
      return Usage();
    }
    return PrintLook(argv[2], col, row);
  }
  return Usage();
}
