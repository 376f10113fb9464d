// The TaskJuggler export: the project's span, working week, holidays and weeks off, one
// task per job with its length in working days, its prerequisites, its start limits as
// dependencies on dated milestones, its direct cost as a charge, and the skills as
// resources whose manpower per job is a task attribute, so that TaskJuggler schedules
// every task where this program does without allocating (and levelling) anyone.
#include <string>

#include "reports/reports.h"
#include "exchange/exchange.h"

namespace {

constexpr int kHoursPerDay = 8;
constexpr int kSpanMarginDays = 60;  ///< room after the last date the schedule reaches
const char* const kWeekdayIds[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

/// A TaskJuggler string: UTF-8 between double quotes, quotes and backslashes escaped.
std::string TjpString(std::string_view cp437) {
  std::string text = "\"";
  for (char ch : Utf8FromCp437(cp437)) {
    if (ch == '"' || ch == '\\') {
      text.push_back('\\');
    }
    text.push_back(ch);
  }
  return text + "\"";
}

std::string JobId(int16_t number) {
  return "job" + std::to_string(number);
}

std::string StartLimitId(int16_t number) {
  return "start" + std::to_string(number);
}

/// Whether a skill becomes a resource and a task attribute: it has a title or a job
/// uses it.
bool SkillIsExported(int skill) {
  if (!project.header.skills[skill].title.Empty()) {
    return true;
  }
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    if (JobAt(n).manpower[skill - 1] > 0) {
      return true;
    }
  }
  return false;
}

/// The time unit before which a job cannot start: its earliest start, its fixed start and
/// for unfinished work the slip date less the work done, whichever is latest; 0 for none.
int StartLimit(const JobRecord& job) {
  int limit = job.earliestStart > job.scheduledStart ? job.earliestStart : job.scheduledStart;
  const int slipped = project.header.slipDate - job.workDone;
  if (!job.completed && slipped > limit) {
    limit = slipped;
  }
  return limit;
}

/// The last time unit the schedule reaches.
int LastUnit() {
  int last = 0;
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    const JobRecord& job = JobAt(n);
    for (int unit : {static_cast<int>(job.lateFinish), WorkStart(job) + job.length,
                     static_cast<int>(job.deadline)}) {
      last = unit > last ? unit : last;
    }
  }
  return last;
}

std::string ProjectHead() {
  const ProjectHeader& header = project.header;
  const int span =
      DayNumber(ReportDate(LastUnit())) - DayNumber(header.startDate) + kSpanMarginDays;
  std::string text = "project zentrova " + TjpString(header.title.View()) + " " +
                     IsoDate(header.startDate) + " +" + std::to_string(span) + "d {\n";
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
  for (int k = 1; k <= kSkillCount; ++k) {
    if (SkillIsExported(k)) {
      text += "    number Manpower" + std::to_string(k) + " " +
              TjpString("Manpower " + SkillName(k)) + "\n";
    }
  }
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

std::string Accounts() {
  return "account cost \"Costs\" {\n  account direct \"Direct cost\"\n}\n"
         "account revenue \"Revenue\"\n"
         "balance cost revenue\n";
}

/// A skill's salary per working day, in whole currency units with two decimals.
std::string DailyRate(int skill) {
  int32_t rate = 0;
  AddScaled(rate, project.header.skills[skill].salary, project.header.manpowerCostScale, 100);
  const int32_t perDay = rate / WorkingDaysPerUnit();
  std::string cents = std::to_string(perDay % 100);
  return std::to_string(perDay / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

std::string Resources() {
  std::string text;
  for (int k = 1; k <= kSkillCount; ++k) {
    if (SkillIsExported(k)) {
      text += "resource skill" + std::to_string(k) + " " + TjpString(SkillName(k)) + " {\n";
      text += "  rate " + DailyRate(k) + "\n}\n";
    }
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

std::string Dependencies(const JobRecord& job) {
  std::string list;
  for (int16_t prereq : job.prereqs) {
    if (prereq == 0) {
      break;
    }
    list += (list.empty() ? "" : ", ") + JobId(prereq);
  }
  if (StartLimit(job) > 0) {
    list += (list.empty() ? "" : ", ") + StartLimitId(job.number);
  }
  return list;
}

/// The dated milestone a job with a start limit depends on.
std::string StartLimitTask(const JobRecord& job) {
  return "task " + StartLimitId(job.number) + " " + TjpString("Start limit of " + job.name.Str()) +
         " {\n  milestone\n  start " + IsoDateOfUnit(StartLimit(job)) + "\n}\n";
}

std::string JobTask(const JobRecord& job) {
  std::string text = StartLimit(job) > 0 ? StartLimitTask(job) : std::string();
  text += "task " + JobId(job.number) + " " + TjpString(job.name.View()) + " {\n";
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
  const int32_t cost = JobDirectCost(job);
  if (cost > 0) {
    text += "  chargeset direct\n  charge " + std::to_string(cost) + " onstart\n";
  }
  for (int k = 1; k <= kSkillCount; ++k) {
    if (job.manpower[k - 1] > 0) {
      text += "  Manpower" + std::to_string(k) + " " + TenthsText(job.manpower[k - 1]) + "\n";
    }
  }
  if (job.deadline > 0) {
    text += "  Deadline " + IsoDateOfUnit(job.deadline) + "\n";
  }
  if (const char* milestone = MilestoneText(job)) {
    text += "  Milestone \"" + std::string(milestone) + "\"\n";
  }
  return text + "}\n";
}

/// The report TaskJuggler writes: every task's start and end, as schedule.csv.
std::string ScheduleReport() {
  return "taskreport \"schedule\" {\n  formats csv\n  columns id, name, start, end\n"
         "  timeformat \"%Y-%m-%d-%H:%M\"\n}\n";
}

}  // namespace

std::string TjpProject() {
  std::string text = ProjectHead() + Leaves() + Accounts() + Resources();
  for (int16_t n = NextJob(JobOrder::list, 0); n != 0; n = NextJob(JobOrder::list, n)) {
    text += JobTask(JobAt(n));
  }
  return text + ScheduleReport();
}
