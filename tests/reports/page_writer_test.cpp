#include <cstdio>
#include <string>
#include <vector>

#include "reports_test.h"

namespace {

class PageWriterTest : public ReportsTest {
 protected:
  /// A report of `lines` body lines "L1", "L2", ... printed to PAGES.TXT in the data
  /// directory; returns the file's text.
  std::string PrintBodyLines(int lines) {
    // The printer file must be named before the channel is opened.
    project.printerSetup.printerFile.Set("PAGES.TXT");
    EXPECT_TRUE(OpenOutputChannel());
    StartReport();
    // The text of a line is its own number, so a test can tell which body line landed where. The
    // loop has to look at the abort flag itself.
    for (int i = 1; i <= lines && !reportOutput.abortRequested; ++i) {
      OutputText("L" + std::to_string(i));
      OutputLineEnd();
      EndLine();
    }
    EndReport();
    // Closing comes before reading, so that the text on disk is complete.
    CloseOutputChannel();
    return FileText(StartPath("PAGES.TXT"));
  }

  /// File line numbers (from 1) of the lines that equal text.
  static std::vector<int> LinesEqualTo(const std::vector<std::string>& lines,
                                       const std::string& text) {
    std::vector<int> found;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == text) {
        found.push_back(static_cast<int>(i) + 1);
      }
    }
    return found;
  }
};

TEST_F(PageWriterTest, PageArithmeticOverLengthMarginsFooterAndFormFeeds) {
  struct Case {
    const char* name;
    int pageLength, topMargin, bottomMargin, footerLines, headingCount;
    bool formFeeds;
    int bodyLines;
    int lastOnPage1;           // the body line that ends page 1
    int lineOfFirstOnPage2;    // file line of the next body line
    std::vector<int> footers;  // file lines of the page footers
    int totalLines;            // lines of the file (a form feed begins a line)
  };
  const Case cases[] = {
      {"default 66/3/3", 66, 3, 3, 2, 0, false, 70, 61, 66 + 4, {63, 66 + 63}, 132},
      {"bottom margin 1", 66, 3, 1, 2, 0, false, 70, 63, 66 + 4, {65, 66 + 65}, 132},
      {"headings below the top margin", 66, 3, 3, 2, 3, false, 70, 61, 66 + 7, {63, 129}, 132},
      {"no margins", 20, 0, 0, 2, 0, false, 30, 18, 21, {20, 40}, 40},
      {"no footer", 66, 3, 3, 0, 0, false, 70, 63, 66 + 4, {}, 132},
      // A form feed follows the footer and the next page starts on the same line.
      {"form feeds", 66, 3, 3, 2, 0, true, 70, 61, 63 + 4, {63, 126}, 127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterSetup& setup = project.printerSetup;
    setup.pageLength = static_cast<int16_t>(c.pageLength);
    setup.topMargin = static_cast<int16_t>(c.topMargin);
    setup.bottomMargin = static_cast<int16_t>(c.bottomMargin);
    setup.useFormFeeds = c.formFeeds;
    // The reset comes first; done later, it could undo the footer and heading counts set below.
    ResetReportOutput();
    reportOutput.footerLines = static_cast<int16_t>(c.footerLines);
    reportOutput.headingCount = static_cast<int16_t>(c.headingCount);
    std::remove(StartPath("PAGES.TXT").c_str());

    std::vector<std::string> lines = Lines(PrintBodyLines(c.bodyLines));
    ASSERT_EQ(static_cast<int>(lines.size()), c.totalLines);
    // The case table counts lines from 1 and the vector from 0.
    EXPECT_EQ(lines[c.lastOnPage1 - 1], "L" + std::to_string(c.lastOnPage1));
    EXPECT_EQ(lines[c.lineOfFirstOnPage2 - 1], "L" + std::to_string(c.lastOnPage1 + 1));
    std::vector<int> footers;
    for (int page = 1; page <= 2; ++page) {
      for (int at : LinesEqualTo(lines, Footer79(page))) {
        footers.push_back(at);
      }
    }
    // With no footer lines no page number appears anywhere, which the empty list checks.
    EXPECT_EQ(footers, c.footers);
    size_t formFeeds = 0;
    for (const std::string& line : lines) {
      formFeeds += line.find('\f') != std::string::npos ? 1 : 0;
    }
    // One form feed follows each footer, the last page's included.
    EXPECT_EQ(formFeeds, c.formFeeds ? c.footers.size() : 0u);
  }
}

TEST_F(PageWriterTest, EveryLineTheWriterMakesEndsWithOneBlank) {
  reportOutput.headingCount = 4;
  reportOutput.pageHeading1.Set("Bridge");
  reportOutput.pageHeading2.Set("Revision 3");
  reportOutput.pageHeading3.Set("Third");
  std::vector<std::string> lines = Lines(PrintBodyLines(62));
  ASSERT_EQ(lines.size(), 132u);
  EXPECT_EQ(lines[61], " ");  // the blank line before the footer
  EXPECT_EQ(lines[62], Footer79(1));
  EXPECT_EQ(lines[65], " ");  // the bottom margin
  EXPECT_EQ(lines[66], " ");  // the top margin of page 2
  EXPECT_EQ(lines[69], "Bridge ");
  EXPECT_EQ(lines[70], "Revision 3 ");
  EXPECT_EQ(lines[71], "Third ");
  EXPECT_EQ(lines[72], " ");  // a fourth heading line is blank
  // Text that the test writes itself gets no blank added.
  EXPECT_EQ(lines[73], "L62");
}

TEST_F(PageWriterTest, FooterIsCentredOnTheReportWidth) {
  struct Case {
    int width;
    int page;
    std::string expected;
  };
  // Blanks before the number: (78 - 3) / 2 = 37 for width 79, (80 - 4) / 2 = 38 for width 80, and
  // (216 - 3) / 2 = 106 for width 216, each rounded down.
  const Case cases[] = {
      {79, 1, std::string(37, ' ') + "-1- "},
      {80, 12, std::string(38, ' ') + "-12- "},
      {216, 3, std::string(106, ' ') + "-3- "},
  };
  for (const Case& c : cases) {
    ResetReportOutput();
    std::remove(StartPath("PAGES.TXT").c_str());
    reportOutput.reportWidth = static_cast<int16_t>(c.width);
    // StartReport keeps a page number set before it, so a report can begin at page 12.
    reportOutput.pageNumber = static_cast<int16_t>(c.page);
    // A report without body lines still gives one full page with its footer.
    std::vector<std::string> lines = Lines(PrintBodyLines(0));
    ASSERT_EQ(lines.size(), 66u);
    EXPECT_EQ(lines[62], c.expected) << c.width;
  }
}

TEST_F(PageWriterTest, BlankLinesNeverStartAPageAndKeepTogetherMovesABlock) {
  project.printerSetup.printerFile.Set("PAGES.TXT");
  ASSERT_TRUE(OpenOutputChannel());
  StartReport();
  for (int i = 1; i <= 60; ++i) {
    OutputText("L" + std::to_string(i));
    OutputLineEnd();
    EndLine();
  }
  BlankLines(5);  // one fits on page 1; the others would begin page 2
  OutputText("after blanks");
  OutputLineEnd();
  EndLine();
  KeepTogether(59);  // 59 lines from line 5 of page 2 pass its last body line
  OutputText("kept");
  OutputLineEnd();
  EndLine();
  EndReport();
  CloseOutputChannel();

  std::vector<std::string> lines = Lines(FileText(StartPath("PAGES.TXT")));
  ASSERT_EQ(lines.size(), 198u);
  EXPECT_EQ(lines[60], " ");
  EXPECT_EQ(lines[62], Footer79(1));
  EXPECT_EQ(lines[66 + 3], "after blanks");
  EXPECT_EQ(lines[66 + 62], Footer79(2));
  EXPECT_EQ(lines[132 + 3], "kept");
  EXPECT_EQ(lines[132 + 62], Footer79(3));
}

TEST_F(PageWriterTest, CenteredLinesTitleBlockAndSelectionLines) {
  project.reporterName.Set("Ann");
  reportOutput.revisionLine.Set("Revision 2,  6/15/85, File BRIDGE.DAT");
  reportOptions.sortOrderName.Set("Job name");
  reportOptions.firstJob = 12;
  reportOptions.skillFilter = 2;
  project.header.skills[2].title.Set("Welder");
  project.printerSetup.printerFile.Set("PAGES.TXT");
  ASSERT_TRUE(OpenOutputChannel());
  StartReport();
  ReportTitleBlock("Job Report", "----------", "Prepared by ");
  SelectionLines();
  // Text wider than the report gets no blanks in front and is not cut.
  CenteredLine(std::string(85, 'W'));
  EndLine();
  // Default options bring back the "first", "last" and "all" wordings. Without a reporter name the
  // "Prepared by" line is left blank rather than taken out.
  reportOptions = ReportOptions{};
  project.reporterName.Clear();
  ReportTitleBlock("T", "-", "Prepared by ");
  SelectionLines();
  EndReport();
  CloseOutputChannel();

  std::vector<std::string> lines = Lines(FileText(StartPath("PAGES.TXT")));
  // The title block writes its own three blank lines, also in the middle of a page. Titles are
  // centred on the full 79: (79 - 10) / 2 = 34 for "Job Report" and 39 for "T".
  const std::vector<std::string> expected = {
      " ",
      " ",
      " ",
      std::string(34, ' ') + "Job Report ",
      std::string(34, ' ') + "---------- ",
      std::string(36, ' ') + "Bridge ",
      std::string(21, ' ') + "Revision 2,  6/15/85, File BRIDGE.DAT ",
      std::string(32, ' ') + "Prepared by Ann ",
      " ",
      "Sorting order is Job name",
      "From job " + std::string(12, ' ') + "12 to the last job ",
      "Only jobs using Welder",
      std::string(85, 'W') + " ",
      " ",
      " ",
      " ",
      std::string(39, ' ') + "T ",
      std::string(39, ' ') + "- ",
      std::string(36, ' ') + "Bridge ",
      std::string(21, ' ') + "Revision 2,  6/15/85, File BRIDGE.DAT ",
      " ",
      " ",
      "Sorting order is Current order",
      "From the first job to the last job ",
      "Jobs using all skills",
  };
  // The rest of the page is filling, so only the beginning is compared.
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  }
}

TEST_F(PageWriterTest, RangeLineNamesBothJobsInFourteenCharacterFields) {
  reportOptions.firstJob = 3;
  reportOptions.lastJob = 140;
  project.printerSetup.printerFile.Set("PAGES.TXT");
  ASSERT_TRUE(OpenOutputChannel());
  StartReport();
  SelectionLines();
  CloseOutputChannel();
  std::vector<std::string> lines = Lines(FileText(StartPath("PAGES.TXT")));
  // EndReport is not called here, so the page is not filled up and the file has just the blank
  // line and the three selection lines.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2],
            "From job " + std::string(13, ' ') + "3 to job " + std::string(11, ' ') + "140");
}

// ---------------------------------------------------------------------------------------
// The preview console.

class PreviewTest : public ReportsTest {
 protected:
  void WriteLine(const std::string& text) {
    OutputText(text);
    OutputLineEnd();
    EndLine();
  }
};

TEST_F(PreviewTest, PausesEveryTwentyLinesEnterForAScreenfulOtherKeysForOneLine) {
  StartPreviewConsole();
  StartReport();
  // The mark is taken before its key is queued, so that ScreenAtKey can later show the screen as
  // it was when that key was read.
  size_t first = screen.KeyMark();
  Keys("x");  // after line 20: one more line
  size_t second = screen.KeyMark();
  Keys(keys::Enter);  // after line 21: twenty more
  size_t third = screen.KeyMark();
  Keys(keys::Esc);  // after line 41: stop
  int written = 0;
  // The bound of 100 ends the loop even if the Esc key never sets the abort flag.
  while (!reportOutput.abortRequested && written < 100) {
    WriteLine("L" + std::to_string(++written));
  }
  // 20 lines, one more after "x", then 20 after Enter make 41.
  EXPECT_EQ(written, 41);
  EXPECT_EQ(HeadlessPlatform::RowText(screen.ScreenAtKey(first), 0), "L1");
  EXPECT_EQ(HeadlessPlatform::RowText(screen.ScreenAtKey(first), 19), "L20");
  EXPECT_EQ(HeadlessPlatform::RowText(screen.ScreenAtKey(first), 20), "");
  EXPECT_EQ(HeadlessPlatform::RowText(screen.ScreenAtKey(second), 20), "L21");
  // Line 25 filled the last row; every further line scrolled the screen up by one.
  EXPECT_EQ(HeadlessPlatform::RowText(screen.ScreenAtKey(third), 0), "L18");
  // The cursor waits on the empty last row, so 24 rows show text: L18 to L41.
  EXPECT_EQ(HeadlessPlatform::RowText(screen.ScreenAtKey(third), 23), "L41");
  EXPECT_EQ(HeadlessPlatform::RowText(screen.ScreenAtKey(third), 24), "");
}

// EndLine is not called here, so the texts go straight to the console without being counted as
// report lines.
TEST_F(PreviewTest, LongLinesRunOnIntoTheNextRowAsAConsoleDoes) {
  StartPreviewConsole();
  OutputText(std::string(100, 'A'));
  OutputLineEnd();
  OutputText(std::string(80, 'B'));
  OutputLineEnd();
  OutputText("after");
  OutputLineEnd();
  EXPECT_EQ(screen.RowText(0), std::string(80, 'A'));
  EXPECT_EQ(screen.RowText(1), std::string(20, 'A'));
  EXPECT_EQ(screen.RowText(2), std::string(80, 'B'));
  EXPECT_EQ(screen.RowText(3), "after");  // a line of exactly 80 leaves no empty row
}

TEST_F(PageWriterTest, EscTypedAheadStopsPrintingAtTheNextLine) {
  project.printerSetup.printerFile.Set("PAGES.TXT");
  ASSERT_TRUE(OpenOutputChannel());
  StartReport();
  OutputText("L1");
  OutputLineEnd();
  EndLine();
  EXPECT_FALSE(reportOutput.abortRequested);
  // The key is typed only after L1 is finished, so the first EndLine finds nothing and the second
  // one finds it. L2 itself is written before the stop.
  screen.TypeAhead(keys::Esc);
  OutputText("L2");
  OutputLineEnd();
  EndLine();
  EXPECT_TRUE(reportOutput.abortRequested);
  CloseOutputChannel();
}

}  // namespace
