// The colour setup screen: role labels in their colours, the grid of the 128 colour
// combinations in its double frame, the choice box moved over the grid, and the menus
// that pick a role.
#include "colours/colours.h"

#include <algorithm>
#include <string_view>

#include "toolkit/toolkit.h"

ColoursState colours;

void ResetColours() {
  colours = ColoursState{};
}

uint8_t StepGridColor(uint8_t colour, int step) {
  auto next = [step](int c) { return static_cast<uint8_t>((c + step) & 0x7F); };
  auto invisible = [](uint8_t c) { return (c & 0x0F) == (c >> 4); };
  uint8_t moved = next(colour);
  return invisible(moved) ? next(moved) : moved;
}

namespace {

constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kFrameAttr = 0x07;
constexpr uint8_t kBlack = 0x00;
constexpr uint8_t kDiamond = 0x04;
constexpr uint8_t kRoleMark = 0x10;
constexpr uint8_t kRoleMarkAttr = 0x87;

// The grid: colour b * 16 + f sits at column 45 + 2 f of row 3 + 2 b, inside a double
// frame from (43,1) to (77,19).
constexpr int kGridCol = 45;
constexpr int kGridRow = 3;
constexpr int kFrameLeft = 43;
constexpr int kFrameRight = 77;
constexpr int kFrameTop = 1;
constexpr int kFrameBottom = 19;

constexpr int kQuitSlot = 9;
constexpr int kRowCells = 80;  ///< cells in one screen row

/// One colour role as the setup shows it: its label, where the label stands and how wide
/// it is drawn, and the explanation of its menu slot.
struct RoleLabel {
  int role;
  const char* label;
  int col;
  int row;
  int width;
  const char* explanation;
};

/// The roles of one of the two role menus, with the column of the mark that points at
/// the role being changed.
struct RoleGroup {
  const RoleLabel* roles;
  int count;
  int markCol;
};

constexpr RoleLabel kMenuRoles[] = {
    {roleNormal, "Normal", 5, 6, 10, "Set normal color"},
    {roleTitle, "Title", 5, 7, 10, "Set title color"},
    {roleMenuText, "Menu text", 5, 8, 10, "Set text color"},
    {roleCommand, "Command", 5, 9, 10, "Set command color"},
    {roleData, "Data", 5, 10, 10, "Set data color"},
    {roleInfo, "Info", 5, 11, 10, "Set information color"},
    {roleError, "Error", 5, 12, 10, "Set error color"},
};

constexpr RoleLabel kScheduleRoles[] = {
    {roleNoncrit, "Noncrit   -----", 25, 6, 15, "Set non-critical color"},
    {roleCritical, "Critical  =====", 25, 7, 15, "Set critical color"},
    {roleSlack, "Slack     .....", 25, 8, 15, "Set slack color"},
    {roleFinished, "Finished  :::::", 25, 9, 15, "Set done color"},
    {roleJobname, "Jobname   ", 25, 10, 10, "Set job name color"},
    {roleHighlight, "Highlight ", 25, 11, 10, "Set job reverse color"},
    {roleProjcost, "Projcost  ", 25, 12, 10, "Set cost color"},
    {roleBreak, "Break     !!!!!", 25, 13, 15, "Set break color"},
    {roleDate, "Date      ", 25, 14, 10, "Set date color"},
};

constexpr RoleGroup kMenuGroup = {kMenuRoles, static_cast<int>(std::size(kMenuRoles)), 3};
constexpr RoleGroup kScheduleGroup = {kScheduleRoles, static_cast<int>(std::size(kScheduleRoles)),
                                      23};

/// Writes count copies of one character in one attribute.
void FillCells(uint8_t ch, uint8_t attr, int col, int row, int count) {
  uint8_t chars[kRowCells];
  uint8_t attrs[kRowCells];
  std::fill_n(chars, count, ch);
  std::fill_n(attrs, count, attr);
  WriteCells(chars, attrs, col, row, count);
}

/// Writes text padded with blanks to width, all in the attribute.
void ShowInAttribute(std::string_view text, int col, int row, int width, uint8_t attr) {
  uint8_t chars[kRowCells];
  uint8_t attrs[kRowCells];
  std::fill_n(chars, width, ' ');
  std::fill_n(attrs, width, attr);
  std::copy_n(text.begin(), std::min<size_t>(text.size(), width), chars);
  WriteCells(chars, attrs, col, row, width);
}

void PutCell(uint8_t ch, uint8_t attr, int col, int row) {
  WriteCells(&ch, &attr, col, row, 1);
}

void ShowLabel(const RoleLabel& r, uint8_t attr) {
  ShowInAttribute(r.label, r.col, r.row, r.width, attr);
}

void ShowAllLabels() {
  for (const RoleGroup& group : {kMenuGroup, kScheduleGroup}) {
    for (int i = 0; i < group.count; ++i) {
      ShowLabel(group.roles[i], colours.workingColors[group.roles[i].role]);
    }
  }
}

int GridCol(uint8_t colour) {
  return kGridCol + 2 * (colour & 0x0F);
}
int GridRow(uint8_t colour) {
  return kGridRow + 2 * (colour >> 4);
}

/// The inside of the frame: blanks in black, with each colour's diamond on the grid rows.
void DrawGrid() {
  const int width = kFrameRight - kFrameLeft - 1;
  for (int row = kFrameTop + 1; row < kFrameBottom; ++row) {
    FillCells(' ', kBlack, kFrameLeft + 1, row, width);
  }
  for (int colour = 0; colour < 128; ++colour) {
    const uint8_t attr = static_cast<uint8_t>(colour);
    PutCell(kDiamond, attr, GridCol(attr), GridRow(attr));
  }
}

/// One line of a box: the left corner, the line, the right corner.
void DrawBoxLine(uint8_t left, uint8_t line, uint8_t right, uint8_t attr, int col, int row,
                 int width) {
  FillCells(line, attr, col, row, width);
  PutCell(left, attr, col, row);
  PutCell(right, attr, col + width - 1, row);
}

void DrawFrame() {
  const int width = kFrameRight - kFrameLeft + 1;
  DrawBoxLine(0xC9, 0xCD, 0xBB, kFrameAttr, kFrameLeft, kFrameTop, width);
  for (int row = kFrameTop + 1; row < kFrameBottom; ++row) {
    PutCell(0xBA, kFrameAttr, kFrameLeft, row);
    PutCell(0xBA, kFrameAttr, kFrameRight, row);
  }
  DrawBoxLine(0xC8, 0xCD, 0xBC, kFrameAttr, kFrameLeft, kFrameBottom, width);
}

/// The single-line box around a colour's grid cell; removing it leaves black blanks.
void ShowChoiceBox(uint8_t colour, bool shown) {
  const uint8_t attr = shown ? kFrameAttr : kBlack;
  auto glyph = [shown](uint8_t ch) { return shown ? ch : static_cast<uint8_t>(' '); };
  const int col = GridCol(colour) - 1;
  const int row = GridRow(colour);
  DrawBoxLine(glyph(0xDA), glyph(0xC4), glyph(0xBF), attr, col, row - 1, 3);
  PutCell(glyph(0xB3), attr, col, row);
  PutCell(glyph(0xB3), attr, col + 2, row);
  DrawBoxLine(glyph(0xC0), glyph(0xC4), glyph(0xD9), attr, col, row + 1, 3);
}

uint8_t WithBlink(uint8_t colour, bool blink) {
  return blink ? static_cast<uint8_t>(colour | kBlinkBit) : colour;
}

/// The arrow step of a key code, 0 for any other key.
int ArrowStep(uint8_t code) {
  switch (code) {
    case keyLeft:
      return -1;
    case keyRight:
      return 1;
    case keyUp:
      return -16;
    case keyDown:
      return 16;
    default:
      return 0;
  }
}

/// Lets the user move the choice box over the grid and turn blinking on and off, with the
/// role's label showing the attribute being chosen. Returns the chosen attribute, or v
/// when the user pressed Esc.
uint8_t ChooseAttribute(const RoleLabel& r, uint8_t v) {
  bool blink = (v & kBlinkBit) != 0;
  uint8_t colour = v & static_cast<uint8_t>(~kBlinkBit);
  ShowChoiceBox(colour, true);
  while (true) {
    HideCursor(kHiddenCursorCol, kHiddenCursorRow);
    CommandKey key = ReadCommandKey();
    if (key.code == keyNone && (key.ch == kEnter || IsEscape(key.ch))) {
      ShowChoiceBox(colour, false);
      return IsEscape(key.ch) ? v : WithBlink(colour, blink);
    }
    uint8_t moved = colour;
    if (int step = ArrowStep(key.code); step != 0) {
      moved = StepGridColor(colour, step);
    } else if (key.code == keyHome) {
      moved = 1;
    } else if (key.code == keyEnd) {
      moved = 127;
    } else if (key.code == keyNone && UpCase(key.ch) == 'B') {
      blink = !blink;
    } else {
      continue;
    }
    if (moved != colour) {
      ShowChoiceBox(colour, false);
      colour = moved;
      ShowChoiceBox(colour, true);
    }
    ShowLabel(r, WithBlink(colour, blink));
  }
}

/// Changes one role's entry of the working setup: the help lines, the mark beside the
/// label, the choice on the grid, and the label in its new attribute.
void ChangeRoleColor(const RoleLabel& r, int markCol) {
  const int top = toolkit.areaTop;
  ClearFromRow(top);
  ShowText("To change color, use arrow keys", 20, top, 41, roleMenuText);
  ShowText("Press the \"B\" key to turn blink on or off", 20, top + 1, 41, roleMenuText);
  ShowText("To quit, press ESC", 20, top + 2, 41, roleMenuText);
  PutCell(kRoleMark, kRoleMarkAttr, markCol, r.row);
  uint8_t& entry = colours.workingColors[r.role];
  entry = ChooseAttribute(r, entry);
  ShowLabel(r, entry);
  ShowText(" ", markCol, r.row, 1, roleNormal);
}

/// The menu of one group of roles, until "Quit": each chosen role has its colour changed.
void RunRoleMenu(const RoleGroup& group) {
  int16_t choice = 0;
  while (true) {
    ClearMenuSlots();
    for (int i = 0; i < group.count; ++i) {
      std::string_view label = group.roles[i].label;
      SetMenuSlot(i, label.substr(0, 10), group.roles[i].explanation);
    }
    SetMenuSlot(kQuitSlot, "Quit", "Quit and return to setup options");
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    if (choice == kQuitSlot) {
      return;
    }
    if (choice >= 0 && choice < group.count) {
      ChangeRoleColor(group.roles[choice], group.markCol);
    }
  }
}

void ShowSetupScreen() {
  ClearScreen();
  ShowText("Display Options Menu", 30, 0, 20, roleTitle);
  ShowText("Menu Colors", 5, 4, 11, roleTitle);
  ShowText("Schedule Colors", 25, 4, 15, roleTitle);
  ShowAllLabels();
  DrawGrid();
  DrawFrame();
}

enum OptionsSlot : int16_t {
  optionsMenu = 0,
  optionsSchedule = 1,
  optionsDefaults = 2,
  optionsQuit = 9,
};

void FillOptionsMenu() {
  ClearMenuSlots();
  SetMenuSlot(optionsMenu, "Menu", "Change menu colors");
  SetMenuSlot(optionsSchedule, "Schedule", "Change schedule colors");
  SetMenuSlot(optionsDefaults, "Defaults", "Set default colors");
  SetMenuSlot(optionsQuit, "Quit", "Quit and return to Main menu");
}

/// Runs the display options menu until "Quit".
void RunOptionsMenu() {
  int16_t choice = optionsMenu;
  while (choice != optionsQuit) {
    toolkit.promptText.Clear();
    toolkit.helpText.Clear();
    toolkit.statusText.Clear();
    toolkit.errorText.Clear();
    FillOptionsMenu();
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    switch (choice) {
      case optionsMenu:
        RunRoleMenu(kMenuGroup);
        break;
      case optionsSchedule:
        RunRoleMenu(kScheduleGroup);
        break;
      case optionsDefaults:
        std::copy_n(toolkit.activeColors, kRoleCount, colours.workingColors);
        ShowAllLabels();
        break;
      default:
        break;
    }
  }
}

bool SetupChanged() {
  return !std::equal(colours.workingColors, colours.workingColors + kRoleCount,
                     toolkit.activeColors);
}

/// Makes the working setup active and stores it as the table of the current mode.
void KeepSetup() {
  std::copy_n(colours.workingColors, kRoleCount, toolkit.activeColors);
  std::copy_n(colours.workingColors, kRoleCount,
              toolkit.colorOn ? toolkit.colorSet : toolkit.monoSet);
}

}  // namespace

void DisplayOptions() {
  std::copy_n(toolkit.activeColors, kRoleCount, colours.workingColors);
  ShowSetupScreen();
  RunOptionsMenu();
  if (SetupChanged() && AskYesNoQuestion("Changes made", "Keep the new setup?", 1)) {
    KeepSetup();
  }
  ClearScreen();
}
