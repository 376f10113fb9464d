// The manpower skill editor: the nine skills with their salaries in a list, and a small
// command menu for the title and salary of the skill picked.
#include <string>

#include "toolkit/toolkit.h"
#include "project/project.h"
#include "setup/change.h"
#include "setup/setup.h"

namespace {

constexpr int kMenuTop = 20;
constexpr int kSalaryCol = 30;
constexpr int kItemWidth = 24;
constexpr int kDoneItem = kSkillCount + 1;  ///< the number PickSkill gives "[Done]"

enum SkillSlot : int16_t {
  skillOccupation = 0,
  skillSalary = 1,
  skillQuit = 9,
};

/// Row of skill k in the list: the picker draws item k - 1 on row 6 + (k - 1).
int SkillRow(int k) {
  return 5 + k;
}

/// The man-unit's price as the headings name it, for example $/Man-Day.
std::string SalaryUnitText() {
  return project.header.manpowerCostUnit.Str() + "/" + project.header.manUnitName.Str();
}

/// The skill's list text: its number, a blank and its title, padded to the item width.
std::string SkillItemText(int k) {
  std::string text = std::to_string(k) + " " + project.header.skills[k].title.Str();
  text.resize(kItemWidth, ' ');
  return text;
}

void ShowSalary(int k) {
  ShowText(std::to_string(project.header.skills[k].salary), kSalaryCol, SkillRow(k), 4, roleData);
}

void ShowSkillHeadings() {
  ShowText("Salary in", kSalaryCol, 4, 9, roleMenuText);
  ShowText("Occupation", 3, 5, 10, roleMenuText);
  const std::string unit = SalaryUnitText();
  ShowText(unit, kSalaryCol, 5, static_cast<int>(unit.size()), roleMenuText);
}

void AskOccupation(int k, int16_t& choice) {
  SkillRecord& skill = project.header.skills[k];
  ClearFromRow(toolkit.areaTop);
  toolkit.promptText.Set("What is the occupational title");
  toolkit.helpText.Clear();
  if (!AskToReplace(skill.title, toolkit.textAnswer, Ask, askText, 20, false)) {
    return;
  }
  ShowText(SkillItemText(k), 2, SkillRow(k), kItemWidth, roleData);
  choice = skillSalary;
}

void AskSalary(int k, int16_t& choice, std::string_view explanation) {
  SkillRecord& skill = project.header.skills[k];
  ClearFromRow(toolkit.areaTop);
  toolkit.promptText.Set("What is the " + std::string(explanation));
  toolkit.helpText.Clear();
  if (!AskToReplace(skill.salary, toolkit.numberAnswer, Ask, askNumber, 4, false)) {
    return;
  }
  ShowSalary(k);
  choice = skillQuit;
}

}  // namespace

void EditSkills() {
  ClearScreen();
  ShowSkillHeadings();
  int k = kDoneItem;
  while (true) {
    PickSkill(k);
    if (k == kDoneItem) {
      return;
    }
    EditSkill(k);
    ++k;
  }
}

void PickSkill(int& k) {
  toolkit.promptText.Set("Pick the skill you want to change");
  toolkit.errorText.Clear();
  toolkit.statusText.Clear();
  toolkit.areaTop = 0;
  PickerItem items[kDoneItem];
  bool picked[kDoneItem] = {};
  for (int skill = 1; skill <= kSkillCount; ++skill) {
    ShowSalary(skill);
    items[skill - 1].Set(SkillItemText(skill));
  }
  items[kDoneItem - 1].Set("[Done]");
  picked[k - 1] = true;
  PickItems(items, k - 1, kDoneItem, true, false, picked);
  for (int i = 0; i < kDoneItem; ++i) {
    if (picked[i]) {
      k = i + 1;
      return;
    }
  }
}

void EditSkill(int k) {
  for (int row = 0; row <= 3; ++row) {
    ClearToLineEnd(0, row);
  }
  BoundedString<40> salaryExplanation("Salary in " + SalaryUnitText());
  ClearMenuSlots();
  toolkit.areaTop = kMenuTop;
  int16_t choice = skillOccupation;
  SetMenuSlot(skillOccupation, "Occupation", "Occupational title");
  SetMenuSlot(skillSalary, "Salary", salaryExplanation.View());
  SetMenuSlot(skillQuit, "Quit", "Quit and return to the skill list");
  while (true) {
    ClearFromRow(toolkit.areaTop);
    toolkit.statusText.Set("Enter new data for skill number " + std::to_string(k));
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    toolkit.errorText.Clear();
    toolkit.statusText.Clear();
    if (choice == skillOccupation) {
      AskOccupation(k, choice);
    } else if (choice == skillSalary) {
      AskSalary(k, choice, salaryExplanation.View());
    } else {
      break;
    }
  }
  ClearFromRow(toolkit.areaTop);
}
