// The run sequence of a report command: the preview and the question whether to print
// it, the data directory, the output channel, the reports themselves and the clean-up.
#include <string>

#include "files/files.h"
#include "reports/reports.h"

namespace {

constexpr int kPreviewNoticeWidth = 38;

ReportOutput& out = reportOutput;

/// Asks a yes/no question on a cleared screen, the answer starting at no; false after ESC.
bool AskOnClearScreen(std::string_view question, bool& answer) {
  ClearScreen();
  toolkit.promptText.Set(question);
  toolkit.helpText.Clear();
  toolkit.statusText.Clear();
  toolkit.yesNoAnswer = false;
  bool escaped = false;
  Ask(askYesNo, 0, false, escaped);
  answer = toolkit.yesNoAnswer;
  return !escaped;
}

/// Tells how the preview is used and waits for a key; false when it was Esc.
bool PreviewNoticeAccepted() {
  const int top = toolkit.areaTop;
  ClearFromRow(top - 1);
  const char* const lines[] = {
      "While previewing this report:", "  To scroll the display, press any key",
      "  To quit previewing, press Esc", "To begin previewing, press any key"};
  for (int i = 0; i < 4; ++i) {
    ShowText(lines[i], 0, top - 1 + i, kPreviewNoticeWidth, roleInfo);
  }
  return !IsEscape(ReadOneKey());
}

void RunOneReport(int kind) {
  switch (kind) {
    case kindSummary:
      ProjectDescriptionReport();
      break;
    case kindListing:
      JobDescriptionReport();
      break;
    case kindTable:
      TabularJobReport();
      break;
    case kindGraph:
      TimeScheduleGraph();
      break;
    case kindDifData:
      WriteDifFile();
      break;
    default:
      break;
  }
}

/// The reports of the kind into the open output; "All" runs the four in turn until one
/// is aborted.
void RunKind(int kind) {
  if (kind != kindAll) {
    RunOneReport(kind);
    return;
  }
  for (int report = kindSummary; report <= kindGraph && !out.abortRequested; ++report) {
    RunOneReport(report);
  }
}

void Preview(int kind) {
  StartPreviewConsole();
  RunKind(kind);
  out.pageNumber = 1;
  CloseOutputChannel();
  out.abortRequested = false;
  bool print = false;
  out.printAfterPreview = AskOnClearScreen("Do you want to print it?", print) && print;
}

void Print(int kind) {
  out.outputError = 0;
  bool inDataDirectory = false;
  if (!IsDeviceName(project.printerSetup.printerFile.View()) || kind == kindDifData) {
    out.outputError = static_cast<int16_t>(EnterDataDirectory());
    inDataDirectory = out.outputError == 0;
  }
  if (out.outputError == 0) {
    if (kind != kindDifData) {
      OpenOutputChannel();
    }
    out.paperAligned = false;
    if (!out.abortRequested) {
      RunKind(kind);
    }
  }
  // The page in progress when the run was cut short is finished.
  if (out.abortRequested && out.ejectEnabled && out.lineOnPage != 1) {
    EjectPage();
  }
  CloseOutputChannel();
  if (inDataDirectory) {
    LeaveDataDirectory();
  }
}

/// Every report command starts from here: nothing open, page 1, no abort, no error.
void StartCommand(int kind) {
  out.outputOpen = false;
  out.previewMode = false;
  out.pageNumber = 1;
  out.allReports = kind == kindAll;
  out.abortRequested = false;
  out.outputError = 0;
  out.paperAligned = false;
  out.ejectEnabled = true;
  out.printAfterPreview = false;
  SetDefaultPageHeadings();
}

/// Puts the job list into the order chosen for the report when it is not in it yet.
void ApplyChosenOrder() {
  if (reportOptions.sortOrder != reportOptions.appliedOrder) {
    SortJobs(reportOptions.sortOrder);
    ClearScreen();
  }
}

}  // namespace

void RunReports(int kind) {
  StartCommand(kind);
  bool preview = false;
  if (kind != kindDifData && kind != kindAll) {
    if (!AskOnClearScreen("Do you want to preview on the screen?", preview)) {
      return;
    }
    if (preview) {
      if (!PreviewNoticeAccepted()) {
        return;
      }
      ClearScreen();
    }
  }
  ApplyChosenOrder();
  if (preview) {
    Preview(kind);
  }
  if (!preview || out.printAfterPreview) {
    Print(kind);
  }
}

void RunReportsToText(int kind, std::string& text) {
  StartCommand(kind);
  ApplyChosenOrder();
  OutputChannel& channel = out.channel;
  channel.toDevice = false;
  channel.status = 0;
  channel.pendingCount = 0;
  channel.memory = &text;
  out.outputOpen = true;
  if (kind == kindDifData) {
    WriteDifData();
  } else {
    RunKind(kind);
  }
  if (out.abortRequested && out.ejectEnabled && out.lineOnPage != 1) {
    EjectPage();
  }
  CloseOutputChannel();
  channel.memory = nullptr;
}

void BuildRevisionLine() {
  std::string line = "Revision " + std::to_string(project.header.revisionNumber) + ", " +
                     DateText(project.today) + ", File ";
  line +=
      project.projectFileName.Empty() ? std::string("is not named") : project.projectFileName.Str();
  out.revisionLine.Set(line);
}

void SetDefaultPageHeadings() {
  out.pageHeading1.Set(project.header.title.View());
  out.pageHeading2.Set(out.revisionLine.View());
  out.pageHeading3.Clear();
}
