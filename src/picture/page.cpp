// The web page and the standalone drawing. The page: the project head with the totals of
// the project description report, the legend, the Gantt chart in parts of
// kPictureRowsPerPart jobs each with its own date axis, the load charts under their own
// axis, and the CSV job table. On screen a wide chart scrolls sideways; printed, the page
// is landscape, each part is scaled to the paper's width and kept on one page, and the
// shapes and shades say what colours say.
#include <algorithm>

#include "reports/reports.h"
#include "exchange/exchange.h"
#include "picture/picture_parts.h"

// Assembles the project's charts into either one SVG document or an HTML page. Both start from a
// single PictureScale, so a given day has the same x in the Gantt chart and the load charts. The
// drawing functions return markup and report their height through a reference; the caller uses
// that height to place the next drawing or to size the SVG element around it. These styles serve
// both outputs: SvgElement embeds them in the standalone drawing, while the page puts them once in
// its head for its inline SVG elements.
const char* const kChartStyle =
    "text { font-family: sans-serif; font-size: 11px; fill: #000; }\n"
    ".paper { fill: #fff; }\n"
    ".bar { fill: #9cc3e6; stroke: #1f4e79; stroke-width: 1; }\n"
    ".bar.critical { fill: #e06666; stroke: #000; stroke-width: 2.5; }\n"
    ".milestone { fill: #1f4e79; }\n"
    ".milestone.critical { fill: #e06666; }\n"
    ".done { fill: #14213d; }\n"
    ".slack { fill: #555; }\n"
    ".mark { fill: #fff; stroke: #000; stroke-width: 1.2; }\n"
    ".off { fill: #efefef; }\n"
    ".holiday { fill: #d9d9d9; }\n"
    ".weekoff { fill: #c2c2c2; }\n"
    ".link { fill: none; stroke: #666; stroke-width: 0.8; }\n"
    ".axis .tick { fill: none; stroke: #e2e2e2; stroke-width: 1; }\n"
    ".axis .monthline { fill: none; stroke: #999; stroke-width: 1; }\n"
    ".rule { stroke: #000; stroke-width: 1; }\n"
    ".job.critical text { font-weight: bold; }\n"
    ".number { text-anchor: end; }\n"
    ".series { font-weight: bold; }\n"
    ".step { fill: #5b8c4a; }\n";

namespace {

// The printed width of 100% with automatic height keeps a chart's proportions because SvgElement
// gives each one a viewBox. On screen the SVG keeps its pixel width and .part scrolls.
const char* const kPageStyle =
    "body { font-family: sans-serif; margin: 1em; color: #000; background: #fff; }\n"
    "h1 { font-size: 1.5em; margin: 0 0 0.3em 0; }\n"
    "h2 { font-size: 1.15em; margin: 1em 0 0.3em 0; }\n"
    "dl.head { display: grid; grid-template-columns: max-content auto; gap: 0.1em 1em; }\n"
    "dl.head dt { font-weight: bold; }\n"
    "dl.head dd { margin: 0; }\n"
    ".part { overflow-x: auto; }\n"
    ".part svg { display: block; }\n"
    "table.jobs { border-collapse: collapse; font-size: 0.8em; }\n"
    "table.jobs th, table.jobs td { border: 1px solid #888; padding: 1px 4px; white-space: nowrap; "
    "}\n"
    "table.jobs td.number { text-align: right; }\n"
    "@media print {\n"
    "  @page { size: A4 landscape; margin: 10mm; }\n"
    "  body { margin: 0; }\n"
    "  * { print-color-adjust: exact; -webkit-print-color-adjust: exact; }\n"
    "  .part { overflow: visible; break-inside: avoid; page-break-inside: avoid; }\n"
    "  .part svg { width: 100%; height: auto; }\n"
    "  .bar { fill: #e4e4e4; }\n"
    "  .bar.critical { fill: #9a9a9a; }\n"
    "  .milestone { fill: #000; }\n"
    "  .step { fill: #777; }\n"
    "  section.table { break-before: page; }\n"
    "  table.jobs { font-size: 7pt; }\n"
    "  table.jobs thead { display: table-header-group; }\n"
    "  table.jobs tr { break-inside: avoid; }\n"
    "}\n";

std::string Currency() {
  return XmlText(project.currencySymbol.View());
}

// The value goes in as it is, since it may be markup such as the time element from TimeText;
// callers escape plain text beforehand.
std::string HeadItem(std::string_view term, std::string_view value) {
  return "<dt>" + std::string(term) + "</dt><dd>" + std::string(value) + "</dd>\n";
}

std::string TimeText(const Date& date) {
  const std::string iso = IsoDate(date);
  return "<time datetime=\"" + iso + "\">" + iso + "</time>";
}

std::string Title() {
  const BoundedString<30>& title = project.header.title;
  return title.Empty() ? std::string("Project") : XmlText(title.View());
}

/// The head: the project's description and the totals as the project description report
/// gives them.
std::string ProjectHead() {
  // The totals are shared and kept between calls, so they are computed here only when not yet
  // marked as computed.
  if (!projectTotals.computed) {
    ComputeProjectTotals();
  }
  const ProjectHeader& h = project.header;
  const ProjectTotals& t = projectTotals;
  const std::string manUnits = XmlText(h.manUnitName.View()) + "s";
  std::string head = "<header>\n<h1>" + Title() + "</h1>\n<dl class=\"head\">\n";
  head += HeadItem("Leader", XmlText(h.leader.View()));
  head += HeadItem("Start", TimeText(ReportDate(0)));
  head += HeadItem("Completion date", TimeText(t.completionDate));
  head += HeadItem("Time scale", XmlText(h.timeScale.View()));
  head += HeadItem("Number of jobs", std::to_string(project.jobCount));
  head += HeadItem("Total manpower", TotalText(t.manpower, true) + " " + manUnits);
  head += HeadItem("Manpower cost", Currency() + TotalText(t.manpowerCost, true));
  head += HeadItem("Direct cost", Currency() + TotalText(t.directCost, false));
  head += HeadItem("Total cost", Currency() + TotalText(t.totalCost, false));
  return head + "</dl>\n</header>\n";
}

// Passing false for standalone leaves out the style block and the paper rectangle, which the
// page's own head and background provide.
std::string Part(const PictureScale& scale, int height, std::string_view content) {
  return "<div class=\"part\">\n" + SvgElement(scale, height, "chart", content, false) + "</div>\n";
}

std::string ChartSection(const PictureScale& scale) {
  const std::vector<int16_t> jobs = JobsInListOrder();
  int height = 0;
  std::string section = "<section class=\"gantt\">\n<h2>Schedule</h2>\n";
  // The drawing is made in its own statement because it sets height. Nested in the call to Part,
  // it might run after height had been read, as C++ leaves the order of arguments open.
  const std::string legend = LegendDrawing(0, height);
  section += Part(scale, height, legend);
  size_t from = 0;
  // The body runs at least once, so a project without jobs still shows an empty chart with its
  // date axis. With parts of 40 rows, 100 jobs would give the ranges 0 to 40, 40 to 80 and 80 to
  // 100, the end being exclusive.
  do {
    const size_t to = std::min(jobs.size(), from + kPictureRowsPerPart);
    // The whole job list is passed with the range, because a link may come from a prerequisite
    // drawn in another part and needs that job's row.
    const std::string part = GanttDrawing(scale, jobs, from, to, 0, height);
    section += Part(scale, height, part);
    from = to;
  } while (from < jobs.size());
  return section + "</section>\n";
}

std::string LoadSection(const PictureScale& scale) {
  int axisHeight = 0;
  // An empty job list and an empty range leave just the shaded days and the date axis, whose
  // height then becomes the top of the load charts.
  const std::string axis = GanttDrawing(scale, {}, 0, 0, 0, axisHeight);
  int loadHeight = 0;
  const std::string load = LoadDrawing(scale, axisHeight, loadHeight);
  const char* unit = HolidaysCount() ? "day" : "week";
  // LoadDrawing reports height 0 when there is no series to draw, and a sentence then takes the
  // chart's place.
  const std::string charts = loadHeight > 0
                                 ? Part(scale, axisHeight + loadHeight, axis + load)
                                 : "<p>The jobs use no manpower and have no costs.</p>\n";
  return "<section class=\"loads\">\n<h2>Manpower and costs per " + std::string(unit) + "</h2>\n" +
         charts + "</section>\n";
}

std::string TableCell(const char* tag, const std::string& field, bool number) {
  const std::string open =
      number ? std::string("<") + tag + " class=\"number\">" : std::string("<") + tag + ">";
  return open + XmlTextOfUtf8(field) + "</" + tag + ">";
}

/// The CSV job table as an HTML table, its header row as the table head.
std::string JobTableSection() {
  const std::vector<std::vector<std::string>> rows = CsvTableRows(CsvJobTable());
  std::string table = "<section class=\"table\">\n<h2>Jobs</h2>\n<table class=\"jobs\">\n";
  for (size_t r = 0; r < rows.size(); ++r) {
    // Row 0 opens the table head; row 1 closes it and opens the body, before its own cells are
    // written. Later rows add nothing here.
    if (r <= 1) {
      table += r == 0 ? "<thead>\n" : "</thead>\n<tbody>\n";
    }
    table += "<tr>";
    for (size_t c = 0; c < rows[r].size(); ++c) {
      // The first column of the data rows gets the number class, which the page style aligns
      // right.
      table += TableCell(r == 0 ? "th" : "td", rows[r][c], r > 0 && c == 0);
    }
    table += "</tr>\n";
  }
  // With a header row alone the body was never opened, so the head is what remains to be closed.
  table += rows.size() <= 1 ? "</thead>\n" : "</tbody>\n";
  return table + "</table>\n</section>\n";
}

}  // namespace

std::string PictureSvg() {
  const PictureScale scale = ScaleOfProject();
  const std::vector<int16_t> jobs = JobsInListOrder();
  int ganttHeight = 0;
  // The range covers the full list, so the chart is one piece and no link has to stop at a part's
  // edge.
  const std::string gantt = GanttDrawing(scale, jobs, 0, jobs.size(), 0, ganttHeight);
  int loadHeight = 0;
  const std::string load = LoadDrawing(scale, ganttHeight, loadHeight);
  int legendHeight = 0;
  // The gap of 8 above the legend is counted again in the total height below, and the two must
  // agree. Heights of 500, 200 and 60 put the legend at 708 and make the drawing 768 high.
  const std::string legend = LegendDrawing(ganttHeight + loadHeight + 8, legendHeight);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         SvgElement(scale, ganttHeight + loadHeight + 8 + legendHeight, "chart",
                    "<title>" + Title() + "</title>\n" + gantt + load + legend, true);
}

// The schedule and load sections share one scale, which also gives their SVG elements equal
// widths, so days line up from one part to the next.
std::string PicturePage() {
  const PictureScale scale = ScaleOfProject();
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<title>" + Title() + "</title>\n";
  page += "<style>\n" + std::string(kPageStyle) + kChartStyle + "</style>\n</head>\n<body>\n";
  page += ProjectHead();
  page += ChartSection(scale);
  page += LoadSection(scale);
  page += JobTableSection();
  return page + "</body>\n</html>\n";
}
