// The time schedule graph: for now the page frame of its pages.
#include "reports/reports.h"

void TimeScheduleGraph() {
  reportOutput.headingCount = 0;
  reportOutput.footerLines = 2;
  reportOutput.reportWidth = static_cast<int16_t>(3 * (project.printerSetup.pageWidth / 3));
  StartReport();
  if (!reportOutput.abortRequested) {
    EndReport();
  }
}
