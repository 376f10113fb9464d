// The program body's loop, the first start-up, the main menu and Exit.
#include "shell/shell.h"

#include <string>

#include "toolkit/toolkit.h"
#include "project/project.h"
#include "files/files.h"
#include "colours/colours.h"
#include "format/format.h"
#include "reports/reports.h"
#include "schedule/schedule.h"
#include "setup/setup.h"

ShellState shell;

void ResetShell() {
  shell = ShellState{};
}

namespace {

constexpr int kMenuTop = 20;

enum MainSlot : int16_t {
  slotLoad = 0,
  slotModify = 1,
  slotClear = 2,
  slotDelete = 3,
  slotFormat = 4,
  slotSave = 5,
  slotReports = 6,
  slotPath = 7,
  slotOptions = 8,
  slotExit = 9,
};

enum StartupSlot : int16_t {
  startProceed = 0,
  startToday = 1,
  startReporter = 2,
  startDates = 3,
  startCurrency = 4,
  startExit = 9,
};

const std::string kExitExplanation = std::string("Exit ") + "Zentrova";

bool MemoryInUse() {
  return project.header.projectLoaded || project.header.projectChanged;
}

/// A label in the "Menu text" role at column 0, nine cells wide.
void ShowLabel(std::string_view label, int row) {
  ShowText(label, 0, row, 9, roleMenuText);
}

/// A value of the start-up form at column 9 in the "Data" role. The rest of the line is
/// cleared first, so that a shorter value leaves nothing of a longer one behind.
void ShowFormValue(std::string_view value, int row) {
  ClearToLineEnd(9, row);
  ShowText(value, 9, row, static_cast<int>(value.size()), roleData);
}

void ShowToday() {
  ShowFormValue(DateText(project.today), 9);
}
void ShowReporter() {
  ShowFormValue(project.reporterName.View(), 10);
}
void ShowDateFormat() {
  ShowFormValue(toolkit.dayFirst ? "DD/MM/YY" : "MM/DD/YY", 11);
}
void ShowCurrency() {
  ShowFormValue(project.currencySymbol.View(), 12);
}

void ShowStartupForm() {
  ShowLabel("   Today=", 9);
  ShowLabel("Reporter=", 10);
  ShowLabel("   Dates=", 11);
  ShowLabel("Currency=", 12);
  ShowToday();
  ShowReporter();
  ShowDateFormat();
  ShowCurrency();
}

void ShowStartupHelp() {
  const std::string enterSymbol = "\x11\xC4\xD9";
  const std::string lines[] = {
      "* Use arrow keys, space to move cursor",
      "* Press " + enterSymbol + " (the ENTER key) to select a menu item",
      "* Press F8 key to alternate between color and monochrome",
  };
  for (int i = 0; i < 3; ++i) {
    ShowText(lines[i], 0, 15 + i, static_cast<int>(lines[i].size()), roleNormal);
  }
}

void FillStartupMenu() {
  ClearMenuSlots();
  SetMenuSlot(startProceed, "Proceed", "Proceed with date and name as shown");
  SetMenuSlot(startToday, "Today", "Today's date");
  SetMenuSlot(startReporter, "Reporter", "Name of person preparing this report");
  SetMenuSlot(startDates, "Dates", "Format for showing dates");
  SetMenuSlot(startCurrency, "Currency", "Currency symbol");
  SetMenuSlot(startExit, "Exit", kExitExplanation);
}

// The date and name questions empty the help line first, so that they show their own
// automatic help and not the one an earlier question of the form left behind.
void AskToday() {
  toolkit.promptText.Set("What is today's date?");
  toolkit.helpText.Clear();
  toolkit.dateAnswer = project.today;
  bool escaped = false;
  AskDate(askDate, 0, true, escaped);
  if (!escaped) {
    project.today = toolkit.dateAnswer;
    ShowToday();
  }
}

void AskReporter() {
  toolkit.promptText.Set("What is your name?");
  toolkit.helpText.Clear();
  toolkit.textAnswer.Set(project.reporterName.View());
  bool escaped = false;
  Ask(askText, 24, true, escaped);
  if (!escaped) {
    project.reporterName.Set(toolkit.textAnswer.View());
    ShowReporter();
  }
}

void ChooseDateFormat() {
  ClearFromRow(toolkit.areaTop);
  toolkit.statusText.Clear();
  ClearMenuSlots();
  SetMenuSlot(0, "MM/DD/YY", "Month/Day/Year");
  SetMenuSlot(5, "DD/MM/YY", "Day/Month/Year");
  SetMenuSlot(9, "Quit", "Quit and return to the Startup menu");
  int16_t choice = toolkit.dayFirst ? 5 : 0;
  CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
  if (choice == 0) {
    toolkit.dayFirst = false;
  } else if (choice == 5) {
    toolkit.dayFirst = true;
  }
  ShowDateFormat();
  ShowToday();
  ClearFromRow(toolkit.areaTop);
}

void AskCurrency() {
  toolkit.promptText.Clear();
  toolkit.helpText.Set("What symbol is used for currency?");
  toolkit.textAnswer.Set(project.currencySymbol.View());
  bool escaped = false;
  Ask(askText, 1, true, escaped);
  if (!escaped && !toolkit.textAnswer.Empty()) {
    project.currencySymbol.Set(toolkit.textAnswer.View());
    ShowCurrency();
  }
}

/// The start-up form and its menu, shown once per run before the main menu.
void RunStartup() {
  shell.exitRequested = false;
  ComputeJobCapacity();
  ReadSettings();
  // What a run ended by force left hidden is found before anything is loaded or saved;
  // a version kept as a recovery file is told of by the main menu's notice.
  static_cast<void>(RescueLeftVersions());
  SetUpJobTable();
  project.today = DateFromClock();
  ShowStartupForm();
  toolkit.areaTop = kMenuTop;
  shell.mainChoice = startProceed;
  toolkit.errorText.Clear();
  ClearFromRow(kMenuTop);
  bool proceed = false;
  while (!proceed && !shell.exitRequested) {
    FillStartupMenu();
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, shell.mainChoice);
    if (shell.mainChoice < 0) {
      ToggleColorMode();
      ShowStartupForm();
      shell.mainChoice = static_cast<int16_t>(-shell.mainChoice - 1);
      continue;
    }
    switch (shell.mainChoice) {
      case startProceed:
        proceed = true;
        break;
      case startToday:
        AskToday();
        break;
      case startReporter:
        AskReporter();
        break;
      case startDates:
        ChooseDateFormat();
        break;
      case startCurrency:
        AskCurrency();
        break;
      case startExit:
        shell.exitRequested = true;
        break;
      default:
        break;
    }
    shell.mainChoice = shell.mainChoice == startToday ? startReporter : startProceed;
  }
  NewProject();
  project.firstStart = false;
}

void FillMainMenu() {
  ClearMenuSlots();
  SetMenuSlot(slotLoad, "Load", "Load a project from disk into memory");
  SetMenuSlot(slotModify, "Modify", "Modify, create, or display the project");
  SetMenuSlot(slotClear, "Clear", "Clear memory");
  SetMenuSlot(slotDelete, "Delete", "Delete a disk file");
  SetMenuSlot(slotFormat, "Format", "Format a new data disk");
  SetMenuSlot(slotSave, "Save", "Save the project in memory onto disk");
  SetMenuSlot(slotReports, "Reports", "Print a report");
  SetMenuSlot(slotPath, "Path", "Change the file name prefix");
  SetMenuSlot(slotOptions, "Options", "Set display colors and other options");
  SetMenuSlot(slotExit, "Exit", kExitExplanation);
}

/// Whether the chosen main-menu command may run, after any confirmation it needs.
bool CommandConfirmed(int16_t choice) {
  const ProjectHeader& h = project.header;
  switch (choice) {
    case slotLoad:
      return !MemoryInUse() ||
             AskConfirm("Memory must be cleared before loading", "Do you wish to CLEAR memory?");
    case slotClear:
      return !h.projectChanged || AskConfirm("Project data has not been saved",
                                             "Are you sure you want to clear memory?");
    case slotFormat:
      if (!MemoryInUse()) {
        return true;
      }
      if (!AskConfirm("Memory must be cleared first", "Do you wish to CLEAR memory?")) {
        return false;
      }
      ClearCommand();
      return true;
    case slotSave:
      return h.projectChanged ||
             AskConfirm("Project data has not been changed", "Do you want to save anyway?");
    case slotOptions:
      if (!toolkit.colorOn) {
        toolkit.errorText.Set("E31-Color unavailable, can't use Options");
        return false;
      }
      return true;
    case slotExit:
      return !h.projectChanged ||
             AskConfirm("Project data has not been saved", "Are you sure you want to exit?");
    default:
      return true;
  }
}

/// Puts the notice of unsaved work kept at the end of an earlier run on the status line,
/// when there is such work; the line is empty otherwise.
void ShowRecoveryNotice() {
  toolkit.statusText.Set(RecoveryNotice(toolkit.statusText.maxLength));
}

/// Shows the main menu until a command is chosen and confirmed.
void MainMenu() {
  ClearScreen();
  ShowStatusPanel();
  FillMainMenu();
  toolkit.areaTop = kMenuTop;
  toolkit.promptText.Clear();
  toolkit.helpText.Clear();
  ShowRecoveryNotice();
  while (true) {
    ClearFromRow(kMenuTop);
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, shell.mainChoice);
    if (shell.mainChoice < 0) {
      ToggleColorMode();
      ShowStatusPanel();
      shell.mainChoice = static_cast<int16_t>(-shell.mainChoice - 1);
      continue;
    }
    if (CommandConfirmed(shell.mainChoice)) {
      return;
    }
  }
}

/// Writes the settings and gives the screen back blank in the start-up attribute; a
/// settings file that cannot be written keeps the program running. An Exit chosen again
/// straight after that ends the program without the settings, so that a directory that
/// cannot be written is never a trap.
void ExitCommand(bool afterFailedExit) {
  shell.exitRequested = false;
  project.fileError = afterFailedExit ? 0 : static_cast<int16_t>(WriteSettings());
  if (project.fileError > 0) {
    shell.exitFailed = true;
    return;
  }
  shell.settingsLost = afterFailedExit;
  toolkit.activeColors[roleNormal] = toolkit.blankAttr;
  const std::string blanks(80, ' ');
  for (int row = 0; row <= 24; ++row) {
    ShowText(blanks, 0, row, 80, roleNormal);
  }
  SetCursor(0, 0);
  shell.exitRequested = true;
}

void CarryOutMainChoice() {
  const bool afterFailedExit = shell.exitFailed;
  shell.exitFailed = false;
  switch (shell.mainChoice) {
    case slotLoad:
      LoadCommand();
      break;
    case slotDelete:
      DeleteCommand();
      break;
    case slotSave:
      SaveCommand();
      break;
    case slotPath:
      PathCommand();
      if (project.fileError > 0) {
        ShowFileError(project.fileError);
      }
      break;
    case slotClear:
      ClearCommand();
      break;
    case slotReports:
      shell.leaveShell = true;
      break;
    case slotFormat:
      FormatDisk();
      break;
    case slotOptions:
      DisplayOptions();
      shell.mainChoice = slotOptions;
      break;
    case slotModify:
      if (!MemoryInUse()) {
        project.projectFileName.Clear();
      }
      shell.inModifyMenu = true;
      break;
    case slotExit:
      ExitCommand(afterFailedExit);
      if (project.fileError > 0) {
        ShowFileError(project.fileError);
      }
      break;
    default:
      break;
  }
}

/// Loads the project file named at start, which lies in the start directory: the root of
/// every drive. The data path becomes the root of its drive, so that the file is the one
/// Save writes back and the file pickers list its neighbours.
void LoadStartFile() {
  std::string root = project.dataPath.Str().substr(0, 2) + "\\";
  project.dataPath.Set(CheckPath(root) ? root : "B:\\");
  LoadNamedFile(shell.startFile.View());
  shell.startFile.Clear();
}

/// The Modify menu: "Schedule" hands over to the job schedule and comes back to this
/// menu afterwards; "Quit" goes back to the main menu.
void RunModifyMenu() {
  if (ModifyMenu(shell.modifyChoice) == modifySchedule) {
    shell.leaveShell = true;
  } else {
    shell.inModifyMenu = false;
  }
}

}  // namespace

void ShowStatusPanel() {
  const ProjectHeader& h = project.header;
  const std::string heading = std::string(" ") + "Zentrova" + " Main Menu ";
  ShowText(heading, 29, 0, static_cast<int>(heading.size()), roleTitle);
  ShowText("Program Status:", 0, 2, 15, roleTitle);
  ShowText("Project Status:", 0, 7, 15, roleTitle);
  ShowText("Monitor Status:", 0, 16, 15, roleTitle);
  struct Line {
    int row;
    const char* label;
    std::string value;
  };
  const Line lines[] = {
      {4, "  Memory=", MemoryInUse() ? "Not cleared " : "Cleared"},
      {5, "    Room=", std::to_string(project.jobCapacity - project.jobCount) + " more jobs"},
      {9, "   Title=", h.title.Str()},
      {10, "    Rev#=", std::to_string(h.revisionNumber)},
      {11, "    File=", project.projectFileName.Str()},
      {12, "    Path=", project.dataPath.Str()},
      {13, " Changed=", h.projectChanged ? "Yes" : "No "},
      {14, "    Size=", std::to_string(project.jobCount) + " jobs"},
      {18, " Display=", toolkit.colorOn ? "Color options     " : "Monochrome options"},
  };
  for (const Line& line : lines) {
    ShowLabel(line.label, line.row);
    ShowText(line.value, 10, line.row, static_cast<int>(line.value.size()), roleData);
  }
}

bool AskConfirm(std::string_view statusLine, std::string_view question) {
  return AskYesNoQuestion(statusLine, question, 2);
}

void ToggleColorMode() {
  SetColorMode(!toolkit.colorOn);
}

void RunShell() {
  if (project.firstStart) {
    shell.modifyChoice = 0;
    shell.inModifyMenu = false;
    ShowStartupHelp();
    RunStartup();
    toolkit.errorText.Clear();
    if (!shell.exitRequested && !shell.startFile.Empty()) {
      LoadStartFile();
    }
  }
  do {
    shell.leaveShell = false;
    if (!shell.inModifyMenu) {
      if (shell.exitRequested) {
        shell.mainChoice = slotExit;
        shell.exitRequested = false;
      } else {
        MainMenu();
      }
      CarryOutMainChoice();
    }
    if (shell.inModifyMenu) {
      RunModifyMenu();
    }
  } while (!shell.leaveShell && !shell.exitRequested);
}

void RunProgram(std::string_view startFile) {
  shell.startFile.Set(startFile);
  StartToolkit();
  // Should the terminal go away, the unsaved project is kept before the program ends.
  SetEndOfInputHook(KeepUnsavedWork);
  // A file whose jobs do not stand behind their prerequisites is ordered as its first
  // computation would order it.
  SetLoadedOrderRule(orderLoadedSchedule);
  project.firstStart = true;
  shell.mainChoice = 0;
  while (true) {
    RunShell();
    if (shell.exitRequested) {
      return;
    }
    if (shell.mainChoice == slotModify) {
      scheduleScreen();
    } else if (shell.mainChoice == slotReports) {
      ReportsMenu();
    }
  }
}
