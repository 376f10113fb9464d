// What the report bodies share: the unit word of a count, the printed date
// of a time unit, a job's effort and costs, and the body line.
#include <string>

#include "reports/reports.h"

// Turns job records and the project header into the words, dates and amounts that the report
// bodies print. Effort and cost are built from the single skill upwards, each sum passing through
// AddScaled so that it stops at kSaturation instead of overflowing. ReportLine is the common way
// out for body lines.
std::string UnitWord(int count) {
  std::string_view scale = project.header.timeScale.View();
  if (count == 1 && !scale.empty()) {
    scale.remove_suffix(1);
  }
  return std::string(scale);
}

Date ReportDate(int timeUnit) {
  // Any scale but "Days" counts in working weeks: with 5 working days a week, unit 3 lies 15
  // working days after the start.
  const int factor = project.header.timeScale == "Days" ? 1 : reportCalendar.workingDaysPerWeek;
  bool skipped = false;
  const Date start = advanceWorkingDays(reportCalendar, project.header.startDate, 0, skipped);
  return advanceWorkingDays(reportCalendar, start, timeUnit * factor, skipped);
}

int32_t JobSkillEffort(const JobRecord& job, int skill) {
  int32_t effort = 0;
  // Skills count from 1, but a job's manpower array starts at 0.
  AddScaled(effort, job.manpower[skill - 1], 0, job.length);
  return effort;
}

int32_t JobSkillCost(const JobRecord& job, int skill) {
  if (job.length == 0) {
    return 0;
  }
  const ProjectHeader& header = project.header;
  int32_t perUnit = 0;
  // Manpower is in tenths, so the cost is too: salary 20 at scale 0, manpower 15 and length 3 give
  // 300 per unit and 900 in all, or 90.0.
  AddScaled(perUnit, header.skills[skill].salary, header.manpowerCostScale,
            job.manpower[skill - 1]);
  int32_t cost = 0;
  AddScaled(cost, perUnit, 0, job.length);
  return cost;
}

int32_t JobEffort(const JobRecord& job) {
  int32_t effort = 0;
  for (int k = 1; k <= kSkillCount; ++k) {
    AddScaled(effort, JobSkillEffort(job, k), 0, 1);
  }
  return effort;
}

int32_t JobManpowerCost(const JobRecord& job) {
  int32_t cost = 0;
  for (int k = 1; k <= kSkillCount; ++k) {
    AddScaled(cost, JobSkillCost(job, k), 0, 1);
  }
  return cost;
}

int32_t JobDirectCost(const JobRecord& job) {
  int32_t cost = 0;
  AddScaled(cost, job.directCost, project.header.directCostScale, 1);
  return cost;
}

int WorkStart(const JobRecord& job) {
  return job.scheduledStart > job.earlyStart ? job.scheduledStart : job.earlyStart;
}

void ReportLine(std::string_view text) {
  if (reportOutput.abortRequested) {
    return;
  }
  OutputText(text);
  OutputLineEnd();
  EndLine();
}
