// What an import costs on hostile input under the size limit a batch import reads (64 MB):
// every document must be refused or imported within 2 s and 100 MB resident. Each
// benchmark times the import of one document built in memory, then imports it once more in
// a child process that builds the document itself, as the program reads its file, and
// reports the resident memory that added at its peak (added_MB), the document included;
// the program itself starts at about 8 MB.
#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "project/project.h"
#include "exchange/exchange.h"

namespace {

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Project xmlns=\"http://schemas.microsoft.com/project\">\n"
    "<StartDate>2027-01-04T08:00:00</StartDate>\n";
const std::string kTail = "</Project>\n";

/// A document of the head, body and tail in one text, the body text repeated: built in
/// place, so that it is in memory once, as the program reads a file.
std::string Wrapped(const std::string& open, const std::string& body, size_t times,
                    const std::string& close) {
  std::string document;
  document.reserve(kHead.size() + open.size() + body.size() * times + close.size() + kTail.size());
  document += kHead;
  document += open;
  for (size_t i = 0; i < times; ++i) {
    document += body;
  }
  document += close;
  document += kTail;
  return document;
}

/// 3x10^5 attributes on one element (3.5 MB).
std::string ManyAttributes() {
  std::string tag = "<Extra";
  for (int i = 0; i < 300000; ++i) {
    tag += " a" + std::to_string(i) + "=\"1\"";
  }
  return Wrapped(tag, "/>", 1, "\n");
}

/// 63 MB of empty elements.
std::string EmptyElements() {
  return Wrapped("<Filler>", "<a/>", 63u * 1000 * 1000 / 4, "</Filler>");
}

/// 63 MB of empty elements that the reader reads.
std::string EmptyResources() {
  return Wrapped("<Resources>", "<Resource/>", 63u * 1000 * 1000 / 11, "</Resources>");
}

/// 10^6 tasks, the smallest there are (25 MB; ordinary ones would be more than a batch
/// import reads).
std::string MillionTasks() {
  std::string document = kHead + "<Tasks>";
  document.reserve(30u * 1000 * 1000);
  for (int uid = 1; uid <= 1000000; ++uid) {
    document += "<Task><UID>" + std::to_string(uid) + "</UID></Task>";
  }
  document += "</Tasks>" + kTail;
  return document;
}

/// One task with a 60 MB name, imported with the name cut.
std::string LongName() {
  return Wrapped("<Tasks><Task><UID>1</UID><Name>", "n", 60u << 20, "</Name></Task></Tasks>");
}

/// 300 ordinary tasks, for comparison.
std::string ThreeHundredTasks() {
  std::string tasks = "<Tasks>";
  for (int uid = 1; uid <= 300; ++uid) {
    tasks += "<Task><UID>" + std::to_string(uid) +
             "</UID><Name>T</Name><Duration>PT8H0M0S</Duration></Task>\n";
  }
  return Wrapped(tasks, "</Tasks>", 1, "");
}

/// A CSV table of 10^6 columns.
std::string MillionColumns() {
  std::string header = "Number,Name,Length";
  for (int i = 0; i < 1000000; ++i) {
    header += ",x" + std::to_string(i);
  }
  return header + "\r\n1,A,2\r\n";
}

/// A CSV table with 63 MB of one byte between its header and the rest.
std::string FilledTable(const std::string& open, char filler, const std::string& close) {
  std::string table = "Number,Name,Length\n" + open;
  table.reserve(table.size() + 63u * 1000 * 1000 + close.size());
  table.append(63u * 1000 * 1000, filler);
  table += close;
  return table;
}

/// A CSV row of 63 MB of bytes that are not UTF-8 (each would be three bytes in UTF-8).
std::string Windows1252Row() {
  return FilledTable("1,", '\x80', ",2\n");
}

/// A CSV table with 63 MB of blank lines before its one job.
std::string BlankLines() {
  return FilledTable("", '\n', "1,A,2\n");
}

using Document = std::string (*)();

bool ImportDocument(const std::string& document, bool csv) {
  ResetProject();
  ComputeJobCapacity();
  SetUpJobTable();
  ImportResult result;
  return csv ? ImportCsv(document, ImportOptions{}, result)
             : ImportMspdi(document, ImportOptions{}, result);
}

/// A figure of /proc/self/status in KB ("VmRSS", "VmHWM").
long StatusKilobytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(name + ":")) {
      return std::stol(line.substr(name.size() + 1));
    }
  }
  return -1;
}

/// The resident memory, in MB, that building the document and importing it adds at its
/// peak, in a child process whose peak is reset first (what it took over from the
/// benchmark process is not counted).
double ImportResidentMegabytes(Document build, bool csv) {
  int channel[2];
  if (pipe(channel) != 0) {
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    malloc_trim(0);  // what the benchmark process freed is given back, not counted
    const long before = StatusKilobytes("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts from here
    ImportDocument(build(), csv);
    const double added = static_cast<double>(StatusKilobytes("VmHWM") - before) / 1024;
    _exit(write(channel[1], &added, sizeof added) == sizeof added ? 0 : 1);
  }
  close(channel[1]);
  double added = -1;
  const bool read = child > 0 && ::read(channel[0], &added, sizeof added) == sizeof added;
  close(channel[0]);
  waitpid(child, nullptr, 0);
  return read ? added : -1;
}

void BM_Import(benchmark::State& state, Document build, bool csv, bool imported) {
  state.counters["added_MB"] = ImportResidentMegabytes(build, csv);
  const std::string document = build();
  for (auto _ : state) {
    if (ImportDocument(document, csv) != imported) {
      state.SkipWithError(imported ? "the document was refused" : "the document was imported");
      break;
    }
  }
  state.counters["input_MB"] = static_cast<double>(document.size()) / (1 << 20);
}

BENCHMARK_CAPTURE(BM_Import, ManyAttributes, ManyAttributes, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, EmptyElements, EmptyElements, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, EmptyResources, EmptyResources, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, MillionTasks, MillionTasks, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, LongName, LongName, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, ThreeHundredTasks, ThreeHundredTasks, false, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, MillionColumns, MillionColumns, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, Windows1252Row, Windows1252Row, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, BlankLines, BlankLines, true, true)->Unit(benchmark::kMillisecond);

}  // namespace
