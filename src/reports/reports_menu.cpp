// The Reports menu: the entrance to every report, the printer setup and the DIF export.
// While it is up, each job's position holds its place in the list order of the moment the
// menu was entered, which is what "Current order" sorts back to.
#include <algorithm>
#include <string>

#include "reports/reports.h"

CalendarTables reportCalendar;

namespace {

constexpr int kMenuTop = 20;
constexpr int kMinNameWidth = 5;
constexpr int kJobNameColumn = 1;

/// The Job name column is as wide as the longest job name, at least five.
int16_t LongestJobName() {
  size_t longest = kMinNameWidth;
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    longest = std::max<size_t>(longest, JobAt(n).name.length);
  }
  return static_cast<int16_t>(longest);
}

/// Numbers the jobs' positions 1, 2, ... along one of the two orders.
void NumberPositions(JobOrder order) {
  int16_t place = 0;
  for (int16_t n = NextJob(order, 0); n != 0; n = NextJob(order, n)) {
    project.jobTable[static_cast<size_t>(n)].position = ++place;
  }
}

void FillReportsMenu() {
  ClearMenuSlots();
  SetMenuSlot(kindSummary, "Summary", "Project description report");
  SetMenuSlot(kindListing, "Listing", "Job description report");
  SetMenuSlot(kindTable, "Table", "Tabular job report");
  SetMenuSlot(kindGraph, "Graph", "Time schedule graph");
  SetMenuSlot(kindAll, "All", "All four reports");
  SetMenuSlot(kindPrintsetup, "Printsetup", "Printer setup data");
  SetMenuSlot(kindDifData, "DIF data", "Project data in DIF format");
  SetMenuSlot(kindQuit, "Quit", "Quit and return to the main menu");
}

/// Asks, when a job order was chosen, whether the list goes back to the order it had on
/// entry (the default, also after ESC). Keeping the chosen order changes the project.
void AskRestoreOrder() {
  ReportOptions& options = reportOptions;
  if (options.sortOrder == kCurrentOrder) {
    return;
  }
  toolkit.statusText.Set("Job order is " + options.sortOrderName.Str());
  toolkit.promptText.Set("Want to restore the original job order?");
  toolkit.helpText.Clear();
  ClearFromRow(toolkit.areaTop);
  Beep(1);
  toolkit.yesNoAnswer = true;
  bool escaped = false;
  Ask(askYesNo, 0, false, escaped);
  if (escaped || toolkit.yesNoAnswer) {
    options.sortOrder = kCurrentOrder;
  } else {
    project.header.projectChanged = true;
  }
}

void RunReportCommand(int16_t choice) {
  switch (choice) {
    case kindSummary:
    case kindAll:
      RunReports(choice);
      ShowOutputError();
      break;
    case kindListing:
    case kindTable:
    case kindGraph:
    case kindDifData:
      if (ReportOptionsForm(choice)) {
        RunReports(choice);
        ShowOutputError();
      }
      break;
    case kindPrintsetup:
      PrinterSetupForm();
      break;
    default:
      break;
  }
}

}  // namespace

std::string DefaultDifFileName(std::string_view projectFileName) {
  if (projectFileName.empty()) {
    return "DIFDATA.DIF";
  }
  std::string name(projectFileName);
  size_t dat = name.find(".DAT");
  if (dat != std::string::npos) {
    name.erase(dat, 4);
  }
  return name + ".DIF";
}

void EnterReportOptions() {
  reportOptions = ReportOptions{};
  ForgetProjectTotals();  // the jobs may have changed since the last visit
  reportOptions.columnWidth[kJobNameColumn] = LongestJobName();
  BuildRevisionLine();
  reportOptions.difFileName.Set(DefaultDifFileName(project.projectFileName.View()));
  buildCalendarTables(reportCalendar);
  NumberPositions(JobOrder::list);
}

void LeaveReportOptions() {
  if (reportOptions.sortOrder != reportOptions.appliedOrder) {
    SortJobs(reportOptions.sortOrder);
  }
  NumberPositions(JobOrder::schedule);
}

void ReportsMenu() {
  EnterReportOptions();
  int16_t choice = kindSummary;
  while (true) {
    ClearScreen();
    ShowText(" Reports Menu ", 33, 0, 14, roleTitle);
    toolkit.areaTop = kMenuTop;
    toolkit.statusText.Clear();
    FillReportsMenu();
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    if (choice == kindQuit) {
      AskRestoreOrder();
      break;
    }
    RunReportCommand(choice);
  }
  LeaveReportOptions();
}
