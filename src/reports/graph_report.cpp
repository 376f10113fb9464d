// The time schedule graph: the schedule as a bar chart on paper, three characters a time
// unit under a three-line date header, with per-unit totals rows of manpower and costs.
// A time axis wider than the paper is printed in windows, one after the other, each on a
// new page; the name column comes with the first window and, when names are wanted on
// every page, with each window.
#include <string>

#include "reports/reports.h"

namespace {

constexpr int kNameColumnWidth = 35;
constexpr int kCellWidth = 3;                                ///< characters a time unit
constexpr int kMaxWindowUnits = kMaxPageWidth / kCellWidth;  ///< units of the widest page
constexpr int kNameColumnUnits = 12;  ///< units the name column takes from a page
constexpr int kBarsPerGroup = 5;      ///< a blank line follows every fifth bar line
constexpr int kValueWidth = 6;        ///< from one value to the next on a totals line
constexpr int kLaterWindowTail = 9;   ///< blank lines closing a window without the legend

ReportOutput& out = reportOutput;

/// The values fixed for the whole report: the page's units, and the time axis and the
/// totals rows of the covered jobs. Counted in 32 bits, the axis ending as late as 32767.
struct GraphLayout {
  int unitsPerPage = 0;    ///< U: units of a window without names
  int unitsWithNames = 0;  ///< V: units of a window with the name column
  RangeSpan span;          ///< the axis from F to L; the skill, manpower and cost rows
};

/// One window of the axis: its units, their break flags and their totals.
struct GraphWindow {
  int firstUnit = 0;   ///< T0
  int units = 0;       ///< N, 1 to kMaxWindowUnits
  bool names = false;  ///< the lines begin with the name column
  bool breakFlags[kMaxWindowUnits] = {};
  int32_t directCost[kMaxWindowUnits] = {};
  int32_t manpowerCost[kMaxWindowUnits] = {};  ///< tenths while adding, whole units after
  int32_t manpowerLevel[kMaxWindowUnits] = {};
  int32_t skillManpower[kSkillCount + 1][kMaxWindowUnits] = {};
};

/// Writes a report line and ends it; false once the run is aborted.
bool PrintLine(std::string_view text) {
  ReportLine(text);
  return !out.abortRequested;
}

GraphLayout LayoutOfReport() {
  GraphLayout layout;
  layout.unitsPerPage = project.printerSetup.pageWidth / kCellWidth;
  layout.unitsWithNames = layout.unitsPerPage - kNameColumnUnits;
  layout.span = SpanOfRange(true);
  return layout;
}

// ---------------------------------------------------------------------------------------
// The date header.

/// The label of a unit on the third header line: every unit below 100, the even ones
/// from 100 on; from 1000 on an even label takes a character of the odd unit after it.
std::string UnitLabel(const GraphWindow& window, int index) {
  const int t = window.firstUnit + index;
  const bool even = t % 2 == 0;
  if (t < 100) {
    return LeftAligned(std::to_string(t), kCellWidth);
  }
  if (t < 1000) {
    return even ? std::to_string(t) : std::string(kCellWidth, ' ');
  }
  if (index == window.units - 1) {
    return std::string(kCellWidth, ' ');
  }
  if (even) {
    return std::to_string(t);
  }
  return std::string(index == 0 ? kCellWidth : kCellWidth - 1, ' ');
}

/// The three header lines of the window; sets its break flags on the way.
void BuildDateHeader(GraphWindow& window, std::string (&lines)[3]) {
  const int factor = project.header.timeScale == "Days" ? 1 : reportCalendar.workingDaysPerWeek;
  const std::string names(kNameColumnWidth, ' ');
  lines[0] = window.names ? names : std::string();
  lines[1] = window.names ? LeftAligned("Job Description ", kNameColumnWidth) : std::string();
  lines[2] = window.names ? names : std::string();
  Date date = dateOfTimeUnit(reportCalendar, window.firstUnit);
  int previousMonth = 0;
  for (int i = 0; i < window.units; ++i) {
    bool skipped = false;
    if (i > 0) {
      date = advanceWorkingDays(reportCalendar, date, factor, skipped);
    }
    window.breakFlags[i] = skipped;
    lines[0] += date.month != previousMonth ? std::string(MonthName(date.month))
                                            : std::string(kCellWidth, ' ');
    previousMonth = date.month;
    lines[1] += LeftAligned(std::to_string(date.day), kCellWidth);
    lines[2] += UnitLabel(window, i);
  }
}

// ---------------------------------------------------------------------------------------
// Bar lines.

std::string NameColumn(const JobRecord& job) {
  return LeftAligned(RightAligned(std::to_string(job.number), 3) + " " + job.name.Str(),
                     kNameColumnWidth);
}

/// The bar of a job over the window. The marks follow the same rules as the time
/// schedule screen's chart, whose bar covers 20 units: the window's bar is put together
/// from such bars, each starting 20 units further on. The grid then marks every unit's
/// first position that is still blank, "!" after a calendar break and "." otherwise.
std::string BarText(const JobRecord& job, const GraphWindow& window) {
  const int width = window.units * kCellWidth;
  const bool critical = project.header.findCriticalPath;
  const ChartHeader noBreaks;
  std::string bar;
  for (int unit = 0; unit < window.units; unit += kChartColumns) {
    ChartBar piece;
    buildChartBar(job, window.firstUnit + unit, critical, noBreaks, piece);
    const int take = width - static_cast<int>(bar.size());
    bar.append(reinterpret_cast<const char*>(piece.chars),
               static_cast<size_t>(take < kChartBarWidth ? take : kChartBarWidth));
  }
  for (int i = 0; i < window.units; ++i) {
    char& first = bar[static_cast<size_t>(i * kCellWidth)];
    if (first == ' ') {
      first = window.breakFlags[i] ? '!' : '.';
    }
  }
  return bar;
}

/// The bar lines of the covered jobs, a blank line after every fifth; false on abort.
bool PrintBarLines(const GraphWindow& window) {
  int printed = 0;
  for (int16_t n = FirstJobInRange(); n != 0; n = NextJobInRange(n)) {
    if (!JobIsCovered(n)) {
      continue;
    }
    const JobRecord& job = JobAt(n);
    const std::string name = window.names ? NameColumn(job) : std::string();
    if (!PrintLine(name + BarText(job, window))) {
      return false;
    }
    if (++printed % kBarsPerGroup == 0 && !PrintLine(" ")) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Totals.

/// A job's share of the window's totals: its direct cost on the unit it starts in, its
/// manpower and manpower cost on every unit it works in.
void AddJobToTotals(const JobRecord& job, GraphWindow& window) {
  const ProjectHeader& header = project.header;
  const int start = WorkStart(job);
  for (int i = 0; i < window.units; ++i) {
    const int t = window.firstUnit + i;
    if (t == start) {
      AddScaled(window.directCost[i], job.directCost, header.directCostScale, 1);
    }
    if (t < start || t >= start + job.length) {
      continue;
    }
    for (int k = 1; k <= kSkillCount; ++k) {
      const int16_t tenths = job.manpower[k - 1];
      AddScaled(window.skillManpower[k][i], tenths, 0, 1);
      AddScaled(window.manpowerLevel[i], tenths, 0, 1);
      AddScaled(window.manpowerCost[i], header.skills[k].salary, header.manpowerCostScale, tenths);
    }
  }
}

/// Every job of the project adds to the totals, printed or not; the manpower costs are
/// then rounded from tenths to whole units, half up.
void AddUpTotals(GraphWindow& window) {
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    AddJobToTotals(JobAt(n), window);
  }
  for (int i = 0; i < window.units; ++i) {
    window.manpowerCost[i] = RoundedTenths(window.manpowerCost[i]);
  }
}

/// A manpower value in tenths: one decimal from its digits up to 99.9 ("12.5", ".5",
/// "12" for 12.0), whole from 100 on, in at most five characters.
std::string TenthsText(int32_t tenths) {
  if (tenths > 999) {
    return CompactNumber(tenths / 10);
  }
  if (tenths == 0) {
    return "0";
  }
  const std::string whole = tenths / 10 == 0 ? std::string() : std::to_string(tenths / 10);
  return tenths % 10 == 0 ? whole : whole + "." + std::to_string(tenths % 10);
}

enum class ValueKind { tenths, whole };

/// One totals row: the label line with the values of the 1st, 3rd, 5th ... units, then
/// the line with those of the 2nd, 4th ... units, each value at its unit's first
/// position. False on abort.
bool PrintTotalsRow(const GraphWindow& window, std::string_view label, const int32_t* values,
                    ValueKind kind) {
  if (out.abortRequested) {
    return false;
  }
  std::string lines[2];
  lines[0] = window.names ? RightAligned(label, kNameColumnWidth) : std::string();
  lines[1] = (window.names ? std::string(kNameColumnWidth, ' ') : std::string()) +
             std::string(kCellWidth, ' ');
  for (int i = 0; i < window.units; ++i) {
    const std::string text =
        kind == ValueKind::tenths ? TenthsText(values[i]) : CompactNumber(values[i]);
    lines[i % 2] += i + 1 < window.units ? LeftAligned(text, kValueWidth) : text;
  }
  return PrintLine(lines[0]) && PrintLine(lines[1]);
}

/// The totals rows that the layout shows, in this order: one per used skill, the project
/// manpower level and cost, the direct cost and the total cost. False on abort.
bool PrintTotalsRows(const GraphLayout& layout, const GraphWindow& window) {
  struct TotalsRow {
    bool shown;
    std::string label;
    const int32_t* values;
    ValueKind kind;
  };
  int32_t totalCost[kMaxWindowUnits] = {};
  for (int i = 0; i < window.units; ++i) {
    totalCost[i] = window.manpowerCost[i];
    AddScaled(totalCost[i], window.directCost[i], 0, 1);
  }
  TotalsRow rows[kSkillCount + 4] = {};
  for (int k = 1; k <= kSkillCount; ++k) {
    rows[k - 1] = {layout.span.skillUsed[k], project.header.skills[k].title.Str() + "=",
                   window.skillManpower[k], ValueKind::tenths};
  }
  rows[kSkillCount] = {layout.span.anySkill, "Project manpower level=", window.manpowerLevel,
                       ValueKind::tenths};
  rows[kSkillCount + 1] = {layout.span.anySkill, "Project manpower cost=", window.manpowerCost,
                           ValueKind::whole};
  rows[kSkillCount + 2] = {layout.span.anyDirectCost, "Project direct cost=", window.directCost,
                           ValueKind::whole};
  rows[kSkillCount + 3] = {layout.span.anyDirectCost || layout.span.anySkill,
                           "Project total cost=", totalCost, ValueKind::whole};
  for (const TotalsRow& row : rows) {
    if (row.shown && !PrintTotalsRow(window, row.label, row.values, row.kind)) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// The report.

void PrintLegend() {
  const char* const lines[] = {" ",
                               "Symbol-Explanation",
                               ">-->   Duration of a normal job",
                               ">..>   Slack time for a normal job",
                               ">==>   Duration of a critical path job",
                               ">::>   Duration of a completed job",
                               "*      Job with zero duration",
                               "+      Job deadline",
                               "O-->   Job with no prerequisites",
                               ">--X   Job with no successors",
                               "!      Time break due to holiday or week-off"};
  for (const char* line : lines) {
    if (!PrintLine(line)) {
      return;
    }
  }
}

/// The head of the first page: the project title with the revision line and who
/// prepared the report. False on abort.
bool PrintReportHead() {
  StartReport();
  if (out.abortRequested) {
    return false;
  }
  BlankLines(project.printerSetup.topMargin);
  const std::string preparedBy =
      project.reporterName.Empty() ? std::string() : "Prepared by " + project.reporterName.Str();
  if (!PrintLine(project.header.title.Str() + ", " + out.revisionLine.Str()) ||
      !PrintLine(preparedBy)) {
    return false;
  }
  BlankLines(1);
  return !out.abortRequested;
}

/// One window from its first page to its closing lines; false on abort. While its bar
/// lines are written, a page break repeats its date header.
bool PrintWindow(const GraphLayout& layout, GraphWindow& window, bool firstWindow) {
  out.headingCount = 3;
  out.footerLines = 2;
  if (firstWindow) {
    if (!PrintReportHead()) {
      return false;
    }
  } else {
    NewPage();
    if (out.abortRequested) {
      return false;
    }
  }
  std::string header[3];
  BuildDateHeader(window, header);
  out.pageHeading1.Set(header[0]);
  out.pageHeading2.Set(header[1]);
  out.pageHeading3.Set(header[2]);
  for (const std::string& line : header) {
    if (!PrintLine(line)) {
      return false;
    }
  }
  AddUpTotals(window);
  if (!PrintBarLines(window) || !PrintLine(" ")) {
    return false;
  }
  SetDefaultPageHeadings();
  if (!PrintTotalsRows(layout, window)) {
    return false;
  }
  if (firstWindow) {
    SelectionLines();
    PrintLegend();
  } else {
    BlankLines(kLaterWindowTail);
  }
  return !out.abortRequested;
}

}  // namespace

void TimeScheduleGraph() {
  if (out.abortRequested) {
    return;
  }
  const GraphLayout layout = LayoutOfReport();
  out.reportWidth = static_cast<int16_t>(kCellWidth * layout.unitsPerPage);
  for (int t0 = layout.span.firstUnit; t0 <= layout.span.lastUnit;) {
    const bool firstWindow = t0 == layout.span.firstUnit;
    GraphWindow window;
    window.firstUnit = t0;
    window.names = firstWindow || project.nameEachPage;
    const int capacity = window.names ? layout.unitsWithNames : layout.unitsPerPage;
    const int left = layout.span.lastUnit - t0 + 1;
    window.units = left < capacity ? left : capacity;
    if (!PrintWindow(layout, window, firstWindow)) {
      return;
    }
    t0 += window.units;
  }
  EndReport();
}
