// The job description report: for now the page frame of its pages.
#include "reports/reports.h"

void JobDescriptionReport() {
  reportOutput.headingCount = 0;
  reportOutput.footerLines = 2;
  reportOutput.reportWidth = project.printerSetup.pageWidth;
  StartReport();
  if (!reportOutput.abortRequested) {
    EndReport();
  }
}
