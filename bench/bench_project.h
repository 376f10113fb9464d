// The project every benchmark works on: up to 300 jobs in schedule order, each needing
// up to nine of the twenty jobs before it, manpower in four skills with salaries, direct
// costs, deadlines and milestones, and a calendar with holidays and weeks off; computed
// once, as a project saved by the program would be. Also the headless platform the
// benchmarks run on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "schedule/schedule.h"
#include "../tests/support/project_builder.h"

/// The headless platform made the active one with a fresh toolkit for the time the
/// object lives.
class BenchPlatform {
 public:
  BenchPlatform() {
    ResetToolkit();
    SetActivePlatform(&screen);
    InitToolkitState();
  }
  ~BenchPlatform() { SetActivePlatform(nullptr); }
  BenchPlatform(const BenchPlatform&) = delete;
  BenchPlatform& operator=(const BenchPlatform&) = delete;

  /// Forgets the screens and sounds the platform keeps for tests, which would otherwise
  /// grow with every run of a benchmark that reads keys or beeps.
  void ForgetHistory() {
    screen.screensAtRead.clear();
    screen.sounds.clear();
  }

  HeadlessPlatform screen;
};

namespace bench_project {

constexpr int kPrereqWindow = 20;  ///< a job's prerequisites are among the jobs before it
constexpr int kSkillsUsed = 4;

/// Names with a tag after "/", so that the tag order has groups to find.
constexpr const char* kActivities[] = {"Survey", "Excavate", "Pour footing", "Frame",
                                       "Wire",   "Plumb",    "Inspect",      "Finish"};
constexpr const char* kTags[] = {"SITE", "CIVIL", "MECH", "ELEC"};

inline void SetUpSkills() {
  const char* const titles[kSkillsUsed] = {"Labourer", "Carpenter", "Electrician", "Engineer"};
  const int16_t salaries[kSkillsUsed] = {95, 120, 140, 210};
  for (int k = 0; k < kSkillsUsed; ++k) {
    project.header.skills[k + 1].title.Set(titles[k]);
    project.header.skills[k + 1].salary = salaries[k];
  }
}

/// Holidays on working days beside the ones a new project starts with, and two weeks off.
inline void SetUpCalendar() {
  ProjectHeader& header = project.header;
  for (const Date& day : {Date{8, 16, 85, 0}, Date{10, 14, 85, 0}, Date{2, 17, 86, 0},
                          Date{4, 4, 86, 0}, Date{10, 13, 86, 0}, Date{2, 16, 87, 0}}) {
    InsertHoliday(day);
  }
  InsertDate(header.nonworkingWeeks, header.nonworkingWeekCount, Date{8, 5, 85, 0});
  InsertDate(header.nonworkingWeeks, header.nonworkingWeekCount, Date{3, 10, 86, 0});
}

/// Up to nine distinct prerequisites among the twenty jobs before job n, nearest first.
inline void PickPrereqs(JobRecord& job, std::mt19937& random) {
  const int16_t n = job.number;
  const int wanted = n == 1 ? 0 : static_cast<int>(random() % (kPrereqCount + 1));
  int slot = 0;
  for (int16_t p = static_cast<int16_t>(n - 1); p >= 1 && p >= n - kPrereqWindow && slot < wanted;
       --p) {
    if (random() % 2 == 0) {
      job.prereqs[slot++] = p;
    }
  }
  job.noPrereqs = slot == 0;
}

/// Manpower in skill 1 for every job and in skills 2 to 4 for every second, third and
/// fifth job.
inline void PickManpower(JobRecord& job, std::mt19937& random) {
  const int n = job.number;
  job.manpower[0] = static_cast<int16_t>(10 + random() % 290);
  const int every[kSkillsUsed] = {1, 2, 3, 5};
  for (int k = 1; k < kSkillsUsed; ++k) {
    if (n % every[k] == 0) {
      job.manpower[k] = static_cast<int16_t>(5 + random() % 95);
    }
  }
}

}  // namespace bench_project

/// A new project with jobs 1 to jobCount (at most 300) in schedule and list order, its
/// schedule computed. The same count always gives the same project.
inline void BuildBenchProject(int jobCount) {
  using namespace bench_project;
  StartTestProject();
  project.header.title.Set("Benchmark project");
  project.header.leader.Set("Planning office");
  SetUpSkills();
  SetUpCalendar();
  std::mt19937 random(300);
  const int count = std::min(jobCount, kMaxJobCount);
  for (int16_t n = 1; n <= count; ++n) {
    JobRecord& job = AddJob(n, static_cast<int16_t>(1 + random() % 20));
    job.name.Set(std::string(kActivities[n % 8]) + " " + std::to_string(n) + "/" +
                 kTags[(n / 8) % 4]);
    PickPrereqs(job, random);
    PickManpower(job, random);
    job.directCost = static_cast<int16_t>(random() % 500);
    if (n % 10 == 0) {
      job.deadline = static_cast<int16_t>(4 * n);
    }
    job.milestoneAtEnd = n % 25 == 0;
  }
  computeSchedule();
}

/// Puts the jobs into the schedule order given, numbering the positions.
inline void SetScheduleOrder(const std::vector<int16_t>& order) {
  int16_t last = 0;
  int16_t position = 0;
  for (int16_t n : order) {
    UnlinkJob(JobOrder::schedule, n);
    LinkJobAfter(JobOrder::schedule, n, last);
    project.jobTable[static_cast<size_t>(n)].position = ++position;
    last = n;
  }
}

/// Puts the jobs into the list order given.
inline void SetListOrder(const std::vector<int16_t>& order) {
  int16_t last = 0;
  for (int16_t n : order) {
    UnlinkJob(JobOrder::list, n);
    LinkJobAfter(JobOrder::list, n, last);
    last = n;
  }
}
