/*
 * Drives the holiday list, the nonworking-week list and the working-day picker with scripted keys,
 * then checks the screens and the project header they leave. Keys() only queues input, and Mark()
 * notes a place in that script. Nothing runs until LeaveBySchedule queues the last key and starts
 * the shell, so the checks stand after it. Row, Text, Attr and SlotIsCurrent look at the screen as
 * it was when the script reached a mark, while project.header shows only the final state.
 */
#include <string>

#include "setup/setup.h"
#include "setup/setup_test.h"

using keys::Down;
using keys::Enter;
using keys::Esc;
using keys::Up;

namespace {

/// The default holidays for a project made on 15 June 1985, as the list shows them.
const char* const kDefaultHolidays[] = {" 7/ 4/85", " 9/ 2/85", "11/28/85",
                                        "12/25/85", " 1/ 1/86", " 5/26/86"};

}  // namespace

TEST_F(SetupTest, HolidayListOfANewProjectShowsTheDefaultsInDateOrder) {
  EnterModify("W");
  size_t menu = Mark();
  Keys("D");
  size_t list = Mark();
  Keys(Esc);
  size_t back = Mark();
  Keys("Q");
  LeaveBySchedule();

  EXPECT_TRUE(SlotIsCurrent(menu, 0));
  EXPECT_EQ(Row(menu, 20), "Normal working days each week");
  EXPECT_EQ(Text(menu, 0, 21, 48), "Normal          Days            Weeks           ");
  EXPECT_EQ(Row(list, 1), "Holidays and other days off");
  EXPECT_EQ(Attr(list, 0, 1), kTitleAttr);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Row(list, 2 + i), kDefaultHolidays[i]) << i;
  }
  // Column 1 is the first visible digit, because a one-digit month is padded with a blank at
  // column 0.
  EXPECT_EQ(Attr(list, 1, 2), kDataAttr);
  // The six defaults fill rows 2 to 7, so an empty row 8 shows that there is no seventh entry.
  EXPECT_EQ(Row(list, 8), "");
  EXPECT_EQ(Row(list, 20), "To add or remove a holiday, enter a date");
  EXPECT_EQ(Row(list, 21), "Enter a date in the form \"MM/DD/YY\"");
  EXPECT_EQ(Row(list, 22), "6/15/85");  // the field starts on today
  EXPECT_EQ(Row(list, 23), "To leave the list as shown, press Esc");
  EXPECT_TRUE(SlotIsCurrent(back, 2));  // "Days" is followed by "Weeks"
  EXPECT_FALSE(Changed());
}

TEST_F(SetupTest, EnteringADateAddsItInOrderAndEnteringItAgainRemovesIt) {
  EnterModify("WD");
  Keys(Enter);  // today, 15 June 1985: before every default
  size_t added = Mark();
  Keys(Enter);  // the same date again
  size_t removed = Mark();
  Keys("12/25/85" + Enter);
  size_t christmasRemoved = Mark();
  Keys(Enter);  // the field holds the last date entered
  size_t christmasBack = Mark();
  Keys(Esc + "Q");
  LeaveBySchedule();

  // The new date takes row 2 and pushes the defaults down by one, the last from row 7 to row 8.
  // Removing it must also blank row 8 again.
  EXPECT_EQ(Row(added, 2), " 6/15/85");
  EXPECT_EQ(Row(added, 3), " 7/ 4/85");
  EXPECT_EQ(Row(added, 8), " 5/26/86");
  EXPECT_EQ(Row(removed, 2), " 7/ 4/85");
  EXPECT_EQ(Row(removed, 8), "");
  // Christmas was the fourth entry, on row 5; once it is gone, New Year's Day moves up from row 6.
  EXPECT_EQ(Row(christmasRemoved, 5), " 1/ 1/86");
  EXPECT_EQ(Row(christmasRemoved, 22), "12/25/85");
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Row(christmasBack, 2 + i), kDefaultHolidays[i]) << i;
  }
  EXPECT_EQ(project.header.holidayCount, 6);
  // The places in the header count from 1, so the fourth date, drawn on row 5, is holidays[4].
  EXPECT_EQ(project.header.holidays[4], D(12, 25, 85));
  // The list ends as it began, but each addition or removal marks the project changed; the result
  // is not compared with the start.
  EXPECT_TRUE(Changed());
}

TEST_F(SetupTest, ThirteenthEntryIsDrawnAtColumnTwentyOfRowTwo) {
  EnterModify("WD");
  Keys(Enter);
  for (int i = 0; i < 6; ++i) {
    // "+1D" counts from the date in the field, which is the last one entered, so each round lands
    // one day later. With 15 June and the six defaults this makes 13 entries.
    Keys("+1D" + Enter);  // 16 to 21 June
  }
  size_t thirteen = Mark();
  Keys(Enter);  // 21 June again: removed
  size_t twelve = Mark();
  Keys(Esc + "Q");
  LeaveBySchedule();

  // A column holds 12 entries on rows 2 to 13. The date takes 8 characters and 12 blanks follow,
  // so the 13th entry starts at column 20.
  EXPECT_EQ(Row(thirteen, 2), " 6/15/85" + std::string(12, ' ') + " 5/26/86");
  EXPECT_EQ(Row(thirteen, 13), " 1/ 1/86");
  EXPECT_EQ(Attr(thirteen, 21, 2), kDataAttr);
  // Back at 12 entries, 5/26/86 returns to row 13 and its old place in the second column has to be
  // blanked.
  EXPECT_EQ(Row(twelve, 2), " 6/15/85");
  EXPECT_EQ(Row(twelve, 13), " 5/26/86");
  EXPECT_EQ(project.header.holidayCount, 12);
}

TEST_F(SetupTest, FullListRefusesA25thDateButStillRemovesOne) {
  ProjectHeader& h = project.header;
  // Fills the list directly, over the defaults, so the change flag stays clear and only the later
  // removal can set it.
  for (int i = 1; i <= 24; ++i) {
    h.holidays[i] = D(1, i, 86);
  }
  h.holidayCount = 24;
  EnterModify("WD");
  Keys(Enter);  // 15 June 1985 is not in the list
  size_t error = Mark();
  int countAtError = -1;
  bool changedAtError = true;
  // The callback runs when the script reaches the mark. It is needed because the header after the
  // run already reflects the removal. The start values -1 and true make the checks fail if the
  // callback is never called.
  screen.AtKey(error, [&] {
    countAtError = h.holidayCount;
    changedAtError = h.projectChanged;
  });
  // Without this key the message would swallow the first character of the date that follows.
  Keys("x");  // acknowledges the message
  Keys("1/5/86" + Enter);
  size_t removed = Mark();
  Keys(Esc + "Q");
  LeaveBySchedule();

  EXPECT_EQ(Row(error, 23).substr(0, 34), "E51-No more room, list limit is 24");
  EXPECT_EQ(Text(error, 53, 23, 25), "Press any key to continue");
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_EQ(countAtError, 24);
  EXPECT_FALSE(changedAtError);
  EXPECT_EQ(Row(removed, 23), "To leave the list as shown, press Esc");
  // With 5 January gone, place 5 holds the 6th and place 17, beside it on row 6, holds the 18th.
  EXPECT_EQ(Row(removed, 6), " 1/ 6/86" + std::string(12, ' ') + " 1/18/86");  // moved up
  EXPECT_EQ(Row(removed, 12), " 1/12/86" + std::string(12, ' ') + " 1/24/86");
  EXPECT_EQ(Row(removed, 13), " 1/13/86");  // the 24th place is blanked
  EXPECT_EQ(h.holidayCount, 23);
  EXPECT_EQ(h.holidays[5], D(1, 6, 86));
  EXPECT_TRUE(Changed());
}

TEST_F(SetupTest, NonworkingWeekIsDrawnWithItsLastDay) {
  EnterModify("WW");
  Keys("1/7/85" + Enter);
  size_t list = Mark();
  Keys(Esc);
  size_t back = Mark();
  Keys(Enter);  // "Quit" is current after "Weeks"
  LeaveBySchedule();

  EXPECT_EQ(Row(list, 1), "Nonworking weeks");
  // Only the first day is stored in the header; the end of the range, six days later, is worked
  // out for display.
  EXPECT_EQ(Row(list, 2), " 1/ 7/85-  1/13/85");
  EXPECT_EQ(Row(list, 20), "To add or remove a week, enter its date");
  EXPECT_TRUE(SlotIsCurrent(back, 9));
  EXPECT_EQ(project.header.nonworkingWeekCount, 1);
  EXPECT_EQ(project.header.nonworkingWeeks[1], D(1, 7, 85));
  EXPECT_TRUE(Changed());
}

TEST_F(SetupTest, WithWeeksTheDayListsAreRefusedAndTheCursorStays) {
  project.header.timeScale.Set("Weeks");
  EnterModify("W");
  size_t menu = Mark();
  Keys("N");
  size_t normalRefused = Mark();
  Keys("x");
  size_t afterNormal = Mark();
  Keys("D");
  size_t daysRefused = Mark();
  Keys("x");
  size_t afterDays = Mark();
  Keys("Q");
  LeaveBySchedule();

  // With a time scale of weeks the menu opens on "Weeks" (slot 2) instead of "Normal" (slot 0).
  EXPECT_TRUE(SlotIsCurrent(menu, 2));
  for (size_t refused : {normalRefused, daysRefused}) {
    EXPECT_EQ(Row(refused, 23).substr(0, 35), "E52-Not used if time scale is weeks");
  }
  // A refused command leaves the cursor on its own slot, unlike a finished editor, which moves it
  // on to the next.
  EXPECT_TRUE(SlotIsCurrent(afterNormal, 0));
  EXPECT_TRUE(SlotIsCurrent(afterDays, 1));
  EXPECT_EQ(Row(afterDays, 23), "");
  EXPECT_EQ(ErrorBeeps(), 2);
  EXPECT_EQ(project.header.holidayCount, 6);
  EXPECT_FALSE(Changed());
}

TEST_F(SetupTest, WorkingDaysChangeOnlyWhenAMarkChanges) {
  struct Case {
    const char* name;
    std::string keys;  ///< in the working-day picker
    std::string days;  ///< "*" for a working day, Sunday first
    bool changed;
  };
  // The picker opens on Sunday, so Down reaches Monday and Up wraps round to Saturday. Marking
  // Saturday and unmarking it gives the same days as before, and that does not count as a change.
  const Case cases[] = {
      {"Monday off", Down + " " + Enter, "  **** ", true},
      {"kept", Enter, " ***** ", false},
      {"Saturday marked and unmarked", Up + " " + " " + Enter, " ***** ", false},
      {"Saturday on", Up + " " + Enter, " ******", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case expects the default Monday to Friday week and a clear change flag, so each one
    // starts afresh.
    Restart();
    StartAtMainMenu();
    EnterModify("WN");
    size_t picker = Mark();
    Keys(c.keys);
    size_t back = Mark();
    Keys("Q");
    LeaveBySchedule();
    EXPECT_EQ(Row(picker, 0), "Pick your normal working days");
    EXPECT_EQ(Row(picker, 7), "* Monday");
    EXPECT_EQ(Row(picker, 12), "  Saturday");
    EXPECT_TRUE(SlotIsCurrent(back, 1));
    std::string days;
    for (bool working : project.header.workingDays) {
      days += working ? "*" : " ";
    }
    EXPECT_EQ(days, c.days);
    EXPECT_EQ(Changed(), c.changed);
  }
}

TEST_F(SetupTest, AtLeastOneWorkingDayRemains) {
  EnterModify("WN");
  for (int day = 1; day <= 5; ++day) {
    // Down comes before the blank, so Sunday is skipped and the fifth round ends on Friday. The
    // cursor is still there after the refusal.
    Keys(Down + " ");  // Monday to Friday off
  }
  Keys(Enter);
  size_t refused = Mark();
  Keys("x" + std::string(" ") + Enter);  // Friday on again
  Keys("Q");
  LeaveBySchedule();
  EXPECT_EQ(Row(refused, 3).substr(0, 22), "You must pick an item!");
  const bool* w = project.header.workingDays;
  // Index 0 is Sunday, so 5 is Friday, the one day marked again.
  EXPECT_TRUE(w[5]);
  EXPECT_FALSE(w[0] || w[1] || w[2] || w[3] || w[4] || w[6]);
  EXPECT_TRUE(Changed());
}
