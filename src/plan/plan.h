// The plan core: what is computed from the project model, with no screen, key or file in
// sight. The critical-path schedule and the reordering of the schedule order, the
// working-day arithmetic of the calendar, the levelling algorithm, the job table queries
// and the readers of the fields that the job form, the importers and the command line
// all take (prerequisite lists, manpower levels).
//
// Called by the time schedule screen and its commands, the reports, the exchange formats,
// the command line and the project file reader (through its loaded-order rule). It
// includes only the project model: what a screen would signal (an error beep for each
// prerequisite found out of order) is returned as a count for the screens to sound.
//
// Files: compute.cpp (the passes and the reordering), loaded_order.cpp (the order of a
// project just read), calendar.cpp (working-day arithmetic), levelling.cpp (placing a
// job at its start of least load), job_table.cpp (job table queries), field_readers.cpp
// (prerequisite lists and manpower levels as typed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "project/project.h"

// ---------------------------------------------------------------------------------------
// Schedule computation.
//
// Times are computed in 32 bits; a value stored back into a 16-bit field that lies
// beyond -32768 to 32767 is held at the nearer limit.

/// The critical-path schedule of every job: one pass; when it found a prerequisite out of
/// order, the reordering and one more pass. Sets projectChanged. Returns the number of
/// prerequisites the passes found out of order (one error beep each on a screen).
int computeSchedule();
/// One forward pass (early start and finish), the order check with successor counts, and
/// one backward pass (late start and finish, total and free slack; a levelled job's
/// scheduled start is kept within its late start). Returns the number of prerequisites
/// that stood at or after the job that needs them. Sets projectChanged.
int schedulePass();
/// Reorders the schedule by the values of the last pass so that every prerequisite comes
/// before the jobs that need it, renumbering the positions.
void reorderSchedule();
/// Orders the schedule of a project just read as its first computation would: a pass over
/// the jobs in the order read and, when it found a prerequisite out of order, the
/// reordering by that pass's values. Every value stored with the jobs, and
/// projectChanged, stays as read: the stored schedule stands until the next computation.
/// Returns the number of prerequisites the pass found out of order.
int orderLoadedSchedule();

// ---------------------------------------------------------------------------------------
// Calendar arithmetic.

/// The working calendar in the form the date arithmetic uses.
struct CalendarTables {
  bool workingDays[7] = {};  ///< Sunday first
  int16_t workingDaysPerWeek = 0;
  int16_t holidayDays[kListLimit] = {};  ///< day numbers of the holidays that count, ascending
  int16_t holidayCount = 0;
  int16_t nonworkingWeekDays[kListLimit] = {};  ///< day numbers of the weeks off, ascending
  int16_t nonworkingWeekCount = 0;
  /// [weekday][r]: calendar days from a working weekday to its r-th next working day; for a
  /// non-working weekday [0] is the distance to the next working day.
  int16_t stepTable[7][7] = {};
};

/// Builds the tables from the project's calendar. A holiday counts only with the time
/// scale "Days", on a working weekday and outside the weeks off. A calendar without any
/// working weekday cannot be converted: the tables then count every day as a working day
/// and the result is false.
bool buildCalendarTables(CalendarTables& tables);
/// The date of a day number (1 is 1 January 1977), at most 31 December 2065.
Date dateOfDayNumber(int dayNumber);
/// The date the given number of working days after the date, and whether a holiday or a
/// week off was skipped on the way. A date on a day off first moves to the next working
/// day.
Date advanceWorkingDays(const CalendarTables& tables, const Date& date, int workingDays,
                        bool& skippedBreak);
/// The calendar date of a time unit: the project start advanced by the unit's working days.
Date dateOfTimeUnit(const CalendarTables& tables, int timeUnit);

// ---------------------------------------------------------------------------------------
// Levelling.

/// Fixes a job's start, within its window from its early start to its late finish (at
/// most 60 time units), at the latest start of least load of the skill among the other
/// jobs, marks it levelled and computes the schedule.
void levelJob(int16_t job, int skill);
/// The next job to level for the skill: not levelled, with slack and no fixed start, the
/// greatest use of the skill, then the longest, then the first in schedule order. 0 when
/// no such job uses the skill.
int16_t nextJobToLevel(int skill);
/// Releases the levelled start of every job that uses the skill and computes the
/// schedule, so that the skill can be levelled afresh.
void releaseSkillLevelling(int skill);
/// Releases every levelled start, or every fixed start at all, and computes the schedule.
void undoLevelling(bool fixedStartsToo);

// ---------------------------------------------------------------------------------------
// Job table queries.

/// Whether the number is that of a job in use (1 to maxJobNumber).
bool jobIsInUse(int16_t number);
/// Whether the job lists the prerequisite in its slots.
bool listsPrereq(const JobRecord& job, int16_t prereq);
/// The job's place in schedule order (its job table entry's position; 0 for job 0).
int16_t& schedulePosition(int16_t job);
/// Moves the position of every job in use at or after `from`, except `except`, by delta.
void shiftSchedulePositions(int16_t from, int delta, int16_t except);

// ---------------------------------------------------------------------------------------
// Field readers.

/// A prerequisite entry read into numbers, in the order typed.
struct PrereqList {
  int16_t numbers[kPrereqCount] = {};
  int count = 0;
};
/// Reads a prerequisite entry (digits and commas; empty items are dropped, each number is
/// read from its first three digits). Returns the error message, empty when the entry was
/// read.
std::string parsePrereqList(std::string_view text, PrereqList& list);
/// Reads a skill level such as "2.5" in tenths (25), one decimal kept. Returns the error
/// message, empty when the entry was read.
std::string parseSkillLevel(std::string_view text, int16_t& tenths);
