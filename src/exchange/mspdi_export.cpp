// The Microsoft Project XML export: the project, one base calendar with the working week
// (8:00 to 12:00 and 13:00 to 17:00) and an exception for every holiday and week off,
// one task per job, the skills as resources and one assignment per job and skill with
// manpower.
#include <algorithm>
#include <string>
#include <vector>

#include "reports/reports.h"
#include "exchange/exchange.h"

namespace {

// The two spans in WorkingTimes must add up to this many hours, as durations, work and hourly
// rates all count a working day as this long.
constexpr int kHoursPerDay = 8;
constexpr int kMinutesPerDay = 60 * kHoursPerDay;
constexpr int kCalendarUid = 1;
// From here on the values are codes of the Project XML schema that go into the file as they stand,
// so they cannot be renumbered.
constexpr int kFinishToStart = 1;
constexpr int kMustStartOn = 2;
constexpr int kStartNoEarlierThan = 4;
constexpr int kFixedDuration = 1;
constexpr int kWorkResource = 1;
constexpr int kRatePerDay = 3;
constexpr int kRatePerWeek = 4;

/// One element on its own line: indentation, tag, content, closing tag.
std::string Element(int depth, std::string_view tag, std::string_view content) {
  // The content goes in as given, so text that may hold markup characters has to pass through
  // XmlText first; numbers and dates need no escaping.
  const std::string name(tag);
  return std::string(2 * static_cast<size_t>(depth), ' ') + "<" + name + ">" +
         std::string(content) + "</" + name + ">\n";
}

// Integers, a literal 0 included, land here and not in the text overload, because a built-in
// conversion to long ranks above building a string_view.
std::string Element(int depth, std::string_view tag, long value) {
  return Element(depth, tag, std::to_string(value));
}

std::string Open(int depth, std::string_view tag) {
  return std::string(2 * static_cast<size_t>(depth), ' ') + "<" + std::string(tag) + ">\n";
}

std::string Close(int depth, std::string_view tag) {
  return std::string(2 * static_cast<size_t>(depth), ' ') + "</" + std::string(tag) + ">\n";
}

std::string DateTime(const Date& date, const char* time) {
  return IsoDate(date) + "T" + time;
}

/// The last working day of the units before a finish; the first working day for 0.
Date LastWorkingDay(int finish) {
  bool skipped = false;
  const Date first = ReportDate(0);
  // A finish counts units from the project start, and the first day is itself day one, hence the
  // minus 1: on the Weeks scale with five working days, finish 2 gives 9 days past the first, the
  // tenth working day. Finish 0 gives -1 and falls back to the first day.
  const int days = finish * WorkingDaysPerUnit() - 1;
  return days > 0 ? advanceWorkingDays(reportCalendar, first, days, skipped) : first;
}

std::string Hours(long hours) {
  return "PT" + std::to_string(hours) + "H0M0S";
}

// The length is in time units, so 3 weeks of five working days make 3 * 5 * 8 = 120 hours. The
// cast comes first to keep the whole product in long.
long JobHours(const JobRecord& job) {
  return static_cast<long>(job.length) * WorkingDaysPerUnit() * kHoursPerDay;
}

/// The hours of work of a job's assignments: manpower times its duration.
long JobWorkHours(const JobRecord& job) {
  long tenths = 0;
  for (int16_t manpower : job.manpower) {
    tenths += manpower > 0 ? manpower : 0;
  }
  // Manpower is in tenths of a person. Dividing last keeps the fraction of a person: 8 hours at 15
  // tenths give 120 / 10 = 12, where 15 / 10 first would give 8.
  return JobHours(job) * tenths / 10;
}

/// A decimal with two digits after the point from hundredths.
std::string Hundredths(long value) {
  // A single digit needs a leading zero, or 1205 would read 12.5 instead of 12.05. The value must
  // not be negative, since the remainder would bring its own minus sign.
  const std::string cents = std::to_string(value % 100);
  return std::to_string(value / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

std::string WorkingTimes(int depth) {
  return Open(depth, "WorkingTimes") + Open(depth + 1, "WorkingTime") +
         Element(depth + 2, "FromTime", "08:00:00") + Element(depth + 2, "ToTime", "12:00:00") +
         Close(depth + 1, "WorkingTime") + Open(depth + 1, "WorkingTime") +
         Element(depth + 2, "FromTime", "13:00:00") + Element(depth + 2, "ToTime", "17:00:00") +
         Close(depth + 1, "WorkingTime") + Close(depth, "WorkingTimes");
}

/// A day off from the first date through the last, as a calendar exception.
std::string DaysOff(const Date& first, const Date& last) {
  // Day type 0 marks a dated exception instead of a weekday. Both dates are included, as the
  // period runs to 23:59 of the last, so a single holiday passes the same date twice.
  return Open(4, "WeekDay") + Element(5, "DayType", 0) + Element(5, "DayWorking", 0) +
         Open(5, "TimePeriod") + Element(6, "FromDate", DateTime(first, "00:00:00")) +
         Element(6, "ToDate", DateTime(last, "23:59:00")) + Close(5, "TimePeriod") +
         Close(4, "WeekDay");
}

std::string Calendar() {
  const ProjectHeader& header = project.header;
  std::string text = Open(1, "Calendars") + Open(2, "Calendar") + Element(3, "UID", kCalendarUid) +
                     Element(3, "Name", "Standard") + Element(3, "IsBaseCalendar", 1) +
                     Open(3, "WeekDays");
  for (int day = 0; day < 7; ++day) {
    const bool working = reportCalendar.workingDays[day];
    // Day types run from 1 for Sunday, while the working-day table starts at 0. Only a working day
    // gets working times.
    text += Open(4, "WeekDay") + Element(5, "DayType", day + 1) +
            Element(5, "DayWorking", working ? 1 : 0) + (working ? WorkingTimes(5) : "") +
            Close(4, "WeekDay");
  }
  // Holidays become exceptions only on the Days scale; otherwise HolidaysKept stores them in the
  // summary task.
  if (HolidaysCount()) {
    for (int i = 1; i <= header.holidayCount && i <= kListLimit; ++i) {
      text += DaysOff(header.holidays[i], header.holidays[i]);
    }
  }
  for (int i = 1; i <= header.nonworkingWeekCount && i <= kListLimit; ++i) {
    const Date& first = header.nonworkingWeeks[i];
    // Six days after the first makes seven calendar days in all, both ends included.
    text += DaysOff(first, dateOfDayNumber(DayNumber(first) + 6));
  }
  return text + Close(3, "WeekDays") + Close(2, "Calendar") + Close(1, "Calendars");
}

/// A value of one of the extended attributes of this program's tasks.
std::string Attribute(const OwnMspdiAttribute& attribute, std::string_view value) {
  // The value is not escaped here; callers pass free text through XmlText.
  return Open(3, "ExtendedAttribute") + Element(4, "FieldID", attribute.fieldId) +
         Element(4, "Value", value) + Close(3, "ExtendedAttribute");
}

// A job with no mark would also come out as "end", so Task asks only when at least one mark is
// set.
std::string MilestoneMarks(const JobRecord& job) {
  return job.milestoneAtStart && job.milestoneAtEnd ? "both"
         : job.milestoneAtStart                     ? "start"
                                                    : "end";
}

/// The start constraint: a fixed start must start on its date, an earliest start may not
/// start before it; a job with both keeps its earliest start as an extended attribute.
std::string Constraint(const JobRecord& job) {
  // The fixed start is tested first and so wins over the earliest start, since a task has room for
  // one constraint. A value of 0 means not set.
  if (job.scheduledStart > 0) {
    return Element(3, "ConstraintType", kMustStartOn) +
           Element(3, "ConstraintDate", DateTime(ReportDate(job.scheduledStart), "08:00:00"));
  }
  if (job.earliestStart > 0) {
    return Element(3, "ConstraintType", kStartNoEarlierThan) +
           Element(3, "ConstraintDate", DateTime(ReportDate(job.earliestStart), "08:00:00"));
  }
  return Element(3, "ConstraintType", 0);
}

std::string Task(const JobRecord& job, int outline, int schedulePlace) {
  const bool instant = job.length == 0;
  const bool milestone = job.milestoneAtStart || job.milestoneAtEnd;
  const Date start = ReportDate(job.earlyStart);
  // A zero-length job finishes at the moment it starts; LastWorkingDay could put its finish on the
  // working day before. For other jobs an early finish of 5 on the Days scale means the fifth
  // working day at 17:00.
  const std::string finish =
      instant ? DateTime(start, "08:00:00") : DateTime(LastWorkingDay(job.earlyFinish), "17:00:00");
  // The job number serves as UID, which the predecessor links and the assignments refer to.
  std::string text =
      Open(2, "Task") + Element(3, "UID", job.number) + Element(3, "ID", job.number) +
      Element(3, "Name", XmlText(job.name.View())) + Element(3, "Type", kFixedDuration) +
      Element(3, "OutlineNumber", outline) + Element(3, "OutlineLevel", 1) +
      Element(3, "Start", DateTime(start, "08:00:00")) + Element(3, "Finish", finish) +
      Element(3, "Duration", Hours(JobHours(job))) + Element(3, "DurationFormat", 7) +
      Element(3, "Work", Hours(JobWorkHours(job))) + Element(3, "Milestone", milestone ? 1 : 0) +
      Element(3, "PercentComplete", PercentComplete(job)) +
      Element(3, "FixedCost", JobDirectCost(job)) + Constraint(job);
  if (job.deadline > 0) {
    text += Element(3, "Deadline", DateTime(LastWorkingDay(job.deadline), "17:00:00"));
  }
  // Prerequisites fill the array from the front; the first 0 ends them.
  for (int16_t prereq : job.prereqs) {
    if (prereq == 0) {
      break;
    }
    text += Open(3, "PredecessorLink") + Element(4, "PredecessorUID", prereq) +
            Element(4, "Type", kFinishToStart) + Element(4, "LinkLag", 0) +
            Element(4, "LagFormat", 7) + Close(3, "PredecessorLink");
  }
  if (milestone) {
    text += Attribute(kMspdiMilestoneMarks, MilestoneMarks(job));
  }
  // Tasks are written in list order, so the place in schedule order has to travel as an attribute.
  text += Attribute(kMspdiSchedulePlace, std::to_string(schedulePlace));
  if (job.levelled) {
    text += Attribute(kMspdiLevelled, "yes");
  }
  // The same case in which Constraint writes only the fixed start; without this the earliest start
  // would be lost from the file.
  if (job.scheduledStart > 0 && job.earliestStart > 0) {
    text += Attribute(kMspdiEarliestStart, DateTime(ReportDate(job.earliestStart), "08:00:00"));
  }
  return text + Close(2, "Task");
}

/// The holidays of a project on the Weeks scale, which the calendar leaves out.
std::string HolidaysKept() {
  const ProjectHeader& header = project.header;
  if (HolidaysCount() || header.holidayCount == 0) {
    return "";
  }
  std::string dates;
  for (int i = 1; i <= header.holidayCount && i <= kListLimit; ++i) {
    // The dashes go, so 2024-12-25 is stored as 20241225, and blanks separate the dates.
    std::string iso = IsoDate(header.holidays[i]);
    iso.erase(std::remove(iso.begin(), iso.end(), '-'), iso.end());
    dates += (i == 1 ? "" : " ") + iso;
  }
  return Attribute(kMspdiHolidays, dates);
}

/// The project summary task, which carries the project values without an element of
/// their own.
std::string ProjectSummaryTask() {
  const ProjectHeader& header = project.header;
  // UID 0 cannot clash with a job's, as 0 is what NextJob returns after the last job.
  return Open(2, "Task") + Element(3, "UID", 0) + Element(3, "ID", 0) +
         Element(3, "Name", XmlText(header.title.View())) + Element(3, "OutlineNumber", 0) +
         Element(3, "OutlineLevel", 0) + Element(3, "Summary", 1) +
         Attribute(kMspdiCriticalPath, header.findCriticalPath ? "yes" : "no") +
         Attribute(kMspdiCostScales, std::to_string(header.directCostScale) + " " +
                                         std::to_string(header.manpowerCostScale)) +
         Attribute(kMspdiManUnit, XmlText(header.manUnitName.View())) + HolidaysKept() +
         Attribute(kMspdiTimeScale, XmlText(header.timeScale.View())) + Close(2, "Task");
}

/// The definitions of the extended attributes the tasks use.
std::string ExtendedAttributes() {
  std::string text = Open(1, "ExtendedAttributes");
  for (const OwnMspdiAttribute& attribute : kOwnMspdiAttributes) {
    text += Open(2, "ExtendedAttribute") + Element(3, "FieldID", attribute.fieldId) +
            Element(3, "FieldName", attribute.fieldName) + Element(3, "Alias", attribute.alias) +
            Close(2, "ExtendedAttribute");
  }
  return text + Close(1, "ExtendedAttributes");
}

std::string Tasks() {
  // Indexed by job number, hence one slot more than the highest number. The first pass numbers the
  // jobs in schedule order, so that the second, in list order, can look up each place.
  std::vector<int> schedulePlaces(static_cast<size_t>(project.maxJobNumber) + 1, 0);
  int place = 0;
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    schedulePlaces[static_cast<size_t>(n)] = ++place;
  }
  std::string text = Open(1, "Tasks") + ProjectSummaryTask();
  int outline = 0;
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    text += Task(JobAt(n), ++outline, schedulePlaces[static_cast<size_t>(n)]);
  }
  return text + Close(1, "Tasks");
}

/// A skill's salary per hour of work, in hundredths of the currency.
long HourlyRate(int skill) {
  int32_t salary = 0;
  AddScaled(salary, project.header.skills[skill].salary, project.header.manpowerCostScale, 100);
  // The salary is per time unit, so it is spread over the unit's working hours: 200000 hundredths
  // for a week of five days over 40 hours give 5000, or 50.00. A fraction of a hundredth is
  // dropped.
  return salary / (WorkingDaysPerUnit() * kHoursPerDay);
}

std::string Resources() {
  std::string text = Open(1, "Resources");
  // Every skill is written, used or not, so that each ResourceUID in the assignments finds its
  // resource.
  for (int k = 1; k <= kSkillCount; ++k) {
    // StandardRate is read per hour; StandardRateFormat only picks the unit it is shown in.
    text += Open(2, "Resource") + Element(3, "UID", k) + Element(3, "ID", k) +
            Element(3, "Name", XmlText(SkillName(k))) + Element(3, "Type", kWorkResource) +
            Element(3, "StandardRate", Hundredths(HourlyRate(k))) +
            Element(3, "StandardRateFormat", !HolidaysCount() ? kRatePerWeek : kRatePerDay) +
            Element(3, "CalendarUID", kCalendarUid) + Close(2, "Resource");
  }
  return text + Close(1, "Resources");
}

std::string Assignments() {
  std::string text = Open(1, "Assignments");
  int uid = 0;
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    const JobRecord& job = JobAt(n);
    for (int k = 1; k <= kSkillCount; ++k) {
      const int16_t tenths = job.manpower[k - 1];
      if (tenths <= 0) {
        continue;
      }
      text += Open(2, "Assignment") + Element(3, "UID", ++uid) + Element(3, "TaskUID", job.number) +
              Element(3, "ResourceUID", k) + Element(3, "Units", TenthsText(tenths)) +
              Element(3, "Work", Hours(JobHours(job) * tenths / 10)) + Close(2, "Assignment");
    }
  }
  return text + Close(1, "Assignments");
}

/// The date the last job finishes by.
Date ProjectFinish() {
  // With no jobs this stays 0 and the finish is the first working day. List order need not follow
  // the finishes, so every job is looked at.
  int last = 0;
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    last = JobAt(n).earlyFinish > last ? JobAt(n).earlyFinish : last;
  }
  return LastWorkingDay(last);
}

}  // namespace

std::string MspdiProject() {
  const ProjectHeader& header = project.header;
  const std::string title = XmlText(header.title.View());
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Project xmlns=\"http://schemas.microsoft.com/project\">\n";
  text += Element(1, "Name", title) + Element(1, "Title", title) +
          Element(1, "Manager", XmlText(header.leader.View())) +
          Element(1, "CreationDate", DateTime(header.dateStamp, "08:00:00")) +
          Element(1, "Revision", header.revisionNumber) +
          Element(1, "LastSaved", DateTime(header.revisionDate, "08:00:00")) +
          Element(1, "ScheduleFromStart", 1) +
          Element(1, "StartDate", DateTime(header.startDate, "08:00:00")) +
          Element(1, "FinishDate", DateTime(ProjectFinish(), "17:00:00")) +
          Element(1, "CalendarUID", kCalendarUid) + Element(1, "MinutesPerDay", kMinutesPerDay) +
          Element(1, "MinutesPerWeek", kMinutesPerDay * reportCalendar.workingDaysPerWeek) +
          Element(1, "CurrencySymbol", XmlText(project.currencySymbol.View()));
  if (header.slipDate > 0) {
    text += Element(1, "StatusDate", DateTime(ReportDate(header.slipDate), "08:00:00"));
  }
  // The schema sets the order of these sections. The tasks and resources come before the
  // assignments that refer to them by UID.
  return text + ExtendedAttributes() + Calendar() + Tasks() + Resources() + Assignments() +
         "</Project>\n";
}
