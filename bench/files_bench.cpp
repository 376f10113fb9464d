// Speed of the project file on the full project: writing it (the previous version
// becoming the backup, the file reaching the disk) and reading it back with every check.
#include <benchmark/benchmark.h>

#include "files/files.h"
#include "bench_project.h"

namespace {

constexpr const char* kProjectFile = "B:BENCH.DAT";

void BM_WriteProject(benchmark::State& state) {
  BenchPlatform platform;
  BuildBenchProject(kMaxJobCount);
  for (auto _ : state) {
    if (WriteProject(kProjectFile) != 0) {
      state.SkipWithError("the project could not be written");
      break;
    }
  }
}
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMicrosecond);

void BM_ReadProject(benchmark::State& state) {
  BenchPlatform platform;
  BuildBenchProject(kMaxJobCount);
  if (WriteProject(kProjectFile) != 0) {
    state.SkipWithError("the project could not be written");
    return;
  }
  for (auto _ : state) {
    if (ReadProject(kProjectFile) != 0 || project.jobCount != kMaxJobCount) {
      state.SkipWithError("the project could not be read back");
      break;
    }
  }
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMicrosecond);

}  // namespace
