// Speed of the schedule computation: the full project in a topological schedule order,
// the same with one job put in front of its prerequisites, and in reverse order, where
// every prerequisite is out of order and the reordering runs before the second pass. The
// scaling run computes projects of 10 to 300 jobs in order.
//
// Two paired runs time two things call by call in the same loop and print their ratio
// ("ratio"): the computation against a bare forward and backward pass over plain arrays
// of the same network, the most the machine does for this network, and the reversed
// order against the intact one.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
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

/// The project's network as plain arrays: the schedule order, each job's length and
/// prerequisites by schedule place, and the times by job number.
struct ArrayNetwork {
  std::vector<int16_t> order;
  std::vector<int32_t> length;
  std::vector<int32_t> firstPrereq;  ///< by schedule place; one more entry ends the last
  std::vector<int16_t> prereqs;
  std::vector<int32_t> earlyStart, earlyFinish, lateStart, lateFinish, totalSlack, freeSlack;
};

ArrayNetwork ArrayNetworkOfProject() {
  ArrayNetwork net;
  net.order = JobsInOrder(JobOrder::schedule);
  for (int16_t n : net.order) {
    net.firstPrereq.push_back(static_cast<int32_t>(net.prereqs.size()));
    for (int16_t p : JobAt(n).prereqs) {
      if (p == 0) {
        break;
      }
      net.prereqs.push_back(p);
    }
  }
  net.firstPrereq.push_back(static_cast<int32_t>(net.prereqs.size()));
  const size_t numbers = project.jobTable.size();
  net.length.resize(numbers);
  for (int16_t n : net.order) {
    net.length[static_cast<size_t>(n)] = JobAt(n).length;
  }
  for (std::vector<int32_t>* times : {&net.earlyStart, &net.earlyFinish, &net.lateStart,
                                      &net.lateFinish, &net.totalSlack, &net.freeSlack}) {
    times->assign(numbers, 0);
  }
  return net;
}

/// Early times forward, late times and slacks backward, nothing else.
void ArrayPass(ArrayNetwork& net) {
  const int count = static_cast<int>(net.order.size());
  int32_t projectEnd = 0;
  for (int i = 0; i < count; ++i) {
    const size_t n = static_cast<size_t>(net.order[static_cast<size_t>(i)]);
    int32_t start = 0;
    for (int32_t k = net.firstPrereq[static_cast<size_t>(i)]; k < net.firstPrereq[i + 1u]; ++k) {
      start = std::max(start, net.earlyFinish[static_cast<size_t>(net.prereqs[k])]);
    }
    net.earlyStart[n] = start;
    net.earlyFinish[n] = start + net.length[n];
    projectEnd = std::max(projectEnd, net.earlyFinish[n]);
  }
  for (int16_t n : net.order) {
    net.lateFinish[static_cast<size_t>(n)] = projectEnd;
    net.freeSlack[static_cast<size_t>(n)] = 32767;
  }
  for (int i = count - 1; i >= 0; --i) {
    const size_t n = static_cast<size_t>(net.order[static_cast<size_t>(i)]);
    const int32_t late = net.lateFinish[n] - net.length[n];
    net.lateStart[n] = late;
    net.totalSlack[n] = late - net.earlyStart[n];
    for (int32_t k = net.firstPrereq[static_cast<size_t>(i)]; k < net.firstPrereq[i + 1u]; ++k) {
      const size_t p = static_cast<size_t>(net.prereqs[k]);
      net.lateFinish[p] = std::min(net.lateFinish[p], late);
      net.freeSlack[p] = std::min(net.freeSlack[p], net.earlyStart[n] - net.earlyFinish[p]);
    }
  }
}

/// Seconds that `run` takes.
template <typename Run>
double Seconds(Run run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Reports the first of each pair as the time per iteration, the second's time per
/// iteration as `counter` in microseconds, and their ratio.
void ReportPair(benchmark::State& state, const char* counter, double first, double second) {
  const double runs = static_cast<double>(state.iterations());
  state.counters[counter] = benchmark::Counter(second / runs * 1e6);
  state.counters["ratio"] = benchmark::Counter(first / second);
}

/// The computation of the full project in order and the array pass over its network, in
/// turns; the time shown is the computation's.
void BM_ComputeScheduleAgainstArrayPass(benchmark::State& state) {
  BenchPlatform platform;
  BuildBenchProject(kMaxJobCount);
  ArrayNetwork net = ArrayNetworkOfProject();
  double computation = 0;
  double arrays = 0;
  for (auto _ : state) {
    const double computed = Seconds([] { computeSchedule(); });
    arrays += Seconds([&net] {
      ArrayPass(net);
      benchmark::ClobberMemory();
    });
    computation += computed;
    state.SetIterationTime(computed);
  }
  benchmark::DoNotOptimize(net.lateStart.data());
  ReportPair(state, "array_pass_us", computation, arrays);
}
BENCHMARK(BM_ComputeScheduleAgainstArrayPass)->UseManualTime();

/// The computation of the full project from the reversed schedule order and from the
/// intact one, in turns; the time shown is the reversed order's.
void BM_ComputeScheduleReversedAgainstIntact(benchmark::State& state) {
  BenchPlatform platform;
  BuildBenchProject(kMaxJobCount);
  const std::vector<int16_t> intact = JobsInOrder(JobOrder::schedule);
  const std::vector<int16_t> reversed(intact.rbegin(), intact.rend());
  double reversedTime = 0;
  double intactTime = 0;
  for (auto _ : state) {
    SetScheduleOrder(reversed);
    platform.ForgetHistory();
    const double computed = Seconds([] { computeSchedule(); });
    SetScheduleOrder(intact);
    intactTime += Seconds([] { computeSchedule(); });
    reversedTime += computed;
    state.SetIterationTime(computed);
  }
  ReportPair(state, "intact_us", reversedTime, intactTime);
}
BENCHMARK(BM_ComputeScheduleReversedAgainstIntact)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
