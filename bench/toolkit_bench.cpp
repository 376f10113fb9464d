// Speed of the operations every screen leans on: writing text into cells, and the
// calendar arithmetic the schedule chart's date header repeats for every column.
#include <benchmark/benchmark.h>

#include "platform/headless.h"
#include "toolkit/toolkit.h"

namespace {

void BM_FullScreenOfText(benchmark::State& state) {
  HeadlessPlatform screen;
  SetActivePlatform(&screen);
  InitToolkitState();
  const std::string line(80, 'x');
  for (auto _ : state) {
    for (int row = 0; row < 25; ++row) {
      ShowText(line, 0, row, 80, row % kRoleCount);
    }
  }
  SetActivePlatform(nullptr);
}
BENCHMARK(BM_FullScreenOfText);

void BM_DayNumberAndWeekDayOverAYear(benchmark::State& state) {
  for (auto _ : state) {
    Date date{1, 1, 85, 0};
    int sum = 0;
    for (int day = 0; day < 365; ++day) {
      sum += DayNumber(date) + WeekDay(date);
      NextDay(date);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DayNumberAndWeekDayOverAYear);

}  // namespace
