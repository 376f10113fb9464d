/*
 * Checks the Modify menu itself: its slots, where the cursor goes after each editor, and what
 * "Schedule" leaves behind. The second test runs the shell twice, because "Schedule" ends the
 * first run and the next one has to find its way back to the menu.
 */
#include <string>

#include "setup/setup.h"
#include "setup/setup_test.h"

using keys::Enter;

TEST_F(SetupTest, ModifyMenuShowsItsSlotsAndMovesOnAfterEachEditor) {
  EnterModify();
  size_t menu = Mark();
  Keys("D");  // Descrip, left at once
  // Leaving an editor moves the cursor to the next slot even if nothing was edited, so the three
  // visits end on slots 1, 2 and 3.
  Keys("Q");
  size_t afterDescrip = Mark();
  Keys("M");  // Manpower: the list starts on "[Done]"
  Keys(Enter);
  size_t afterManpower = Mark();
  Keys("W");  // Work
  Keys("Q");
  size_t afterWork = Mark();
  LeaveBySchedule();

  EXPECT_EQ(Row(menu, 0), std::string(33, ' ') + " Modify Menu");
  // The title follows 33 blanks and one of its own, so its first letter is at column 34.
  EXPECT_EQ(Attr(menu, 34, 0), kTitleAttr);
  EXPECT_EQ(Row(menu, 20), "Project title, leader, time scale, etc.");
  EXPECT_EQ(Text(menu, 0, 21, 64),
            "Descrip         Manpower        Work            Schedule        ");
  EXPECT_EQ(Text(menu, 64, 22, 4), "Quit");
  EXPECT_TRUE(SlotIsCurrent(menu, 0));
  EXPECT_TRUE(SlotIsCurrent(afterDescrip, 1));
  EXPECT_EQ(Row(afterDescrip, 20), "Manpower skills and costs");
  EXPECT_TRUE(SlotIsCurrent(afterManpower, 2));
  EXPECT_TRUE(SlotIsCurrent(afterWork, 3));
  EXPECT_FALSE(Changed());  // looking at the editors changes nothing
}

TEST_F(SetupTest, ScheduleLeavesTheTitleLinesAndComesBackToTheModifyMenuOnDescrip) {
  EnterModify("D" + std::string("Q"));  // the current slot is now "Manpower"
  LeaveBySchedule();

  EXPECT_TRUE(shell.inModifyMenu);
  EXPECT_EQ(toolkit.areaTop, 20);
  EXPECT_EQ(screen.RowText(0), "Project Schedule");
  // The rule is as long as the 16 characters of the heading above it.
  EXPECT_EQ(screen.RowText(1), std::string(16, '-'));
  EXPECT_EQ(screen.RowText(2), "Job Description");
  EXPECT_EQ(screen.AttrAt(0, 0), kTitleAttr);
  EXPECT_EQ(screen.AttrAt(0, 1), kTitleAttr);
  EXPECT_EQ(screen.AttrAt(0, 2), kMenuTextAttr);
  EXPECT_EQ(screen.RowText(20), "");

  // The body runs the shell again after the job schedule: the Modify menu, on "Descrip".
  size_t again = Mark();
  Keys("Q");
  size_t mainMenu = Mark();
  Keys("E");
  RunShell();
  EXPECT_EQ(Row(again, 0), std::string(33, ' ') + " Modify Menu");
  // The cursor stood on "Manpower" before "Schedule", so slot 0 shows that it was reset.
  EXPECT_TRUE(SlotIsCurrent(again, 0));
  EXPECT_EQ(Row(mainMenu, 0), std::string(29, ' ') + " Zentrova Main Menu");
  EXPECT_TRUE(SlotIsCurrent(mainMenu, 1));
  EXPECT_FALSE(shell.inModifyMenu);
  EXPECT_TRUE(shell.exitRequested);
}
