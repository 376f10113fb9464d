// The project description report: the project's description fields, its skill categories
// with their manpower and costs, the working calendar and the schedule summary. It covers
// every job of the project, whatever the report options say.
#include <string>

#include "reports/reports.h"

namespace {

// Prints the project description as six sections in a fixed order, from the description fields to
// the schedule summary. Names, dates and the working calendar come from the project header, while
// manpower and costs come from projectTotals, which must be computed before the skill and summary
// sections read it. The entry function settles the totals and the page format, starts the report
// and then calls the sections in turn. Their lines go out through ReportLine and BlankLines, which
// stop writing after an abort, so the sections need no test of their own.
constexpr int kFieldLabelWidth = 22;
constexpr int kShortLabelWidth = 21;  ///< the working week and the schedule summary
constexpr int kGridIndent = 10;
constexpr int kHolidayColumns = 6;
constexpr int kHolidayRows = 4;
constexpr int kHolidayWidth = 11;
constexpr int kWeekColumns = 3;
constexpr int kWeekRows = 8;
constexpr int kWeekFirstDayWidth = 9;
constexpr int kWeekLastDayWidth = 11;
constexpr int kDaysInWeekOff = 6;  ///< from the first to the last day of a week off

const ProjectHeader& Header() {
  return project.header;
}

bool Aborted() {
  return reportOutput.abortRequested;
}

std::string Currency() {
  return project.currencySymbol.Str();
}

// Padding on the left makes the values of a block begin in one column: "Start date = " has 13
// characters and gets 9 blanks at width 22.
void LabelledLine(std::string_view label, int width, std::string_view value) {
  ReportLine(RightAligned(label, width) + std::string(value));
}

void DescriptionFields() {
  const ProjectHeader& h = Header();
  ReportLine("Description data fields:");
  const std::string fields[][2] = {
      {"Name of project = ", h.title.Str()},
      {"Leader of project = ", h.leader.Str()},
      {"Time scale = ", h.timeScale.Str()},
      {"Start date = ", DateText(h.startDate)},
      {"Direct cost units = ", h.directCostUnit.Str()},
      {"Manpower cost units = ", h.manpowerCostUnit.Str()},
      {"Find critical path = ", h.findCriticalPath ? "Yes" : "No"},
  };
  for (const auto& field : fields) {
    LabelledLine(field[0], kFieldLabelWidth, field[1]);
  }
  BlankLines(1);
}

// The whole number is compared, not its last digit, which suits the skill numbers 1 to 9 it is
// called with.
std::string OrdinalEnding(int k) {
  switch (k) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

void SkillCategories() {
  const ProjectHeader& h = Header();
  ReportLine("Skill categories:");
  // The 21 blanks match what precedes the title in each row below: a three-character ordinal such
  // as "1st" and the 18 characters of " Skill category = ". Change them together.
  ReportLine(std::string(21, ' ') + "DESCRIPTION           " +
             LeftAligned(h.manpowerCostUnit.Str() + "/" + h.manUnitName.Str(), 14) +
             LeftAligned(h.manUnitName.Str() + "s", 12) + "TOTAL COST");
  for (int k = 1; k <= kSkillCount; ++k) {
    // A skill without manpower prints a bare 0. Other amounts are tenths, so 25 stands for 2.5
    // man-units.
    const int32_t manpower = projectTotals.skillManpower[k];
    ReportLine(std::to_string(k) + OrdinalEnding(k) +
               " Skill category = " + LeftAligned(h.skills[k].title.View(), 22) +
               RightAligned(std::to_string(h.skills[k].salary), 8) +
               RightAligned(manpower == 0 ? "0" : TotalText(manpower, true), 14) +
               RightAligned(Currency() + TotalText(projectTotals.skillCost[k], true), 12));
  }
}

void WorkingDays() {
  static const char* const kDayNames[7] = {"Su", "M", "Tu", "W", "Th", "F", "Sa"};
  BlankLines(1);
  ReportLine("Working days:");
  std::string days;
  // Index 0 is Sunday. The names are joined without a separator, so Monday to Friday reads
  // "MTuWThF".
  for (int k = 0; k < 7; ++k) {
    if (Header().workingDays[k]) {
      days += kDayNames[k];
    }
  }
  LabelledLine("Days of the week=", kShortLabelWidth, days);
}

/// A grid of the entries 1 to count, filled down the columns: row i holds the entries
/// i, i + rows, i + 2 rows ... Ends with a line of 11 blanks.
template <typename Cell>
void Grid(int count, int columns, int maxRows, Cell cell) {
  // The row count shrinks with short lists, and a second column starts when the first is full. Six
  // holidays with maxRows 4 give 4 rows: row 1 holds entries 1 and 5, row 3 holds entry 3 alone
  // because 7 is past the count. Both callers have room for 24 entries; a count of 0 leaves just
  // the closing line.
  const int rows = count < maxRows ? count : maxRows;
  for (int i = 1; i <= rows; ++i) {
    std::string line(kGridIndent, ' ');
    for (int c = 1; c <= columns; ++c) {
      const int index = (c - 1) * rows + i;
      if (index <= count) {
        line += cell(index);
      }
    }
    ReportLine(line);
  }
  ReportLine(std::string(11, ' '));
}

void Holidays() {
  const ProjectHeader& h = Header();
  BlankLines(1);
  std::string title = "Holidays:";
  // The weeks scale adds a notice to the title; the dates are still listed below it.
  if (h.timeScale == "Weeks") {
    title += "  Since the time scale is WEEKS, holidays are ignored";
  }
  ReportLine(title);
  Grid(h.holidayCount, kHolidayColumns, kHolidayRows,
       [&h](int i) { return LeftAligned(DateText(h.holidays[i]), kHolidayWidth); });
}

void NonworkingWeeks() {
  const ProjectHeader& h = Header();
  BlankLines(1);
  ReportLine("Nonworking weeks:");
  Grid(h.nonworkingWeekCount, kWeekColumns, kWeekRows, [&h](int i) {
    const Date& first = h.nonworkingWeeks[i];
    // Adding to the day number instead of the day of the month carries over month ends: a week off
    // from January 28 ends on February 3.
    const Date last = dateOfDayNumber(DayNumber(first) + kDaysInWeekOff);
    return LeftAligned(DateText(first), kWeekFirstDayWidth) + "- " +
           LeftAligned(DateText(last), kWeekLastDayWidth);
  });
}

void ScheduleSummary() {
  const ProjectTotals& t = projectTotals;
  const std::string manUnits = Header().manUnitName.Str() + "s";
  BlankLines(1);
  ReportLine("Schedule Summary:");
  // Manpower and its cost are kept in tenths, direct and total cost in whole units, hence the
  // differing flag to TotalText.
  const std::string lines[][2] = {
      {"Completion date = ", DateText(t.completionDate)},
      {"Number of jobs = ", RightAligned(std::to_string(project.jobCount), 14)},
      {"Total manpower = ", TotalText(t.manpower, true) + " " + manUnits},
      {"Manpower cost = ", Currency() + TotalText(t.manpowerCost, true)},
      {"Direct cost = ", Currency() + TotalText(t.directCost, false)},
      {"Total cost = ", Currency() + TotalText(t.totalCost, false)},
  };
  for (const auto& line : lines) {
    LabelledLine(line[0], kShortLabelWidth, line[1]);
  }
}

}  // namespace

void ProjectDescriptionReport() {
  // The totals pass draws its progress and clears the screen when done, so it runs before
  // StartReport. Totals from an earlier run in the same menu visit are reused.
  if (!projectTotals.computed) {
    ComputeProjectTotals();
  }
  reportOutput.headingCount = 4;
  reportOutput.footerLines = 2;
  reportOutput.reportWidth = project.printerSetup.pageWidth;
  StartReport();
  ReportTitleBlock("PROJECT DESCRIPTION REPORT", "--------------------------", "Prepared By ");
  BlankLines(1);
  void (*const sections[])() = {DescriptionFields, SkillCategories, WorkingDays,
                                Holidays,          NonworkingWeeks, ScheduleSummary};
  for (auto section : sections) {
    // Leaving here also skips EndReport, so an aborted report gets no closing page work.
    if (Aborted()) {
      return;
    }
    section();
  }
  // The loop tests before each section, so an abort during the last one is noticed here.
  if (!Aborted()) {
    EndReport();
  }
}
