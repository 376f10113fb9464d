// The job order of the reports.
#include "reports/reports.h"

void SortJobs(int order) {
  reportOptions.appliedOrder = static_cast<uint8_t>(order);
}
