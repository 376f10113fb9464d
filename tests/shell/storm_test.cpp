// The keyboard storm: the whole program on the headless platform, fed long seeded random
// key sequences until its input ends. Keys are weighted towards menu letters, digits,
// Enter and Esc, with occasional saves, loads, reports to files, new jobs and exits typed
// whole when their menu is on the screen; an exit starts the program again in the same
// start directory, as a user would. Before every key the project model must hold a
// project the job commands could have built, and the program must neither crash nor stop
// reading keys. The storm ends as when the terminal goes away: the program keeps the
// unsaved work and ends, which is the only way out the test accepts.
//
// A failing storm prints its seed. Replay it, or any other, with
//   ZT_STORM_SEED=<seed> [ZT_STORM_KEYS=<keys>] test_shell --gtest_filter='KeyStorm.Replay'
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "project/project.h"
#include "files/files.h"
#include "colours/colours.h"
#include "reports/reports.h"
#include "schedule/schedule.h"
#include "shell/shell.h"
#include "support/project_builder.h"
#include "support/shell_test.h"

namespace {

/// Keys per storm: eight storms make 400,000 keys, which take a few seconds even under the
/// sanitizers.
constexpr int64_t kStormKeys = 50000;
/// A storm that reads no key for this long is taken to hang.
constexpr int kHangSeconds = 10;
/// Keys shown in front of a failure.
constexpr size_t kKeysShown = 60;

// Exit statuses of a storm's process besides the end of input (1).
constexpr int kInconsistent = 2;
constexpr int kHang = 4;

/// A small deterministic random source (xorshift64*), the same on every machine.
struct Random {
  uint64_t state;
  uint64_t Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1DULL;
  }
  /// 0 to n - 1.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
};

// Every key the terminal platform can deliver, apart from printable characters: the
// control characters it passes on and the scan codes of its extended keys.
constexpr uint8_t kControlKeys[] = {8, 9, 3, 26, 28};
constexpr uint8_t kScanCodes[] = {0x48, 0x50, 0x4B, 0x4D, 0x49, 0x51, 0x47, 0x4F, 0x52, 0x53,
                                  0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44,
                                  0x85, 0x86, 0x0F, 0x73, 0x74, 0x75, 0x76, 0x77, 0x84};

/// The main-menu slot of "Reports", which the shell keeps while the reports run.
constexpr int16_t kReportsSlot = 6;

/// Which menu is on the screen, by its command rows.
enum class Place { other, mainMenu, reportsMenu, scheduleMenu };

Place PlaceOnScreen(const HeadlessPlatform& screen) {
  const std::string commands = screen.RowText(21);
  if (commands.starts_with("Load            Modify")) {
    return Place::mainMenu;
  }
  if (commands.starts_with("Summary         Listing")) {
    return Place::reportsMenu;
  }
  if (commands.starts_with("Add             Insert")) {
    return Place::scheduleMenu;
  }
  return Place::other;
}

/// Whether the reports run: the shell has handed over to them.
bool InReports() {
  return shell.leaveShell && shell.mainChoice == kReportsSlot;
}

/// Whether the model holds. While the reports run, each job's position is its place in
/// list order, which the reports give back on leaving; the check is then made with the
/// places in schedule order, numbered along the order as far as it leads.
bool ModelHolds() {
  if (!InReports()) {
    return ProjectIsConsistent();
  }
  std::vector<JobTableEntry>& table = project.jobTable;
  const std::vector<JobTableEntry> kept = table;
  int16_t place = 0;
  for (int16_t n = table[0].record.scheduleNext;
       n > 0 && static_cast<size_t>(n) < table.size() && place < project.jobCount;
       n = table[static_cast<size_t>(n)].record.scheduleNext) {
    table[static_cast<size_t>(n)].position = ++place;
  }
  const bool holds = ProjectIsConsistent();
  table = kept;
  return holds;
}

/// How many files of each extension the start directory holds, " 3 .DAT 1 .TXT".
std::string FilesByKind(const std::string& directory) {
  std::map<std::string, int> counts;
  std::error_code failed;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, failed)) {
    if (entry.is_regular_file()) {
      ++counts[entry.path().extension().string()];
    }
  }
  std::string text;
  for (const auto& [extension, count] : counts) {
    text += " " + std::to_string(count) + " " + extension;
  }
  return text;
}

/// The rows of the screen that are not blank, each after its number.
std::string ScreenRows(const HeadlessPlatform& screen) {
  std::string rows;
  for (int row = 0; row < kScreenRows; ++row) {
    const std::string text = screen.RowText(row);
    if (!text.empty()) {
      rows += (row < 10 ? " " : "") + std::to_string(row) + "|" + text + "\n";
    }
  }
  return rows;
}

/// A key as it is shown in a failure report.
std::string KeyName(uint8_t key, bool extended) {
  if (extended) {
    return "<0," + std::to_string(key) + ">";
  }
  switch (key) {
    case '\r':
      return "<Enter>";
    case 27:
      return "<Esc>";
    case 8:
      return "<Bksp>";
    case 9:
      return "<Tab>";
    default:
      break;
  }
  if (key < 32 || key > 126) {
    return "<" + std::to_string(key) + ">";
  }
  return std::string(1, static_cast<char>(key));
}

/// One storm in its own process: the key source, what it has done so far and the checks
/// made before every key.
class Storm {
 public:
  Storm(HeadlessPlatform& screen, uint64_t seed, int64_t keys)
      : screen_(screen),
        seed_(seed),
        budget_(keys),
        random_{seed * 0x9E3779B97F4A7C15ULL + 1},
        quitWeight_(random_.Below(4)) {}

  /// Runs the program again and again until the keys run out; does not return.
  [[noreturn]] void Run() {
    screen_.scriptEndsInput = true;
    screen_.atEveryRead = [this] { BeforeKey(); };
    std::thread(&Storm::Watch, this).detach();
    for (;;) {
      StartProcessState();
      RunProgram();
      ++exits_;
    }
  }

 private:
  /// The program-wide state as a new process of the program finds it.
  void StartProcessState() {
    ResetToolkit();
    InitToolkitState();
    ResetProject();
    ResetShell();
    ResetFileCommands();
    ResetColours();
    ResetTimeScreen();
    ResetReportOutput();
    reportOptions = ReportOptions{};
    projectTotals = ProjectTotals{};
    screen_.grid = CellGrid{};
  }

  void BeforeKey() {
    // Only the last screen and no sounds are kept, so that a long storm stays small.
    screen_.screensAtRead.clear();
    screen_.sounds.clear();
    reads_.fetch_add(1, std::memory_order_relaxed);
    // The project exists from the end of the start-up form on.
    if (!project.firstStart && !ModelHolds()) {
      Fail(kInconsistent, "the project model is not consistent");
    }
    if (project.jobCount > mostJobs_) {
      mostJobs_ = project.jobCount;
    }
    if (!screen_.keys.empty()) {
      return;
    }
    if (typed_ >= budget_) {
      std::fprintf(stderr,
                   "storm %llu: %lld keys, %d exits; typed whole: %d saves, %d loads, "
                   "%d reports to files, %d new jobs; at most %d jobs; files:%s\n",
                   static_cast<unsigned long long>(seed_), static_cast<long long>(typed_), exits_,
                   saves_, loads_, reports_, jobsTyped_, mostJobs_,
                   FilesByKind(screen_.startDir).c_str());
      return;  // the input ends
    }
    const std::string keys = NextKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
      const bool extended = keys[i] == '\0' && i + 1 < keys.size();
      i += extended ? 1 : 0;
      recent_.push_back(KeyName(static_cast<uint8_t>(keys[i]), extended));
      if (recent_.size() > kKeysShown) {
        recent_.pop_front();
      }
    }
    typed_ += static_cast<int64_t>(keys.size());
    // Now and then keys are typed ahead, so that the checks for a waiting key see them.
    if (random_.OneIn(40)) {
      screen_.TypeAhead(keys);
    } else {
      screen_.QueueKeys(keys);
    }
  }

  /// The next keys: a whole command when its menu is up and the dice say so, else one key.
  std::string NextKeys() {
    switch (PlaceOnScreen(screen_)) {
      case Place::mainMenu:
        if (random_.OneIn(6)) {
          return MainMenuCommand();
        }
        break;
      case Place::reportsMenu:
        if (random_.OneIn(4)) {
          return ReportToFile();
        }
        break;
      case Place::scheduleMenu:
        if (random_.OneIn(12)) {
          return NewJob();
        }
        break;
      case Place::other:
        break;
    }
    return RandomKey();
  }

  std::string MainMenuCommand() {
    switch (random_.Below(9)) {
      case 0:
      case 1:
        // Save, answering the question on an unchanged project, under a new name or one
        // used before.
        ++saves_;
        return "SY\r" + std::string("ST") + std::to_string(random_.Below(12)) + "\r";
      case 2:
      case 3:
        // Load, answering the question on clearing memory, the first file or a later one.
        ++loads_;
        return "LY" + Repeat(keys::Down, random_.Below(4)) + "\r";
      case 4:
        return "R";
      case 5:
        return "MS";
      case 6:
        return "EY";
      case 7:
        // Format, answering the question on clearing memory, either drive.
        return std::string("FY") + (random_.OneIn(2) ? "A" : "B") + "\rY";
      default:
        return "CY";
    }
  }

  /// The printer setup sends reports to a new text file (or one used before), then one
  /// report or all of them runs without a preview.
  std::string ReportToFile() {
    ++reports_;
    const char kinds[] = "SLTGA";
    return "PFR" + std::to_string(random_.Below(30)) + ".TXT\rQ" + kinds[random_.Below(5)] + "N";
  }

  /// Add after the current job: a name, a length and prerequisites, then Accept.
  std::string NewJob() {
    ++jobsTyped_;
    std::string prereqs = std::to_string(1 + random_.Below(mostJobs_ + 2));
    for (int more = random_.Below(3); more > 0; --more) {
      prereqs += "," + std::to_string(1 + random_.Below(mostJobs_ + 2));
    }
    return "AANJob" + std::to_string(random_.Below(1000)) + "\rJ" +
           std::to_string(random_.Below(30)) + "\rP" + prereqs + "\rA";
  }

  std::string RandomKey() {
    const int roll = random_.Below(100);
    if (roll < 30) {
      return std::string(1, static_cast<char>('A' + random_.Below(26)));
    }
    if (roll < 36) {
      return std::string(1, static_cast<char>('a' + random_.Below(26)));
    }
    if (roll < 50) {
      return std::string(1, static_cast<char>('0' + random_.Below(10)));
    }
    if (roll < 62) {
      return keys::Enter;
    }
    if (roll < 70) {
      return keys::Esc;
    }
    if (roll < 74) {
      return random_.OneIn(2) ? "Y" : "N";
    }
    if (roll < 74 + quitWeight_) {
      return "Q";  // the way back to the main menu from most menus
    }
    if (roll < 80) {
      return std::string(1, static_cast<char>(32 + random_.Below(95)));
    }
    if (roll < 95) {
      return keys::Ext(kScanCodes[random_.Below(sizeof kScanCodes)]);
    }
    return std::string(1, static_cast<char>(kControlKeys[random_.Below(sizeof kControlKeys)]));
  }

  static std::string Repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) {
      keys += key;
    }
    return keys;
  }

  [[noreturn]] void Fail(int status, const std::string& what) {
    std::string keys;
    for (const std::string& key : recent_) {
      keys += key;
    }
    std::fprintf(stderr,
                 "storm %llu: %s before key %lld\nthe last keys: %s\nthe screen:\n%s"
                 "replay: ZT_STORM_SEED=%llu ZT_STORM_KEYS=%lld test_shell "
                 "--gtest_filter='KeyStorm.Replay'\n",
                 static_cast<unsigned long long>(seed_), what.c_str(),
                 static_cast<long long>(reads_.load()), keys.c_str(), ScreenRows(screen_).c_str(),
                 static_cast<unsigned long long>(seed_), static_cast<long long>(budget_));
    std::fflush(stderr);
    std::_Exit(status);
  }

  /// Ends the storm when no key has been read for kHangSeconds: the program is in a loop
  /// that reads none. Only the seed and the count of keys are reported, since the program
  /// is still running.
  void Watch() {
    int64_t seen = -1;
    int quietSeconds = 0;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const int64_t now = reads_.load(std::memory_order_relaxed);
      quietSeconds = now == seen ? quietSeconds + 1 : 0;
      seen = now;
      if (quietSeconds == kHangSeconds) {
        std::fprintf(stderr,
                     "storm %llu: no key read for %d seconds after key %lld\n"
                     "replay: ZT_STORM_SEED=%llu ZT_STORM_KEYS=%lld test_shell "
                     "--gtest_filter='KeyStorm.Replay'\n",
                     static_cast<unsigned long long>(seed_), kHangSeconds,
                     static_cast<long long>(now), static_cast<unsigned long long>(seed_),
                     static_cast<long long>(budget_));
        std::fflush(stderr);
        std::_Exit(kHang);
      }
    }
  }

  HeadlessPlatform& screen_;
  const uint64_t seed_;
  const int64_t budget_;
  Random random_;
  /// How often, in percent, a lone Q is typed: storms that type it seldom stay long in the
  /// job schedule and build large projects; the others move between the menus more.
  const int quitWeight_;
  std::atomic<int64_t> reads_{0};
  int64_t typed_ = 0;
  std::deque<std::string> recent_;
  int exits_ = 0;
  int saves_ = 0;
  int loads_ = 0;
  int reports_ = 0;
  int jobsTyped_ = 0;
  int16_t mostJobs_ = 0;
};

/// Twenty-five jobs in several chains that meet, for the storm to load.
void WriteStartingProject() {
  StartTestProject();
  for (int16_t n = 1; n <= 25; ++n) {
    JobRecord& job = AddJob(n, static_cast<int16_t>(n % 6 + 1));
    int listed = 0;
    if (n > 5) {
      job.prereqs[listed++] = static_cast<int16_t>(n - 5);
    }
    if (n > 7 && n % 3 == 0) {
      job.prereqs[listed++] = static_cast<int16_t>(n - 7);
    }
    job.noPrereqs = listed == 0;
    job.manpower[n % kSkillCount] = static_cast<int16_t>(10 * (n % 4));
    job.directCost = 100 * n;
  }
  ASSERT_TRUE(ProjectIsConsistent());
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
}

class KeyStorm : public ShellTest {
 protected:
  /// The storm runs in a process of its own, which ends when the keys run out.
  void RunStorm(uint64_t seed, int64_t keys) {
    WriteStartingProject();
    EXPECT_EXIT(Storm(screen, seed, keys).Run(), ::testing::ExitedWithCode(1),
                "storm " + std::to_string(seed) + ": [0-9]+ keys");
    ExpectProjectFilesLoad(seed);
  }
  /// Every project file the storm left, saved, backed up or kept at the end, loads as a
  /// project that holds.
  void ExpectProjectFilesLoad(uint64_t seed) {
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(screen.startDir, failed)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".DAT") && !name.ends_with(".BAK")) {
        continue;
      }
      StartTestProject();
      EXPECT_EQ(ReadProject("B:" + name), 0) << "storm " << seed << ": " << name;
      EXPECT_TRUE(ProjectIsConsistent()) << "storm " << seed << ": " << name;
    }
  }
  /// The parent never reads the storm's keys.
  void TearDown() override {
    screen.keys.clear();
    ShellTest::TearDown();
  }
};

class KeyStormSeed : public KeyStorm, public ::testing::WithParamInterface<uint64_t> {};

}  // namespace

TEST_P(KeyStormSeed, TheModelHoldsAndTheProgramKeepsReading) {
  RunStorm(GetParam(), kStormKeys);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyStormSeed, ::testing::Range<uint64_t>(1, 9),
                         [](const ::testing::TestParamInfo<uint64_t>& storm) {
                           return "seed" + std::to_string(storm.param);
                         });

TEST_F(KeyStorm, Replay) {
  const char* seed = std::getenv("ZT_STORM_SEED");
  if (seed == nullptr) {
    GTEST_SKIP() << "set ZT_STORM_SEED (and ZT_STORM_KEYS) to replay a storm";
  }
  const char* keys = std::getenv("ZT_STORM_KEYS");
  RunStorm(std::strtoull(seed, nullptr, 10),
           keys == nullptr ? kStormKeys : std::strtoll(keys, nullptr, 10));
}
