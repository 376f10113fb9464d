#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "reports_test.h"

using keys::Enter;
using keys::Esc;

namespace {

class RunReportsTest : public ReportsTest {
 protected:
  // The reference texts are split into pages by this count, so the helpers that use it hold for
  // the default page setup and not for a changed page length.
  static constexpr int kPageLength = 66;

  /// Twenty jobs in a chain: enough for a job description report of several pages.
  void SetUp() override {
    ReportsTest::SetUp();
    for (int16_t n = 1; n <= 20; ++n) {
      JobRecord& job = n == 1 ? AddJob(n, 3) : AddJob(n, 2, {static_cast<int16_t>(n - 1)});
      // The dates are set by hand, without a scheduling run: job n starts at 1 + 2 * (n - 1), so
      // job 1 starts at 1 and job 20 at 39. Early and late dates are equal.
      job.earlyStart = job.lateStart = static_cast<int16_t>(1 + 2 * (n - 1));
      job.earlyFinish = job.lateFinish = static_cast<int16_t>(job.earlyStart + job.length);
    }
    // This has to follow the jobs, because entering the options derives values from them, such as
    // the width of the name column.
    EnterReportOptions();
  }

  std::string Row(size_t mark, int row) const {
    return HeadlessPlatform::RowText(screen.ScreenAtKey(mark), row);
  }

  /// The report as the run sequence writes it into a new text file in the data
  /// directory without a preview: what the other channels are compared with.
  std::string AsTextFile(int kind) {
    // Each call takes a new name, REF1.TXT, REF2.TXT and so on, because a run refuses to write
    // over an existing file.
    const std::string name = "REF" + std::to_string(++references_) + ".TXT";
    const BoundedString<80> printerFile = project.printerSetup.printerFile;
    project.printerSetup.printerFile.Set(name);
    // A run of all reports asks no preview question; an "n" queued for it would stay behind and
    // answer a later prompt.
    if (kind != kindAll) {
      Keys("n");  // no preview
    }
    RunReports(kind);
    EXPECT_EQ(reportOutput.outputError, 0);
    // The caller's output name comes back, so a test can make a reference and then print to the
    // device it had set up.
    project.printerSetup.printerFile = printerFile;
    return FileText(StartPath(name));
  }

  /// The page numbers of the footers of a text on pages of width 79, in order.
  static std::vector<int> FooterNumbers(const std::string& text) {
    // The whole line has to match, including the blank after the last dash, so report text that
    // merely contains a number between dashes is not counted.
    static const std::regex footer(std::string(37, ' ') + "-([0-9]+)- ");
    std::vector<int> numbers;
    std::smatch match;
    for (const std::string& line : Lines(text)) {
      if (std::regex_match(line, match, footer)) {
        numbers.push_back(std::stoi(match[1]));
      }
    }
    return numbers;
  }

  // Whole pages are counted, as the division drops a remainder: 132 lines give 2 pages.
  static int PageCount(const std::string& text) {
    return static_cast<int>(Lines(text).size()) / kPageLength;
  }

  /// The first pages of a text of whole pages at the default setup.
  static std::string FirstPages(const std::string& text, int pages) {
    // Each step finds the next line end and moves past its two characters, so two pages end after
    // the 132nd line end. The text must hold at least that many lines.
    size_t end = 0;
    for (int line = 0; line < pages * kPageLength; ++line) {
      end = text.find("\r\n", end) + 2;
    }
    return text.substr(0, end);
  }

  /// The keys that scroll a whole preview of a report: Enter at every pause, one after
  /// each 20 lines shown. The screen shows the lines of the report's text file but the
  /// bottom margins, as nothing ejects a sheet there.
  static std::string PreviewScrolls(const std::string& text) {
    // Two pages of 66 lines with a bottom margin of 3 show 132 - 2 * 3 = 126 lines and pause 126 /
    // 20 = 6 times; the last 6 lines cause no pause. The count must be exact, since a spare Enter
    // would answer the print question.
    const int lines =
        static_cast<int>(Lines(text).size()) -
        static_cast<int>(FooterNumbers(text).size()) * project.printerSetup.bottomMargin;
    std::string scrolls;
    for (int pause = 0; pause < lines / 20; ++pause) {
      scrolls += Enter;
    }
    return scrolls;
  }

  // The codes must fit into the setup's array. Entries past the new count keep their old values.
  void UseSetupCodes(std::vector<int16_t> codes) {
    PrinterSetup& setup = project.printerSetup;
    setup.setupCount = static_cast<int16_t>(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
      setup.setupCodes[i] = codes[i];
    }
  }

  /// Makes LPT1: a printer whose device file is missing, with the spooler given and the
  /// arguments it takes for a raw job.
  void UseSpooledPrinter(std::vector<std::string> spooler, std::vector<std::string> raw = {}) {
    DeviceTable table = StandInDeviceTable(screen.startDir);
    table.routes[0] = {StartPath("no-lp0"), DeviceReadiness::printerPort, std::move(spooler),
                       std::move(raw)};
    SetDeviceTable(table);
  }

 private:
  int references_ = 0;
};

// ---------------------------------------------------------------------------------------
// Disk files.

TEST_F(RunReportsTest, ReportGoesToATextFileInTheDataDirectoryAndNeverOverwritesIt) {
  const std::string summary = AsTextFile(kindSummary);
  // The directory is made on the host under the start directory, which stands for the root of
  // drive B:.
  ASSERT_EQ(mkdir(StartPath("PLANS").c_str(), 0777), 0);
  project.dataPath.Set("B:\\PLANS");
  project.printerSetup.printerFile.Set("REPORT.TXT");
  Keys("n");  // no preview
  RunReports(kindSummary);
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_FALSE(FileExists(StartPath("REPORT.TXT")));
  EXPECT_EQ(FileText(StartPath("PLANS/REPORT.TXT")), summary);
  BoundedString<80> current;
  ASSERT_TRUE(GetCurrentDir(2, current));
  EXPECT_EQ(current, "");  // the directory of B: is restored

  // The second round shows that a refused run neither damages the file nor clears the way for the
  // next one.
  for (int run = 0; run < 2; ++run) {
    Keys("n");
    RunReports(kindSummary);
    EXPECT_EQ(reportOutput.outputError, 11);
    EXPECT_EQ(FileText(StartPath("PLANS/REPORT.TXT")), summary);
  }
  ShowOutputError();
  EXPECT_EQ(toolkit.errorText, "E11-Output file already exists");
}

TEST_F(RunReportsTest, AllFourReportsGoIntoOneFileWithContinuousPageNumbers) {
  int pages = 0;
  // Each report is written alone first; the sum of their pages is what the combined file must
  // have. The kinds have to be consecutive numbers for this loop.
  for (int kind = kindSummary; kind <= kindGraph; ++kind) {
    pages += PageCount(AsTextFile(kind));
  }
  project.printerSetup.singleSheets = true;     // no pause for a disk file
  UseSetupCodes({27, 64});                      // a setup string is for devices only
  const std::string all = AsTextFile(kindAll);  // no preview question, no alignment
  EXPECT_EQ(Lines(all).size(), static_cast<size_t>(pages * kPageLength));
  std::vector<int> numbers(static_cast<size_t>(pages));
  for (int page = 1; page <= pages; ++page) {
    numbers[static_cast<size_t>(page - 1)] = page;
  }
  EXPECT_EQ(FooterNumbers(all), numbers);
  // Character 27 is the first of the setup codes, so its absence shows that they were not sent.
  EXPECT_EQ(all.find('\x1b'), std::string::npos);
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
  // The limit is far below the size of the reports, so writing fails partway; the checks then
  // expect the output closed and no partial file left.
  screen.LimitDiskSpace(100);
  RunReports(kindAll);
  EXPECT_EQ(reportOutput.outputError, 8);
  EXPECT_TRUE(reportOutput.abortRequested);
  EXPECT_FALSE(reportOutput.outputOpen);
  EXPECT_FALSE(FileExists(StartPath("REPORT.TXT")));
  ShowOutputError();
  EXPECT_EQ(toolkit.errorText, "E8-No room -- insufficient space on disk");
}

// ---------------------------------------------------------------------------------------
// Devices.

TEST_F(RunReportsTest, DeviceRunAsksForAlignmentOnceAndSendsTheSetupCodesFirst) {
  const std::string all = AsTextFile(kindAll);
  UseSetupCodes({27, 64});
  size_t align = screen.KeyMark();
  // One key is enough for all four reports, as the alignment question comes once per run and not
  // once per report.
  Keys(" ");
  RunReports(kindAll);
  EXPECT_EQ(Row(align, 20), "Align the printer paper and then");
  EXPECT_EQ(Row(align, 21), "  To begin printing, press any key");
  EXPECT_EQ(Row(align, 22), "  To quit, press Esc");
  EXPECT_EQ(LowTones(), 1);
  // Codes 27 and 64 are the escape character and "@". They come once, ahead of the first page, and
  // the rest equals the disk file.
  EXPECT_EQ(FileText(DevicePath(0)), "\x1b@" + all);
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_TRUE(toolkit.errorText.Empty());
}

TEST_F(RunReportsTest, EscAtTheAlignmentQuestionPrintsNothing) {
  project.printerSetup.printerFile.Set("COM2:");
  // With a setup code defined, the empty output also shows that the codes wait until the alignment
  // question is answered.
  UseSetupCodes({27});
  Keys(Esc);
  RunReports(kindAll);
  EXPECT_EQ(FileText(DevicePath(4)), "");
  EXPECT_TRUE(reportOutput.abortRequested);
  EXPECT_FALSE(reportOutput.ejectEnabled);
}

TEST_F(RunReportsTest, SingleSheetsOnADevicePauseAfterEveryPage) {
  const std::string listing = AsTextFile(kindListing);
  // With more than two pages in the listing, stopping after page 2 really cuts the report short.
  ASSERT_GT(PageCount(listing), 2);
  project.printerSetup.singleSheets = true;
  Keys("n");  // no preview
  Keys(" ");  // alignment
  size_t pause = screen.KeyMark();
  Keys(" ");  // after page 1
  Keys(Esc);  // after page 2: the run stops
  RunReports(kindListing);
  EXPECT_EQ(Row(pause, 20), "Page completed");
  EXPECT_EQ(Row(pause, 21), "  To quit, press Esc");
  EXPECT_EQ(Row(pause, 22), "  To continue, press any key");
  // One tone is for the alignment and one for each of the two page pauses.
  EXPECT_EQ(LowTones(), 3);
  EXPECT_EQ(FileText(DevicePath(0)), FirstPages(listing, 2));
}

TEST_F(RunReportsTest, FormFeedsEndThePagesOnADevice) {
  const std::vector<std::string> lines = Lines(AsTextFile(kindListing));
  ASSERT_GT(lines.size(), static_cast<size_t>(kPageLength));
  project.printerSetup.useFormFeeds = true;
  Keys("n ");  // no preview, alignment
  RunReports(kindListing);
  // Each page ends after its footer on line 63 with a form feed instead of the blank
  // lines of the bottom margin.
  std::string expected;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t line = i % kPageLength + 1;
    if (line <= 63) {
      expected += lines[i] + "\r\n";
    }
    if (line == 63) {
      expected += "\f";
    }
  }
  EXPECT_EQ(FileText(DevicePath(0)), expected);
}

TEST_F(RunReportsTest, APrinterThatIsNotThereIsNotReady) {
  UseSpooledPrinter({});
  // No key is queued, because the run has to give up before its first question. The message is
  // shown directly, and outputError stays 0.
  RunReports(kindAll);
  EXPECT_EQ(toolkit.errorText, "E9-Printer not ready");
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_EQ(LowTones(), 0);  // no alignment question
}

// The spooler gets a text job whose pages end in form feeds, whatever the setup says, so
// that it breaks them where the report does on its own paper; with a setup string the
// job is raw and holds the bytes a printer's device file would get.
TEST_F(RunReportsTest, WithoutTheDeviceFileTheSpoolerTakesTheOutput) {
  const std::string padded = AsTextFile(kindAll);
  project.printerSetup.useFormFeeds = true;
  const std::string fed = AsTextFile(kindAll);
  project.printerSetup.useFormFeeds = false;
  ASSERT_NE(fed, padded);
  const std::string spooled = StartPath("spooled");
  const std::string script = "echo \"$*\" >" + StartPath("arguments") + "; cat >" + spooled;
  UseSpooledPrinter({"sh", "-c", script, "lp", "-s"}, {"-o", "raw"});
  Keys(" ");
  RunReports(kindAll);
  EXPECT_EQ(FileText(spooled), fed);
  EXPECT_EQ(FileText(StartPath("arguments")), "-s\n");
  EXPECT_TRUE(toolkit.errorText.Empty());

  UseSetupCodes({27, 69});
  Keys(" ");
  RunReports(kindAll);
  const std::string raw = FileText(spooled);
  EXPECT_EQ(FileText(StartPath("arguments")), "-s -o raw\n");
  SetDeviceTable(StandInDeviceTable(screen.startDir));
  Keys(" ");
  RunReports(kindAll);
  EXPECT_EQ(raw, FileText(DevicePath(0)));
  EXPECT_EQ(raw,
            "\x1b"
            "E" +
                padded);
}

TEST_F(RunReportsTest, ASpoolerThatRefusesTheJobIsReportedWithItsReason) {
  UseSpooledPrinter(
      {"sh", "-c", "cat >/dev/null; echo 'lp: Error - No default destination.' >&2; exit 1"});
  Keys("n ");
  RunReports(kindTable);
  EXPECT_EQ(toolkit.errorText, "E9-Printer not ready");
  EXPECT_EQ(toolkit.errorDetail, "lp: Error - No default destination.");
}

// The tee command creates its file even for empty input, so a missing file shows that the spooler
// was not started.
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
  const std::string scrolls = PreviewScrolls(AsTextFile(kindListing));
  size_t question = screen.KeyMark();
  Keys("y");
  size_t notice = screen.KeyMark();
  Keys(" ");
  Keys(scrolls);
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
  // The device file does not even exist, so the preview did not open the device.
  EXPECT_FALSE(FileExists(DevicePath(0)));
  EXPECT_EQ(LowTones(), 0);
}

TEST_F(RunReportsTest, PrintingAfterThePreviewStartsAgainAtPageOne) {
  const std::string table = AsTextFile(kindTable);
  // The "y" asks for the preview and the space passes the notice.
  Keys("y ");
  Keys(PreviewScrolls(table));
  Keys("y");  // print it
  Keys(" ");  // alignment
  RunReports(kindTable);
  EXPECT_EQ(FileText(DevicePath(0)), table);
}

TEST_F(RunReportsTest, PreviewShowsTheFooterOnTheScreen) {
  project.printerSetup.pageLength = 20;
  project.printerSetup.topMargin = 0;
  project.printerSetup.bottomMargin = 0;
  Keys("y ");
  size_t pause = screen.KeyMark();
  Keys(Esc);  // the pause after the twentieth line, the footer
  Keys("n");
  RunReports(kindSummary);
  EXPECT_EQ(Row(pause, 18), "");
  EXPECT_EQ(Row(pause, 19), std::string(37, ' ') + "-1-");
  EXPECT_EQ(Row(pause, 20), "");
}

TEST_F(RunReportsTest, EscAtTheQuestionsEndsTheCommandWithoutOutput) {
  // The first case stops at the preview question, the second at the notice that follows it.
  // Neither has a key for the print question, which is not expected here.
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
  // Esc at a pause ends just the preview, so it must not leave the run marked as aborted.
  EXPECT_FALSE(reportOutput.abortRequested);
}

TEST_F(RunReportsTest, RevisionLineAndDefaultPageHeadings) {
  project.header.revisionNumber = 12;
  // Month and day are padded to two places, which gives " 3/ 5/85" and the double blank after the
  // comma.
  project.today = Date{3, 5, 85};
  BuildRevisionLine();
  EXPECT_EQ(reportOutput.revisionLine, "Revision 12,  3/ 5/85, File is not named");
  project.projectFileName.Set("BRIDGE.DAT");
  BuildRevisionLine();
  EXPECT_EQ(reportOutput.revisionLine, "Revision 12,  3/ 5/85, File BRIDGE.DAT");
  // Old text is put in first to show that the default headings clear the third line.
  reportOutput.pageHeading3.Set("left over");
  SetDefaultPageHeadings();
  EXPECT_EQ(reportOutput.pageHeading1, "Bridge");
  EXPECT_EQ(reportOutput.pageHeading2, "Revision 12,  3/ 5/85, File BRIDGE.DAT");
  EXPECT_EQ(reportOutput.pageHeading3, "");
}

}  // namespace
