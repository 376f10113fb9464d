// ztk report KIND FILE.DAT: a report of the project file as the Reports menu prints it
// into a ".TXT" file, with the options its options form sets: as text in the locale's
// encoding, or with --encoding cp437 the file's bytes.
#include <algorithm>
#include <array>
#include <string>

#include "reports/reports.h"
#include "cli/commands.h"

namespace {

constexpr std::string_view kCommand = "report";

enum ReportOptionCode : int {
  codeColumns = 'c',
  codeSort = 's',
  codeMilestones = 'm',
  codeNames = 'n',
  codeNoNames = 'N',
  codeNoHeadings = 'H',
  codeNoDates = 'D',
};

constexpr auto kOptions = [] {
  std::array<LongOption, std::size(kProjectOptions) + 8> options{};
  std::copy(std::begin(kProjectOptions), std::end(kProjectOptions), options.begin());
  const LongOption own[] = {
      {"columns", true, codeColumns},         {"sort", true, codeSort},
      {"milestones", false, codeMilestones},  {"names", false, codeNames},
      {"no-headings", false, codeNoHeadings}, {"no-dates", false, codeNoDates},
      {"no-names", false, codeNoNames},       kEncodingOption,
  };
  std::copy(std::begin(own), std::end(own), options.begin() + std::size(kProjectOptions));
  return options;
}();

constexpr std::array<std::string_view, 5> kKinds = {"summary", "listing", "table", "graph", "all"};
constexpr int kMilestonesColumn = 8;  ///< index of the Milestones column

/// What the options form would have been given, besides the range.
struct ReportChoice {
  int sortOrder = kCurrentOrder;
  bool columnsGiven = false;
  bool columns[kColumnCount] = {};
  bool milestones = false;
  int names = -1;  ///< 1 names on every page, 0 not, -1 as the settings say
  bool printHeadings = true;
  bool printDates = true;
};

void WriteUsage(const CommandStreams& streams) {
  WriteCommandUsage(streams, *FindBatchCommand(kCommand));
  PrintText(streams.out,
            "KIND is summary, listing, table, graph or all. The report goes to stdout\n"
            "as the Reports menu prints it into a .TXT file, with the settings\n"
            "(ZENTROV.WRK) of the file's directory, as text in the locale's encoding.\n"
            "\n"
            "Options (those of the report options form):\n"
            "  --first N, --last N  the jobs from job N, up to job N (0: first, last in list)\n"
            "  --skill N            only jobs using skill N (0: all skills)\n"
            "  --sort N             the job order, 1-13 (13: the current order)\n"
            "  --columns 1,2,5      the table's columns, 1-14\n"
            "  --milestones         adds the table's Milestones column\n"
            "  --no-headings        the table without its headings\n"
            "  --no-dates           the table in time units instead of dates\n"
            "  --names, --no-names  the graph names jobs and skills on every page, or not\n"
            "                       (the settings say which without either)\n"
            "  --encoding cp437     the bytes of the .TXT file instead of text in the\n"
            "                       locale's encoding (--encoding locale)\n"
            "  -o, --output FILE    writes FILE, which must not exist yet\n"
            "  --force              lets -o replace an existing file\n");
}

/// Reads "1,2,5" into the column marks; false for anything but numbers 1-14.
bool ReadColumns(const std::string& text, bool (&columns)[kColumnCount]) {
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int column = 0;
    if (!ReadWholeNumber(item, 1, kColumnCount, column)) {
      return false;
    }
    columns[column - 1] = true;
    if (comma == std::string::npos) {
      return true;
    }
    start = comma + 1;
  }
}

int ReadOption(int code, const std::string& argument, ReportChoice& choice,
               const CommandStreams& streams) {
  switch (code) {
    case codeColumns:
      choice.columnsGiven = true;
      return ReadColumns(argument, choice.columns)
                 ? kExitSuccess
                 : BadOptionValue(streams, kCommand, "--columns", argument,
                                  "column numbers 1-14 separated by commas");
    case codeSort:
      return ReadWholeNumber(argument, 1, kCurrentOrder, choice.sortOrder)
                 ? kExitSuccess
                 : BadOptionValue(streams, kCommand, "--sort", argument, "1-13");
    case codeMilestones:
      choice.milestones = true;
      return kExitSuccess;
    case codeNames:
    case codeNoNames:
      choice.names = code == codeNames ? 1 : 0;
      return kExitSuccess;
    case codeNoHeadings:
      choice.printHeadings = false;
      return kExitSuccess;
    case codeNoDates:
      choice.printDates = false;
      return kExitSuccess;
    default:
      return kExitUsage;
  }
}

/// Sets the report options as the options form would; false (with the form's message
/// on stderr) for a job that does not exist or columns wider than the printer.
bool ApplyReportChoice(const ReportChoice& choice, const RangeChoice& range,
                       const CommandStreams& streams) {
  if (!ApplyRangeChoice(range, streams, kCommand)) {
    return false;
  }
  ReportOptions& options = reportOptions;
  SetSortOrder(choice.sortOrder);
  if (choice.columnsGiven) {
    std::copy(std::begin(choice.columns), std::end(choice.columns), options.columnSelected);
  }
  options.columnSelected[kMilestonesColumn] =
      options.columnSelected[kMilestonesColumn] || choice.milestones;
  if (!SelectedColumnsFitThePage()) {
    UsageError(streams, kCommand, "E71-Columns are wider than the printer");
    return false;
  }
  options.printHeadings = choice.printHeadings;
  options.printDates = choice.printDates;
  if (choice.names >= 0) {
    project.nameEachPage = choice.names == 1;
  }
  return true;
}

}  // namespace

int RunReportCommand(const CommandArguments& arguments, const CommandStreams& streams) {
  ReportChoice choice;
  ProjectCommandLine line;
  line.output.kind = PrintedKind::report;
  const int status = ScanProjectCommand(
      arguments, streams, kCommand, kOptions, WriteUsage,
      [&](int code, const std::string& argument) {
        return code == codeEncoding ? ReadEncoding(streams, kCommand, argument, line.output)
                                    : ReadOption(code, argument, choice, streams);
      },
      line);
  if (status != kExitSuccess || line.helpShown) {
    return status;
  }
  const auto found = std::find(kKinds.begin(), kKinds.end(), line.word);
  if (found == kKinds.end()) {
    return UsageError(
        streams, kCommand,
        "unknown report '" + EchoedArgument(line.word) + "' (summary, listing, table, graph, all)");
  }
  const int kind = static_cast<int>(found - kKinds.begin());
  return RunOnProjectFile(line.file, line.output, streams, [&](std::string& text) {
    if (!ApplyReportChoice(choice, line.range, streams)) {
      return kExitUsage;
    }
    RunReportsToText(kind, text);
    return kExitSuccess;
  });
}
