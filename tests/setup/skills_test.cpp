/*
 * Checks the manpower skill list and the small menu that edits one skill's title and salary. A
 * test goes from the Modify menu into the list, picks a skill, answers the prompts and returns to
 * the list, which moves on to the next skill; "[Done]" leads back to the Modify menu. All keys are
 * queued before LeaveBySchedule runs the shell, so a wrong number of cursor keys on the way out
 * would upset everything after it. SkillRow builds the expected list lines.
 */
#include <string>

#include "setup/setup.h"
#include "setup/setup_test.h"

using keys::Down;
using keys::Enter;
using keys::Esc;
using keys::Right;
using keys::Up;

namespace {

// Expected at column 2, where the item text starts, on the line the list's cursor is on.
constexpr uint8_t kCommandAttr = 0x1F;

/// A row of the skill list: mark, item text from column 2, salary at column 30.
std::string SkillRow(const std::string& mark, const std::string& item, const std::string& salary) {
  std::string row = mark + " " + item;
  // Pads the row so that the salary starts at column 30; an item of more than 28 characters would
  // be cut.
  row.resize(30, ' ');
  return row + salary;
}

/// From the list coming back on skill 2: up past skill 1 to "[Done]".
const std::string kLeaveFromSkillTwo = Up + Up + Enter;

}  // namespace

TEST_F(SetupTest, SkillListOfANewProjectStartsOnDone) {
  EnterModify("M");
  size_t list = Mark();
  Keys(Enter);  // "[Done]" leaves at once
  LeaveBySchedule();

  EXPECT_EQ(Row(list, 0), "Pick the skill you want to change");
  EXPECT_EQ(Row(list, 4), std::string(30, ' ') + "Salary in");
  // Three blanks, ten letters and 17 blanks put the unit at column 30, right above the salaries.
  EXPECT_EQ(Row(list, 5), "   Occupation" + std::string(17, ' ') + "$/Man-Day");
  EXPECT_EQ(Attr(list, 30, 5), kMenuTextAttr);
  for (int k = 1; k <= 9; ++k) {
    // Skill k is drawn on row 5 + k, so the nine skills fill rows 6 to 14 and "[Done]" follows on
    // row 15.
    EXPECT_EQ(Row(list, 5 + k),
              SkillRow(" ", std::to_string(k) + " Skill # " + std::to_string(k), "0"))
        << k;
  }
  EXPECT_EQ(Attr(list, 30, 6), kDataAttr);
  EXPECT_EQ(Row(list, 15), "* [Done]");
  EXPECT_EQ(Attr(list, 2, 15), kCommandAttr);
  EXPECT_FALSE(Changed());
}

TEST_F(SetupTest, SkillIsEditedCompletelyByEnterTextEnterNumberEnterEnter) {
  // The list opens on "[Done]", its last line, so Down wraps round to skill 1.
  EnterModify("M" + Down + Enter);  // skill 1
  size_t menu = Mark();
  Keys(Enter);
  size_t titlePrompt = Mark();
  Keys("Design" + Enter);
  size_t salarySlot = Mark();
  Keys(Enter);
  size_t salaryPrompt = Mark();
  Keys("250" + Enter);
  size_t quitSlot = Mark();
  Keys(Enter);
  size_t list = Mark();
  Keys(kLeaveFromSkillTwo);
  LeaveBySchedule();

  EXPECT_EQ(Row(menu, 0), "");  // the picker's heading lines are cleared
  EXPECT_EQ(Row(menu, 3), "");
  EXPECT_EQ(Row(menu, 20), "Occupational title");
  EXPECT_EQ(Text(menu, 0, 21, 32), "Occupation      Salary          ");
  EXPECT_EQ(Row(menu, 23), "Enter new data for skill number 1");
  EXPECT_EQ(Row(titlePrompt, 20), "What is the occupational title");
  EXPECT_EQ(Row(titlePrompt, 21), "Enter a string of up to 20 characters");
  EXPECT_EQ(Row(titlePrompt, 23), "");
  EXPECT_TRUE(SlotIsCurrent(salarySlot, 1));
  // The list stays in view above the menu. It already shows the new title before the salary is
  // asked for, and the star marks the skill being edited.
  EXPECT_EQ(Row(salarySlot, 6), SkillRow("*", "1 Design", "0"));
  EXPECT_EQ(Row(salarySlot, 20), "Salary in $/Man-Day");
  EXPECT_EQ(Row(salaryPrompt, 20), "What is the Salary in $/Man-Day");
  EXPECT_EQ(Row(salaryPrompt, 21), "Enter up to a 4 digit number");
  EXPECT_TRUE(SlotIsCurrent(quitSlot, 9));
  EXPECT_EQ(Row(quitSlot, 6), SkillRow("*", "1 Design", "250"));
  EXPECT_EQ(Row(list, 6), SkillRow(" ", "1 Design", "250"));
  EXPECT_EQ(Row(list, 7), SkillRow("*", "2 Skill # 2", "0"));  // on to the next skill
  EXPECT_EQ(Attr(list, 2, 7), kCommandAttr);

  EXPECT_EQ(project.header.skills[1].title, "Design");
  EXPECT_EQ(project.header.skills[1].salary, 250);
  // The neighbouring skill must keep its title, although the cursor has moved on to it.
  EXPECT_EQ(project.header.skills[2].title, "Skill # 2");
  EXPECT_TRUE(Changed());
}

TEST_F(SetupTest, SkillEditsThatKeepTheValuesLeaveTheProjectUnchanged) {
  struct Case {
    const char* name;
    std::string keys;  ///< in the menu of skill 1
  };
  // The five ENTERs open and keep the title, open and keep the salary, and take "Quit". Escape
  // leaves the cursor on the field's slot, so those cases need "Q" to get out.
  const Case cases[] = {
      {"both kept by ENTER", Enter + Enter + Enter + Enter + Enter},
      {"same title retyped", Enter + "Skill # 1" + Enter + "Q"},
      {"same salary retyped", "S0" + Enter + Enter},
      {"title escaped", Enter + "Design" + Esc + "Q"},
      {"salary escaped", "S250" + Esc + "Q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartAtMainMenu();
    // Whatever the case did, the list comes back on skill 2, so the same keys lead out each time.
    EnterModify("M" + Down + Enter + c.keys + kLeaveFromSkillTwo);
    LeaveBySchedule();
    EXPECT_EQ(project.header.skills[1].title, "Skill # 1");
    EXPECT_EQ(project.header.skills[1].salary, 0);
    EXPECT_FALSE(Changed());
  }
}

TEST_F(SetupTest, EscapeInTheTitlePromptLeavesTheSkillMenuOnOccupation) {
  EnterModify("M" + Down + Enter + Enter + "Design" + Esc);
  size_t menu = Mark();
  Keys("Q" + kLeaveFromSkillTwo);
  LeaveBySchedule();
  EXPECT_TRUE(SlotIsCurrent(menu, 0));
  EXPECT_EQ(Row(menu, 6), SkillRow("*", "1 Skill # 1", "0"));
}

TEST_F(SetupTest, SalaryIsExplainedInTheManpowerUnitPerManUnit) {
  // These values are written directly, so the unit name has to be set along with the time scale.
  // The heading joins the cost unit and the man unit with a slash.
  project.header.manpowerCostUnit.Set("K$");
  project.header.timeScale.Set("Weeks");
  project.header.manUnitName.Set("Man-Week");
  EnterModify("M");
  size_t list = Mark();
  // Right moves from "Occupation" to "Salary" without opening a prompt, so the help line can be
  // checked first.
  Keys(Down + Enter + Right);
  size_t salarySlot = Mark();
  Keys(Enter);
  size_t prompt = Mark();
  Keys(Esc + "Q" + kLeaveFromSkillTwo);
  LeaveBySchedule();

  // The unit takes 11 characters; the twelfth must be blank, with nothing left over behind it.
  EXPECT_EQ(Text(list, 30, 5, 12), "K$/Man-Week ");
  EXPECT_EQ(Row(salarySlot, 20), "Salary in K$/Man-Week");
  EXPECT_EQ(Row(prompt, 20), "What is the Salary in K$/Man-Week");
  EXPECT_FALSE(Changed());
}

TEST_F(SetupTest, AfterSkillNineTheListComesBackOnDone) {
  EnterModify("M" + Up + Enter);  // from "[Done]" up to skill 9
  size_t menu = Mark();
  Keys("Q");
  size_t list = Mark();
  // One ENTER is enough here: after the last skill the cursor goes to "[Done]" and does not wrap
  // to skill 1.
  Keys(Enter);
  LeaveBySchedule();
  EXPECT_EQ(Row(menu, 23), "Enter new data for skill number 9");
  EXPECT_EQ(Row(list, 15), "* [Done]");
  EXPECT_EQ(Attr(list, 2, 15), kCommandAttr);
}
