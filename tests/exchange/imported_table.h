// What an imported job table brought, as comparable values: for tables that should come
// in as the same project whatever form they were written in.
#pragma once

#include <string>
#include <vector>

#include "project/project.h"
#include "support/project_builder.h"

/// Every field of a job that the table carries, and the computed schedule.
inline std::vector<int> CarriedFields(const JobRecord& job) {
  std::vector<int> fields = {
      job.number,     job.length,        job.earliestStart,    job.scheduledStart, job.deadline,
      job.workDone,   job.completed,     job.milestoneAtStart, job.milestoneAtEnd, job.directCost,
      job.earlyStart, job.earlyFinish,   job.lateStart,        job.lateFinish,     job.totalSlack,
      job.freeSlack,  job.successorCount};
  fields.insert(fields.end(), std::begin(job.prereqs), std::end(job.prereqs));
  return fields;
}

/// Each job in list order as a line of its name, its carried fields and its manpower in
/// skill order, then the titles of the skills.
inline std::vector<std::string> ImportedTable() {
  std::vector<std::string> lines;
  for (int16_t n : JobsInOrder(JobOrder::list)) {
    std::vector<int> fields = CarriedFields(JobAt(n));
    fields.insert(fields.end(), std::begin(JobAt(n).manpower), std::end(JobAt(n).manpower));
    std::string line = JobAt(n).name.Str() + ":";
    for (int field : fields) {
      line += " " + std::to_string(field);
    }
    lines.push_back(line);
  }
  for (int k = 1; k <= kSkillCount; ++k) {
    lines.push_back(project.header.skills[k].title.Str());
  }
  return lines;
}
