// Speed of the time schedule screen's redraw on the full project: everything drawn anew
// (header and every chart line), the same with the manpower cost lines that sum over all
// jobs, and a redraw where the line cache finds nothing changed.
#include <benchmark/benchmark.h>

#include "bench_project.h"

namespace {

/// Opens the chart in the middle of the project, where the bars fill the window.
void OpenChartAtJob(int16_t top, int16_t displayMode) {
  ResetTimeScreen();
  timeScreen.displayMode = displayMode;
  buildCalendarTables(timeScreen.calendar);
  timeScreen.resetView = true;
  redrawSchedule();
  timeScreen.topJob = top;
  timeScreen.focusJob = top;
  timeScreen.firstTimeUnit = JobAt(top).earlyStart;
  redrawSchedule();
}

void RedrawEverything(benchmark::State& state, int16_t displayMode) {
  BenchPlatform platform;
  BuildBenchProject(kMaxJobCount);
  OpenChartAtJob(150, displayMode);
  for (auto _ : state) {
    timeScreen.headerTimeUnit = -1;  // forget the header, so every line is drawn again
    redrawSchedule();
    benchmark::DoNotOptimize(platform.screen.grid);
  }
}

void BM_FullRedrawOf300Jobs(benchmark::State& state) {
  RedrawEverything(state, displayNone);
}
BENCHMARK(BM_FullRedrawOf300Jobs);

void BM_FullRedrawOf300JobsWithManpowerCostLines(benchmark::State& state) {
  RedrawEverything(state, displayManpowerCost);
}
BENCHMARK(BM_FullRedrawOf300JobsWithManpowerCostLines);

void BM_RedrawOf300JobsWithNothingChanged(benchmark::State& state) {
  BenchPlatform platform;
  BuildBenchProject(kMaxJobCount);
  OpenChartAtJob(150, displayNone);
  for (auto _ : state) {
    redrawSchedule();
    benchmark::DoNotOptimize(platform.screen.grid);
  }
}
BENCHMARK(BM_RedrawOf300JobsWithNothingChanged);

}  // namespace
