#include <string>

#include "report_bodies_test.h"

using keys::Enter;

namespace {

class AllReportsTest : public ReportBodiesTest {
 protected:
  void SetUp() override {
    ReportBodiesTest::SetUp();
    ScheduledJob(1, "Dig", 2, 0);
    ScheduledJob(2, "Pour", 1, 2, {1});
  }

  /// The line of a page (both from 1) of a file of 66-line pages.
  static std::string PageLine(const Lines_& lines, int page, int line) {
    const size_t at = static_cast<size_t>((page - 1) * kPageLength + line - 1);
    return at < lines.size() ? lines[at] : std::string("(missing)");
  }

  /// A text file as the Reports menu left it: its lines.
  Lines_ FileLines(const std::string& name) const { return Lines(FileText(StartPath(name))); }
};

TEST_F(AllReportsTest, FourReportsInOneFileWithThePagesNumberedOn) {
  EnterMenu();
  const Lines_ lines = Printed(kindAll);
  ASSERT_GE(lines.size(), 4u * kPageLength);
  const char* const titles[] = {"PROJECT DESCRIPTION REPORT", "JOB DESCRIPTION REPORT",
                                "TABULAR JOB REPORT"};
  for (int page = 1; page <= 3; ++page) {
    EXPECT_EQ(PageLine(lines, page, 4), Centered(titles[page - 1])) << "page " << page;
    EXPECT_EQ(PageLine(lines, page, 63), Footer79(page)) << "page " << page;
  }
  EXPECT_EQ(PageLine(lines, 4, 63), Footer79(4));  // the graph follows on page 4
  EXPECT_EQ(PageLine(lines, 3, 12), "  1 Dig  ");
}

TEST_F(AllReportsTest, EachReportFromTheReportsMenuIntoATextFile) {
  struct Case {
    std::string keys;  ///< from the Reports menu to the preview question
    const char* title;
    int line;  ///< a line of the report's first page
    std::string text;
  };
  const Case cases[] = {
      {"S", "PROJECT DESCRIPTION REPORT", 46, "    Number of jobs = " + Blanks(13) + "2"},
      {"LP", "JOB DESCRIPTION REPORT", 10, "Job #1, Dig" + Blanks(34) + "***** CRITICAL *****"},
      {"TP", "TABULAR JOB REPORT", 13, "  2 Pour "},
  };
  int file = 0;
  for (const Case& c : cases) {
    const std::string name = "MENU" + std::to_string(++file) + ".TXT";
    project.printerSetup.printerFile.Set(name);
    Keys(c.keys + "n" + "Q");  // the report without a preview, then leave the menu
    ReportsMenu();
    const Lines_ lines = FileLines(name);
    ASSERT_EQ(lines.size(), 66u) << c.title;
    EXPECT_EQ(lines[3], Centered(c.title));
    EXPECT_EQ(lines[static_cast<size_t>(c.line - 1)], c.text) << c.title;
  }
}

TEST_F(AllReportsTest, BareTableInAPreviewIsPagedLikeAnyReport) {
  EnterMenu();
  reportOptions.printHeadings = false;
  Keys("y ");                   // preview
  Keys(Enter + Enter + Enter);  // the pauses after 20, 40 and 60 of the page's 66 lines
  Keys("n");                    // do not print it
  RunReports(kindTable);
  EXPECT_FALSE(FileExists(StartPath("OUT.TXT")));
}

}  // namespace
