// The totals of the project description report: manpower and costs of every job, per
// skill and in all, and the completion date. They are worked out once per visit of the
// Reports menu, the first time the report runs.
#include "reports/reports.h"

ProjectTotals projectTotals;

namespace {

constexpr int kProgressStartCol = 9;
constexpr int kProgressLastCol = 78;

/// "Computing" and a dot per job, from column 9 of the row below the prompt line.
struct Progress {
  int col = kProgressStartCol;
  int row = 0;

  void Start() {
    ClearFromRow(toolkit.areaTop - 1);
    row = toolkit.areaTop + 1;
    ShowText("Computing", 0, row, kProgressStartCol, roleInfo);
  }
  void Dot() {
    if (row < kScreenRows) {
      ShowText(".", col, row, 1, roleInfo);
    }
    if (++col > kProgressLastCol) {
      col = 0;
      ++row;
    }
  }
};

void AddJobToTotals(ProjectTotals& totals, const JobRecord& job) {
  AddScaled(totals.directCost, JobDirectCost(job), 0, 1);
  if (job.lateFinish > totals.projectEnd) {
    totals.projectEnd = job.lateFinish;
  }
  for (int k = 1; k <= kSkillCount; ++k) {
    const int32_t effort = JobSkillEffort(job, k);
    AddScaled(totals.skillManpower[k], effort, 0, 1);
    AddScaled(totals.manpower, effort, 0, 1);
    const int32_t cost = JobSkillCost(job, k);
    AddScaled(totals.skillCost[k], cost, 0, 1);
    AddScaled(totals.manpowerCost, cost, 0, 1);
  }
}

}  // namespace

void ComputeProjectTotals() {
  Progress progress;
  progress.Start();
  ProjectTotals& totals = projectTotals;
  totals = ProjectTotals{};
  for (int16_t n = NextJob(JobOrder::schedule, 0); n != 0; n = NextJob(JobOrder::schedule, n)) {
    AddJobToTotals(totals, JobAt(n));
    progress.Dot();
  }
  totals.completionDate = ReportDate(totals.projectEnd);
  if (totals.manpowerCost == kSaturation) {
    totals.totalCost = kSaturation;
  } else {
    totals.totalCost = totals.manpowerCost / 10;
    AddScaled(totals.totalCost, totals.directCost, 0, 1);
  }
  totals.computed = true;
  ClearScreen();
}

void ForgetProjectTotals() {
  projectTotals.computed = false;
}
