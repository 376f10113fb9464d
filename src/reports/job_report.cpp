// The job description report: a block of lines per job of the report range, in the
// current job order, with its length, dates, slack, prerequisites, manpower and costs.
#include <string>

#include "reports/reports.h"

namespace {

constexpr int kLabelWidth = 21;
constexpr int kRightLabelEnd = 60;  ///< the right-hand labels end before this column
constexpr int kCriticalMarkCol = 45;
constexpr int kFixedBlockLines = 9;  ///< a block after its blank line, besides its lists

std::string Label(std::string_view label) {
  return RightAligned(label, kLabelWidth);
}

/// A count of time units with its unit word: "1 Day", "2 Days".
std::string Units(int count) {
  return std::to_string(count) + " " + UnitWord(count);
}

/// A line with a value on the left and a dated value whose label ends at column 60.
void TwoColumnLine(std::string_view label, const std::string& value, std::string_view rightLabel,
                   int timeUnit) {
  std::string line = Label(label) + value;
  line += RightAligned(rightLabel, kRightLabelEnd - static_cast<int>(line.size()));
  line += DateText(ReportDate(timeUnit));
  ReportLine(line);
}

int PrerequisiteCount(const JobRecord& job) {
  int count = 0;
  while (count < kPrereqCount && job.prereqs[count] != 0) {
    ++count;
  }
  return count;
}

int SkillsUsed(const JobRecord& job) {
  int count = 0;
  for (int16_t level : job.manpower) {
    count += level > 0 ? 1 : 0;
  }
  return count;
}

bool OnCriticalPath(const JobRecord& job) {
  return project.header.findCriticalPath && job.totalSlack == 0;
}

void NameLines(const JobRecord& job) {
  const std::string name = "Job #" + std::to_string(job.number) + ", " + job.name.Str();
  if (OnCriticalPath(job) && !job.completed) {
    ReportLine(LeftAligned(name, kCriticalMarkCol) + "***** CRITICAL *****");
  } else {
    ReportLine(name + " ");
  }
  ReportLine(std::string(name.size(), '-'));
}

void ScheduleLines(const JobRecord& job) {
  TwoColumnLine("Job length = ", Units(job.length), "Earliest start = ", job.earlyStart);
  if (job.length == 0) {
    TwoColumnLine("Completed = ", job.completed ? "Yes" : "No ",
                  "Earliest finish = ", job.earlyFinish);
  } else {
    TwoColumnLine("Work Completed = ", Units(job.workDone), "Earliest finish = ", job.earlyFinish);
  }
  TwoColumnLine("On critical path = ", OnCriticalPath(job) ? "Yes" : "No ",
                "Latest start = ", job.lateStart);
  TwoColumnLine("Slack time = ", job.totalSlack == 0 ? "none " : Units(job.totalSlack),
                "Latest finish = ", job.lateFinish);
}

/// A list of lines: the label before the first entry, blanks before the others, and the
/// label with "none" when there is no entry.
struct ListLines {
  std::string_view label;
  bool anyEntry = false;

  void Add(const std::string& entry) {
    ReportLine((anyEntry ? std::string(kLabelWidth, ' ') : Label(label)) + entry);
    anyEntry = true;
  }
  void End() const {
    if (!anyEntry) {
      ReportLine(Label(label) + "none");
    }
  }
};

void PrerequisiteLines(const JobRecord& job) {
  ListLines lines{"Prerequisites = "};
  for (int slot = 0; slot < PrerequisiteCount(job); ++slot) {
    const JobRecord& prereq = JobAt(job.prereqs[slot]);
    lines.Add("Job #" + std::to_string(prereq.number) + ", " + prereq.name.Str());
  }
  lines.End();
}

void SkillLines(const JobRecord& job) {
  const ProjectHeader& h = project.header;
  ListLines lines{"Manpower skills = "};
  for (int k = 1; k <= kSkillCount; ++k) {
    const int16_t level = job.manpower[k - 1];
    if (level > 0) {
      lines.Add("Skill #" + std::to_string(k) + ", " + RightAligned(h.skills[k].title.View(), 20) +
                ", " + TotalText(level, true) + " @ " + std::to_string(h.skills[k].salary) +
                h.manpowerCostUnit.Str() + " per " + h.manUnitName.Str());
    }
  }
  lines.End();
}

void CostLines(const JobRecord& job) {
  const std::string currency = project.currencySymbol.Str();
  const int32_t effort = JobEffort(job);
  ReportLine(Label("Total effort = ") + (effort == 0 ? std::string("none")
                                                     : TotalText(effort, true) + " " +
                                                           project.header.manUnitName.Str() + "s"));
  ReportLine(Label("Manpower cost = ") + currency + TotalText(JobManpowerCost(job), true));
  ReportLine(Label("Direct cost = ") + currency + TotalText(JobDirectCost(job), false));
}

void JobBlock(const JobRecord& job) {
  BlankLines(1);
  if (reportOutput.abortRequested) {
    return;
  }
  KeepTogether(kFixedBlockLines + PrerequisiteCount(job) + SkillsUsed(job));
  NameLines(job);
  ScheduleLines(job);
  PrerequisiteLines(job);
  SkillLines(job);
  CostLines(job);
}

}  // namespace

void JobDescriptionReport() {
  reportOutput.headingCount = 4;
  reportOutput.footerLines = 2;
  reportOutput.reportWidth = project.printerSetup.pageWidth;
  StartReport();
  ReportTitleBlock("JOB DESCRIPTION REPORT", "----------------------", "Prepared by ");
  for (int16_t n = FirstJobInRange(); n != 0 && !reportOutput.abortRequested;
       n = NextJobInRange(n)) {
    if (JobIsCovered(n)) {
      JobBlock(JobAt(n));
    }
  }
  SelectionLines();
  if (!reportOutput.abortRequested) {
    EndReport();
  }
}
