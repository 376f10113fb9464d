// Speed of the picture of the plan on the full project: the web page (head, Gantt chart
// in parts, load charts, job table) and the standalone SVG drawing, as `export html` and
// `export svg` make them after entering the report options.
#include <benchmark/benchmark.h>
#include <string>

#include "reports/reports.h"
#include "bench_project.h"
#include "picture/picture.h"

namespace {

void EnterReportOptionsWithFullProject() {
  BuildBenchProject(kMaxJobCount);
  toolkit.areaTop = 20;
  EnterReportOptions();
}

void BM_PicturePage(benchmark::State& state) {
  BenchPlatform platform;
  EnterReportOptionsWithFullProject();
  size_t bytes = 0;
  for (auto _ : state) {
    ForgetProjectTotals();
    const std::string page = PicturePage();
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["kbytes"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_PicturePage)->Unit(benchmark::kMillisecond);

void BM_PictureSvg(benchmark::State& state) {
  BenchPlatform platform;
  EnterReportOptionsWithFullProject();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string svg = PictureSvg();
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["kbytes"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_PictureSvg)->Unit(benchmark::kMillisecond);

}  // namespace
