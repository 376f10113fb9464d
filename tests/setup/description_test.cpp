/*
 * Checks the project description form: what it shows for a new project, how its fields are edited,
 * and which edits count as a change. Each test queues its keys with marks between them, lets
 * LeaveBySchedule run the shell, and then compares the screens at the marks and the final header.
 * Where a test needs other starting values, it writes them straight into the project before that
 * run. The last tests cover the time scale and cost unit menus, whose choices also rewrite the
 * unit names kept beside them.
 */
#include <string>

#include "setup/setup.h"
#include "setup/setup_test.h"

using keys::Enter;
using keys::Esc;

TEST_F(SetupTest, DescriptionFormShowsEveryFieldOfANewProject) {
  EnterModify("D");
  size_t form = Mark();
  Keys("Q");
  LeaveBySchedule();

  EXPECT_EQ(Row(form, 1), "Project Description:");
  EXPECT_EQ(Row(form, 2), "   Title=");
  EXPECT_EQ(Row(form, 3), "  Leader=");
  EXPECT_EQ(Row(form, 4), "    Time=Days");
  EXPECT_EQ(Row(form, 5), "   Start= 6/15/85   Sat Jun 15");
  EXPECT_EQ(Row(form, 6), "Manpower=$");
  EXPECT_EQ(Row(form, 7), "    Cost=K$");
  EXPECT_EQ(Row(form, 8), "Critical=Yes");
  EXPECT_EQ(Row(form, 9), "Revision=0");
  EXPECT_EQ(Attr(form, 0, 1), kTitleAttr);
  EXPECT_EQ(Attr(form, 0, 9), kMenuTextAttr);
  // The labels are nine characters wide including "=", so values start at column 9. On the start
  // row the date fills columns 9 to 16, and after three blanks the weekday begins at column 20.
  EXPECT_EQ(Attr(form, 9, 4), kDataAttr);
  EXPECT_EQ(Attr(form, 20, 5), kDataAttr);
  EXPECT_EQ(Row(form, 20), "Project title");
  EXPECT_TRUE(SlotIsCurrent(form, 0));
  // Slots are 16 columns wide, five to a row: column 64 of row 21 is slot 4, column 0 of row 22 is
  // slot 5, and column 64 of row 22 is slot 9.
  EXPECT_EQ(Text(form, 64, 21, 16), "                ");  // slot 4 is empty
  EXPECT_EQ(Text(form, 0, 22, 10), "Manpower  ");
  EXPECT_EQ(Text(form, 64, 22, 4), "Quit");
}

TEST_F(SetupTest, FieldEditsMarkTheProjectChangedOnlyWhenTheValueDiffers) {
  struct Case {
    const char* name;
    std::string keys;
    int row;
    std::string rowText;
    bool changed;
  };
  // The first letter of the keys picks the menu slot and the rest answers its prompt; the critical
  // path question takes "y" or "n" without ENTER. An edit counts as a change only if the stored
  // value differs, so retyping "Bridge" over "Bridge" does not.
  const Case cases[] = {
      {"new title", "PTower" + Enter, 2, "   Title=Tower", true},
      {"same title retyped", "PBridge" + Enter, 2, "   Title=Bridge", false},
      {"title kept by ENTER", "P" + Enter, 2, "   Title=Bridge", false},
      {"title escaped", "PTower" + Esc, 2, "   Title=Bridge", false},
      {"new leader", "LAnn" + Enter, 3, "  Leader=Ann", true},
      {"start a day on", "S+1D" + Enter, 5, "   Start= 6/16/85   Sun Jun 16", true},
      {"start kept", "S" + Enter, 5, "   Start= 6/15/85   Sat Jun 15", false},
      {"start escaped", "S+1D" + Esc, 5, "   Start= 6/15/85   Sat Jun 15", false},
      {"critical off", "Cn", 8, "Critical=No", true},
      {"critical yes again", "Cy", 8, "Critical=Yes", false},
      {"new revision", "R12" + Enter, 9, "Revision=12", true},
      {"same revision", "R0" + Enter, 9, "Revision=0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartAtMainMenu();
    // Writing the title directly does not set the change flag, and it gives the retyped, kept and
    // escaped cases a value that must survive.
    project.header.title.Set("Bridge");
    EnterModify("D" + c.keys);
    size_t after = Mark();
    Keys("Q");
    LeaveBySchedule();
    EXPECT_EQ(Row(after, c.row), c.rowText);
    EXPECT_EQ(Changed(), c.changed);
  }
}

TEST_F(SetupTest, FieldsAreAskedInTheCompactLayoutAndStoredInTheProject) {
  EnterModify("D" + std::string("P"));
  size_t titlePrompt = Mark();
  // Each letter picks its slot wherever the cursor stands, so the fields can be filled in without
  // walking through the menu.
  Keys("Tower" + Enter + "LAnn" + Enter + "Cn" + "R7" + Enter);
  size_t afterRevision = Mark();
  // The cursor is on "Quit" by now; the letter takes it back to the start date, where "+1D" turns
  // 15 June into 16 June.
  Keys("S+1D" + Enter);
  Keys("Q");
  LeaveBySchedule();

  EXPECT_EQ(Row(titlePrompt, 20), "Enter a string of up to 30 characters");
  EXPECT_EQ(Text(titlePrompt, 0, 21, 9), "Projtitle");  // the menu stays in view
  EXPECT_EQ(Row(titlePrompt, 23), "");                  // the field, still empty
  EXPECT_TRUE(SlotIsCurrent(afterRevision, 9));
  const ProjectHeader& h = project.header;
  EXPECT_EQ(h.title, "Tower");
  EXPECT_EQ(h.leader, "Ann");
  EXPECT_FALSE(h.findCriticalPath);
  EXPECT_EQ(h.revisionNumber, 7);
  EXPECT_EQ(h.startDate, D(6, 16, 85));
  EXPECT_TRUE(Changed());
}

TEST_F(SetupTest, EnterWalksThroughEveryFieldAndLeavesTheForm) {
  EnterModify("D");
  // Slot 4 is empty, so the walk goes from 3 straight to 5.
  const int slots[] = {0, 1, 2, 3, 5, 6, 7, 8};
  size_t marks[8];
  for (size_t& mark : marks) {
    mark = Mark();
    // Keeping a value still moves the cursor on, so the next pair of keys meets the next field.
    Keys(Enter + Enter);  // open the field, keep its value
  }
  size_t quit = Mark();
  Keys(Enter);
  size_t modify = Mark();
  LeaveBySchedule();

  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(SlotIsCurrent(marks[i], slots[i])) << slots[i];
  }
  EXPECT_TRUE(SlotIsCurrent(quit, 9));
  EXPECT_EQ(Row(modify, 0), std::string(33, ' ') + " Modify Menu");
  // Leaving the form counts as finishing "Descrip", so the Modify menu comes back on "Manpower".
  EXPECT_TRUE(SlotIsCurrent(modify, 1));
  EXPECT_FALSE(Changed());
  EXPECT_EQ(project.header.timeScale, "Days");
  // The scale is a power of ten: 3 stands for thousands and 0 for single units.
  EXPECT_EQ(project.header.directCostScale, 3);
  EXPECT_EQ(project.header.manpowerCostScale, 0);
}

TEST_F(SetupTest, TimeScaleSwitchRenamesTheManUnit) {
  struct Case {
    const char* name;
    const char* scaleBefore;
    std::string choice;  ///< key in the time-scale menu
    int startSlot;
    const char* scaleAfter;
    const char* manUnit;
    bool changed;
  };
  const Case cases[] = {
      {"days to weeks", "Days", "W", 0, "Weeks", "Man-Week", true},
      {"weeks to days", "Weeks", "D", 1, "Days", "Man-Day", true},
      {"days kept", "Days", "D", 0, "Days", "Man-Day", false},
      {"weeks kept by ENTER", "Weeks", Enter, 1, "Weeks", "Man-Week", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartAtMainMenu();
    project.header.timeScale.Set(c.scaleBefore);
    // Keeps the unit name in step with the scale that was just set, "Weeks" giving "Man-Week".
    // Otherwise the cases that keep the scale would start from a mismatched pair.
    project.header.manUnitName.Set("Man-" + SingularUnit(c.scaleBefore));
    EnterModify("DT");
    size_t menu = Mark();
    Keys(c.choice);
    size_t form = Mark();
    Keys("Q");
    LeaveBySchedule();
    // The menu opens on the scale in force, which is why ENTER alone keeps it.
    EXPECT_TRUE(SlotIsCurrent(menu, c.startSlot));
    EXPECT_EQ(Row(menu, 20), c.startSlot == 0 ? "Measure time in days" : "Measure time in weeks");
    EXPECT_EQ(Row(menu, 23), "");
    EXPECT_EQ(Row(form, 4), std::string("    Time=") + c.scaleAfter);
    EXPECT_TRUE(SlotIsCurrent(form, 3));  // then "Start"
    EXPECT_EQ(project.header.timeScale, c.scaleAfter);
    EXPECT_EQ(project.header.manUnitName, c.manUnit);
    EXPECT_EQ(Changed(), c.changed);
  }
}

TEST_F(SetupTest, CostUnitMenuOffersTheThreeScalesInTheCurrency) {
  EnterModify("D" + std::string("D"));  // Directcost
  size_t menu = Mark();
  Keys(Enter);
  Keys("Q");
  LeaveBySchedule();

  EXPECT_EQ(Text(menu, 0, 21, 48), "$               K$              M$              ");
  EXPECT_TRUE(SlotIsCurrent(menu, 1));  // a new project counts direct costs in thousands
  EXPECT_EQ(Row(menu, 20), "Range from 0 to $9,999 thousand");
  EXPECT_EQ(Row(menu, 23), "Direct costs for individual jobs");
}

TEST_F(SetupTest, CostUnitsFollowTheChosenScaleAndTheCurrentCurrency) {
  struct Case {
    const char* name;
    const char* currency;
    std::string keys;  ///< in the description menu
    bool direct;
    const char* unit;
    int scale;
    bool changed;
  };
  // The first letter opens the direct or manpower cost menu and the second picks a unit by its
  // first character. In "ME" the "E" is the currency itself, the slot for single units.
  const Case cases[] = {
      {"direct costs in millions", "$", "DM", true, "M$", 6, true},
      {"direct costs kept", "$", "DK", true, "K$", 3, false},
      {"manpower costs in thousands", "$", "MK", false, "K$", 3, true},
      {"manpower costs kept by ENTER", "$", "M" + Enter, false, "$", 0, false},
      {"direct unit takes a new currency", "E", "D" + Enter, true, "KE", 3, false},
      {"manpower unit takes a new currency", "E", "ME", false, "E", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartAtMainMenu();
    // The units in the header were built with the old symbol. Passing through the menu rebuilds
    // them, so scale 3 with "E" gives "KE". As the scale stays the same, the project does not
    // count as changed.
    project.currencySymbol.Set(c.currency);  // changed after the project was made
    EnterModify("D" + c.keys);
    size_t form = Mark();
    Keys("Q");
    LeaveBySchedule();
    const ProjectHeader& h = project.header;
    // The flag selects which of the two unit and scale pairs the case is about; the other pair is
    // not checked.
    EXPECT_EQ(c.direct ? h.directCostUnit : h.manpowerCostUnit, c.unit);
    EXPECT_EQ(c.direct ? h.directCostScale : h.manpowerCostScale, c.scale);
    EXPECT_EQ(Row(form, c.direct ? 7 : 6),
              std::string(c.direct ? "    Cost=" : "Manpower=") + c.unit);
    EXPECT_EQ(Changed(), c.changed);
  }
}

TEST_F(SetupTest, CostUnitFromAnOutOfRangeScaleStartsOnUnits) {
  // No unit in the menu has this scale, so the cursor falls back to the first slot. ENTER then
  // stores 0, and because that differs from 30000 the project is marked changed.
  project.header.directCostScale = 30000;
  EnterModify("D" + std::string("D"));
  size_t menu = Mark();
  Keys(Enter);
  Keys("Q");
  LeaveBySchedule();
  EXPECT_TRUE(SlotIsCurrent(menu, 0));
  EXPECT_EQ(project.header.directCostScale, 0);
  EXPECT_EQ(project.header.directCostUnit, "$");
  EXPECT_TRUE(Changed());
}
