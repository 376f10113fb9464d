// The project description form: title, leader, time scale, start date, the units of
// manpower and direct costs, the critical path option and the revision number, each
// edited from the form's own menu with a compact prompt.
#include <string>

#include "toolkit/toolkit.h"
#include "project/project.h"
#include "setup/change.h"
#include "setup/setup.h"

namespace {

// Shows the project header's general fields as a form and edits them one at a time.
// EditDescription runs the menu, has CarryOutDescriptionItem ask for the chosen field, and then
// moves the choice on to the next one until Quit. Plain fields go through AskToReplace, which
// stores the answer and marks the project changed if it differs. The time scale and the cost units
// use small menus of their own in the same shared menu slots.
constexpr int kMenuTop = 20;
// The labels are nine cells wide, so the values start right behind them.
constexpr int kValueCol = 9;

// Slot 4 has no item; NextDescriptionSlot steps over it.
enum DescriptionSlot : int16_t {
  descTitle = 0,
  descLeader = 1,
  descTime = 2,
  descStart = 3,
  descEmpty = 4,
  descManpower = 5,
  descDirectCost = 6,
  descCritical = 7,
  descRevision = 8,
  descQuit = 9,
};

// The rows must stay consecutive and in the order of the labels in ShowDescriptionForm, which are
// placed at rowTitle + i.
enum FormRow : int {
  rowTitle = 2,
  rowLeader = 3,
  rowTime = 4,
  rowStart = 5,
  rowManpower = 6,
  rowCost = 7,
  rowCritical = 8,
  rowRevision = 9,
};

void ShowValue(std::string_view value, int row, int width) {
  ShowText(value, kValueCol, row, width, roleData);
}

void ShowTitle() {
  ShowValue(project.header.title.View(), rowTitle, 30);
}
void ShowLeader() {
  ShowValue(project.header.leader.View(), rowLeader, 24);
}
void ShowTimeScale() {
  ShowValue(project.header.timeScale.View(), rowTime, 10);
}
void ShowStartDate() {
  ShowValue(DateText(project.header.startDate), rowStart, 8);
  ShowText(LongDateText(project.header.startDate), 20, rowStart, 10, roleData);
}
void ShowManpowerUnit() {
  ShowValue(project.header.manpowerCostUnit.View(), rowManpower, 2);
}
void ShowDirectCostUnit() {
  ShowValue(project.header.directCostUnit.View(), rowCost, 2);
}
void ShowCritical() {
  // The blank after "No" covers the last letter of an earlier "Yes".
  ShowValue(project.header.findCriticalPath ? "Yes" : "No ", rowCritical, 3);
}
void ShowRevision() {
  ShowValue(std::to_string(project.header.revisionNumber), rowRevision, 6);
}

void ShowDescriptionForm() {
  ShowText("Project Description:", 0, 1, 20, roleTitle);
  const char* labels[] = {"   Title=", "  Leader=", "    Time=", "   Start=",
                          "Manpower=", "    Cost=", "Critical=", "Revision="};
  for (int i = 0; i < 8; ++i) {
    ShowText(labels[i], 0, rowTitle + i, 9, roleMenuText);
  }
  ShowTitle();
  ShowLeader();
  ShowTimeScale();
  ShowStartDate();
  ShowManpowerUnit();
  ShowDirectCostUnit();
  ShowCritical();
  ShowRevision();
}

void FillDescriptionMenu() {
  ClearMenuSlots();
  SetMenuSlot(descTitle, "Projtitle", "Project title");
  SetMenuSlot(descLeader, "Leader", "Project leader");
  SetMenuSlot(descTime, "Time", "Time units, either days or weeks");
  SetMenuSlot(descStart, "Start", "Project start date");
  SetMenuSlot(descManpower, "Manpower", "Units to use for manpower costs");
  SetMenuSlot(descDirectCost, "Directcost", "Units to use for direct costs");
  SetMenuSlot(descCritical, "Critical", "Display the critical path option");
  SetMenuSlot(descRevision, "Revision", "Project plan revision number");
  SetMenuSlot(descQuit, "Quit", "Quit and return to the modify menu");
}

/// Carries out a command of the form; the fields are asked in the compact layout, and ESC
/// keeps a field as it was.
void CarryOutDescriptionItem(int16_t choice) {
  // The value is shown again after each prompt, even after ESC, when it is still the old one.
  ProjectHeader& h = project.header;
  switch (choice) {
    case descTitle:
      AskToReplace(h.title, toolkit.textAnswer, Ask, askText, 30, true);
      ShowTitle();
      break;
    case descLeader:
      AskToReplace(h.leader, toolkit.textAnswer, Ask, askText, 24, true);
      ShowLeader();
      break;
    case descTime:
      ChooseTimeScale();
      break;
    case descStart:
      AskToReplace(h.startDate, toolkit.dateAnswer, AskDate, askDate, 0, true);
      ShowStartDate();
      break;
    case descManpower:
      // Set here because ChooseCostUnit serves both kinds of cost and leaves the status text
      // alone.
      toolkit.statusText.Set("Manpower costs per time unit");
      ChooseCostUnit(h.manpowerCostScale, h.manpowerCostUnit);
      ShowManpowerUnit();
      break;
    case descDirectCost:
      toolkit.statusText.Set("Direct costs for individual jobs");
      ChooseCostUnit(h.directCostScale, h.directCostUnit);
      ShowDirectCostUnit();
      break;
    case descCritical:
      AskToReplace(h.findCriticalPath, toolkit.yesNoAnswer, Ask, askYesNo, 0, true);
      ShowCritical();
      break;
    case descRevision:
      AskToReplace(h.revisionNumber, toolkit.numberAnswer, Ask, askNumber, 3, true);
      ShowRevision();
      break;
    default:
      break;
  }
}

/// The slot after the one just carried out, so that ENTER walks through every field.
int16_t NextDescriptionSlot(int16_t choice) {
  // From Start, 3 + 1 is the empty slot 4, so Manpower, 5, comes next; from Revision, 8, the
  // choice reaches Quit.
  int16_t next = static_cast<int16_t>(choice + 1);
  return next == descEmpty ? static_cast<int16_t>(descManpower) : next;
}

// The index is the menu slot, and the text is also what is stored in the header.
constexpr const char* kTimeScales[] = {"Days", "Weeks"};

}  // namespace

void EditDescription() {
  ClearScreen();
  ShowDescriptionForm();
  int16_t choice = descTitle;
  toolkit.errorText.Clear();
  while (true) {
    toolkit.areaTop = kMenuTop;
    toolkit.statusText.Clear();
    // Filled again on each pass, since the time scale and cost unit menus overwrite the same
    // slots.
    FillDescriptionMenu();
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    toolkit.errorText.Clear();
    if (choice == descQuit) {
      return;
    }
    toolkit.areaTop = kMenuTop;
    toolkit.promptText.Clear();
    toolkit.statusText.Clear();
    toolkit.helpText.Clear();
    CarryOutDescriptionItem(choice);
    choice = NextDescriptionSlot(choice);
  }
}

void ChooseTimeScale() {
  ProjectHeader& h = project.header;
  ClearMenuSlots();
  toolkit.areaTop = kMenuTop;
  toolkit.statusText.Clear();
  SetMenuSlot(0, kTimeScales[0], "Measure time in days");
  SetMenuSlot(1, kTimeScales[1], "Measure time in weeks");
  // The starting slot is kept so that confirming the present scale changes nothing.
  const int16_t start = h.timeScale == "Days" ? 0 : 1;
  int16_t choice = start;
  ClearFromRow(toolkit.areaTop);
  CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
  toolkit.errorText.Clear();
  if (choice != start) {
    h.timeScale.Set(kTimeScales[choice]);
    ShowTimeScale();
    MarkChangedWhen(true);
    // The name of the manpower unit is derived from the scale, so it has to follow the new text
    // set above.
    h.manUnitName.Set("Man-" + SingularUnit(h.timeScale.View()));
  }
  ClearFromRow(toolkit.areaTop);
}

// The scale is a power of ten, 0, 3 or 6, for units, thousands or millions; it is the menu slot
// times 3. Both the scale and its short text are written back to the caller's fields.
void ChooseCostUnit(int16_t& scale, BoundedString<2>& unitText) {
  const std::string c = project.currencySymbol.Str();
  ClearMenuSlots();
  toolkit.areaTop = kMenuTop;
  SetMenuSlot(0, c, "Range from 0 to " + c + "9,999 ");
  SetMenuSlot(1, "K" + c, "Range from 0 to " + c + "9,999 thousand");
  SetMenuSlot(2, "M" + c, "Range from 0 to " + c + "9,999 million");
  // A scale other than 0, 3 or 6 (from a damaged file) starts on the units.
  int16_t choice = (scale == 3 || scale == 6) ? static_cast<int16_t>(scale / 3) : 0;
  CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
  toolkit.errorText.Clear();
  const int16_t chosenScale = static_cast<int16_t>(3 * choice);
  // Picking thousands gives 3 * 1 = 3. An odd scale such as 4 starts on slot 0, and confirming
  // that stores 0 and marks the project changed.
  if (chosenScale != scale) {
    scale = chosenScale;
    MarkChangedWhen(true);
  }
  // Read from the menu slot, which must still hold the items set above. It is set even if the
  // scale stayed the same, so the text takes up the present currency symbol.
  unitText.Set(toolkit.menuItems[choice].View());
}
