/*
 * Runs the report options form, its pickers and the DIF name dialog on scripted keys, and checks
 * both the screens and the options stored. Input is queued with Keys before the form is called;
 * Mark, taken between two calls of Keys, names the screen as it stands when the next queued key is
 * read. The fixture adds three jobs and only then enters the report options, since the column
 * widths are prepared from the jobs. ReportOptionsForm returns true when Print is chosen and false
 * on Quit, and a later call starts from the options the earlier one left.
 */
#include <string>
#include <vector>

#include "report_options_test.h"

using keys::Backspace;
using keys::Down;
using keys::Enter;
using keys::Esc;

namespace {

/// A row of the command menu: the items at columns 0, 16, 32, 48 and 64.
std::string MenuRow(std::vector<std::string> items) {
  // Each item is padded to its 16-column slot, and an empty one keeps its place, so four empty
  // items before "Quit" put it at column 64. An item may not be longer than 16 characters, because
  // the subtraction is unsigned.
  std::string row;
  for (const std::string& item : items) {
    row += item + std::string(16 - item.size(), ' ');
  }
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

class ReportOptionsFormTest : public ReportOptionsTest {
 protected:
  void SetUp() override {
    ReportOptionsTest::SetUp();
    AddNamedJobs({"Survey", "Foundations", "Walls"});
    EnterReportOptions();
  }
};

// ---------------------------------------------------------------------------------------
// The form of each kind.

TEST_F(ReportOptionsFormTest, EachKindShowsItsFieldsAndCommands) {
  struct Case {
    int kind;
    std::vector<std::string> rows;  // rows 0 to 7
    std::string menuRow1;
    std::string menuRow2;
    std::string printExplanation;
  };
  // Rows a kind does not use are expected to be blank, so a field of another kind showing up fails
  // the test. The Dif data form has no Order command, though it still shows the job order.
  const Case cases[] = {
      {kindListing,
       {"Listing Report Options:", "", "     First job=First in list",
        "      Last job=Last in list", "Skill category=All", "     Job order=Current order", "",
        ""},
       MenuRow({"Print", "First", "Last", "Skill", "Order"}),
       MenuRow({"", "", "", "", "Quit"}),
       "Print the report"},
      {kindTable,
       {"Table Report Options:", "", "     First job=First in list", "      Last job=Last in list",
        "Skill category=All", "     Job order=Current order", "Print headings=Yes",
        "   Print dates=Yes"},
       MenuRow({"Print", "First", "Last", "Skill", "Order"}),
       MenuRow({"Headings", "Dates", "Columns", "", "Quit"}),
       "Print the report"},
      {kindGraph,
       {"Graph Report Options:", "", "     First job=First in list", "      Last job=Last in list",
        "Skill category=All", "     Job order=Current order", "Name each page=No", ""},
       MenuRow({"Print", "First", "Last", "Skill", "Order"}),
       MenuRow({"Names", "", "", "", "Quit"}),
       "Print the report"},
      {kindDifData,
       {"Dif data Report Options:", "", "     First job=First in list",
        "      Last job=Last in list", "Skill category=All", "     Job order=Current order",
        " DIF file name=PLAN.DIF", ""},
       MenuRow({"Print", "First", "Last", "Skill"}),
       MenuRow({"DIF name", "", "", "", "Quit"}),
       "Write DIF data to disk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    size_t form = Mark();
    Keys("Q");
    EXPECT_FALSE(ReportOptionsForm(c.kind));
    for (int row = 0; row < 8; ++row) {
      EXPECT_EQ(Row(form, row), c.rows[static_cast<size_t>(row)]) << row;
    }
    EXPECT_EQ(Row(form, 20), c.printExplanation);
    EXPECT_EQ(Row(form, 21), c.menuRow1);
    EXPECT_EQ(Row(form, 22), c.menuRow2);
    EXPECT_TRUE(SlotIsCurrent(form, 0));
    EXPECT_EQ(Attr(form, 0, 0), toolkit.activeColors[roleTitle]);
    EXPECT_EQ(Attr(form, 0, 2), toolkit.activeColors[roleMenuText]);
    // The values start at column 15, as each label is padded on the left to 15 characters, its
    // equals sign included.
    EXPECT_EQ(Attr(form, 15, 2), toolkit.activeColors[roleData]);
  }
  Keys(Enter);  // "Print" is where the form starts
  EXPECT_TRUE(ReportOptionsForm(kindListing));
}

TEST_F(ReportOptionsFormTest, TheHighlightMovesToTheNextOfferedCommand) {
  struct Step {
    std::string keys;
    int current;  // the slot highlighted afterwards
  };
  struct Case {
    int kind;
    std::vector<Step> steps;
  };
  const std::string pickerKept = Enter;  // a picker left as it started
  // Slots 0 to 4 are the first menu row and 5 to 9 the second. The highlight skips slots the kind
  // does not offer: from Skill in slot 3 a Dif data form goes straight to 5. After a kind's last
  // command it returns to Print in slot 0 and passes over Quit in slot 9. Enter at the start of a
  // step opens the highlighted command, so a wrong move also upsets the steps after it.
  const Case cases[] = {
      {kindListing, {{"F" + Esc, 2}, {Enter + Esc, 3}, {Enter + Esc, 4}, {Enter + pickerKept, 0}}},
      {kindTable,
       {{"S" + Esc, 4},
        {Enter + pickerKept, 5},
        {Enter + Esc, 6},
        {Enter + Esc, 7},
        {Enter + pickerKept, 0}}},
      {kindGraph, {{"O" + pickerKept, 5}, {Enter + Esc, 0}}},
      {kindDifData, {{"S" + Esc, 5}, {Enter + Esc, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<size_t> marks;
    for (const Step& step : c.steps) {
      Keys(step.keys);
      marks.push_back(Mark());
    }
    Keys("Q");
    EXPECT_FALSE(ReportOptionsForm(c.kind));
    for (size_t i = 0; i < marks.size(); ++i) {
      EXPECT_TRUE(SlotIsCurrent(marks[i], c.steps[i].current)) << i;
    }
  }
}

// ---------------------------------------------------------------------------------------
// First, Last and Skill.

TEST_F(ReportOptionsFormTest, FirstAndLastTakeZeroOrAJobInUse) {
  // Jobs 1 and 3 remain, so 2 is refused because it was erased and 4 because it was never added; 0
  // is not a job but stands for the start of the list.
  project.jobTable[2].inUse = false;  // job 2 was erased
  struct Case {
    std::string typed;
    bool accepted;
  };
  const Case cases[] = {
      {"3", true}, {"0", true}, {"2", false}, {"4", false}, {"300", false}, {"999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Starting from 1 makes a kept value visible, since none of the cases types that number.
    reportOptions.firstJob = 1;
    Keys("F");
    size_t prompt = Mark();
    Keys(c.typed + Enter);
    size_t after = Mark();
    if (!c.accepted) {
      Keys(" ");  // the error shown, then the question again
      Keys(Esc);
    }
    Keys("Q");
    ReportOptionsForm(kindListing);
    EXPECT_EQ(Row(prompt, 20), "First job to print?");
    if (c.accepted) {
      EXPECT_EQ(reportOptions.firstJob, std::stoi(c.typed));
      EXPECT_EQ(Row(after, 2),
                c.typed == "0" ? "     First job=First in list" : "     First job=" + c.typed);
    } else {
      EXPECT_EQ(Row(after, 20).rfind("E58-Job " + c.typed + " does not exist", 0), 0u);
      EXPECT_EQ(Attr(after, 0, 20), toolkit.activeColors[roleError]);
      EXPECT_EQ(reportOptions.firstJob, 1);  // ESC at the question asked again keeps it
    }
  }
}

TEST_F(ReportOptionsFormTest, LastAndSkillAreStoredAndShown) {
  project.header.skills[2].title.Set("Carpenter");
  project.header.skills[7].title.Clear();
  Keys("L2" + Enter);  // Last, then Skill is current
  size_t skillPrompt = Mark();
  Keys(Enter + "2" + Enter);
  size_t carpenter = Mark();
  // A skill without a name can still be chosen: the form shows nothing after the equals sign, yet
  // skillFilter becomes 7, and Esc at the next question keeps it.
  Keys("S7" + Enter);  // skill 7 has no name
  size_t unnamed = Mark();
  Keys("S" + Esc);
  size_t escaped = Mark();
  Keys("Q");
  ReportOptionsForm(kindListing);
  EXPECT_EQ(Row(skillPrompt, 3), "      Last job=2");
  EXPECT_EQ(reportOptions.lastJob, 2);
  EXPECT_EQ(Row(carpenter, 4), "Skill category=Carpenter");
  EXPECT_EQ(Row(unnamed, 4), "Skill category=");
  EXPECT_EQ(Row(escaped, 4), "Skill category=");
  EXPECT_EQ(reportOptions.skillFilter, 7);
}

TEST_F(ReportOptionsFormTest, YesNoSwitchesOfTableAndGraph) {
  Keys("H");
  size_t question = Mark();
  // The n needs no Enter of its own: the Enter here already opens Dates, the next highlighted
  // command.
  Keys("n" + Enter + Esc);  // Headings No; Dates: ESC keeps Yes
  size_t table = Mark();
  Keys("Q");
  ReportOptionsForm(kindTable);
  EXPECT_EQ(Row(question, 20), "Print page headings?");
  EXPECT_EQ(Row(table, 6), "Print headings=No");
  EXPECT_EQ(Row(table, 7), "   Print dates=Yes");
  EXPECT_FALSE(reportOptions.printHeadings);
  EXPECT_TRUE(reportOptions.printDates);

  Keys("Ny");
  size_t graph = Mark();
  Keys("Q");
  ReportOptionsForm(kindGraph);
  EXPECT_EQ(Row(graph, 6), "Name each page=Yes");
  // This switch is stored in the project, while the two of the table form are report options.
  EXPECT_TRUE(project.nameEachPage);
}

// ---------------------------------------------------------------------------------------
// The job order picker.

TEST_F(ReportOptionsFormTest, OrderPicksTheSortOrderWithoutSortingYet) {
  Keys("O");
  size_t picker = Mark();
  Keys("J" + Down + Enter);  // from "Current order" on to "Job number", then "Job name"
  size_t form = Mark();
  Keys("Q");
  ReportOptionsForm(kindListing);
  EXPECT_EQ(Row(picker, 0), "Select the job sorting order");
  EXPECT_EQ(Row(picker, 1), "Arrows move the cursor");
  EXPECT_EQ(Row(picker, 6), "  Job number");
  EXPECT_EQ(Row(picker, 17), "  Slash tag");
  EXPECT_EQ(Row(picker, 18), "* Current order");
  EXPECT_EQ(Row(form, 5), "     Job order=Job name");
  EXPECT_TRUE(SlotIsCurrent(form, 0));  // after "Order" a Listing form is back on "Print"
  EXPECT_EQ(reportOptions.sortOrder, 2);
  EXPECT_EQ(reportOptions.sortOrderName, "Job name");
  // Choosing an order only records it: appliedOrder and the list stay as they were. Sorted by name
  // the list would read 2, 1, 3, for Foundations, Survey, Walls.
  EXPECT_EQ(reportOptions.appliedOrder, kCurrentOrder);
  EXPECT_EQ(ListOrder(), (std::vector<int16_t>{1, 2, 3}));

  Keys("O");
  size_t again = Mark();
  Keys(Enter + "Q");
  ReportOptionsForm(kindListing);
  EXPECT_EQ(Row(again, 7), "* Job name");  // the picker starts on the order chosen
}

// ---------------------------------------------------------------------------------------
// The table columns.

TEST_F(ReportOptionsFormTest, ColumnsShowTheirWidthsAndTheTotal) {
  Keys("C");
  size_t picker = Mark();
  Keys(Enter + "Q");
  ReportOptionsForm(kindTable);
  EXPECT_EQ(Row(picker, 0), "Select the table's columns");
  EXPECT_EQ(Row(picker, 1), "Space bar selects an item");
  // Only marked columns count towards the total: Job number 4 and Job name 11 make 15.
  EXPECT_EQ(Row(picker, 3), "Width must be less than 79, Total=15");
  EXPECT_EQ(Row(picker, 6), "* 4  Job number");
  EXPECT_EQ(Row(picker, 7), "* 11 Job name");  // "Foundations"
  EXPECT_EQ(Row(picker, 8), "  10 Job length");
  EXPECT_EQ(Row(picker, 16), "  5  Number of successors");
  EXPECT_EQ(Row(picker, 19), "  55 Manpower levels");
}

/// n presses of the Down arrow.
std::string Downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) {
    keys += Down;
  }
  return keys;
}

TEST_F(ReportOptionsFormTest, ColumnsAsWideAsThePageAreTakenOneMoreIsRefusedWithE71) {
  JobAt(1).name.Set("Plan");
  JobAt(2).name.Set("Base");
  EnterReportOptions();  // the Job name column is 5 wide ("Walls")
  // 4 + 5 and Job length 10, Early start 20, Prerequisites 40: 79, the page width.
  Keys("C" + Downs(2) + " " + Downs(2) + " " + Downs(8) + " ");
  // Space leaves the cursor where it is, so the steps down add up: items 2, 4 and 12, counted from
  // 0, are now marked. The picker is still open here, as its Enter is queued after this mark.
  size_t exact = Mark();
  Keys(Enter);
  size_t accepted = Mark();
  // The picker opens on its first item again, so ten steps down reach item 10, shown on row 6 + 10
  // = 16.
  Keys("C" + Downs(10) + " ");  // Number of successors, 5 more
  size_t oneMore = Mark();
  Keys(Enter);
  size_t refused = Mark();
  Keys(" ");  // the error is dismissed; the picker goes on with the marks as they were
  size_t reopened = Mark();
  // After the refusal the cursor is back at the top: ten steps down and a space take the mark off
  // Number of successors, and the total of 79 is accepted again.
  Keys(Downs(10) + " " + Enter + "Q");
  ReportOptionsForm(kindTable);

  EXPECT_EQ(Row(exact, 3), "Width must be less than 79, Total=79");
  EXPECT_TRUE(SlotIsCurrent(accepted, 0));  // back in the form after "Columns"
  EXPECT_EQ(Row(accepted, 0), "Table Report Options:");
  EXPECT_EQ(Row(oneMore, 3), "Width must be less than 79, Total=84");
  EXPECT_EQ(Row(refused, 3).rfind("E71-Columns are wider than the printer", 0), 0u);
  EXPECT_EQ(Attr(refused, 0, 3), toolkit.activeColors[roleError]);
  EXPECT_EQ(Row(reopened, 3), "Width must be less than 79, Total=84");
  EXPECT_EQ(Row(reopened, 16), "* 5  Number of successors");
  const bool expected[kColumnCount] = {true,  true,  true,  false, true,  false, false,
                                       false, false, false, false, false, true,  false};
  for (int i = 0; i < kColumnCount; ++i) {
    EXPECT_EQ(reportOptions.columnSelected[i], expected[i]) << i;
  }
  EXPECT_TRUE(toolkit.errorText.Empty());
}

// ---------------------------------------------------------------------------------------
// The DIF file name.

TEST_F(ReportOptionsFormTest, DifFileNameDialog) {
  struct Case {
    std::string typed;
    std::string error;    // empty when the answer is taken
    std::string offered;  // the answer offered again after an error
    std::string stored;
  };
  // Letters are raised to upper case and .DIF is added unless it was typed. Characters such as _ ~
  // { } and ` are taken, while *, : and the extension .b are refused, which leaves PLAN.DIF.
  const Case cases[] = {
      {"proj", "", "", "PROJ.DIF"},
      {"x.dif", "", "", "X.DIF"},
      {"A_1~{}", "", "", "A_1~{}.DIF"},
      {"a`b", "", "", "A`B.DIF"},
      {"a*b", "E7-Illegal filename", "A*B", "PLAN.DIF"},
      {"a.b", "E7-Illegal filename", "A.B", "PLAN.DIF"},
      {"a:b", "E7-Illegal filename", "A:B", "PLAN.DIF"},
      {"x" + Backspace, "E20-Name can't be blank", "", "PLAN.DIF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    reportOptions.difFileName.Set("PLAN.DIF");
    size_t prompt = Mark();
    Keys(c.typed + Enter);
    size_t errorShown = Mark();
    size_t askedAgain = 0;
    if (!c.error.empty()) {
      Keys(" ");
      askedAgain = Mark();
      Keys(Esc);
    }
    // The dialog is called directly and no form redraws the screen, so what the previous case left
    // is cleared first; it could otherwise pass for fresh output.
    ClearScreen();
    AskDifFileName();
    EXPECT_EQ(Row(prompt, 20), "What is the DIF file name?  (ESC to cancel)");
    EXPECT_EQ(Row(prompt, 22), "PLAN");  // the name offered without ".DIF"
    EXPECT_EQ(Row(prompt, 23), ".DIF is appended automatically");
    EXPECT_EQ(reportOptions.difFileName, c.stored);
    if (!c.error.empty()) {
      EXPECT_EQ(Row(errorShown, 23).rfind(c.error, 0), 0u);
      EXPECT_EQ(Row(askedAgain, 22), c.offered);
    }
  }
  // The last case was refused, so the name is still PLAN.DIF here, and Esc at the first question
  // has to keep it.
  Keys(Esc);
  AskDifFileName();
  EXPECT_EQ(reportOptions.difFileName, "PLAN.DIF");
}

TEST_F(ReportOptionsFormTest, DifNameIsShownInTheForm) {
  Keys("Dnew" + Enter);
  size_t form = Mark();
  Keys("Q");
  ReportOptionsForm(kindDifData);
  EXPECT_EQ(Row(form, 6), " DIF file name=NEW.DIF");
  // DIF name is the last command of this kind, so the highlight goes back to Print.
  EXPECT_TRUE(SlotIsCurrent(form, 0));
}

}  // namespace
