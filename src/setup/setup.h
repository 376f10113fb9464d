// The project setup editors: the Modify menu and the editors of the project description
// (title, leader, time scale, start date, cost units, critical path option, revision),
// the nine manpower skills and the working calendar (working days, holidays, nonworking
// weeks). They change the project header in place and set projectChanged exactly when a
// value really changes.
//
// Called by the shell. It includes the project model, the toolkit and the platform only.
//
// Files: modify.cpp (the Modify menu), description.cpp (the description form, the time
// scale and cost unit menus), skills.cpp (the skill list and skill menu), calendar.cpp
// (the calendar menu, the working-day picker and the date lists), change.h (marking the
// project changed, asking for a field's new value).
#pragma once

#include <cstdint>

#include "toolkit/toolkit.h"
#include "project/project.h"

/// Slots of the Modify menu.
enum ModifySlot : int16_t {
  modifyDescrip = 0,
  modifyManpower = 1,
  modifyWork = 2,
  modifySchedule = 3,
  modifyQuit = 9,
};

/// Runs the Modify menu from "Descrip" until the user leaves it and returns the slot that
/// left it: modifySchedule (the three title lines of the schedule screen are then on
/// screen) or modifyQuit. modifyChoice is the menu's current slot.
int16_t ModifyMenu(int16_t& modifyChoice);

/// The project description form and its menu.
void EditDescription();
/// The time-scale menu; a new scale also renames the man-unit.
void ChooseTimeScale();
/// The cost-unit menu for a scale (0, 3 or 6) and its unit text, which always follows the
/// current currency symbol.
void ChooseCostUnit(int16_t& scale, BoundedString<2>& unitText);

/// The skill editor: the list of the nine skills until "[Done]".
void EditSkills();
/// Shows the skill list with the cursor on item k - 1 and returns in k the number of the
/// item chosen: 1-9 for a skill, 10 for "[Done]".
void PickSkill(int& k);
/// The command menu for skill k (1-9).
void EditSkill(int k);

/// The calendar menu.
void EditCalendar();
/// The working-day picker; at least one working day remains.
void EditWorkingDays();
/// Adds or removes dates of an ascending list (entries 1 to count) until ESC; isWeeks
/// draws each entry as a week with its last day.
void EditDateList(Date (&list)[kListLimit + 1], int16_t& count, bool isWeeks);
