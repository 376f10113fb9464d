// The Modify menu: the way from the main menu to the setup editors and to the jobs.
#include <string>

#include "toolkit/toolkit.h"
#include "setup/setup.h"

namespace {

// Repeats the menu and runs the chosen setup editor, then offers the next item, so that the user
// can go through the setup in order. The loop ends with the schedule or with Quit, and the return
// value tells the caller which.
constexpr int kMenuTop = 20;

void FillModifyMenu() {
  ClearMenuSlots();
  SetMenuSlot(modifyDescrip, "Descrip", "Project title, leader, time scale, etc.");
  SetMenuSlot(modifyManpower, "Manpower", "Manpower skills and costs");
  SetMenuSlot(modifyWork, "Work", "Work week, holidays, vacations, etc.");
  SetMenuSlot(modifySchedule, "Schedule", "Jobs and the time schedule");
  SetMenuSlot(modifyQuit, "Quit", "Quit and return to the main menu");
}

void ShowModifyScreen() {
  ClearScreen();
  ShowText(" Modify Menu ", 33, 0, 13, roleTitle);
  toolkit.areaTop = kMenuTop;
  toolkit.promptText.Clear();
  toolkit.helpText.Clear();
  toolkit.statusText.Clear();
  toolkit.errorText.Clear();
}

/// The three title lines that stand until the time schedule screen draws itself.
void ShowScheduleTitles() {
  ClearScreen();
  ShowText("Project Schedule", 0, 0, 16, roleTitle);
  ShowText(std::string(16, '-'), 0, 1, 16, roleTitle);
  ShowText("Job Description ", 0, 2, 16, roleMenuText);
  toolkit.areaTop = kMenuTop;
}

}  // namespace

int16_t ModifyMenu(int16_t& modifyChoice) {
  // The caller's value is replaced, so the menu starts on the description; later changes reach the
  // caller through the reference.
  modifyChoice = modifyDescrip;
  while (true) {
    ShowModifyScreen();
    FillModifyMenu();
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, modifyChoice);
    toolkit.errorText.Clear();
    switch (modifyChoice) {
      case modifyDescrip:
        EditDescription();
        modifyChoice = modifyManpower;
        break;
      case modifyManpower:
        EditSkills();
        modifyChoice = modifyWork;
        break;
      case modifyWork:
        EditCalendar();
        modifyChoice = modifySchedule;
        break;
      case modifySchedule:
        // The schedule is not run from here: its titles are drawn and the choice is returned.
        ShowScheduleTitles();
        return modifySchedule;
      // Any choice without a case of its own counts as Quit.
      default:
        return modifyQuit;
    }
  }
}
