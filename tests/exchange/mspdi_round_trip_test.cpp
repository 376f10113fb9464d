// MSPDI round trips: the export of generated projects of every kind, read back by the
// MSPDI reader, gives every field of every job that the format carries (milestone marks
// at start and end, fixed and earliest starts apart) and the same schedule, and the
// project's calendar, title, leader, skills, slip date and critical path switch; written
// as project files, the project before and after are the same bytes.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files/files.h"
#include "exchange_test.h"
#include "generated_projects.h"

namespace {

class MspdiRoundTripTest : public ExchangeTest {
 protected:
  // Brings an amount to whole units, so that equal sums match even when the scales before and
  // after differ: 5 at scale 3 and 5000 at scale 0 both give 5000.
  static long Money(int amount, int scale) { return amount * std::lround(std::pow(10.0, scale)); }

  /// Exports the project in memory, reads the export back and compares.
  void RoundTrip(const std::string& what) {
    const ProjectHeader before = project.header;
    std::vector<JobRecord> jobs;
    for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
      jobs.push_back(JobAt(n));
    }
    const std::string document = MspdiProject();
    StartTestProject();
    const ImportOptions options;  // the export says its time scale: no --weeks wanted
    ImportResult result;
    ASSERT_TRUE(ImportMspdi(document, options, result)) << what << ": " << result.error;
    for (const ImportNote& note : result.notes) {
      ADD_FAILURE() << what << ": " << NoteLine(note);
    }
    const ProjectHeader& after = project.header;
    EXPECT_EQ(after.title, before.title) << what;
    EXPECT_EQ(after.leader, before.leader) << what;
    EXPECT_EQ(after.timeScale, before.timeScale) << what;
    EXPECT_EQ(after.slipDate, before.slipDate) << what;
    EXPECT_EQ(after.findCriticalPath, before.findCriticalPath) << what;
    EXPECT_TRUE(std::equal(std::begin(after.workingDays), std::end(after.workingDays),
                           std::begin(before.workingDays)))
        << what;
    EXPECT_EQ(after.startDate, before.startDate) << what;
    EXPECT_EQ(after.dateStamp, before.dateStamp) << what;
    EXPECT_EQ(after.revisionDate, before.revisionDate) << what;
    EXPECT_EQ(after.revisionNumber, before.revisionNumber) << what;
    if (before.timeScale == "Days") {
      ASSERT_EQ(after.holidayCount, before.holidayCount) << what;
      EXPECT_TRUE(std::equal(after.holidays + 1, after.holidays + 1 + after.holidayCount,
                             before.holidays + 1))
          << what;
    }
    ASSERT_EQ(after.nonworkingWeekCount, before.nonworkingWeekCount) << what;
    EXPECT_TRUE(std::equal(after.nonworkingWeeks + 1,
                           after.nonworkingWeeks + 1 + after.nonworkingWeekCount,
                           before.nonworkingWeeks + 1))
        << what;
    for (int k = 1; k <= kSkillCount; ++k) {
      EXPECT_EQ(after.skills[k].title, before.skills[k].title) << what << " skill " << k;
      EXPECT_EQ(Money(after.skills[k].salary, after.manpowerCostScale),
                Money(before.skills[k].salary, before.manpowerCostScale))
          << what << " skill " << k;
    }
    ASSERT_EQ(project.jobCount, static_cast<int16_t>(jobs.size())) << what;
    for (size_t i = 0; i < jobs.size(); ++i) {
      const JobRecord& was = jobs[i];
      // The job keeps its number and its place in the list.
      ASSERT_EQ(JobsInOrder(JobOrder::list)[i], was.number) << what;
      const JobRecord& is = JobAt(was.number);
      const std::string job = what + " job " + std::to_string(was.number);
      EXPECT_EQ(is.name, was.name) << job;
      EXPECT_EQ(is.length, was.length) << job;
      EXPECT_TRUE(std::equal(std::begin(was.prereqs), std::end(was.prereqs), is.prereqs)) << job;
      EXPECT_EQ(is.earliestStart, was.earliestStart) << job;
      EXPECT_EQ(is.scheduledStart, was.scheduledStart) << job;
      EXPECT_EQ(is.deadline, was.deadline) << job;
      EXPECT_EQ(is.completed, was.completed) << job;
      EXPECT_EQ(is.workDone, was.completed ? was.length : was.workDone) << job;
      EXPECT_EQ(is.milestoneAtStart, was.milestoneAtStart) << job;
      EXPECT_EQ(is.milestoneAtEnd, was.milestoneAtEnd) << job;
      EXPECT_EQ(Money(is.directCost, after.directCostScale),
                Money(was.directCost, before.directCostScale))
          << job;
      EXPECT_TRUE(
          std::equal(std::begin(is.manpower), std::end(is.manpower), std::begin(was.manpower)))
          << job;
      // The same schedule, late dates and slack included.
      EXPECT_EQ(is.earlyStart, was.earlyStart) << job;
      EXPECT_EQ(is.earlyFinish, was.earlyFinish) << job;
      EXPECT_EQ(is.lateStart, was.lateStart) << job;
      EXPECT_EQ(is.lateFinish, was.lateFinish) << job;
      EXPECT_EQ(is.totalSlack, was.totalSlack) << job;
      EXPECT_EQ(is.freeSlack, was.freeSlack) << job;
    }
    EXPECT_TRUE(ProjectIsConsistent()) << what;
  }
};

TEST_F(MspdiRoundTripTest, GeneratedProjectsOfEveryKindComeBack) {
  for (const Generated& g : kGeneratedKinds) {
    GenerateKind(g);
    RoundTrip(std::string(g.timeScale) + " seed " + std::to_string(g.seed));
  }
}

TEST_F(MspdiRoundTripTest, EveryJobFieldComesBack) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    StartTestProject();
    project.header.startDate = Date{6, 17, 85, 0};
    project.header.skills[3].salary = 4321;
    project.header.manpowerCostScale = static_cast<int16_t>(seed % 2 == 0 ? 3 : 0);
    project.header.directCostScale = static_cast<int16_t>(seed % 3 == 0 ? 0 : 3);
    // The critical path switch off on some, a slip date on others.
    project.header.findCriticalPath = seed % 2 == 0;
    project.header.slipDate = static_cast<int16_t>(seed % 3 == 0 ? 4 + seed : 0);
    GenerateJobs(seed, 5 + static_cast<int>(seed * 11 % 45));
    Prepare();
    RoundTrip("seed " + std::to_string(seed));
  }
}

/// The project in memory written as a project file, loaded and unchanged; its bytes.
std::string FileBytes(const std::string& directory, const char* name) {
  project.header.projectLoaded = true;
  project.header.projectChanged = false;
  std::filesystem::remove(directory + "/" + name);
  EXPECT_EQ(WriteNewProjectFile(std::string("B:") + name), 0) << name;
  std::ifstream in(directory + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

/// The offset of the first byte that differs, -1 when none does.
long FirstDifference(const std::string& a, const std::string& b) {
  const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return at == a.end() && other == b.end() ? -1 : static_cast<long>(at - a.begin());
}

TEST_F(MspdiRoundTripTest, GeneratedProjectsComeBackByteForByte) {
  std::vector<std::function<void()>> kinds;
  for (const Generated& g : kGeneratedKinds) {
    kinds.push_back([g] { GenerateKind(g); });
  }
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    kinds.push_back([seed] {
      StartTestProject();
      project.header.startDate = Date{6, 17, 85, 0};
      project.header.findCriticalPath = seed % 2 == 0;
      project.header.slipDate = static_cast<int16_t>(seed % 3 == 0 ? 4 + seed : 0);
      GenerateJobs(seed, 5 + static_cast<int>(seed * 11 % 45));
      computeSchedule();
      // Jobs whose fixed start the Level command chose.
      for (int16_t n = nextJobToLevel(1); n != 0; n = nextJobToLevel(1)) {
        levelJob(n, 1);
      }
      Prepare();
    });
  }
  for (size_t k = 0; k < kinds.size(); ++k) {
    kinds[k]();
    const std::string before = FileBytes(screen.startDir, "BEFORE.DAT");
    const std::string document = MspdiProject();
    StartTestProject();
    const ImportOptions options;
    ImportResult result;
    ASSERT_TRUE(ImportMspdi(document, options, result)) << k << ": " << result.error;
    EXPECT_EQ(FirstDifference(FileBytes(screen.startDir, "AFTER.DAT"), before), -1) << "kind " << k;
  }
}

}  // namespace
