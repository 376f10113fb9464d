// Speed of the reports on the full project: the job list sorted into each of the
// thirteen orders, each report and "All" printed into a new text file in the start
// directory, and the DIF export. Every table column is chosen and the page is as wide as
// the printer setup allows, so each report has the most to write.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

#include "reports/reports.h"
#include "bench_project.h"

namespace {

constexpr const char* kReportFile = "BENCH.TXT";

/// The full project as the Reports menu finds it on entry, its reports going to
/// kReportFile in the start directory.
void EnterReportsWithFullProject() {
  BuildBenchProject(kMaxJobCount);
  project.projectFileName.Set("BENCH.DAT");
  project.dataPath.Set("B:\\");
  project.printerSetup.printerFile.Set(kReportFile);
  project.printerSetup.pageWidth = kMaxPageWidth;
  ResetReportOutput();
  toolkit.areaTop = 20;
  EnterReportOptions();
  for (bool& selected : reportOptions.columnSelected) {
    selected = true;
  }
}

void BM_SortJobs(benchmark::State& state) {
  BenchPlatform platform;
  EnterReportsWithFullProject();
  const std::vector<int16_t> entered = JobsInOrder(JobOrder::list);
  const int order = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    SetListOrder(entered);
    state.ResumeTiming();
    SortJobs(order);
  }
}
BENCHMARK(BM_SortJobs)->DenseRange(1, 13)->ArgName("order")->Unit(benchmark::kMicrosecond);

/// Prints the report kind through the run sequence, without a preview, into a file that
/// is removed again before the next run. The totals of the project description are
/// worked out anew every time, as on the first report after entering the Reports menu.
void PrintReport(benchmark::State& state, int kind, const std::string& fileName) {
  BenchPlatform platform;
  EnterReportsWithFullProject();
  const std::string path = platform.screen.startDir + "/" + fileName;
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(path.c_str());
    platform.ForgetHistory();
    if (kind != kindAll && kind != kindDifData) {
      platform.screen.QueueKeys("n");  // no preview
    }
    ForgetProjectTotals();
    state.ResumeTiming();
    RunReports(kind);
  }
  if (reportOutput.outputError != 0) {
    state.SkipWithError("the report could not be written");
  }
}

void BM_PrintSummary(benchmark::State& state) {
  PrintReport(state, kindSummary, kReportFile);
}
BENCHMARK(BM_PrintSummary)->Unit(benchmark::kMillisecond);

void BM_PrintListing(benchmark::State& state) {
  PrintReport(state, kindListing, kReportFile);
}
BENCHMARK(BM_PrintListing)->Unit(benchmark::kMillisecond);

void BM_PrintTable(benchmark::State& state) {
  PrintReport(state, kindTable, kReportFile);
}
BENCHMARK(BM_PrintTable)->Unit(benchmark::kMillisecond);

void BM_PrintGraph(benchmark::State& state) {
  PrintReport(state, kindGraph, kReportFile);
}
BENCHMARK(BM_PrintGraph)->Unit(benchmark::kMillisecond);

void BM_PrintAll(benchmark::State& state) {
  PrintReport(state, kindAll, kReportFile);
}
BENCHMARK(BM_PrintAll)->Unit(benchmark::kMillisecond);

void BM_WriteDifFile(benchmark::State& state) {
  PrintReport(state, kindDifData, "BENCH.DIF");
}
BENCHMARK(BM_WriteDifFile)->Unit(benchmark::kMillisecond);

}  // namespace
