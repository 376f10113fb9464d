// The TaskJuggler export: the project's span, working week, holidays and weeks off, one
// task per job with its length in working days, its prerequisites, its start as a
// dependency on a dated milestone and its direct cost as a charge, and the manpower as
// work booked to resources: each skill in use is a resource with its daily rate per person,
// and each job's manpower in it a crew of that skill (a child resource whose efficiency is
// the number of persons and whose rate is theirs together) allocated to that job alone.
//
// How TaskJuggler keeps this program's schedule: every task that does not start with the
// project depends on a milestone dated at the start this program computed (its early start,
// or its fixed or levelled start) as well as on its prerequisites, which end by then; so it
// starts on that day, not at the end of the day before where a prerequisite ends. A
// completed job, which keeps its start whatever its prerequisites did since, has that start
// fixed and depends only on the prerequisites that end by then. Each crew works for one
// task only and is available whenever the task is, so TaskJuggler has no resource to level
// and books every crew over its task's whole length.
#include <string>

#include "reports/reports.h"
#include "exchange/exchange.h"

namespace {

constexpr int kHoursPerDay = 8;
const char* const kWeekdayIds[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

/// A TaskJuggler string: UTF-8 between double quotes, a double quote escaped with a
/// backslash (TaskJuggler takes any other backslash as it is). A backslash at the end would
/// escape the closing quote, so it is followed by a blank.
std::string TjpString(std::string_view cp437) {
  std::string text = "\"";
  for (char ch : Utf8FromCp437(cp437)) {
    if (ch == '"') {
      text.push_back('\\');
    }
    text.push_back(ch);
  }
  if (text.back() == '\\') {
    text.push_back(' ');
  }
  return text + "\"";
}

std::string JobId(int16_t number) {
  return "job" + std::to_string(number);
}

std::string StartMilestoneId(int16_t number) {
  return "start" + std::to_string(number);
}

std::string SkillId(int skill) {
  return "skill" + std::to_string(skill);
}

/// The crew of a skill that works on a job.
std::string CrewId(int skill, int16_t number) {
  return SkillId(skill) + JobId(number);
}

/// Whether a job's task depends on a milestone dated at its start: a job that is not
/// completed and starts after the project start.
bool HasStartMilestone(const JobRecord& job) {
  return !job.completed && WorkStart(job) > 0;
}

/// The day after the last one the schedule reaches: the last working day of any job's
/// work or late finish, a job's start (a zero-length job at the end starts on the working
/// day after the last job's work), or a deadline's date.
Date ProjectEnd() {
  int lastDay = DayNumber(WorkEndDay(0));
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    const JobRecord& job = JobAt(n);
    const int finish = WorkStart(job) + job.length;
    for (const Date& date : {WorkEndDay(finish > job.lateFinish ? finish : job.lateFinish),
                             ReportDate(WorkStart(job)), ReportDate(job.deadline)}) {
      lastDay = DayNumber(date) > lastDay ? DayNumber(date) : lastDay;
    }
  }
  return dateOfDayNumber(lastDay + 1);
}

std::string ProjectHead() {
  const ProjectHeader& header = project.header;
  std::string text = "project zentrova " + TjpString(header.title.View()) + " " +
                     IsoDate(header.startDate) + " - " + IsoDate(ProjectEnd()) + " {\n";
  text += "  timezone \"UTC\"\n";
  text += "  currency " + TjpString(project.currencySymbol.View()) + "\n";
  text += "  dailyworkinghours " + std::to_string(kHoursPerDay) + "\n";
  std::string working;
  std::string off;
  for (int day = 0; day < 7; ++day) {
    std::string& list = reportCalendar.workingDays[day] ? working : off;
    list += (list.empty() ? "" : ", ") + std::string(kWeekdayIds[day]);
  }
  text += "  workinghours " + working + " 9:00 - 17:00\n";
  if (!off.empty()) {
    text += "  workinghours " + off + " off\n";
  }
  text += "  extend task {\n";
  text += "    date Deadline \"Deadline\"\n";
  text += "    text Milestone \"Milestone\"\n";
  text += "  }\n}\n";
  return text;
}

/// The days off: the holidays (which count on the Days scale only) and the weeks off.
std::string Leaves() {
  const ProjectHeader& header = project.header;
  std::string text;
  if (HolidaysCount()) {
    for (int i = 1; i <= header.holidayCount && i <= kListLimit; ++i) {
      text += "leaves holiday \"Holiday\" " + IsoDate(header.holidays[i]) + "\n";
    }
  }
  for (int i = 1; i <= header.nonworkingWeekCount && i <= kListLimit; ++i) {
    text += "leaves holiday \"Nonworking week\" " + IsoDate(header.nonworkingWeeks[i]) + " +7d\n";
  }
  return text;
}

/// The costs of the tasks (manpower and direct costs) and, aggregated apart, those of the
/// resources (manpower by skill), both under the costs balanced against the revenue.
std::string Accounts() {
  return "account cost \"Costs\" {\n  account jobs \"Jobs\"\n"
         "  account skills \"Skills\" {\n    aggregate resources\n  }\n}\n"
         "account revenue \"Revenue\"\n"
         "balance cost revenue\n";
}

/// A rate per working day, in currency units with eight decimals: the salary per man-unit
/// (with the manpower cost scale) times the persons in tenths, over ten working days per
/// man-unit.
std::string DailyRate(int skill, int tenthsOfPersons) {
  const ProjectHeader& header = project.header;
  int64_t numerator = header.skills[skill].salary * int64_t{tenthsOfPersons};
  for (int e = 0; e < header.manpowerCostScale; ++e) {
    numerator *= 10;
  }
  const int64_t denominator = int64_t{10} * WorkingDaysPerUnit();
  std::string text = std::to_string(numerator / denominator) + ".";
  int64_t rest = numerator % denominator;
  for (int digit = 0; digit < 8; ++digit) {
    rest *= 10;
    text.push_back(static_cast<char>('0' + rest / denominator));
    rest %= denominator;
  }
  return text;
}

/// Each skill in use, its rate per person and its crews: one per job of some length with
/// manpower in it.
std::string Resources() {
  std::string text;
  for (int k = 1; k <= kSkillCount; ++k) {
    if (!SkillIsUsed(k)) {
      continue;
    }
    text += "resource " + SkillId(k) + " " + TjpString(SkillName(k)) + " {\n";
    text += "  rate " + DailyRate(k, 10) + "\n  chargeset skills\n";
    for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
      const JobRecord& job = JobAt(n);
      const int persons = job.manpower[k - 1];
      if (persons > 0 && job.length > 0) {
        text += "  resource " + CrewId(k, n) + " " +
                TjpString(SkillName(k) + " on job " + std::to_string(n)) + " {\n";
        text += "    efficiency " + TenthsText(persons) + "\n    rate " + DailyRate(k, persons) +
                "\n  }\n";
      }
    }
    text += "}\n";
  }
  return text;
}

const char* MilestoneText(const JobRecord& job) {
  if (job.milestoneAtStart && job.milestoneAtEnd) {
    return "both";
  }
  if (job.milestoneAtStart) {
    return "start";
  }
  return job.milestoneAtEnd ? "end" : nullptr;
}

/// Whether a prerequisite ends by the time the job starts: always but for a completed job
/// whose prerequisite moved on since.
bool EndsBefore(const JobRecord& prereq, const JobRecord& job) {
  return WorkStart(prereq) + prereq.length <= WorkStart(job);
}

std::string Dependencies(const JobRecord& job) {
  std::string list;
  for (int16_t prereq : job.prereqs) {
    if (prereq == 0) {
      break;
    }
    if (!job.completed || EndsBefore(JobAt(prereq), job)) {
      list += (list.empty() ? "" : ", ") + JobId(prereq);
    }
  }
  if (HasStartMilestone(job)) {
    list += (list.empty() ? "" : ", ") + StartMilestoneId(job.number);
  }
  return list;
}

/// The dated milestone a job's task depends on.
std::string StartMilestone(const JobRecord& job) {
  return "task " + StartMilestoneId(job.number) + " " + TjpString("Start of " + job.name.Str()) +
         " {\n  milestone\n  start " + IsoDateOfUnit(WorkStart(job)) + "\n}\n";
}

/// The crews of the job's manpower.
std::string Allocations(const JobRecord& job) {
  std::string list;
  for (int k = 1; k <= kSkillCount; ++k) {
    if (job.manpower[k - 1] > 0 && job.length > 0) {
      list += (list.empty() ? "" : ", ") + CrewId(k, job.number);
    }
  }
  return list;
}

std::string JobTask(const JobRecord& job) {
  std::string text = HasStartMilestone(job) ? StartMilestone(job) : std::string();
  text += "task " + JobId(job.number) + " " + TjpString(job.name.View()) + " {\n";
  if (job.completed) {
    text += "  start " + IsoDateOfUnit(WorkStart(job)) + "\n";
  }
  if (job.length > 0) {
    text += "  length " + std::to_string(job.length * WorkingDaysPerUnit()) + "d\n";
  } else {
    text += "  milestone\n";
  }
  const std::string dependencies = Dependencies(job);
  if (!dependencies.empty()) {
    text += "  depends " + dependencies + "\n";
  }
  text += "  complete " + std::to_string(PercentComplete(job)) + "\n";
  const std::string crews = Allocations(job);
  const int32_t cost = JobDirectCost(job);
  if (cost > 0 || !crews.empty()) {
    text += "  chargeset jobs\n";
  }
  if (cost > 0) {
    text += "  charge " + std::to_string(cost) + " onstart\n";
  }
  if (!crews.empty()) {
    text += "  allocate " + crews + "\n";
  }
  if (job.deadline > 0) {
    text += "  Deadline " + IsoDateOfUnit(job.deadline) + "\n";
  }
  if (const char* milestone = MilestoneText(job)) {
    text += "  Milestone \"" + std::string(milestone) + "\"\n";
  }
  return text + "}\n";
}

/// The reports TaskJuggler writes: every task's start, end, effort and cost as schedule.csv,
/// every skill's and crew's effort and cost as skills.csv.
std::string Reports() {
  return "taskreport \"schedule\" {\n  formats csv\n  columns id, name, start, end, effort, cost\n"
         "  timeformat \"%Y-%m-%d-%H:%M\"\n}\n"
         "resourcereport \"skills\" {\n  formats csv\n  columns id, name, effort, cost\n}\n";
}

}  // namespace

std::string TjpProject() {
  std::string text = ProjectHead() + Leaves() + Accounts() + Resources();
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    text += JobTask(JobAt(n));
  }
  return text + Reports();
}
