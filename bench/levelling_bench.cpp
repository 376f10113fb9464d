// Speed of manpower levelling of skill 1, which every job uses: the full project, and a
// scaling run over projects of 10 to 300 jobs. Each run levels again from the computed
// schedule, releasing the levelling of the run before.
#include <benchmark/benchmark.h>

#include "bench_project.h"

namespace {

void LevelSkillOne(benchmark::State& state, int jobCount) {
  BenchPlatform platform;
  BuildBenchProject(jobCount);
  for (auto _ : state) {
    levelSkill(1);
  }
  benchmark::DoNotOptimize(project.jobTable[2].record.scheduledStart);
}

void BM_LevelOneSkillOverAFullProject(benchmark::State& state) {
  LevelSkillOne(state, kMaxJobCount);
}
BENCHMARK(BM_LevelOneSkillOverAFullProject)->Unit(benchmark::kMillisecond);

void BM_LevelOneSkillScaling(benchmark::State& state) {
  LevelSkillOne(state, static_cast<int>(state.range(0)));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LevelOneSkillScaling)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(250)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNSquared);

}  // namespace
