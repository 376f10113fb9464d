// Speed of the time schedule screen's redraw on a full project of 300 jobs: everything
// drawn anew (header and every chart line), the same with the manpower cost lines that
// sum over all jobs, and a redraw where the line cache finds nothing changed.
#include <benchmark/benchmark.h>

#include "platform/headless.h"
#include "toolkit/toolkit.h"
#include "project/project.h"
#include "schedule/schedule.h"

namespace {

constexpr int16_t kJobs = 300;

/// A project of 300 jobs in a chain of short jobs with slack, manpower in two skills,
/// a holiday every few weeks and a week off, so the header has breaks to find.
void BuildLargeProject() {
  ResetProject();
  ComputeJobCapacity();
  SetUpJobTable();
  project.today = Date{6, 15, 85, 0};
  NewProject();
  project.header.skills[1].salary = 120;
  project.header.skills[2].salary = 95;
  project.header.nonworkingWeeks[1] = Date{8, 5, 85, 0};
  project.header.nonworkingWeekCount = 1;
  for (int16_t n = 1; n <= kJobs; ++n) {
    JobTableEntry& entry = project.jobTable[static_cast<size_t>(n)];
    JobRecord& job = entry.record;
    job = JobRecord{};
    job.number = n;
    job.name.Set("Benchmark job " + std::to_string(n));
    job.length = static_cast<int16_t>(1 + n % 5);
    job.prereqs[0] = static_cast<int16_t>(n > 1 ? n - 1 : 0);
    job.noPrereqs = n == 1;
    job.earlyStart = static_cast<int16_t>(n / 3);
    job.totalSlack = static_cast<int16_t>(n % 4);
    job.successorCount = n < kJobs ? 1 : 0;
    job.manpower[0] = static_cast<int16_t>(10 + n % 7);
    job.manpower[1] = static_cast<int16_t>(5 + n % 3);
    job.directCost = static_cast<int16_t>(n);
    LinkJobAfter(JobOrder::schedule, n, PreviousJob(JobOrder::schedule, 0));
    LinkJobAfter(JobOrder::list, n, PreviousJob(JobOrder::list, 0));
    entry.inUse = true;
    entry.position = ++project.jobCount;
  }
}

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
  HeadlessPlatform screen;
  SetActivePlatform(&screen);
  InitToolkitState();
  BuildLargeProject();
  OpenChartAtJob(150, displayMode);
  for (auto _ : state) {
    timeScreen.headerTimeUnit = -1;  // forget the header, so every line is drawn again
    redrawSchedule();
    benchmark::DoNotOptimize(screen.grid);
  }
  SetActivePlatform(nullptr);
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
  HeadlessPlatform screen;
  SetActivePlatform(&screen);
  InitToolkitState();
  BuildLargeProject();
  OpenChartAtJob(150, displayNone);
  for (auto _ : state) {
    redrawSchedule();
    benchmark::DoNotOptimize(screen.grid);
  }
  SetActivePlatform(nullptr);
}
BENCHMARK(BM_RedrawOf300JobsWithNothingChanged);

}  // namespace
