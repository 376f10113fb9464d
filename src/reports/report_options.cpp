// The report options form: the job range, the skill filter, the job order and the
// switches of each report, with the pickers of the job order and the table columns and
// the dialog of the DIF file name.
#include <string>

#include "reports/reports.h"

namespace {

// The menu's area starts at this row, well below the form's rows 0 to 7.
constexpr int kFormTop = 20;
// Labels start at column 0 and are 15 characters long, blanks included, so this is both their
// width and the column where the values begin. A new label has to be padded to the same length.
constexpr int kValueCol = 15;
// Just wide enough for "First in list", the longest text shown for a job, which has 13 characters.
constexpr int kJobValueWidth = 13;
constexpr int kSkillValueWidth = 20;
constexpr int kOrderValueWidth = 24;
constexpr int kFileValueWidth = kScreenCols - kValueCol;
constexpr int kYesNoWidth = 3;
constexpr int kOrderCount = 13;

// The values are the menu slot numbers passed to SetMenuSlot and compared with the menu's choice.
// Their order matters too: NextOfferedSlot walks them upwards and stops before slotQuit. Slot 8
// belongs to no command.
enum FormSlot : int16_t {
  slotPrint = 0,
  slotFirst = 1,
  slotLast = 2,
  slotSkill = 3,
  slotOrder = 4,
  slotSwitch = 5,  ///< "DIF name", "Names" or "Headings" by the kind
  slotDates = 6,
  slotColumns = 7,
  slotQuit = 9,
};

enum FormRow : int {
  rowFirst = 2,
  rowLast = 3,
  rowSkill = 4,
  rowOrder = 5,
  rowSwitch = 6,
  rowDates = 7,
};

// Entry i names order i + 1, so "Current order" has to stay last to match kCurrentOrder, which is
// 13.
const char* const kOrderNames[kOrderCount] = {
    "Job number",           "Job name",        "Job length",   "Earliest start", "Early start",
    "Late finish",          "Scheduled start", "Deadline",     "Milestones",     "Slack time",
    "Number of successors", "Slash tag",       "Current order"};

// Runs parallel to columnSelected and columnWidth in the options: the same index means the same
// column in all three.
const char* const kColumnNames[kColumnCount] = {
    "Job number",           "Job name",        "Job length",    "Earliest start", "Early start",
    "Late finish",          "Scheduled start", "Deadline",      "Milestones",     "Slack time",
    "Number of successors", "Costs",           "Prerequisites", "Manpower levels"};

ReportOptions& Options() {
  return reportOptions;
}

const char* ReportWord(int kind) {
  switch (kind) {
    case kindListing:
      return "Listing";
    case kindTable:
      return "Table";
    case kindGraph:
      return "Graph";
    default:
      return "Dif data";
  }
}

// Both texts are three characters long, so "No " with its blank covers the whole of a "Yes" shown
// before it.
const char* YesNoText(bool value) {
  return value ? "Yes" : "No ";
}

void ShowValue(std::string_view value, int row, int width) {
  ShowText(value, kValueCol, row, width, roleData);
}

std::string JobNumberText(int16_t number, const char* zeroText) {
  return number == 0 ? std::string(zeroText) : std::to_string(number);
}

void ShowFirstJob() {
  ShowValue(JobNumberText(Options().firstJob, "First in list"), rowFirst, kJobValueWidth);
}

void ShowLastJob() {
  ShowValue(JobNumberText(Options().lastJob, "Last in list"), rowLast, kJobValueWidth);
}

// Filter 0 stands for all skills and is shown as "All"; any other value indexes the project's
// skill table directly, so it must lie within that table.
void ShowSkill() {
  const int16_t skill = Options().skillFilter;
  ShowValue(skill == 0 ? std::string("All") : project.header.skills[skill].title.Str(), rowSkill,
            kSkillValueWidth);
}

void ShowOrder() {
  ShowValue(Options().sortOrderName.View(), rowOrder, kOrderValueWidth);
}

void ShowDifFileName() {
  ShowValue(Options().difFileName.View(), rowSwitch, kFileValueWidth);
}

/// The switch on row 6 of a Graph or Table form.
bool& SwitchOf(int kind) {
  // Returned by reference so that AskSwitch changes the stored setting itself. Every kind but
  // Graph gets printHeadings, so callers must first rule out Listing and DIF data, which have no
  // such switch.
  return kind == kindGraph ? project.nameEachPage : Options().printHeadings;
}

// Clears the screen and draws every row from the stored options, so it also serves to bring the
// form back after a picker has used the screen.
void ShowForm(int kind) {
  ClearScreen();
  const std::string title = std::string(ReportWord(kind)) + " Report Options:";
  ShowText(title, 0, 0, static_cast<int>(title.size()), roleTitle);
  struct Label {
    int row;
    const char* text;
  };
  const Label labels[] = {{rowFirst, "     First job="},
                          {rowLast, "      Last job="},
                          {rowSkill, "Skill category="},
                          {rowOrder, "     Job order="}};
  for (const Label& label : labels) {
    ShowText(label.text, 0, label.row, kValueCol, roleMenuText);
  }
  ShowFirstJob();
  ShowLastJob();
  ShowSkill();
  ShowOrder();
  if (kind == kindDifData) {
    ShowText(" DIF file name=", 0, rowSwitch, kValueCol, roleMenuText);
    ShowDifFileName();
  } else if (kind == kindGraph || kind == kindTable) {
    ShowText(kind == kindGraph ? "Name each page=" : "Print headings=", 0, rowSwitch, kValueCol,
             roleMenuText);
    ShowValue(YesNoText(SwitchOf(kind)), rowSwitch, kYesNoWidth);
  }
  if (kind == kindTable) {
    ShowText("   Print dates=", 0, rowDates, kValueCol, roleMenuText);
    ShowValue(YesNoText(Options().printDates), rowDates, kYesNoWidth);
  }
}

/// Whether the form of the kind offers the command of the slot.
bool SlotOffered(int kind, int slot) {
  // Has to agree with the slots FillFormMenu fills, because the highlight is moved by this answer
  // alone. A Listing, for example, offers slots 0 to 4 and 9.
  switch (slot) {
    case slotOrder:
      return kind != kindDifData;
    case slotSwitch:
      return kind != kindListing;
    case slotDates:
    case slotColumns:
      return kind == kindTable;
    case slotPrint:
    case slotFirst:
    case slotLast:
    case slotSkill:
    case slotQuit:
      return true;
    default:
      return false;
  }
}

// The explanations set here are used twice: by the menu, and by PreparePrompt, which turns them
// into the help line of a command's prompt.
void FillFormMenu(int kind) {
  ClearMenuSlots();
  SetMenuSlot(slotPrint, "Print",
              kind == kindDifData ? "Write DIF data to disk" : "Print the report");
  SetMenuSlot(slotFirst, "First", "First job to print");
  SetMenuSlot(slotLast, "Last", "Last job to print");
  SetMenuSlot(slotSkill, "Skill", "Only jobs using this skill");
  if (SlotOffered(kind, slotOrder)) {
    SetMenuSlot(slotOrder, "Order", "Change job print order");
  }
  if (kind == kindDifData) {
    SetMenuSlot(slotSwitch, "DIF name", "Name of the DIF data file");
  } else if (kind == kindGraph) {
    SetMenuSlot(slotSwitch, "Names", "Print job and skill names on each page");
  } else if (kind == kindTable) {
    SetMenuSlot(slotSwitch, "Headings", "Print page headings");
    SetMenuSlot(slotDates, "Dates", "Print mm/dd/yy rather than time units");
    SetMenuSlot(slotColumns, "Columns", "Columns to print in the table");
  }
  SetMenuSlot(slotQuit, "Quit", "Quit and return to the printout menu");
}

/// The command the highlight moves to after one has run: the next one offered, or "Print"
/// after the last.
int16_t NextOfferedSlot(int kind, int16_t slot) {
  // For DIF data, slot 3 is followed by 5, since the job order is not offered there; for a
  // Listing, slot 4 finds nothing further and goes back to "Print". The loop ends before slotQuit,
  // so the highlight is never moved to "Quit".
  for (int next = slot + 1; next < slotQuit; ++next) {
    if (SlotOffered(kind, next)) {
      return static_cast<int16_t>(next);
    }
  }
  return slotPrint;
}

/// The lines of a prompt of the form: its help is the command's explanation as a question.
void PreparePrompt(int16_t slot) {
  // Clears the status line as well, so a caller with a status text of its own must set it after
  // this call.
  toolkit.statusText.Clear();
  toolkit.promptText.Clear();
  toolkit.helpText.Set(toolkit.menuExplanations[slot].Str() + "?");
}

bool IsJobInUse(int16_t number) {
  // The range tests come before the table access and guard it: a number below 1 or beyond the
  // table's size ends the expression before the index is used.
  return number >= 1 && number <= project.maxJobNumber &&
         static_cast<size_t>(number) < project.jobTable.size() &&
         project.jobTable[static_cast<size_t>(number)].inUse;
}

/// Asks for the first or last job until it is 0 or a job in use; ESC keeps the value.
void AskJobNumber(int16_t slot, int16_t& value) {
  PreparePrompt(slot);
  toolkit.statusText.Set("Use 0 for first or last in list");
  // Offers the present value as the answer. It is set once, before the loop, and value itself
  // changes only when an answer is accepted.
  toolkit.numberAnswer = value;
  while (true) {
    bool escaped = false;
    Ask(askNumber, 3, true, escaped);
    if (escaped) {
      return;
    }
    const int16_t number = toolkit.numberAnswer;
    // Tests 0 first, because IsJobInUse refuses it although here it means the end of the list.
    if (number == 0 || IsJobInUse(number)) {
      value = number;
      return;
    }
    toolkit.errorText.Set("E58-Job " + std::to_string(number) + " does not exist");
  }
}

void AskSkill(int16_t slot) {
  PreparePrompt(slot);
  toolkit.statusText.Set("Use 0 for all skills");
  toolkit.numberAnswer = Options().skillFilter;
  bool escaped = false;
  Ask(askNumber, 1, true, escaped);
  if (!escaped) {
    Options().skillFilter = toolkit.numberAnswer;
    ShowSkill();
  }
}

// The row is passed in because a Table form has two switches, headings on row 6 and dates on row
// 7. After ESC neither the value nor the screen changes.
void AskSwitch(int16_t slot, bool& value, int row) {
  PreparePrompt(slot);
  toolkit.yesNoAnswer = value;
  bool escaped = false;
  Ask(askYesNo, 0, true, escaped);
  if (!escaped) {
    value = toolkit.yesNoAnswer;
    ShowValue(YesNoText(value), row, kYesNoWidth);
  }
}

// A plain sum of the selected widths: with the default selection, job number and job name, it is 4
// + 5 = 9.
int SelectedColumnsWidth() {
  int total = 0;
  for (int i = 0; i < kColumnCount; ++i) {
    if (Options().columnSelected[i]) {
      total += Options().columnWidth[i];
    }
  }
  return total;
}

/// Picks the table's columns again until they fit on the printer's page.
void ChooseColumns() {
  // PickColumns has already stored the selection when it is tested, so a refused one is what the
  // picker opens with next time. The two widest columns, 40 + 55 = 95, would be refused on a page
  // 80 wide.
  while (true) {
    ClearScreen();
    PickColumns();
    if (SelectedColumnsFitThePage()) {
      return;
    }
    toolkit.errorText.Set("E71-Columns are wider than the printer");
  }
}

// Prompts redraw just the value they changed, while the pickers take over the screen and need
// ShowForm afterwards. "Print" and "Quit" are handled by ReportOptionsForm before it gets here.
void RunFormCommand(int kind, int16_t slot) {
  switch (slot) {
    case slotFirst:
      AskJobNumber(slot, Options().firstJob);
      ShowFirstJob();
      break;
    case slotLast:
      AskJobNumber(slot, Options().lastJob);
      ShowLastJob();
      break;
    case slotSkill:
      AskSkill(slot);
      break;
    case slotOrder:
      ClearScreen();
      PickSortOrder();
      ShowForm(kind);
      break;
    case slotSwitch:
      // One slot serves two sorts of command: a file name for DIF data, a yes/no switch for Graph
      // and Table.
      if (kind == kindDifData) {
        AskDifFileName();
      } else {
        AskSwitch(slot, SwitchOf(kind), rowSwitch);
      }
      break;
    case slotDates:
      AskSwitch(slot, Options().printDates, rowDates);
      break;
    case slotColumns:
      ChooseColumns();
      ShowForm(kind);
      break;
    default:
      break;
  }
}

/// The characters a DIF file name may have before its extension.
bool IsDifNameChar(char ch) {
  // Lower case is left out because the answer arrives in upper case. The point is missing too, so
  // a name may not contain one before its extension.
  static constexpr std::string_view kSpecials = "!#$%&'()-<>@\\^_{|}~`";
  return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
         kSpecials.find(ch) != std::string_view::npos;
}

bool CompleteDifFileName(std::string& answer) {
  return CompleteFileName(answer, ".DIF", IsDifNameChar);
}

}  // namespace

void PickSortOrder() {
  toolkit.promptText.Set("Select the job sorting order");
  toolkit.statusText.Clear();
  // Gives the picker the screen from the top row; ReportOptionsForm sets areaTop back before its
  // next menu.
  toolkit.areaTop = 0;
  PickerItem items[kOrderCount];
  bool picked[kOrderCount] = {};
  for (int i = 0; i < kOrderCount; ++i) {
    items[i].Set(kOrderNames[i]);
  }
  // Turns the order, counted from 1, into an index from 0: order 3 becomes 2, "Job length". A
  // value outside 1 to 13 falls back to the last item, "Current order".
  const int current = Options().sortOrder >= 1 && Options().sortOrder <= kOrderCount
                          ? Options().sortOrder - 1
                          : kOrderCount - 1;
  picked[current] = true;
  PickItems(items, current, kOrderCount, true, false, picked);
  // Turns the picked index back into an order number. If no item is marked, the order stays as it
  // was.
  for (int i = 0; i < kOrderCount; ++i) {
    if (picked[i]) {
      SetSortOrder(i + 1);
    }
  }
}

// The order must be 1 to 13; it is not checked before the table is indexed.
const char* SortOrderText(int order) {
  return kOrderNames[order - 1];
}

const char* ColumnText(int column) {
  return kColumnNames[column - 1];
}

// Sets number and name together, since the form and the report's selection lines print the stored
// name and do not look it up by number.
void SetSortOrder(int order) {
  Options().sortOrder = static_cast<uint8_t>(order);
  Options().sortOrderName.Set(kOrderNames[order - 1]);
}

bool SelectedColumnsFitThePage() {
  return SelectedColumnsWidth() <= project.printerSetup.pageWidth;
}

void PickColumns() {
  toolkit.promptText.Set("Select the table's columns");
  toolkit.statusText.Set("Width must be less than " +
                         std::to_string(project.printerSetup.pageWidth) + ",");
  toolkit.areaTop = 0;
  PickerItem items[kColumnCount];
  bool picked[kColumnCount] = {};
  for (int i = 0; i < kColumnCount; ++i) {
    const int16_t width = Options().columnWidth[i];
    // Pads one-digit widths with a second blank so that the names line up: "4  Job number" above
    // "10 Job length".
    items[i].Set(std::to_string(width) + (width < 10 ? "  " : " ") + kColumnNames[i]);
    picked[i] = Options().columnSelected[i];
  }
  PickItems(items, 0, kColumnCount, false, true, picked);
  for (int i = 0; i < kColumnCount; ++i) {
    Options().columnSelected[i] = picked[i];
  }
  // Drops the message ChooseColumns may have left from the round before. For this reason
  // ChooseColumns has to set its message after this call, not ahead of it.
  toolkit.errorText.Clear();
}

void AskDifFileName() {
  toolkit.statusText.Set(".DIF is appended automatically");
  toolkit.helpText.Clear();
  toolkit.promptText.Set("What is the DIF file name?  (ESC to cancel)");
  // The row is redrawn only when a new name was stored; otherwise it still shows the old one.
  if (AskOutputFileName(Options().difFileName, ".DIF", CompleteDifFileName)) {
    ShowDifFileName();
  }
}

bool ReportOptionsForm(int kind) {
  ShowForm(kind);
  int16_t choice = slotPrint;
  while (true) {
    // Set again on every round, as are the status line and the menu slots, because the command
    // just run may have changed them.
    toolkit.areaTop = kFormTop;
    toolkit.statusText.Clear();
    FillFormMenu(kind);
    // The choice goes in as the highlighted command and comes back as the one the user chose.
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    if (choice == slotPrint || choice == slotQuit) {
      return choice == slotPrint;
    }
    RunFormCommand(kind, choice);
    choice = NextOfferedSlot(kind, choice);
  }
}
