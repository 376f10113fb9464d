// The charts in SVG. The Gantt chart: the date axis (months, then days or the first day of
// each week), the non-working days shaded as columns, a row per job with its number and
// name, its bar from the first to the last day it occupies with the work done as a dark
// strip inside and the slack as a thin line after it, a diamond for a job of length 0 and
// for each milestone mark, and the prerequisite links as thin elbows from a prerequisite's
// end to its successor's start (from the top or bottom edge when the prerequisite is drawn
// in another part). The load charts: one step chart per series of the load table, a step
// per time unit as high as its value against the series' greatest value.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "reports/reports.h"
#include "exchange/exchange.h"
#include "picture/picture_parts.h"

namespace {

constexpr int kMonthLine = 16;  ///< baseline of the month labels below the chart top
constexpr int kDayLine = 36;    ///< baseline of the day labels
constexpr int kNumberRight = 36;
constexpr int kNameLeft = 44;
constexpr int kStripHeight = 4;
constexpr int kSlackHeight = 2;
constexpr int kDiamond = 6;  ///< half the width of a milestone diamond
constexpr int kLinkStep = 3;
constexpr int kLegendLine = 22;
constexpr int kLegendSwatch = 28;
constexpr int kLegendItemWidth = 360;
constexpr int kLegendColumns = 4;
constexpr int kMonday = 1;

/// A coordinate with two decimals, without a trailing ".00".
std::string PixelText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string number = text;
  if (number.ends_with(".00")) {
    number.resize(number.size() - 3);
  }
  return number == "-0" ? "0" : number;
}

std::string Attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

std::string Attribute(std::string_view name, double value) {
  return Attribute(name, PixelText(value));
}

std::string Rect(std::string_view cssClass, double x, double y, double width, double height,
                 std::string_view more = "") {
  return "<rect" + Attribute("class", cssClass) + Attribute("x", x) + Attribute("y", y) +
         Attribute("width", width) + Attribute("height", height) + std::string(more) + "/>\n";
}

std::string Text(std::string_view cssClass, int x, int y, std::string_view content,
                 std::string_view more = "") {
  return "<text" + Attribute("class", cssClass) + Attribute("x", x) + Attribute("y", y) +
         std::string(more) + ">" + std::string(content) + "</text>\n";
}

std::string Diamond(std::string_view cssClass, int cx, int cy, std::string_view more = "") {
  const std::string points = std::to_string(cx - kDiamond) + "," + std::to_string(cy) + " " +
                             std::to_string(cx) + "," + std::to_string(cy - kDiamond) + " " +
                             std::to_string(cx + kDiamond) + "," + std::to_string(cy) + " " +
                             std::to_string(cx) + "," + std::to_string(cy + kDiamond);
  return "<polygon" + Attribute("class", cssClass) + Attribute("points", points) +
         std::string(more) + "/>\n";
}

const char* ClassOfDay(DayKind kind) {
  switch (kind) {
    case DayKind::weekdayOff:
      return "off";
    case DayKind::holiday:
      return "holiday";
    case DayKind::weekOff:
      return "weekoff";
    case DayKind::working:
      break;
  }
  return "";
}

/// The non-working days as shaded columns from top, height high; a run of days of one
/// kind is one column.
std::string ShadedDays(const PictureScale& scale, int top, int height) {
  std::string shading;
  int day = scale.firstDay;
  while (day <= scale.lastDay) {
    const DayKind kind = KindOfDay(day);
    int end = day + 1;
    while (end <= scale.lastDay && KindOfDay(end) == kind) {
      ++end;
    }
    if (kind != DayKind::working) {
      shading +=
          Rect(ClassOfDay(kind), DayX(scale, day), top, (end - day) * scale.dayWidth, height);
    }
    day = end;
  }
  return shading;
}

/// The date axis: a line per month with its year and number, and a tick with the day of
/// the month on every day (Days) or on every Monday (Weeks); the lines of each kind are
/// one path.
std::string DateAxis(const PictureScale& scale, int top, int height) {
  std::string labels;
  std::string monthLines;
  std::string ticks;
  const bool everyDay = HolidaysCount();
  const std::string tickSpan =
      " " + std::to_string(top + kDayLine + 3) + " V" + std::to_string(top + height);
  for (int day = scale.firstDay; day <= scale.lastDay; ++day) {
    const Date date = dateOfDayNumber(day);
    const int x = DayX(scale, day);
    if (date.day == 1 || day == scale.firstDay) {
      labels += Text("month", x + 2, top + kMonthLine, IsoDateOfDay(day).substr(0, 7));
      monthLines +=
          "M" + std::to_string(x) + " " + std::to_string(top) + " V" + std::to_string(top + height);
    }
    if (everyDay || WeekDay(date) == kMonday) {
      labels += Text("day", x + 1, top + kDayLine, std::to_string(date.day));
      ticks += "M" + std::to_string(x) + tickSpan;
    }
  }
  return "<g class=\"axis\">\n" + labels + "<path class=\"tick\" d=\"" + ticks + "\"/>\n" +
         "<path class=\"monthline\" d=\"" + monthLines + "\"/>\n" + "<line class=\"rule\"" +
         Attribute("x1", 0) + Attribute("y1", top + kPictureAxisHeight) +
         Attribute("x2", ChartWidth(scale)) + Attribute("y2", top + kPictureAxisHeight) + "/>\n" +
         "</g>\n";
}

bool Critical(const JobRecord& job) {
  return project.header.findCriticalPath && job.totalSlack <= 0;
}

int RowTop(int top, size_t row) {
  return top + kPictureAxisHeight + static_cast<int>(row) * kPictureRowHeight;
}

int BarTop(int rowTop) {
  return rowTop + (kPictureRowHeight - kPictureBarHeight) / 2;
}

std::string JobAttributes(const JobRecord& job, const OccupiedDays& days) {
  return Attribute("data-job", std::to_string(job.number)) +
         Attribute("data-start", IsoDateOfDay(days.start)) +
         Attribute("data-finish", IsoDateOfDay(days.finish));
}

/// The work done, slack and milestone marks of a job of some length.
std::string BarParts(const PictureScale& scale, const JobRecord& job, const OccupiedDays& days,
                     int rowTop) {
  std::string parts;
  const int barTop = BarTop(rowTop);
  const int start = WorkStart(job);
  const int done = job.completed ? job.length : std::clamp<int>(job.workDone, 0, job.length);
  if (done > 0) {
    const int doneEnd = LastWorkingDayBefore(DayOfUnit(start + done)) + 1;
    parts += Rect("done", DayX(scale, days.start), barTop + (kPictureBarHeight - kStripHeight) / 2,
                  DayX(scale, doneEnd) - DayX(scale, days.start), kStripHeight);
  }
  const int slackEnd = LastWorkingDayBefore(DayOfUnit(job.lateFinish)) + 1;
  if (slackEnd > days.finish + 1) {
    const int x = DayX(scale, days.finish + 1);
    parts += Rect("slack", x, barTop + (kPictureBarHeight - kSlackHeight) / 2,
                  DayX(scale, slackEnd) - x, kSlackHeight);
  }
  const int middle = barTop + kPictureBarHeight / 2;
  if (job.milestoneAtStart) {
    parts += Diamond("mark", DayX(scale, days.start), middle);
  }
  if (job.milestoneAtEnd) {
    parts += Diamond("mark", DayX(scale, days.finish + 1), middle);
  }
  return parts;
}

std::string JobRow(const PictureScale& scale, const JobRecord& job, int rowTop) {
  const OccupiedDays days = OccupiedDaysOf(job);
  const bool critical = Critical(job);
  std::string row = "<g class=\"job" + std::string(critical ? " critical" : "") + "\">\n";
  const int baseline = rowTop + kPictureRowHeight - 6;
  row += Text("number", kNumberRight, baseline, std::to_string(job.number));
  row += Text("name", kNameLeft, baseline, XmlText(job.name.View()));
  const std::string barClass = critical ? "bar critical" : "bar";
  if (job.length > 0) {
    const int x = DayX(scale, days.start);
    row += Rect(barClass, x, BarTop(rowTop), DayX(scale, days.finish + 1) - x, kPictureBarHeight,
                JobAttributes(job, days));
    row += BarParts(scale, job, days, rowTop);
  } else {
    row += Diamond(barClass + " milestone", DayX(scale, days.start),
                   BarTop(rowTop) + kPictureBarHeight / 2, JobAttributes(job, days));
  }
  return row + "</g>\n";
}

/// The links into the jobs of the part from their prerequisites.
std::string Links(const PictureScale& scale, const std::vector<int16_t>& jobs, size_t from,
                  size_t to, int top) {
  std::vector<size_t> rowOf(static_cast<size_t>(kMaxJobCount) + 1, 0);
  for (size_t i = 0; i < jobs.size(); ++i) {
    rowOf[static_cast<size_t>(jobs[i])] = i;
  }
  std::string links = "<g class=\"links\">\n";
  for (size_t i = from; i < to; ++i) {
    const JobRecord& job = JobAt(jobs[i]);
    const int x2 = DayX(scale, OccupiedDaysOf(job).start);
    const int y2 = BarTop(RowTop(top, i - from)) + kPictureBarHeight / 2;
    for (int16_t prereq : job.prereqs) {
      if (prereq == 0) {
        break;
      }
      const size_t row = rowOf[static_cast<size_t>(prereq)];
      const int x1 = DayX(scale, OccupiedDaysOf(JobAt(prereq)).finish + 1);
      int y1 = BarTop(RowTop(top, row - from)) + kPictureBarHeight / 2;
      if (row < from) {
        y1 = top + kPictureAxisHeight;
      } else if (row >= to) {
        y1 = RowTop(top, to - from);
      }
      links += "<path class=\"link\" d=\"M" + std::to_string(x1) + " " + std::to_string(y1) + " h" +
               std::to_string(kLinkStep) + " V" + std::to_string(y2) + " H" + std::to_string(x2) +
               "\"" + Attribute("data-from", std::to_string(prereq)) +
               Attribute("data-to", std::to_string(job.number)) + "/>\n";
    }
  }
  return links + "</g>\n";
}

/// A value of the load table as a number; the texts it holds are decimals.
double NumberOf(const std::string& value) {
  return std::strtod(value.c_str(), nullptr);
}

std::string UnitName() {
  return HolidaysCount() ? "day" : "week";
}

}  // namespace

std::string GanttDrawing(const PictureScale& scale, const std::vector<int16_t>& jobs, size_t from,
                         size_t to, int top, int& height) {
  height = kPictureAxisHeight + static_cast<int>(to - from) * kPictureRowHeight;
  std::string drawing = "<g class=\"gantt\">\n";
  drawing += ShadedDays(scale, top, height);
  drawing += DateAxis(scale, top, height);
  for (size_t i = from; i < to; ++i) {
    drawing += JobRow(scale, JobAt(jobs[i]), RowTop(top, i - from));
  }
  drawing += Links(scale, jobs, from, to, top);
  return drawing + "</g>\n";
}

std::string LoadDrawing(const PictureScale& scale, int top, int& height) {
  const RangeSpan span = SpanOfRange(false);
  std::string labels[kDifMaxVectors];
  // The last series is the number of the time unit, which is no load.
  const int series = DifVectorLabels(span, labels) - 1;
  const int units = span.lastUnit - span.firstUnit + 1;
  std::vector<std::string> values(static_cast<size_t>(units * (series + 1)));
  for (int t = span.firstUnit; t <= span.lastUnit; ++t) {
    std::string tuple[kDifMaxVectors];
    const int count = DifTupleValues(span, t, tuple);
    for (int v = 0; v < count && v <= series; ++v) {
      values[static_cast<size_t>((t - span.firstUnit) * (series + 1) + v)] = tuple[v];
    }
  }
  const int chartHeight = kPictureLoadGap + kPictureLoadHeight;
  height = series * chartHeight;
  std::string drawing = ShadedDays(scale, top, height);
  for (int v = 0; v < series; ++v) {
    const int chartTop = top + v * chartHeight;
    const int base = chartTop + chartHeight;
    double greatest = 0;
    for (int u = 0; u < units; ++u) {
      greatest = std::max(greatest, NumberOf(values[static_cast<size_t>(u * (series + 1) + v)]));
    }
    const std::string label = XmlText(labels[v]);
    drawing += "<g class=\"load\"" + Attribute("data-series", label) + ">\n";
    drawing += Text("series", kNameLeft, chartTop + kPictureLoadGap - 8,
                    label + " per " + UnitName() + " (greatest " + PixelText(greatest) + ")");
    drawing += "<line class=\"rule\"" + Attribute("x1", kPictureLabelWidth) +
               Attribute("y1", base) + Attribute("x2", ChartWidth(scale)) + Attribute("y2", base) +
               "/>\n";
    for (int u = 0; u < units; ++u) {
      const std::string& value = values[static_cast<size_t>(u * (series + 1) + v)];
      const int t = span.firstUnit + u;
      const int x = DayX(scale, DayOfUnit(t));
      const double stepHeight = greatest > 0 ? NumberOf(value) / greatest * kPictureLoadHeight : 0;
      drawing += Rect("step", x, base - stepHeight, DayX(scale, DayOfUnit(t + 1)) - x, stepHeight,
                      Attribute("data-unit", IsoDateOfUnit(t)) + Attribute("data-value", value));
    }
    drawing += "</g>\n";
  }
  return drawing;
}

std::string LegendDrawing(int top, int& height) {
  struct Item {
    std::string swatch;
    const char* words;
  };
  const int middle = kLegendLine / 2;
  const Item items[] = {
      {Rect("bar", 4, middle - kPictureBarHeight / 2, kLegendSwatch, kPictureBarHeight),
       "job: from its first to its last working day"},
      {Rect("bar critical", 4, middle - kPictureBarHeight / 2, kLegendSwatch, kPictureBarHeight),
       "critical job (no slack): thick black outline, bold name"},
      {Rect("done", 4, middle - kStripHeight / 2, kLegendSwatch, kStripHeight),
       "work done: dark strip inside the bar"},
      {Rect("slack", 4, middle - kSlackHeight / 2, kLegendSwatch, kSlackHeight),
       "slack: thin line after the bar"},
      {Diamond("mark", 4 + kLegendSwatch / 2, middle), "milestone: diamond"},
      {Rect("off", 4, 0, kLegendSwatch, kLegendLine), "weekday off: light shade"},
      {Rect("holiday", 4, 0, kLegendSwatch, kLegendLine), "holiday: middle shade"},
      {Rect("weekoff", 4, 0, kLegendSwatch, kLegendLine), "week off: dark shade"},
  };
  std::string legend = "<g class=\"legend\">\n";
  int item = 0;
  for (const Item& each : items) {
    const int x = item % kLegendColumns * kLegendItemWidth;
    const int y = top + item / kLegendColumns * (kLegendLine + 4);
    legend +=
        "<g" +
        Attribute("transform", "translate(" + std::to_string(x) + "," + std::to_string(y) + ")") +
        ">\n" + each.swatch + Text("words", kLegendSwatch + 10, middle + 4, each.words) + "</g>\n";
    ++item;
  }
  height = (item + kLegendColumns - 1) / kLegendColumns * (kLegendLine + 4) + 4;
  return legend + "</g>\n";
}

std::string SvgElement(const PictureScale& scale, int height, std::string_view cssClass,
                       std::string_view content, bool standalone) {
  const int width = std::max(ChartWidth(scale), kLegendColumns * kLegendItemWidth);
  const std::string size = std::to_string(width) + " " + std::to_string(height);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attribute("class", cssClass) +
                    Attribute("width", width) + Attribute("height", height) +
                    Attribute("viewBox", "0 0 " + size) +
                    Attribute("data-first-day", IsoDateOfDay(scale.firstDay)) +
                    Attribute("data-day-width", scale.dayWidth) + ">\n";
  if (standalone) {
    svg += "<style>\n" + std::string(kChartStyle) + "</style>\n";
    svg += Rect("paper", 0, 0, width, height);
  }
  return svg + std::string(content) + "</svg>\n";
}
