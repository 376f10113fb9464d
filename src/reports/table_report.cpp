// The tabular job report: for now the page frame of its pages.
#include "reports/reports.h"

void TabularJobReport() {
  reportOutput.headingCount = 0;
  reportOutput.footerLines = 2;
  reportOutput.reportWidth = project.printerSetup.pageWidth;
  StartReport();
  if (!reportOutput.abortRequested) {
    EndReport();
  }
}
