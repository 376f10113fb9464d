// Speed of manpower levelling on a full project: 300 jobs that all use skill 1, most of
// them with slack beside one long critical job, levelled again on every run.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>

#include "platform/headless.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "schedule/schedule.h"
#include "../tests/support/project_builder.h"

namespace {

/// Job 1 runs 400 units; jobs 2 to 299 form short chains with random lengths and
/// manpower, and job 300 needs job 1 and the ends of the chains, so every chain has slack.
void BuildLevellingProject() {
  StartTestProject();
  std::mt19937 random(56);
  AddJob(1, 400).manpower[0] = 10;
  int16_t chainEnds[kPrereqCount - 1] = {};
  for (int16_t n = 2; n < kMaxJobCount; ++n) {
    const int chain = n % (kPrereqCount - 1);
    const int16_t previous = chainEnds[chain];
    JobRecord& job = previous == 0 ? AddJob(n, static_cast<int16_t>(1 + random() % 8))
                                   : AddJob(n, static_cast<int16_t>(1 + random() % 8), {previous});
    job.manpower[0] = static_cast<int16_t>(1 + random() % 30);
    chainEnds[chain] = n;
  }
  JobRecord& last = AddJob(kMaxJobCount, 1, {1});
  for (int k = 0; k < kPrereqCount - 1; ++k) {
    last.prereqs[k + 1] = chainEnds[k];
  }
  last.noPrereqs = false;
  last.manpower[0] = 5;
  computeSchedule();
}

void BM_LevelOneSkillOverAFullProject(benchmark::State& state) {
  HeadlessPlatform screen;
  SetActivePlatform(&screen);
  InitToolkitState();
  BuildLevellingProject();
  for (auto _ : state) {
    levelSkill(1);
  }
  benchmark::DoNotOptimize(project.jobTable[2].record.scheduledStart);
  SetActivePlatform(nullptr);
}
BENCHMARK(BM_LevelOneSkillOverAFullProject)->Unit(benchmark::kMillisecond);

}  // namespace
