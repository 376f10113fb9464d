// The schedule order of a project just read from a file whose jobs need not stand behind
// their prerequisites: the order its first computation would give, with the stored values
// left as they were read.
#include <cstddef>
#include <vector>

#include "project/project.h"
#include "plan/plan.h"

int orderLoadedSchedule() {
  std::vector<JobRecord> asRead;
  asRead.reserve(project.jobTable.size());
  for (const JobTableEntry& entry : project.jobTable) {
    asRead.push_back(entry.record);
  }
  const bool changed = project.header.projectChanged;
  const int outOfOrder = schedulePass();
  if (outOfOrder > 0) {
    reorderSchedule();
  }
  // Only the order and the positions are the reordering's to keep.
  for (size_t n = 0; n < asRead.size(); ++n) {
    JobRecord& job = project.jobTable[n].record;
    const int16_t next = job.scheduleNext;
    const int16_t prev = job.schedulePrev;
    job = asRead[n];
    job.scheduleNext = next;
    job.schedulePrev = prev;
  }
  project.header.projectChanged = changed;
  return outOfOrder;
}
