// MSPDI plans as other schedulers write them, one small plan per habit: manually
// scheduled and started tasks, tasks dated before the project's StartDate, filler dates,
// a project summary flagged 0, a calendar of thousands of exceptions, start-to-start and
// finish-to-finish links, lags and leads, elapsed, fractional and split durations, a task
// calendar, "as late as possible", gaps the writer left. Each task carries the writer's
// own Start and Finish; imported, the jobs must finish when the writer has them finish,
// and no plan may print more than 39 lines of notes.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "exchange/import_model.h"
#include "support/project_builder.h"

namespace {

// One plan, described by the parts in which it differs from the others; Document supplies the
// rest. Rows that give no start use Monday 4 January 2027.
struct Habit {
  const char* name;
  std::string tasks;     ///< the <Task> elements
  std::string calendar;  ///< exceptions of the standard calendar
  std::string start = "2027-01-04T08:00:00";
};

/// A task with the writer's dates; `more` holds the rest of its elements.
std::string Task(int uid, const std::string& start, const std::string& finish,
                 const std::string& more) {
  // UID and ID are the same number and the name is T with that number, which is why the notes
  // expected below read task 2 "T2". Start and Finish are stated here independently of the
  // duration in `more`, so a row can make them disagree on purpose.
  return "<Task><UID>" + std::to_string(uid) + "</UID><ID>" + std::to_string(uid) + "</ID><Name>T" +
         std::to_string(uid) + "</Name><OutlineLevel>1</OutlineLevel><Start>" + start +
         "</Start><Finish>" + finish + "</Finish>" + more + "</Task>\n";
}

// The hours are working time, 8 to a day, so 16 means two days. Format 7 stands for days and 8 for
// elapsed days, where 168 hours are seven calendar days around the clock.
std::string Hours(int hours, int format = 7) {
  return "<Duration>PT" + std::to_string(hours) + "H0M0S</Duration><DurationFormat>" +
         std::to_string(format) + "</DurationFormat>";
}

// In MSPDI type 0 is finish-to-finish, 1 finish-to-start and 3 start-to-start. The lag is in
// tenths of a minute: 4800 is 480 minutes, one working day of 8 hours, and a negative value is a
// lead.
std::string Link(int uid, int type = 1, int lag = 0) {
  return "<PredecessorLink><PredecessorUID>" + std::to_string(uid) + "</PredecessorUID><Type>" +
         std::to_string(type) + "</Type><LinkLag>" + std::to_string(lag) +
         "</LinkLag></PredecessorLink>";
}

std::string Document(const Habit& habit) {
  std::string weekDays;
  for (int day = 1; day <= 7; ++day) {
    // Day 1 is Sunday and day 7 Saturday, so 2 to 6 are Monday to Friday. Their two spans, 08:00
    // to 12:00 and 13:00 to 17:00, give the 8 hours on which the durations and lags rest.
    const bool working = day >= 2 && day <= 6;
    weekDays += "<WeekDay><DayType>" + std::to_string(day) + "</DayType><DayWorking>" +
                (working ? "1" : "0") + "</DayWorking>" +
                (working ? "<WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>"
                           "12:00:00</ToTime></WorkingTime><WorkingTime><FromTime>13:00:00"
                           "</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes>"
                         : "") +
                "</WeekDay>";
  }
  // The exceptions of the habit go into calendar 1, which the project uses. Calendar 2 is based on
  // it and exists for the habit in which a task names a calendar of its own.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Project xmlns=\"http://schemas.microsoft.com/project\"><Title>Habit</Title>"
         "<StartDate>" +
         habit.start +
         "</StartDate><CalendarUID>1</CalendarUID><Calendars><Calendar><UID>1</UID><Name>"
         "Standard</Name><WeekDays>" +
         weekDays + "</WeekDays><Exceptions>" + habit.calendar +
         "</Exceptions></Calendar><Calendar><UID>2</UID><Name>Six days</Name>"
         "<BaseCalendarUID>1</BaseCalendarUID></Calendar></Calendars>\n<Tasks>\n" +
         habit.tasks + "</Tasks></Project>\n";
}

/// Days off every Saturday from 2000 on (writers repeat a weekly exception as one
/// exception per week), a working day each month of 2001, and one holiday on 18 January
/// 2027.
std::string ThousandsOfExceptions() {
  std::string exceptions;
  // 1 January 2000 was a Saturday, so steps of 7 stay on Saturdays; year 0 means 2000. Up to 9
  // January 2027 that makes 1411 dates, the number of days off before the project start that the
  // note has to count.
  for (int day = DayNumber(Date{1, 1, 0, 0}); day < DayNumber(Date{3, 1, 27, 0}); day += 7) {
    const std::string date = IsoDate(dateOfDayNumber(day));
    exceptions += "<Exception><TimePeriod><FromDate>" + date + "T00:00:00</FromDate><ToDate>" +
                  date + "T23:59:00</ToDate></TimePeriod><DayWorking>0</DayWorking></Exception>";
  }
  for (int month = 1; month <= 12; ++month) {  // a working Sunday a month in 2001
    // These are the 7th of each month of 2001, long before the plan, and they give the 12 working
    // days outside the plan that the second test expects.
    const std::string date = IsoDate(Date{static_cast<uint8_t>(month), 7, 1, 0});
    exceptions += "<Exception><TimePeriod><FromDate>" + date + "T00:00:00</FromDate><ToDate>" +
                  date + "T23:59:00</ToDate></TimePeriod><DayWorking>1</DayWorking></Exception>";
  }
  // 18 January 2027 is a Monday inside the plan, so this exception must survive the import. The
  // task of 80 hours needs 10 working days from 11 January: five in the first week, four from the
  // 19th to the 22nd, and the 25th, which is the Finish written for it.
  exceptions +=
      "<Exception><TimePeriod><FromDate>2027-01-18T00:00:00</FromDate><ToDate>2027-01-18T23:59:"
      "00</ToDate></TimePeriod><DayWorking>0</DayWorking></Exception>";
  return exceptions;
}

// EachCaseIsNamedOnceWithTheStartItKeeps picks habits by their position in this list, so a new one
// belongs at the end, or the indices there must move with it.
std::vector<Habit> Habits() {
  const std::string d1 = Hours(8);
  const std::string d2 = Hours(16);
  const std::string d3 = Hours(24);
  // In each row the dates are what the writer planned, not always what duration and links give.
  // With lags, T1 ends on Tuesday 5 January: 9600 adds two days, so T2 starts on Friday the 8th,
  // and -4800 lets T3 start on the 5th, a day before T1 is over. The split task has 24 hours of
  // work but runs from Monday to Thursday, so its length must become 4 days.
  return {
      {"manual",
       Task(1, "2027-01-04T08:00:00", "2027-01-05T17:00:00", d2) +
           Task(2, "2027-01-04T08:00:00", "2027-01-06T17:00:00",
                d3 + "<Manual>1</Manual>" + Link(1)),
       ""},
      {"started",
       Task(1, "2027-01-04T08:00:00", "2027-01-06T17:00:00",
            d3 + "<PercentComplete>100</PercentComplete><ActualStart>2027-01-04T08:00:00"
                 "</ActualStart>") +
           Task(2, "2027-01-05T08:00:00", "2027-01-08T17:00:00",
                Hours(32) +
                    "<PercentComplete>50</PercentComplete><ActualStart>"
                    "2027-01-05T08:00:00</ActualStart>" +
                    Link(1)) +
           Task(3, "2027-01-11T08:00:00", "2027-01-11T17:00:00", d1 + Link(2)),
       ""},
      {"before the start date",
       Task(1, "2027-01-04T08:00:00", "2027-01-06T17:00:00", d3) +
           Task(2, "2027-01-11T08:00:00", "2027-01-12T17:00:00",
                d2 + "<ConstraintType>4</ConstraintType><ConstraintDate>2027-01-11T08:00:00"
                     "</ConstraintDate>"),
       "", "2027-03-01T08:00:00"},
      {"filler and a summary flagged 0",
       "<Task><UID>0</UID><ID>0</ID><Name>Habit</Name><OutlineLevel>0</OutlineLevel>"
       "<Summary>0</Summary><Start>2027-01-04T08:00:00</Start><Finish>2027-01-07T17:00:00"
       "</Finish></Task>\n" +
           Task(1, "2027-01-04T08:00:00", "2027-01-05T17:00:00",
                d2 + "<ConstraintType>0</ConstraintType><ConstraintDate>1970-01-01T00:00:00"
                     "</ConstraintDate><Deadline></Deadline><Baseline><Start></Start></Baseline>") +
           Task(2, "2027-01-06T08:00:00", "2027-01-07T17:00:00", d2 + Link(1)),
       ""},
      {"thousands of exceptions", Task(1, "2027-01-11T08:00:00", "2027-01-25T17:00:00", Hours(80)),
       ThousandsOfExceptions(), "2027-01-11T08:00:00"},
      {"start-to-start and finish-to-finish links",
       Task(1, "2027-01-04T08:00:00", "2027-01-07T17:00:00", Hours(32)) +
           Task(2, "2027-01-05T08:00:00", "2027-01-06T17:00:00", d2 + Link(1, 3, 4800)) +
           Task(3, "2027-01-06T08:00:00", "2027-01-07T17:00:00", d2 + Link(1, 0)) +
           Task(4, "2027-01-08T08:00:00", "2027-01-08T17:00:00", d1 + Link(3)),
       ""},
      {"lags and leads",
       Task(1, "2027-01-04T08:00:00", "2027-01-05T17:00:00", d2) +
           Task(2, "2027-01-08T08:00:00", "2027-01-08T17:00:00", d1 + Link(1, 1, 9600)) +
           Task(3, "2027-01-05T08:00:00", "2027-01-06T17:00:00", d2 + Link(1, 1, -4800)) +
           Task(4, "2027-01-11T08:00:00", "2027-01-11T17:00:00", d1 + Link(2)),
       ""},
      {"elapsed durations",
       Task(1, "2027-01-04T08:00:00", "2027-01-11T08:00:00", Hours(168, 8)) +
           Task(2, "2027-01-11T08:00:00", "2027-01-11T17:00:00", d1 + Link(1)),
       ""},
      {"fractional durations",
       Task(1, "2027-01-04T08:00:00", "2027-01-04T12:00:00", Hours(4)) +
           Task(2, "2027-01-04T13:00:00", "2027-01-04T17:00:00", Hours(4) + Link(1)) +
           Task(3, "2027-01-05T08:00:00", "2027-01-06T12:00:00", Hours(12) + Link(2)) +
           Task(4, "2027-01-06T13:00:00", "2027-01-07T12:00:00", d1 + Link(3)),
       ""},
      {"a split task",
       Task(1, "2027-01-04T08:00:00", "2027-01-07T17:00:00", d3) +
           Task(2, "2027-01-08T08:00:00", "2027-01-08T17:00:00", d1 + Link(1)),
       ""},
      {"a task calendar",
       Task(1, "2027-01-04T08:00:00", "2027-01-08T17:00:00",
            Hours(32) + "<CalendarUID>2</CalendarUID>") +
           Task(2, "2027-01-11T08:00:00", "2027-01-11T17:00:00", d1 + Link(1)),
       ""},
      {"as late as possible and a gap the writer left",
       Task(1, "2027-01-04T08:00:00", "2027-01-08T17:00:00", Hours(40)) +
           Task(2, "2027-01-08T08:00:00", "2027-01-08T17:00:00",
                d1 + "<ConstraintType>1</ConstraintType>") +
           Task(3, "2027-01-13T08:00:00", "2027-01-14T17:00:00", d2 + Link(1)) +
           Task(4, "2027-01-15T08:00:00", "2027-01-15T17:00:00",
                d1 + "<LevelingDelay>4800</LevelingDelay>" + Link(1)),
       ""},
  };
}

/// The time unit after the one in which the writer's Finish falls, as the job's early
/// finish should be: a finish at 08:00 or before ends the day before.
int WrittenFinish(const CalendarTables& tables, const std::string& finish) {
  // The fields are cut from fixed positions, so the text must have the form YYYY-MM-DDTHH:MM:SS.
  // The year is taken as its last two digits, as Date holds it.
  const Date date{static_cast<uint8_t>(std::stoi(finish.substr(5, 2))),
                  static_cast<uint8_t>(std::stoi(finish.substr(8, 2))),
                  static_cast<uint8_t>(std::stoi(finish.substr(2, 2))), 0};
  // Comparing as text works because hours and minutes always have two digits here. A finish on
  // 2027-01-05 at 17:00 gives the unit of 6 January, while 2027-01-11 at 08:00 gives the unit of
  // the 11th itself. A finish at 12:00 uses up its whole day, so half-day tasks are measured in
  // full days.
  const bool endsTheDay = finish.substr(11, 5) > "08:00";
  return UnitOfDay(tables, DayNumber(date) + (endsTheDay ? 1 : 0));
}

/// The writer's Finish of each task, in file order, without the project summary.
std::vector<std::string> Finishes(const std::string& tasks) {
  std::vector<std::string> finishes;
  for (size_t at = tasks.find("<Finish>"); at != std::string::npos;
       at = tasks.find("<Finish>", at + 1)) {
    // Searching backwards from the Finish finds the nearest task start and the nearest UID 0. The
    // Finish belongs to the summary only if UID 0 comes after that task start; once a later task
    // has begun, its dates count again.
    if (tasks.rfind("<UID>0</UID>", at) == std::string::npos ||
        tasks.rfind("<Task>", at) > tasks.rfind("<UID>0</UID>", at)) {
      // 8 is the length of the <Finish> tag and 19 that of a date with its time.
      finishes.push_back(tasks.substr(at + 8, 19));
    }
  }
  return finishes;
}

TEST(MspdiHabitsTest, JobsFinishWhenTheWriterHasThemFinish) {
  int jobs = 0;
  int onTheWritersFinish = 0;
  for (const Habit& habit : Habits()) {
    // Each habit starts from a fresh project, so jobs and calendar of the plan before cannot
    // affect this one.
    StartTestProject();
    ImportResult result;
    ASSERT_TRUE(ImportMspdi(Document(habit), ImportOptions{}, result))
        << habit.name << ": " << result.error;
    std::string notes;
    // All notes are collected for the failure messages, while the limit on lines is checked on the
    // short form, the one it applies to.
    for (const std::string& line : NoteLines(result.notes, true)) {
      notes += line + "\n";
    }
    EXPECT_LE(NoteLines(result.notes, false).size(), kMostNoteLines) << habit.name;
    CalendarTables tables;
    // The tables are built after the import because they have to reflect the start date and
    // calendar it brought; units from any other calendar could not be compared with the jobs'
    // early finishes.
    ASSERT_TRUE(buildCalendarTables(tables));
    const std::vector<std::string> finishes = Finishes(habit.tasks);
    // The count must match before the loop, which pairs job n with finish n - 1. This relies on
    // jobs being numbered in the order of the tasks in the file, with the summary in neither list.
    ASSERT_EQ(project.jobCount, static_cast<int16_t>(finishes.size())) << habit.name << notes;
    for (int16_t n = 1; n <= project.jobCount; ++n) {
      const std::string& finish = finishes[static_cast<size_t>(n) - 1];
      ++jobs;
      const bool same = JobAt(n).earlyFinish == WrittenFinish(tables, finish);
      onTheWritersFinish += same ? 1 : 0;
      EXPECT_TRUE(same) << habit.name << ": job " << n << " finishes at unit "
                        << JobAt(n).earlyFinish << ", the writer on " << finish << "\n"
                        << notes;
    }
    EXPECT_TRUE(ProjectIsConsistent()) << habit.name;
  }
  EXPECT_GE(onTheWritersFinish * 100, jobs * 95) << onTheWritersFinish << " of " << jobs;
}

TEST(MspdiHabitsTest, EachCaseIsNamedOnceWithTheStartItKeeps) {
  const std::vector<Habit> habits = Habits();
  struct Case {
    size_t habit;
    std::string words;
  };
  // The figures follow from the plans. In habit 1, T2 has 32 hours, or 4 days, and is 50 percent
  // complete, hence 2 days of work done. In habit 0, T2 starts on 4 January although T1 ends on
  // the 5th, so the link cannot be kept. In habit 2, the earliest task start, 4 January, replaces
  // the later StartDate of 1 March.
  const Case cases[] = {
      {0, "task 2 \"T2\": manually scheduled; it starts no earlier than its Start 2027-01-04"},
      {0,
       "task 2 \"T2\": finish-to-start link from task 1 \"T1\" left out: the writer starts it "
       "before task 1 \"T1\" ends; it starts no earlier than its Start 2027-01-04"},
      {1,
       "task 2 \"T2\": started 2027-01-05: its start fixed there, 2 days of work done; it "
       "starts no earlier than its Start 2027-01-05"},
      {2,
       "project: tasks start from 2027-01-04, before its <StartDate> 2027-03-01; the project "
       "starts on 2027-01-04"},
      {4, "calendar: 1411 days off before the project start left out"},
      {4, "calendar: 12 working days outside the plan left out"},
      {6,
       "task 2 \"T2\": lag of 2 days on the link from task 1 \"T1\" left out; it starts no "
       "earlier than its Start 2027-01-08"},
      {7,
       "task 1 \"T1\": elapsed duration of 7 days taken as the 5 working days it covers; it "
       "starts no earlier than its Start 2027-01-04"},
      {9,
       "task 1 \"T1\": split, or its dates span more than its duration; its span from Start "
       "to Finish, 4 days, taken as the length; it starts no earlier than its Start 2027-01-04"},
      {10,
       "task 1 \"T1\": calendar of its own left out; its span from Start to Finish, 5 days, "
       "taken as the length; it starts no earlier than its Start 2027-01-04"},
      {11,
       "task 3 \"T3\": starts on its Start 2027-01-13, later than its links require, as the "
       "writer planned"},
  };
  for (const Case& c : cases) {
    StartTestProject();
    ImportResult result;
    ASSERT_TRUE(ImportMspdi(Document(habits[c.habit]), ImportOptions{}, result)) << result.error;
    std::string lines;
    // The short form is used here, so the two calendar cases have to appear as counts and not as
    // hundreds of single notes.
    for (const std::string& line : NoteLines(result.notes, false)) {
      lines += line + "\n";
    }
    // The line break added to the words makes them match only up to the end of a line, so a note
    // that goes on with further text fails.
    EXPECT_NE(lines.find(c.words + "\n"), std::string::npos) << c.words << "\nin:\n" << lines;
  }
}

}  // namespace
