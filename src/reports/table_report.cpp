// The tabular job report: a line per job of the report range with the columns chosen in
// the report options, under two heading lines that repeat on every page. Without the
// headings it is a bare listing that runs on without pages.
#include <string>

#include "reports/reports.h"

namespace {

enum TableColumn : int {
  columnNumber = 0,
  columnName = 1,
  columnLength = 2,
  columnEarliestStart = 3,
  columnEarly = 4,
  columnLate = 5,
  columnScheduledStart = 6,
  columnDeadline = 7,
  columnMilestones = 8,
  columnSlack = 9,
  columnSuccessors = 10,
  columnCosts = 11,
  columnPrerequisites = 12,
  columnManpower = 13,
};

constexpr int kCellWidth = 10;
constexpr int kShortCellWidth = 5;
constexpr int kNameHeadingWidth = 4;  ///< the name width the bare name headings fit

/// The two heading texts of each column; the name column's grow with the name width.
const char* const kHeadings[kColumnCount][2] = {
    {"   ", "JOB"},
    {"     ", " NAME"},
    {"  JOB WORK", " LENG DONE"},
    {"  EARLIEST", "     START"},
    {"     EARLY     EARLY", "     START    FINISH"},
    {"      LATE      LATE", "     START    FINISH"},
    {" SCHEDULED", "     START"},
    {"          ", "  DEADLINE"},
    {"        MILESTONES  ", "      DATE    STATUS"},
    {"   SLACK  ", "  TOT FREE"},
    {" # OF", " SUCC"},
    {"    DIRECT  MANPOWER", "      COST      COST"},
    {"  PREREQUISITES                         ", "     1   2   3   4   5   6   7   8   9  "},
    {"  SKILL CATEGORIES                                     ",
     "      1     2     3     4     5     6     7     8     9"},
};

const ReportOptions& Options() {
  return reportOptions;
}

int NameWidth() {
  return Options().columnWidth[columnName];
}

std::string Heading(int column, int line) {
  std::string text = kHeadings[column][line];
  if (column == columnName && NameWidth() > kNameHeadingWidth) {
    text.append(static_cast<size_t>(NameWidth() - kNameHeadingWidth), ' ');
  }
  return text;
}

std::string Number(int value, int width) {
  return RightAligned(std::to_string(value), width);
}

/// A time unit as a date or as its number, ten wide.
std::string TimeCell(int timeUnit) {
  if (Options().printDates) {
    return RightAligned(DateText(ReportDate(timeUnit)), kCellWidth);
  }
  return Number(timeUnit, kCellWidth);
}

/// A time cell for a time unit that is set, ten blanks for 0.
std::string OptionalTimeCell(int timeUnit) {
  return timeUnit > 0 ? TimeCell(timeUnit) : std::string(kCellWidth, ' ');
}

bool IsMilestone(const JobRecord& job) {
  return job.milestoneAtStart || job.milestoneAtEnd;
}

std::string MilestoneCell(const JobRecord& job) {
  const int start = job.scheduledStart > 0 ? job.scheduledStart : job.earlyStart;
  if (job.length == 0 && IsMilestone(job)) {
    return TimeCell(start) + std::string(kCellWidth, ' ');
  }
  if (job.milestoneAtStart) {
    return TimeCell(start) + RightAligned("STARTED", kCellWidth);
  }
  if (job.milestoneAtEnd) {
    return TimeCell(start + job.length) + RightAligned("FINISHED", kCellWidth);
  }
  return std::string(2 * kCellWidth, ' ');
}

std::string LengthCell(const JobRecord& job) {
  std::string cell = Number(job.length, kShortCellWidth);
  if (job.length == 0) {
    return cell + RightAligned(job.completed ? "Yes" : " No", kShortCellWidth);
  }
  return cell + Number(job.workDone, kShortCellWidth);
}

std::string PrerequisiteCell(const JobRecord& job) {
  std::string cell = "  ";
  for (int16_t prereq : job.prereqs) {
    cell += prereq != 0 ? Number(prereq, 4) : std::string(4, ' ');
  }
  return cell + "  ";
}

std::string ManpowerCell(const JobRecord& job) {
  std::string cell = " ";
  for (int16_t level : job.manpower) {
    cell += Number(level / 10, 4) + "." + std::to_string(level % 10);
  }
  return cell + " ";
}

std::string ColumnCell(int column, const JobRecord& job) {
  switch (column) {
    case columnNumber:
      return Number(job.number, 3);
    case columnName:
      return std::string(" ").append(LeftAligned(job.name.View(), NameWidth()));
    case columnLength:
      return LengthCell(job);
    case columnEarliestStart:
      return OptionalTimeCell(job.earliestStart);
    case columnEarly:
      return TimeCell(job.earlyStart) + TimeCell(job.earlyFinish);
    case columnLate:
      return TimeCell(job.lateStart) + TimeCell(job.lateFinish);
    case columnScheduledStart:
      return OptionalTimeCell(job.scheduledStart);
    case columnDeadline:
      return OptionalTimeCell(job.deadline);
    case columnMilestones:
      return MilestoneCell(job);
    case columnSlack:
      return Number(job.totalSlack, kShortCellWidth) + Number(job.freeSlack, kShortCellWidth);
    case columnSuccessors:
      return Number(job.successorCount, kShortCellWidth);
    case columnCosts:
      return RightAligned(TotalText(JobDirectCost(job), false), kCellWidth) +
             RightAligned(TotalText(JobManpowerCost(job), true), kCellWidth);
    case columnPrerequisites:
      return PrerequisiteCell(job);
    default:
      return ManpowerCell(job);
  }
}

/// Whether a column besides Job number, Job name and Milestones is printed: without one,
/// the table lists only the milestones.
bool OtherColumnsSelected() {
  for (int column = 0; column < kColumnCount; ++column) {
    const bool listing =
        column == columnNumber || column == columnName || column == columnMilestones;
    if (Options().columnSelected[column] && !listing) {
      return true;
    }
  }
  return false;
}

bool JobIsPrinted(int16_t number) {
  return JobIsCovered(number) &&
         (OtherColumnsSelected() || !Options().columnSelected[columnMilestones] ||
          IsMilestone(JobAt(number)));
}

std::string JobLine(const JobRecord& job) {
  std::string line;
  for (int column = 0; column < kColumnCount; ++column) {
    if (Options().columnSelected[column]) {
      line += ColumnCell(column, job);
    }
  }
  return line;
}

/// The two column heading lines become the page headings of the pages after the first.
void SetColumnHeadings() {
  std::string lines[2];
  for (int column = 0; column < kColumnCount; ++column) {
    if (Options().columnSelected[column]) {
      lines[0] += Heading(column, 0);
      lines[1] += Heading(column, 1);
    }
  }
  reportOutput.pageHeading1.Set(lines[0]);
  reportOutput.pageHeading2.Set(lines[1]);
}

void StartTable(bool headings) {
  ReportOutput& out = reportOutput;
  out.headingCount = headings ? 2 : 0;
  out.footerLines = headings ? 2 : 0;
  out.reportWidth = project.printerSetup.pageWidth;
  if (headings) {
    SetColumnHeadings();
  }
  StartReport();
  if (!headings) {
    BlankLines(project.printerSetup.topMargin);
    return;
  }
  ReportTitleBlock("TABULAR JOB REPORT", "------------------", "Prepared by ");
  BlankLines(1);
  ReportLine(out.pageHeading1.View());
  ReportLine(out.pageHeading2.View());
}

}  // namespace

void TabularJobReport() {
  ReportOutput& out = reportOutput;
  const bool headings = Options().printHeadings;
  // A bare listing on paper or in a file runs on: no pages, no footers, no Esc.
  const bool counted = headings || out.previewMode;
  StartTable(headings);
  for (int16_t n = FirstJobInRange(); n != 0 && !out.abortRequested; n = NextJobInRange(n)) {
    if (!JobIsPrinted(n)) {
      continue;
    }
    if (counted) {
      ReportLine(JobLine(JobAt(n)));
    } else {
      OutputText(JobLine(JobAt(n)));
      OutputLineEnd();
    }
  }
  if (headings) {
    SelectionLines();
  }
  if (counted && !out.abortRequested) {
    EndReport();
  }
}
