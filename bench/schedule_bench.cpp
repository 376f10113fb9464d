// Speed of the schedule computation: the full project in a topological schedule order,
// the same with one job put in front of its prerequisites, and in reverse order, where
// every prerequisite is out of order and the reordering runs before the second pass. The
// scaling run computes projects of 10 to 300 jobs in order.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

#include "bench_project.h"

namespace {

/// Computes the full project over and over from a schedule order that `breakOrder` made
/// out of the topological one, putting that order back before every run (the reordering
/// changes it).
void ComputeFromBrokenOrder(benchmark::State& state, void (*breakOrder)(std::vector<int16_t>&)) {
  BenchPlatform platform;
  BuildBenchProject(kMaxJobCount);
  std::vector<int16_t> order = JobsInOrder(JobOrder::schedule);
  breakOrder(order);
  for (auto _ : state) {
    state.PauseTiming();
    SetScheduleOrder(order);
    platform.ForgetHistory();
    state.ResumeTiming();
    computeSchedule();
  }
  benchmark::DoNotOptimize(project.jobTable[kMaxJobCount].record.lateStart);
}

void BM_ComputeScheduleInOrder(benchmark::State& state) {
  BenchPlatform platform;
  BuildBenchProject(kMaxJobCount);
  for (auto _ : state) {
    computeSchedule();
  }
  benchmark::DoNotOptimize(project.jobTable[kMaxJobCount].record.lateStart);
}
BENCHMARK(BM_ComputeScheduleInOrder);

/// The last job in front of all the others and so of its prerequisites.
void BM_ComputeScheduleWithOneJobOutOfOrder(benchmark::State& state) {
  ComputeFromBrokenOrder(state, [](std::vector<int16_t>& order) {
    std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
  });
}
BENCHMARK(BM_ComputeScheduleWithOneJobOutOfOrder);

void BM_ComputeScheduleInReverseOrder(benchmark::State& state) {
  ComputeFromBrokenOrder(
      state, [](std::vector<int16_t>& order) { std::reverse(order.begin(), order.end()); });
}
BENCHMARK(BM_ComputeScheduleInReverseOrder)->Unit(benchmark::kMicrosecond);

void BM_ComputeScheduleScaling(benchmark::State& state) {
  BenchPlatform platform;
  BuildBenchProject(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    computeSchedule();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ComputeScheduleScaling)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(250)
    ->Arg(300)
    ->Complexity(benchmark::oN);

}  // namespace
