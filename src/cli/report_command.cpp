// ztk report KIND FILE.DAT: a report of the project file as the Reports menu prints it
// into a ".TXT" file, with the options its options form sets: as text in the locale's
// encoding, or with --encoding cp437 the file's bytes.
#include <algorithm>
#include <array>
#include <string>

#include "reports/reports.h"
#include "cli/commands.h"

namespace {

// Turns the command line into one printed report. Scanning only records the options in a
// ReportChoice and the shared arguments in a ProjectCommandLine; the kind word is then checked,
// and RunOnProjectFile calls back with the text buffer to fill. Inside that callback the recorded
// choices are written to the global reportOptions and project before the report is printed from
// them. A bad option, kind or choice ends the run with a status other than success before any
// report text is produced.
constexpr std::string_view kCommand = "report";

// These codes share one table with those of kProjectOptions, so a new one must differ from the
// codes there as well as from these; case counts, as 'n' and 'N' are opposite options.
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

// The position of a word is the kind number handed to RunReportsToText, so reordering the list
// changes which report a word prints.
constexpr std::array<std::string_view, 5> kKinds = {"summary", "listing", "table", "graph", "all"};
// Counted from 0, so this is column 9 in the numbering of --columns.
constexpr int kMilestonesColumn = 8;  ///< index of the Milestones column

/// The names --columns takes for the table columns 1-14.
constexpr std::array<std::string_view, kColumnCount> kColumnKeys = {
    "number",   "name",       "length", "earliest",   "start", "finish",        "scheduled",
    "deadline", "milestones", "slack",  "successors", "costs", "prerequisites", "manpower"};
/// The names --sort takes for the job orders 1-13.
constexpr std::array<std::string_view, kCurrentOrder> kOrderKeys = {
    "number",   "name",       "length", "earliest",   "start", "finish", "scheduled",
    "deadline", "milestones", "slack",  "successors", "tag",   "current"};
/// The columns of a table without --columns, the last left out first where the page is
/// too narrow for them: number, name, length, early start and finish, late start and
/// finish, slack.
constexpr int kDefaultColumns[] = {1, 2, 3, 5, 6, 10};

/// What the options form would have been given, besides the range.
struct ReportChoice {
  int sortOrder = kCurrentOrder;
  // Tells an absent --columns from a given one; without it the blank marks below would wipe out
  // the stored selection.
  bool columnsGiven = false;
  bool columns[kColumnCount] = {};
  bool milestones = false;
  int names = -1;  ///< 1 names on every page, 0 not, -1 as the settings say
  bool printHeadings = true;
  bool printDates = true;
};

/// The numbers, names and picker texts of a list of keys, one a line.
std::string KeyList(const std::string_view* keys, int count, const char* (*text)(int)) {
  std::string list;
  for (int i = 1; i <= count; ++i) {
    std::string line =
        "  " + std::string(i < 10 ? " " : "") + std::to_string(i) + " " + std::string(keys[i - 1]);
    line.resize(20, ' ');
    list += line + text(i) + "\n";
  }
  return list;
}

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
            "  --sort KEY           the job order, by number or name (below)\n"
            "  --columns KEY,...    the table's columns, by number or name (below); without\n"
            "                       it number,name,length,start,finish,slack, the last ones\n"
            "                       left out where the page is too narrow\n"
            "  --milestones         adds the table's Milestones column\n"
            "  --no-headings        the table without its headings\n"
            "  --no-dates           the table in time units instead of dates\n"
            "  --names, --no-names  the graph names jobs and skills on every page, or not\n"
            "                       (the settings say which without either)\n"
            "  --encoding cp437     the bytes of the .TXT file instead of text in the\n"
            "                       locale's encoding (--encoding locale)\n"
            "  -o, --output FILE    writes FILE, which must not exist yet\n"
            "  --force              lets -o replace an existing file\n"
            "\n"
            "Table columns (start: early start and finish; finish: late start and finish):\n" +
                KeyList(kColumnKeys.data(), kColumnCount, ColumnText) +
                "\n"
                "Job orders:\n" +
                KeyList(kOrderKeys.data(), kCurrentOrder, SortOrderText));
}

/// A key by its number (1 to the count) or its name; false for anything else.
template <size_t N>
bool ReadKey(const std::string& text, const std::array<std::string_view, N>& keys, int& value) {
  const auto found = std::find(keys.begin(), keys.end(), text);
  if (found != keys.end()) {
    value = static_cast<int>(found - keys.begin()) + 1;
    return true;
  }
  return ReadWholeNumber(text, 1, static_cast<int>(N), value);
}

/// Reads "1,2,5" or "number,name,start" into the column marks; false for anything but
/// column numbers 1-14 and names.
bool ReadColumns(const std::string& text, bool (&columns)[kColumnCount]) {
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int column = 0;
    if (!ReadKey(item, kColumnKeys, column)) {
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
                                  "column numbers 1-14 or names separated by commas");
    case codeSort:
      return ReadKey(argument, kOrderKeys, choice.sortOrder)
                 ? kExitSuccess
                 : BadOptionValue(streams, kCommand, "--sort", argument, "1-13 or a name");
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

/// Selects the default columns (and the Milestones column when asked for), leaving out
/// from the last what does not fit the page; number and name stay.
void TakeDefaultColumns(bool milestones) {
  bool(&selected)[kColumnCount] = reportOptions.columnSelected;
  selected[kMilestonesColumn] = milestones;
  for (int column : kDefaultColumns) {
    selected[column - 1] = true;
  }
  for (size_t i = std::size(kDefaultColumns); i > 2 && !SelectedColumnsFitThePage(); --i) {
    selected[kDefaultColumns[i - 1] - 1] = false;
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
  std::fill(std::begin(options.columnSelected), std::end(options.columnSelected), false);
  if (choice.columnsGiven) {
    std::copy(std::begin(choice.columns), std::end(choice.columns), options.columnSelected);
  } else {
    TakeDefaultColumns(choice.milestones);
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
