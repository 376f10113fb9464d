// Job table queries: which numbers are jobs, who lists whom, and the schedule positions
// kept in the job table beside the records.
#include <cstddef>
#include <cstdint>

#include "project/project.h"
#include "plan/plan.h"

bool jobIsInUse(int16_t number) {
  return number >= 1 && number <= project.maxJobNumber &&
         project.jobTable[static_cast<size_t>(number)].inUse;
}

bool listsPrereq(const JobRecord& job, int16_t prereq) {
  for (int16_t p : job.prereqs) {
    if (p == 0) {
      return false;
    }
    if (p == prereq) {
      return true;
    }
  }
  return false;
}

int16_t& schedulePosition(int16_t job) {
  return project.jobTable[static_cast<size_t>(job)].position;
}

void shiftSchedulePositions(int16_t from, int delta, int16_t except) {
  for (size_t n = 1; n < project.jobTable.size(); ++n) {
    JobTableEntry& entry = project.jobTable[n];
    if (entry.inUse && static_cast<int16_t>(n) != except && entry.position >= from) {
      entry.position = static_cast<int16_t>(entry.position + delta);
    }
  }
}
