/*
 * Drives the Reports menu with scripted keys and checks the screens, the job order and the files
 * that result. Each test queues its keys first, takes a mark just before a key whose screen
 * matters, and then runs the menu, which reads the keys back; the marked screens are compared
 * afterwards. The keys must therefore stand in the exact order in which the menu, the forms and
 * the questions read them. The last tests cover the default DIF file name and the way into the
 * menu from the main menu.
 */
#include <string>
#include <vector>

#include "report_options_test.h"
#include "support/shell_test.h"

using keys::Down;
using keys::Enter;
using keys::Esc;

namespace {

using Numbers = std::vector<int16_t>;

class ReportsMenuTest : public ReportOptionsTest {
 protected:
  /// Jobs listed as 3, 1, 2 and scheduled as 1, 2, 3; by name the order is 2, 1, 3.
  void SetUp() override {
    ReportOptionsTest::SetUp();
    // By name the jobs sort as Dig, Roof, Wiring, which differs from both job orders, so a check
    // can tell which of the three orders is in force.
    AddNamedJobs({"Roof", "Dig", "Wiring"});
    // Both orders are 1, 2, 3 up to here; relinking just the list is what makes it differ from the
    // schedule.
    SetListOrder({3, 1, 2});
  }

  // Entry n - 1 is the place stored in job n, so the result is the inverse of an order: the order
  // 3, 1, 2 gives 2, 3, 1.
  static Numbers Positions() {
    Numbers positions;
    for (int16_t n = 1; n <= 3; ++n) {
      positions.push_back(project.jobTable[static_cast<size_t>(n)].position);
    }
    return positions;
  }

  /// From the Reports menu: the Listing form, "Order", "Job name" in the picker and back.
  static std::string ChooseNameOrder() { return "LO" + std::string("J") + Down + Enter; }
};

TEST_F(ReportsMenuTest, MenuShowsItsTitleAndCommands) {
  size_t menu = Mark();
  Keys("Q");
  ReportsMenu();
  EXPECT_EQ(Row(menu, 0), std::string(33, ' ') + " Reports Menu");
  EXPECT_EQ(Attr(menu, 33, 0), toolkit.activeColors[roleTitle]);
  EXPECT_EQ(Row(menu, 20), "Project description report");
  EXPECT_EQ(Row(menu, 21), "Summary         Listing         Table           Graph           All");
  // Slots are 16 columns wide and five to a row, so Quit at column 64 is slot 9, and slots 7 and 8
  // stay blank.
  EXPECT_EQ(Row(menu, 22), "Printsetup      DIF data                                        Quit");
  EXPECT_EQ(Row(menu, 23), "");
  EXPECT_TRUE(SlotIsCurrent(menu, 0));
}

TEST_F(ReportsMenuTest, EntryResetsTheOptionsExceptNameEachPage) {
  // Values unlike the defaults go in first; otherwise the checks below would pass even if entry
  // reset nothing.
  reportOptions.firstJob = 2;
  reportOptions.skillFilter = 4;
  reportOptions.printDates = false;
  reportOptions.columnSelected[5] = true;
  project.nameEachPage = true;
  EnterReportOptions();
  EXPECT_EQ(reportOptions.firstJob, 0);
  EXPECT_EQ(reportOptions.skillFilter, 0);
  EXPECT_TRUE(reportOptions.printDates);
  EXPECT_FALSE(reportOptions.columnSelected[5]);
  EXPECT_TRUE(reportOptions.columnSelected[0] && reportOptions.columnSelected[1]);
  EXPECT_EQ(reportOptions.columnWidth[1], 6);  // "Wiring"
  EXPECT_EQ(reportOptions.sortOrder, kCurrentOrder);
  EXPECT_EQ(reportOptions.sortOrderName, "Current order");
  EXPECT_EQ(reportOptions.difFileName, "PLAN.DIF");
  EXPECT_TRUE(project.nameEachPage);
  EXPECT_EQ(reportOutput.revisionLine, "Revision 0,  6/15/85, File PLAN.DAT");
  EXPECT_EQ(Positions(), (Numbers{2, 3, 1}));  // places in the list order 3, 1, 2
}

TEST_F(ReportsMenuTest, OptionsChosenOnOneVisitAreGoneOnTheNext) {
  Keys("LF3" + Enter + "Q" + "Q");  // First = 3 in the Listing form, then leave it
  // These keys are left in the queue by the first visit, which ends at its second Q, and are read
  // by the second.
  Keys("L");
  size_t second = Mark();
  Keys("QQ");
  ReportsMenu();
  ReportsMenu();
  EXPECT_EQ(Row(second, 2), "     First job=First in list");
}

TEST_F(ReportsMenuTest, QuitAfterChoosingAnOrderAsksWhetherToRestoreIt) {
  struct Case {
    const char* name;
    std::string answer;
    Numbers listOrder;
    bool changed;
  };
  const Case cases[] = {
      {"yes", "y", {3, 1, 2}, false},
      {"no", "n", {2, 1, 3}, true},
      {"escape keeps the default yes", Esc, {3, 1, 2}, false},
      {"enter keeps the default yes", Enter, {3, 1, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The "no" case leaves the list sorted and the project marked as changed, so each case has to
    // start from the entry order again.
    SetListOrder({3, 1, 2});
    project.header.projectChanged = false;
    // The first Q leaves the Listing form and the second the menu, so the next key read is the
    // answer to the question.
    Keys(ChooseNameOrder() + "Q" + "Q");
    size_t question = Mark();
    // Beeps add up over the cases of the loop, so the check compares with the count before this
    // run.
    const int beepsBefore = ErrorBeeps();
    Keys(c.answer);
    ReportsMenu();
    EXPECT_EQ(Row(question, 20), "Want to restore the original job order?");
    EXPECT_EQ(Row(question, 22), "YES");
    EXPECT_EQ(Row(question, 23), "Job order is Job name");
    EXPECT_EQ(ErrorBeeps(), beepsBefore + 1);  // the short warning before the question
    EXPECT_EQ(ListOrder(), c.listOrder);
    EXPECT_EQ(project.header.projectChanged, c.changed);
    EXPECT_EQ(Positions(), (Numbers{1, 2, 3}));  // the schedule order again
    EXPECT_TRUE(ProjectIsConsistent());
  }
}

TEST_F(ReportsMenuTest, QuitWithTheCurrentOrderAsksNothing) {
  Keys("Q");
  ReportsMenu();
  EXPECT_EQ(ErrorBeeps(), 0);
  EXPECT_EQ(ListOrder(), (Numbers{3, 1, 2}));
  EXPECT_FALSE(project.header.projectChanged);
}

TEST_F(ReportsMenuTest, AReportSortsTheListAndCurrentOrderPutsItBack) {
  Keys(ChooseNameOrder() + "P" + "n");  // print without a preview
  size_t menu = Mark();
  Keys("LO" + std::string("C") + Enter + "Q");  // back to "Current order", leave the form
  Keys("Q");                                    // no question: the order is the entry one
  ReportsMenu();
  EXPECT_EQ(Row(menu, 0), std::string(33, ' ') + " Reports Menu");
  EXPECT_TRUE(FileExists(StartPath("OUT.TXT")));
  EXPECT_EQ(ListOrder(), (Numbers{3, 1, 2}));
  EXPECT_FALSE(project.header.projectChanged);
  EXPECT_EQ(Positions(), (Numbers{1, 2, 3}));
}

// Printing applies the chosen order to the list itself, and returning to the menu does not undo
// it, so quitting has to ask.
TEST_F(ReportsMenuTest, TheListStaysSortedWhileTheMenuIsUp) {
  Keys(ChooseNameOrder() + "P" + "n");
  Keys("Q");
  size_t question = Mark();
  Keys("n");
  ReportsMenu();
  EXPECT_EQ(Row(question, 20), "Want to restore the original job order?");
  EXPECT_EQ(ListOrder(), (Numbers{2, 1, 3}));
  EXPECT_EQ(reportOptions.appliedOrder, 2);
}

TEST_F(ReportsMenuTest, AnOutputErrorIsShownByTheMenu) {
  WriteText(StartPath("OUT.TXT"), "kept");
  Keys("S" + std::string("n"));  // Summary, no preview: the file exists
  size_t error = Mark();
  // The space answers the error message and the Q then quits the menu.
  Keys(" Q");
  ReportsMenu();
  // Searching backwards from position 0 can match at the start of the row alone, so text after the
  // message does not matter.
  EXPECT_EQ(Row(error, 23).rfind("E11-Output file already exists", 0), 0u);
  EXPECT_EQ(FileText(StartPath("OUT.TXT")), "kept");
}

TEST_F(ReportsMenuTest, QuitInTheOptionsFormRunsNoReport) {
  // The first Q leaves the Table form and the second the menu; a report would have created
  // OUT.TXT.
  Keys("TQ" + std::string("Q"));
  ReportsMenu();
  EXPECT_FALSE(FileExists(StartPath("OUT.TXT")));
}

TEST_F(ReportsMenuTest, PrintsetupRunsThePrinterSetup) {
  Keys("P");
  size_t setup = Mark();
  Keys("QQ");
  ReportsMenu();
  EXPECT_EQ(Row(setup, 0), "Printer Setup:");
}

// An extension is replaced, a name without one gains it, and an empty name falls back to a fixed
// default.
TEST(DefaultDifFileName, ReplacesTheDataExtension) {
  EXPECT_EQ(DefaultDifFileName("PLAN.DAT"), "PLAN.DIF");
  EXPECT_EQ(DefaultDifFileName(""), "DIFDATA.DIF");
  EXPECT_EQ(DefaultDifFileName("PLAN"), "PLAN.DIF");
}

// ---------------------------------------------------------------------------------------
// From the main menu.

TEST_F(ShellTest, ReportsInTheMainMenuRunsTheReportsMenuAndComesBackOnReports) {
  Keys("y" + Enter + "R");  // colour monitor, "Proceed", "Reports"
  size_t reports = Mark();
  Keys("Q");
  size_t mainMenu = Mark();
  Keys("E");
  RunProgram();
  EXPECT_EQ(Row(reports, 0), std::string(33, ' ') + " Reports Menu");
  EXPECT_EQ(Row(mainMenu, 0), std::string(29, ' ') + " Zentrova Main Menu");
  EXPECT_TRUE(SlotIsCurrent(mainMenu, 6));
  EXPECT_TRUE(shell.exitRequested);
}

}  // namespace
