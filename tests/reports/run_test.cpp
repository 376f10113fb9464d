#include <string>
#include <sys/stat.h>
#include <vector>

#include "reports_test.h"

using keys::Enter;
using keys::Esc;

namespace {

class RunReportsTest : public ReportsTest {
 protected:
  std::string Row(size_t mark, int row) const {
    return HeadlessPlatform::RowText(screen.ScreenAtKey(mark), row);
  }

  /// A page of the report frames at the default setup: blank lines, the footer on line
  /// 63 and the bottom margin.
  static std::string FramePage(int page) {
    std::string text;
    for (int line = 1; line <= 66; ++line) {
      text += (line == 63 ? Footer79(page) : std::string(" ")) + "\r\n";
    }
    return text;
  }

  void UseSetupCodes(std::vector<int16_t> codes) {
    PrinterSetup& setup = project.printerSetup;
    setup.setupCount = static_cast<int16_t>(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
      setup.setupCodes[i] = codes[i];
    }
  }

  /// Makes LPT1: a printer whose device file is missing, with the spooler given.
  void UseSpooledPrinter(std::vector<std::string> spooler) {
    DeviceTable table = StandInDeviceTable(screen.startDir);
    table.routes[0] = {StartPath("no-lp0"), DeviceReadiness::printerPort, std::move(spooler)};
    SetDeviceTable(table);
  }
};

// ---------------------------------------------------------------------------------------
// Disk files.

TEST_F(RunReportsTest, ReportGoesToATextFileInTheDataDirectoryAndNeverOverwritesIt) {
  ASSERT_EQ(mkdir(StartPath("PLANS").c_str(), 0777), 0);
  project.dataPath.Set("B:\\PLANS");
  project.printerSetup.printerFile.Set("REPORT.TXT");
  Keys("n");  // no preview
  RunReports(kindSummary);
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_FALSE(FileExists(StartPath("REPORT.TXT")));
  const std::string first = FileText(StartPath("PLANS/REPORT.TXT"));
  EXPECT_EQ(first, FramePage(1));
  BoundedString<80> current;
  ASSERT_TRUE(GetCurrentDir(2, current));
  EXPECT_EQ(current, "");  // the directory of B: is restored

  for (int run = 0; run < 2; ++run) {
    Keys("n");
    RunReports(kindSummary);
    EXPECT_EQ(reportOutput.outputError, 11);
    EXPECT_EQ(FileText(StartPath("PLANS/REPORT.TXT")), first);
  }
  ShowOutputError();
  EXPECT_EQ(toolkit.errorText, "E11-Output file already exists");
}

TEST_F(RunReportsTest, AllFourReportsGoIntoOneFileWithContinuousPageNumbers) {
  project.printerSetup.printerFile.Set("ALL.TXT");
  project.printerSetup.singleSheets = true;  // no pause for a disk file
  UseSetupCodes({27, 64});                   // a setup string is for devices only
  RunReports(kindAll);                       // no preview question, no alignment
  EXPECT_EQ(FileText(StartPath("ALL.TXT")),
            FramePage(1) + FramePage(2) + FramePage(3) + FramePage(4));
  EXPECT_EQ(LowTones(), 0);
}

TEST_F(RunReportsTest, DataDirectoryThatCannotBeEnteredIsAnIllegalDeviceName) {
  project.dataPath.Set("B:\\NOWHERE");
  project.printerSetup.printerFile.Set("REPORT.TXT");
  Keys("n");
  RunReports(kindSummary);
  EXPECT_EQ(reportOutput.outputError, 2);
  ShowOutputError();
  EXPECT_EQ(toolkit.errorText, "E2-Illegal device name");
}

TEST_F(RunReportsTest, AFullDiskStopsTheReportAndIsReported) {
  project.printerSetup.printerFile.Set("REPORT.TXT");
  screen.LimitDiskSpace(100);
  RunReports(kindAll);
  EXPECT_EQ(reportOutput.outputError, 8);
  EXPECT_TRUE(reportOutput.abortRequested);
  EXPECT_FALSE(reportOutput.outputOpen);
  EXPECT_EQ(FileText(StartPath("REPORT.TXT")).size(), 100u);
  ShowOutputError();
  EXPECT_EQ(toolkit.errorText, "E8-No room -- insufficient space on disk");
}

// ---------------------------------------------------------------------------------------
// Devices.

TEST_F(RunReportsTest, DeviceRunAsksForAlignmentOnceAndSendsTheSetupCodesFirst) {
  UseSetupCodes({27, 64});
  size_t align = screen.KeyMark();
  Keys(" ");
  RunReports(kindAll);
  EXPECT_EQ(Row(align, 20), "Align the printer paper and then");
  EXPECT_EQ(Row(align, 21), "  To begin printing, press any key");
  EXPECT_EQ(Row(align, 22), "  To quit, press Esc");
  EXPECT_EQ(LowTones(), 1);
  EXPECT_EQ(FileText(DevicePath(0)),
            "\x1b@" + FramePage(1) + FramePage(2) + FramePage(3) + FramePage(4));
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_TRUE(toolkit.errorText.Empty());
}

TEST_F(RunReportsTest, EscAtTheAlignmentQuestionPrintsNothing) {
  project.printerSetup.printerFile.Set("COM2:");
  UseSetupCodes({27});
  Keys(Esc);
  RunReports(kindAll);
  EXPECT_EQ(FileText(DevicePath(4)), "");
  EXPECT_TRUE(reportOutput.abortRequested);
  EXPECT_FALSE(reportOutput.ejectEnabled);
}

TEST_F(RunReportsTest, SingleSheetsOnADevicePauseAfterEveryPage) {
  project.printerSetup.singleSheets = true;
  Keys(" ");  // alignment
  size_t pause = screen.KeyMark();
  Keys(" ");  // after page 1
  Keys(Esc);  // after page 2: the run stops
  RunReports(kindAll);
  EXPECT_EQ(Row(pause, 20), "Page completed");
  EXPECT_EQ(Row(pause, 21), "  To quit, press Esc");
  EXPECT_EQ(Row(pause, 22), "  To continue, press any key");
  EXPECT_EQ(LowTones(), 3);
  EXPECT_EQ(FileText(DevicePath(0)), FramePage(1) + FramePage(2));
}

TEST_F(RunReportsTest, FormFeedsEndThePagesOnADevice) {
  project.printerSetup.useFormFeeds = true;
  Keys(" ");
  RunReports(kindAll);
  std::string page;
  for (int line = 1; line <= 63; ++line) {
    page += (line == 63 ? Footer79(0) : std::string(" ")) + "\r\n";
  }
  std::string expected;
  for (int n = 1; n <= 4; ++n) {
    std::string numbered = page;
    numbered.replace(numbered.find("-0-"), 3, "-" + std::to_string(n) + "-");
    expected += numbered + "\f";
  }
  EXPECT_EQ(FileText(DevicePath(0)), expected);
}

TEST_F(RunReportsTest, APrinterThatIsNotThereIsNotReady) {
  UseSpooledPrinter({});
  RunReports(kindAll);
  EXPECT_EQ(toolkit.errorText, "E9-Printer not ready");
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_EQ(LowTones(), 0);  // no alignment question
}

TEST_F(RunReportsTest, WithoutTheDeviceFileTheSpoolerTakesTheOutput) {
  const std::string spooled = StartPath("spooled");
  UseSpooledPrinter({"tee", spooled});
  Keys(" ");
  RunReports(kindAll);
  EXPECT_EQ(FileText(spooled), FramePage(1) + FramePage(2) + FramePage(3) + FramePage(4));
  EXPECT_TRUE(toolkit.errorText.Empty());
}

TEST_F(RunReportsTest, ASpoolerThatRefusesTheJobIsReported) {
  UseSpooledPrinter({"false"});
  Keys(" ");
  RunReports(kindAll);
  EXPECT_EQ(toolkit.errorText, "E9-Printer not ready");
}

TEST_F(RunReportsTest, NothingIsSpooledWhenNothingWasPrinted) {
  const std::string spooled = StartPath("spooled");
  UseSpooledPrinter({"tee", spooled});
  Keys(Esc);  // at the alignment question
  RunReports(kindAll);
  EXPECT_FALSE(FileExists(spooled));
}

// ---------------------------------------------------------------------------------------
// Preview.

TEST_F(RunReportsTest, PreviewThenNoPrintsNothing) {
  size_t question = screen.KeyMark();
  Keys("y");
  size_t notice = screen.KeyMark();
  Keys(" ");
  Keys(Enter + Enter + Enter);  // the pauses after 20, 40 and 60 lines
  size_t print = screen.KeyMark();
  Keys("n");
  RunReports(kindListing);

  EXPECT_EQ(Row(question, 20), "Do you want to preview on the screen?");
  EXPECT_EQ(Row(notice, 19), "While previewing this report:");
  EXPECT_EQ(Row(notice, 20), "  To scroll the display, press any key");
  EXPECT_EQ(Row(notice, 21), "  To quit previewing, press Esc");
  EXPECT_EQ(Row(notice, 22), "To begin previewing, press any key");
  EXPECT_EQ(Row(print, 20), "Do you want to print it?");
  EXPECT_EQ(Row(print, 0), "");
  EXPECT_FALSE(FileExists(DevicePath(0)));
  EXPECT_EQ(LowTones(), 0);
}

TEST_F(RunReportsTest, PrintingAfterThePreviewStartsAgainAtPageOne) {
  Keys("y ");
  Keys(Enter + Enter + Enter);
  Keys("y");  // print it
  Keys(" ");  // alignment
  RunReports(kindTable);
  EXPECT_EQ(FileText(DevicePath(0)), FramePage(1));
}

TEST_F(RunReportsTest, PreviewShowsTheFooterOnTheScreen) {
  project.printerSetup.pageLength = 20;
  project.printerSetup.topMargin = 0;
  project.printerSetup.bottomMargin = 0;
  Keys("y ");
  size_t pause = screen.KeyMark();
  Keys(Enter);  // the pause after the twentieth line, the footer
  Keys("n");
  RunReports(kindGraph);
  EXPECT_EQ(Row(pause, 18), "");
  EXPECT_EQ(Row(pause, 19), std::string(37, ' ') + "-1-");
  EXPECT_EQ(Row(pause, 20), "");
}

TEST_F(RunReportsTest, EscAtTheQuestionsEndsTheCommandWithoutOutput) {
  const std::string cases[] = {Esc, "y" + Esc};
  for (const std::string& k : cases) {
    Keys(k);
    RunReports(kindSummary);
  }
  EXPECT_FALSE(FileExists(DevicePath(0)));
}

TEST_F(RunReportsTest, EscDuringThePreviewStillAsksWhetherToPrint) {
  Keys("y " + Esc);  // Esc at the first pause
  size_t print = screen.KeyMark();
  Keys("n");
  RunReports(kindSummary);
  EXPECT_EQ(Row(print, 20), "Do you want to print it?");
  EXPECT_FALSE(reportOutput.abortRequested);
}


TEST_F(RunReportsTest, RevisionLineAndDefaultPageHeadings) {
  project.header.revisionNumber = 12;
  project.today = Date{3, 5, 85};
  BuildRevisionLine();
  EXPECT_EQ(reportOutput.revisionLine, "Revision 12,  3/ 5/85, File is not named");
  project.projectFileName.Set("BRIDGE.DAT");
  BuildRevisionLine();
  EXPECT_EQ(reportOutput.revisionLine, "Revision 12,  3/ 5/85, File BRIDGE.DAT");
  reportOutput.pageHeading3.Set("left over");
  SetDefaultPageHeadings();
  EXPECT_EQ(reportOutput.pageHeading1, "Bridge");
  EXPECT_EQ(reportOutput.pageHeading2, "Revision 12,  3/ 5/85, File BRIDGE.DAT");
  EXPECT_EQ(reportOutput.pageHeading3, "");
}

}  // namespace
