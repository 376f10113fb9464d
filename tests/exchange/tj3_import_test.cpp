// Plans written by tj3 as MSPDI: generated TaskJuggler projects with lengths,
// dependencies (with gaps, and from a start), working weeks, holidays, start constraints,
// milestones and resources with allocations are scheduled by tj3, which writes them as
// MSPDI and its own dates as CSV. Imported, every job must finish on the day tj3 ends its
// task (tj3 ends a task at the close of its last working day).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "schedule/schedule.h"
#include "exchange/exchange.h"
#include "support/project_builder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A directory of its own for one tj3 run, removed afterwards.
struct Tj3Run {
  fs::path dir;
  Tj3Run() {
    static int runs = 0;
    dir = fs::temp_directory_path() /
          ("zt-tj3-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" + std::to_string(++runs));
    fs::create_directories(dir);
  }
  ~Tj3Run() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  /// Runs tj3 on the project with a CSV report of every task's name and end and an MSPDI
  /// export; false when tj3 failed.
  bool Schedule(const std::string& tjp) {
    std::ofstream(dir / "plan.tjp")
        << tjp
        << "taskreport ends \"ends\" { formats csv columns name, end }\n"
           "export \"plan\" { formats mspxml }\n";
    std::string command = "cd '" + dir.string() + "' && tj3 --no-color plan.tjp >tj3.log 2>&1";
    return std::system(command.c_str()) == 0;
  }
  /// tj3's end date of each task by its name, as "YYYY-MM-DD" (summaries included).
  std::map<std::string, std::string> Ends() const {
    std::map<std::string, std::string> ends;
    std::istringstream lines(ReadText(dir / "ends.csv"));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
      size_t split = line.find("\";\"");
      if (split != std::string::npos && line.size() > split + 4) {
        std::string name = line.substr(1, split - 1);
        name.erase(0, name.find_first_not_of(' '));
        ends[name] = line.substr(split + 3, 10);
      }
    }
    return ends;
  }
};

bool HaveTj3() {
  return std::system("command -v tj3 >/dev/null 2>&1") == 0;
}

/// The day a job ends: the close of the time unit before its early finish.
std::string FinishDay(const CalendarTables& tables, const JobRecord& job) {
  return IsoDate(dateOfTimeUnit(tables, job.earlyFinish > 0 ? job.earlyFinish - 1 : 0));
}

struct Tj3Case {
  const char* title;
  std::string tjp;
  std::vector<std::vector<int>> prereqs;    ///< expected prerequisites of jobs 1, 2, ...
  std::vector<std::string> skills;          ///< the resources' names, skills 1, 2, ...
  std::vector<int> salaries;                ///< their daily rates
  std::vector<std::vector<int>> allocated;  ///< per job, the skills allocated to it
};

const std::string kHarbour = R"(project harbour "Harbour works" 2027-01-04 +8m {
  timezone "UTC"
  workinghours mon - fri 9:00 - 12:00, 13:00 - 18:00
  workinghours sat, sun off
  dailyworkinghours 8
}
leaves holiday "Founders" 2027-01-18
leaves holiday "Winter break" 2027-02-08 - 2027-02-13
leaves holiday "Spring" 2027-04-02
resource dev "Developer" { rate 400 }
resource crane "Crane crew" { rate 1250 }
resource qa "Inspector" { rate 320 }
task survey "Survey" { length 3d allocate dev }
task quay "Quay" {
  depends survey
  task piles "Piles" { length 9d allocate crane }
  task deck "Deck" { depends !piles length 6d allocate crane, dev }
  task lights "Lights" { length 4d allocate dev }
}
task permit "Permit" { start 2027-03-15 length 2d }
task inspect "Inspection" { depends quay, permit length 3d allocate qa }
task open "Opening" { milestone depends inspect }
task paint "Paint" { start 2027-02-01 length 12d depends survey allocate dev }
)";

const std::string kFarm = R"(project farm "Farm road" 2027-05-03 +6m {
  timezone "UTC"
  workinghours mon, wed, fri 8:00 - 12:00, 13:00 - 17:00
  workinghours tue, thu, sat, sun off
  dailyworkinghours 8
}
leaves holiday "Summer" 2027-07-05 - 2027-07-16
leaves holiday "Fair" 2027-06-04
resource crew "Road crew" { rate 900 }
task clear "Clear" { length 4d allocate crew }
task gravel "Gravel" { depends clear length 7d allocate crew }
task ditch "Ditch" { depends clear length 5d }
task seal "Seal" { depends gravel, ditch length 6d allocate crew }
task done "Handover" { milestone depends seal }
task fence "Fence" { start 2027-06-14 length 10d }
)";

// Gaps tj3 leaves after a dependency and a start-to-start dependency: tj3 writes the
// links without their gaps, but its own dates.
const std::string kGaps = R"(project gaps "Gaps" 2027-05-03 +6m {
  timezone "UTC"
  workinghours mon - fri 9:00 - 12:00, 13:00 - 18:00
  workinghours sat, sun off
  dailyworkinghours 8
}
resource crew "Crew" { rate 500 }
task dig "Dig" { length 4d allocate crew }
task cure "Cure" { depends dig { gaplength 3d } length 2d }
task side "Side" { depends dig { onstart } length 2d }
task tail "Tail" { depends side, cure length 1d allocate crew }
)";

class Tj3ImportTest : public ::testing::TestWithParam<Tj3Case> {
 protected:
  void SetUp() override { StartTestProject(); }
};

TEST_P(Tj3ImportTest, FinishesFallOnTj3sEnds) {
  if (!HaveTj3()) {
    GTEST_SKIP() << "tj3 is not installed";
  }
  const Tj3Case& c = GetParam();
  Tj3Run run;
  ASSERT_TRUE(run.Schedule(c.tjp)) << ReadText(run.dir / "tj3.log");
  ImportResult result;
  ASSERT_TRUE(ImportMspdi(ReadText(run.dir / "plan.xml"), ImportOptions{}, result)) << result.error;
  std::map<std::string, std::string> ends = run.Ends();
  CalendarTables tables;
  ASSERT_TRUE(buildCalendarTables(tables));
  ASSERT_EQ(project.jobCount, static_cast<int16_t>(c.prereqs.size()));
  for (int16_t n = 1; n <= project.jobCount; ++n) {
    const JobRecord& job = JobAt(n);
    ASSERT_TRUE(ends.count(job.name.Str())) << job.name.Str();
    EXPECT_EQ(FinishDay(tables, job), ends[job.name.Str()]) << job.name.Str();
    std::vector<int> prereqs;
    for (int16_t p : job.prereqs) {
      if (p != 0) {
        prereqs.push_back(p);
      }
    }
    std::sort(prereqs.begin(), prereqs.end());
    EXPECT_EQ(prereqs, c.prereqs[static_cast<size_t>(n) - 1]) << job.name.Str();
    std::vector<int> allocated;
    for (int k = 1; k <= kSkillCount; ++k) {
      if (job.manpower[k - 1] != 0) {
        EXPECT_EQ(job.manpower[k - 1], 10) << job.name.Str();  // one person
        allocated.push_back(k);
      }
    }
    EXPECT_EQ(allocated, c.allocated[static_cast<size_t>(n) - 1]) << job.name.Str();
  }
  for (size_t k = 0; k < c.skills.size(); ++k) {
    EXPECT_EQ(project.header.skills[k + 1].title.Str(), c.skills[k]);
    EXPECT_EQ(project.header.skills[k + 1].salary, c.salaries[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Projects, Tj3ImportTest,
    ::testing::Values(
        Tj3Case{"Harbour",
                kHarbour,
                {{}, {1}, {2}, {1}, {}, {3, 4, 5}, {6}, {1}},
                {"Developer", "Crane crew", "Inspector"},
                {400, 1250, 320},
                {{1}, {2}, {1, 2}, {1}, {}, {3}, {}, {1}}},
        Tj3Case{"Farm",
                kFarm,
                {{}, {1}, {1}, {2, 3}, {4}, {}},
                {"Road crew"},
                {900},
                {{1}, {1}, {}, {1}, {}, {}}},
        Tj3Case{"Gaps", kGaps, {{}, {1}, {}, {2, 3}}, {"Crew"}, {500}, {{1}, {}, {}, {1}}}),
    [](const auto& param) { return std::string(param.param.title); });

}  // namespace
