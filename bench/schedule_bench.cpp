// Speed of the schedule computation on a full project: 300 jobs with up to nine
// prerequisites each, once in a topological schedule order and once in reverse, where
// every prerequisite is out of order and the reordering runs before the second pass.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/headless.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "schedule/schedule.h"
#include "../tests/support/project_builder.h"

namespace {

/// Jobs 1 to 300 in schedule order; each needs up to nine of the twenty jobs before it.
void BuildFullProject() {
  StartTestProject();
  std::mt19937 random(300);
  for (int16_t n = 1; n <= kMaxJobCount; ++n) {
    JobRecord& job = AddJob(n, static_cast<int16_t>(1 + random() % 20));
    const int wanted = n == 1 ? 0 : static_cast<int>(random() % (kPrereqCount + 1));
    int slot = 0;
    for (int16_t p = static_cast<int16_t>(n - 1); p >= 1 && p >= n - 20 && slot < wanted; --p) {
      if (random() % 2 == 0) {
        job.prereqs[slot++] = p;
      }
    }
  }
}

/// Puts the jobs into the schedule order given, numbering the positions.
void SetScheduleOrder(const std::vector<int16_t>& order) {
  int16_t last = 0;
  int16_t position = 0;
  for (int16_t n : order) {
    UnlinkJob(JobOrder::schedule, n);
    LinkJobAfter(JobOrder::schedule, n, last);
    project.jobTable[static_cast<size_t>(n)].position = ++position;
    last = n;
  }
}

void BM_ComputeScheduleInOrder(benchmark::State& state) {
  HeadlessPlatform screen;
  SetActivePlatform(&screen);
  InitToolkitState();
  BuildFullProject();
  for (auto _ : state) {
    computeSchedule();
  }
  benchmark::DoNotOptimize(project.jobTable[kMaxJobCount].record.lateStart);
  SetActivePlatform(nullptr);
}
BENCHMARK(BM_ComputeScheduleInOrder);

void BM_ComputeScheduleInReverseOrder(benchmark::State& state) {
  HeadlessPlatform screen;
  SetActivePlatform(&screen);
  InitToolkitState();
  BuildFullProject();
  std::vector<int16_t> reversed = JobsInOrder(JobOrder::schedule);
  std::reverse(reversed.begin(), reversed.end());
  for (auto _ : state) {
    state.PauseTiming();
    SetScheduleOrder(reversed);
    screen.sounds.clear();
    state.ResumeTiming();
    computeSchedule();
  }
  benchmark::DoNotOptimize(project.jobTable[kMaxJobCount].record.lateStart);
  SetActivePlatform(nullptr);
}
BENCHMARK(BM_ComputeScheduleInReverseOrder);

}  // namespace
