// Speed of working out what to send the terminal: the time schedule chart moved one time
// unit sideways (every row shifted three columns), and drawn whole over a blank screen.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

#include "platform/terminal_stream.h"
#include "../tests/support/ansi_terminal.h"

namespace {

/// Chart rows as the schedule screen draws them, the bars `offset` columns along.
void ChartScreen(StreamRows& rows, int offset) {
  for (int row = 0; row < kScreenRows; ++row) {
    std::fill(rows[row], rows[row] + kScreenCols, Text(' ', 7, 0));
    if (row < 3 || row > 20) {
      continue;
    }
    std::string label = std::to_string(row) + " Job " + std::to_string(row);
    for (size_t i = 0; i < label.size(); ++i) {
      rows[row][1 + i] = Text(label[i], 6, 0);
    }
    int barAt = 17 + row * 7 % 45 + offset;
    for (int col = std::max(barAt, 17); col < std::min(barAt + 12, 77); ++col) {
      rows[row][col] = Text(col == barAt || col == barAt + 11 ? '>' : '=', 9, 0);
    }
    if (53 + offset >= 17 && rows[row][53 + offset].blank) {
      rows[row][53 + offset] = Text('!', 11, 0);
    }
    rows[row][79] = Text(static_cast<char>('0' + row % 10), 6, 0);
  }
}

void Stream(benchmark::State& state, int fromOffset, bool blankFirst) {
  TerminalSequences seq = MovingSequences(kScreenCols, false);
  static StreamRows before;
  static StreamRows after;
  static StreamRows shown;
  ChartScreen(before, fromOffset);
  ChartScreen(after, 0);
  if (blankFirst) {
    for (auto& row : before) {
      std::fill(row, row + kScreenCols, StreamCell{});
    }
  }
  size_t bytes = 0;
  for (auto _ : state) {
    std::copy(&before[0][0], &before[0][0] + kScreenRows * kScreenCols, &shown[0][0]);
    StreamPen pen;
    StreamCursor cursor;
    std::string out;
    AppendScreen(seq, pen, cursor, after, shown, kScreenRows, 79, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_StreamChartMovedOneUnit(benchmark::State& state) {
  Stream(state, 3, false);
}
BENCHMARK(BM_StreamChartMovedOneUnit);

void BM_StreamChartDrawnWhole(benchmark::State& state) {
  Stream(state, 0, true);
}
BENCHMARK(BM_StreamChartDrawnWhole);

}  // namespace
