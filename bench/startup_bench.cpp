// Speed of the program's start on the headless platform: the toolkit and the modules
// started, the settings file read, the job table allocated, the start-up form shown and
// "Proceed" chosen, up to the main menu, which is then left with "Exit" (writing the
// settings file again).
#include <benchmark/benchmark.h>

#include "shell/shell.h"
#include "bench_project.h"

namespace {

/// The start of the program with the settings file a run before left behind.
void StartToMainMenuAndExit(BenchPlatform& platform) {
  ResetToolkit();
  ResetProject();
  ResetShell();
  platform.screen.QueueKeys("PE");  // Proceed, then Exit from the main menu
  RunProgram();
}

void BM_StartUpToMainMenu(benchmark::State& state) {
  BenchPlatform platform;
  platform.screen.QueueKeys("n");  // the first start asks about the colour monitor
  StartToMainMenuAndExit(platform);
  for (auto _ : state) {
    StartToMainMenuAndExit(platform);
    state.PauseTiming();
    platform.ForgetHistory();
    state.ResumeTiming();
  }
  if (!platform.screen.keys.empty()) {
    state.SkipWithError("the start-up did not reach the main menu");
  }
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
