// The working calendar editor: the normal working days of the week, the holidays and the
// nonworking weeks. Working days and holidays only count with the time scale "Days", so
// the editor refuses them while the scale is "Weeks".
#include <string>

#include "toolkit/toolkit.h"
#include "project/project.h"
#include "setup/change.h"
#include "setup/setup.h"

namespace {

// Edits the calendar fields of the project header from a menu that repeats until Quit.
// EditCalendar sends each choice to the weekday picker or to a date list, and moves the menu on to
// the next item when no error text was left. In a date list one prompt serves both ways: a date
// already listed is removed, another one is inserted. Real changes set the project's changed flag
// through MarkChangedWhen.
constexpr int kMenuTop = 20;
constexpr int kEntriesPerColumn = 12;
// A week entry takes 18 cells, two dates of 8 and a dash of 2, and so ends before the second
// column.
constexpr int kSecondColumn = 20;
constexpr int kWeekDays = 7;

enum CalendarSlot : int16_t {
  calendarNormal = 0,
  calendarDays = 1,
  calendarWeeks = 2,
  calendarQuit = 9,
};

// The index matches that of the header's workingDays, with Sunday as 0.
const char* const kWeekdayNames[kWeekDays] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

void FillCalendarMenu() {
  ClearMenuSlots();
  SetMenuSlot(calendarNormal, "Normal", "Normal working days each week");
  SetMenuSlot(calendarDays, "Days", "Holidays and other days off");
  SetMenuSlot(calendarWeeks, "Weeks", "Nonworking weeks");
  SetMenuSlot(calendarQuit, "Quit", "Quit and return to the modify menu");
}

bool TimeScaleIsDays() {
  return project.header.timeScale == "Days";
}

/// Opens one of the two date lists under its title; dates are asked starting from today.
void OpenDateList(std::string_view title, std::string_view prompt, Date (&list)[kListLimit + 1],
                  int16_t& count, bool isWeeks) {
  ClearScreen();
  ShowText(title, 0, 1, static_cast<int>(title.size()), roleTitle);
  // The date prompt works on this shared answer, which must be set before EditDateList asks for
  // the first time.
  toolkit.dateAnswer = project.today;
  toolkit.areaTop = kMenuTop;
  toolkit.errorText.Clear();
  toolkit.promptText.Set(prompt);
  toolkit.statusText.Set("To leave the list as shown, press Esc");
  EditDateList(list, count, isWeeks);
}

/// The slot after a command that was carried out.
int16_t NextCalendarSlot(int16_t choice) {
  switch (choice) {
    case calendarNormal:
      return calendarDays;
    case calendarDays:
      return calendarWeeks;
    default:
      return calendarQuit;
  }
}

/// Draws entry i (1-24) of a date list, or blanks its place when it is not in use.
void ShowListEntry(const Date (&list)[kListLimit + 1], int count, bool isWeeks, int i) {
  // Entry 12 stands at column 0, row 13; entry 13 starts the second column at row 2.
  const int col = i <= kEntriesPerColumn ? 0 : kSecondColumn;
  const int row = i <= kEntriesPerColumn ? i + 1 : i - kEntriesPerColumn + 1;
  if (i > count) {
    // From the first column this also clears the second one. Nothing is lost, as the entry beside
    // it has an index 12 higher and is unused too.
    ClearToLineEnd(col, row);
    return;
  }
  ShowText(DateText(list[i]), col, row, 8, roleData);
  if (isWeeks) {
    Date lastDay = list[i];
    // Six steps lead from the first day of the week to its seventh.
    for (int day = 1; day < kWeekDays; ++day) {
      NextDay(lastDay);
    }
    ShowText("- ", col + 8, row, 2, roleData);
    ShowText(DateText(lastDay), col + 10, row, 8, roleData);
  }
}

/// Index (1 to count) of the date in the list, or 0 when it is not there.
int FindDate(const Date (&list)[kListLimit + 1], int count, const Date& date) {
  for (int i = 1; i <= count; ++i) {
    if (list[i] == date) {
      return i;
    }
  }
  return 0;
}

void RemoveDate(Date (&list)[kListLimit + 1], int16_t& count, int at) {
  // Closes the gap and keeps the order of the rest. at must lie between 1 and count; the old last
  // entry stays in the array beyond the new count.
  for (int i = at; i < count; ++i) {
    list[i] = list[i + 1];
  }
  --count;
}

}  // namespace

void EditCalendar() {
  ProjectHeader& h = project.header;
  FillCalendarMenu();
  // With weeks as the scale the first two items are refused, so the menu starts on the one that
  // can be used.
  int16_t choice = h.timeScale == "Weeks" ? calendarWeeks : calendarNormal;
  while (true) {
    ClearScreen();
    toolkit.areaTop = kMenuTop;
    toolkit.statusText.Clear();
    CommandMenu(toolkit.menuExplanations, toolkit.menuItems, choice);
    // Cleared after the menu, so a refusal from the last pass can still be seen there, and the
    // test below sees this pass's message.
    toolkit.errorText.Clear();
    switch (choice) {
      case calendarNormal:
        if (TimeScaleIsDays()) {
          EditWorkingDays();
        } else {
          toolkit.errorText.Set("E52-Not used if time scale is weeks");
        }
        break;
      case calendarDays:
        if (TimeScaleIsDays()) {
          OpenDateList("Holidays and other days off", "To add or remove a holiday, enter a date",
                       h.holidays, h.holidayCount, false);
        } else {
          toolkit.errorText.Set("E52-Not used if time scale is weeks");
        }
        break;
      case calendarWeeks:
        OpenDateList("Nonworking weeks", "To add or remove a week, enter its date",
                     h.nonworkingWeeks, h.nonworkingWeekCount, true);
        break;
      default:
        return;
    }
    // After a refusal the menu stays on the same item.
    if (toolkit.errorText.Empty()) {
      choice = NextCalendarSlot(choice);
    }
  }
}

void EditWorkingDays() {
  ClearScreen();
  toolkit.promptText.Set("Pick your normal working days");
  toolkit.errorText.Clear();
  toolkit.statusText.Clear();
  toolkit.areaTop = 0;
  // The picker works on a copy, which is compared with the project day by day afterwards.
  PickerItem items[kWeekDays];
  bool picked[kWeekDays];
  for (int day = 0; day < kWeekDays; ++day) {
    items[day].Set(kWeekdayNames[day]);
    picked[day] = project.header.workingDays[day];
  }
  PickItems(items, 0, kWeekDays, false, false, picked);
  toolkit.errorText.Clear();
  for (int day = 0; day < kWeekDays; ++day) {
    // The comparison has to come before the assignment, which makes both sides equal.
    MarkChangedWhen(picked[day] != project.header.workingDays[day]);
    project.header.workingDays[day] = picked[day];
  }
}

void EditDateList(Date (&list)[kListLimit + 1], int16_t& count, bool isWeeks) {
  while (true) {
    // All 24 places are drawn, used or not, so that the place freed by a removal is blanked.
    for (int i = 1; i <= kListLimit; ++i) {
      ShowListEntry(list, count, isWeeks, i);
    }
    bool escaped = false;
    AskDate(askDate, 0, false, escaped);
    if (escaped) {
      return;
    }
    const Date& date = toolkit.dateAnswer;
    // Looking for the date comes before the limit test, so a full list of 24 can still be
    // shortened.
    if (int at = FindDate(list, count, date); at > 0) {
      RemoveDate(list, count, at);
      MarkChangedWhen(true);
    } else if (count >= kListLimit) {
      // The list stays as it is and the loop asks again; leaving takes Esc.
      toolkit.errorText.Set("E51-No more room, list limit is 24");
    } else {
      InsertDate(list, count, date);
      MarkChangedWhen(true);
    }
  }
}
