// The page writer: every report writes its lines through it, and it counts them, puts
// the margins, page headings and footers on every page, ejects the sheets, pauses the
// preview every screenful and notices Esc.
#include <string>

#include "reports/reports.h"

namespace {

// The count starts at 1 and rises after each line, so the first pause comes once 20 lines are out.
constexpr int kPreviewScreenful = 20;
constexpr int kPauseWidth = 28;
constexpr int kAlignWidth = 34;

ReportOutput& out = reportOutput;

const PrinterSetup& Setup() {
  return project.printerSetup;
}

/// The last line of a page's body.
int BodyEnd() {
  return Setup().pageLength - Setup().bottomMargin - out.footerLines;
}

int FooterLine() {
  return Setup().pageLength - Setup().bottomMargin;
}

/// A line the page writer makes itself: the text, one blank, the end of line.
void WriterLine(std::string_view text) {
  OutputText(text);
  OutputText(" ");
  OutputLineEnd();
}

void BlankLine() {
  WriterLine("");
}

/// Shows up to three lines from the top of the prompt area in the "Info" role.
void ShowNotice(const char* const (&lines)[3], int width) {
  ClearFromRow(toolkit.areaTop);
  Beep(3);
  for (int i = 0; i < 3; ++i) {
    ShowText(lines[i], 0, toolkit.areaTop + i, width, roleInfo);
  }
}

bool DeviceOpen() {
  return out.outputOpen && out.channel.toDevice;
}

/// Whether the output goes to the spooler as text it converts for the printer: a page
/// break then is a form feed, so that pages break where the report's do on any paper.
bool SpooledText() {
  return DeviceOpen() && out.channel.device.spooled && !out.channel.device.raw;
}

void WriteSetupString() {
  const PrinterSetup& setup = Setup();
  std::string codes;
  int count = setup.setupCount < 8 ? setup.setupCount : 8;
  for (int i = 0; i < count; ++i) {
    codes.push_back(static_cast<char>(setup.setupCodes[i] & 0xFF));
  }
  OutputText(codes);
}

std::string FooterText() {
  return RightAligned("-", out.reportWidth / 2 - 1) + std::to_string(out.pageNumber) + "-";
}

std::string_view HeadingOfLine(int line) {
  switch (line - Setup().topMargin) {
    case 1:
      return out.pageHeading1.View();
    case 2:
      return out.pageHeading2.View();
    case 3:
      return out.pageHeading3.View();
    default:
      return "";
  }
}

}  // namespace

// A special key arrives as 0 followed by a second code. Both are read here, or the second would be
// taken for the next key press.
uint8_t ReadOneKey() {
  uint8_t ch = ReadKey();
  if (ch == 0) {
    ReadKey();
  }
  return ch;
}

// Reads only when a key is waiting, so printing never stops here; a key other than Esc is used up
// and ignored.
void NoticeEscape() {
  if (KeyWaiting() && IsEscape(ReadOneKey())) {
    out.abortRequested = true;
  }
}

void TakeChannelError() {
  OutputChannel& channel = out.channel;
  if (out.outputError == 0 && channel.status != 0) {
    out.outputError = static_cast<int16_t>(FileErrorNumber(channel.status));
    channel.status = 0;
  }
  if (out.outputError != 0) {
    out.abortRequested = true;
  }
}

void StartReport() {
  bool aligning = DeviceOpen() && !out.paperAligned;
  if (aligning) {
    const char* const lines[3] = {"Align the printer paper and then",
                                  "  To begin printing, press any key", "  To quit, press Esc"};
    ShowNotice(lines, kAlignWidth);
    if (IsEscape(ReadOneKey())) {
      // Nothing has been printed yet, so page ejection is switched off along with the abort.
      out.ejectEnabled = false;
      out.abortRequested = true;
      return;
    }
    out.ejectEnabled = true;
    out.paperAligned = true;
  }
  // lineOnPage is the number of the line about to be written, not of the last one written.
  out.lineOnPage = 1;
  out.previewLineCount = 1;
  // The printer is set up once, right after the paper was aligned: the later reports of
  // the same run print on with that setup.
  if (aligning && Setup().setupCount > 0) {
    WriteSetupString();
  }
}

// Ends a body line and breaks the page when the body is full. PageTop and PageBottom call
// CountLine instead, since a page break inside a page break would recurse.
void EndLine() {
  TakeChannelError();
  CountLine();
  if (out.lineOnPage > BodyEnd()) {
    NewPage();
  }
}

void CountLine() {
  ++out.lineOnPage;
  ++out.previewLineCount;
  TakeChannelError();
  // Enter allows another screenful. Any other key but Esc leaves the count above the limit, so the
  // preview pauses again after the very next line.
  if (out.previewMode && out.previewLineCount > kPreviewScreenful && !out.abortRequested) {
    uint8_t key = ReadOneKey();
    if (IsEscape(key)) {
      out.abortRequested = true;
    } else if (key == kEnter) {
      out.previewLineCount = 1;
    }
  }
  NoticeEscape();
}

void BlankLines(int n) {
  for (int i = 0; i < n && !out.abortRequested; ++i) {
    int16_t page = out.pageNumber;
    BlankLine();
    EndLine();
    // The rest of a gap is dropped at a page break, so a new page does not begin with leftover
    // blank lines.
    if (out.pageNumber != page) {
      return;
    }
  }
}

void CenteredLine(std::string_view text) {
  int length = static_cast<int>(text.size());
  // A 22-character title on a width of 80 is aligned to 22 + 29 = 51 columns. The line is not
  // counted here; the caller must follow with EndLine.
  OutputText(RightAligned(text, length + (out.reportWidth - length) / 2));
  OutputText(" ");
  OutputLineEnd();
}

void KeepTogether(int n) {
  if (out.lineOnPage + n - 1 > BodyEnd()) {
    NewPage();
  }
}

// The footer prints pageNumber, so the number rises only after PageBottom. PageTop comes last
// because it counts on from the line EjectPage resets.
void NewPage() {
  PageBottom();
  if (out.ejectEnabled) {
    EjectPage();
  }
  ++out.pageNumber;
  PageTop();
}

// Closes the last page without starting another, and leaves the number ready for a following
// report.
void EndReport() {
  PageBottom();
  if (out.ejectEnabled) {
    EjectPage();
  }
  ++out.pageNumber;
}

void PageTop() {
  while (out.lineOnPage <= Setup().topMargin && !out.abortRequested) {
    BlankLine();
    CountLine();
  }
  while (out.lineOnPage <= Setup().topMargin + out.headingCount && !out.abortRequested) {
    WriterLine(HeadingOfLine(out.lineOnPage));
    CountLine();
  }
}

void PageBottom() {
  // Pads a short page with blank lines so that the footer lands on its fixed line.
  while (out.lineOnPage <= BodyEnd() && !out.abortRequested) {
    BlankLine();
    CountLine();
  }
  while (out.lineOnPage <= FooterLine() && !out.abortRequested) {
    WriterLine(out.lineOnPage == FooterLine() ? FooterText() : "");
    CountLine();
  }
}

void EjectPage() {
  if (out.outputOpen) {
    if (out.lineOnPage != 1) {
      if (Setup().useFormFeeds || SpooledText()) {
        OutputText("\f");
      } else {
        for (int line = out.lineOnPage; line <= Setup().pageLength; ++line) {
          BlankLine();
        }
      }
    }
    if (out.channel.toDevice && Setup().singleSheets) {
      const char* const lines[3] = {"Page completed", "  To quit, press Esc",
                                    "  To continue, press any key"};
      ShowNotice(lines, kPauseWidth);
      if (IsEscape(ReadOneKey())) {
        out.abortRequested = true;
      }
    }
  }
  out.lineOnPage = 1;
}

void ReportTitleBlock(std::string_view title, std::string_view underline,
                      std::string_view preparedBy) {
  if (out.abortRequested) {
    return;
  }
  BlankLines(Setup().topMargin);
  for (std::string_view line :
       {title, underline, project.header.title.View(), out.revisionLine.View()}) {
    CenteredLine(line);
    EndLine();
  }
  if (project.reporterName.Empty()) {
    // The blank line stands in for the name line, so the title block keeps its height.
    BlankLines(1);
    return;
  }
  CenteredLine(std::string(preparedBy) + project.reporterName.Str());
  EndLine();
}

void SelectionLines() {
  if (out.abortRequested) {
    return;
  }
  const ReportOptions& options = reportOptions;
  BlankLines(1);
  ReportLine("Sorting order is " + options.sortOrderName.Str());
  std::string range = options.firstJob == 0
                          ? "From the first job"
                          : "From job " + RightAligned(std::to_string(options.firstJob), 14);
  range += options.lastJob == 0 ? " to the last job "
                                : " to job " + RightAligned(std::to_string(options.lastJob), 14);
  ReportLine(range);
  const bool oneSkill = options.skillFilter >= 1 && options.skillFilter <= kSkillCount;
  ReportLine(oneSkill ? "Only jobs using " + project.header.skills[options.skillFilter].title.Str()
                      : std::string("Jobs using all skills"));
}
