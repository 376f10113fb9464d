// The reports' program-wide state: the report options and the output of the report
// command in progress.
#include "reports/reports.h"

ReportOptions reportOptions;
ReportOutput reportOutput;

void ResetReportOutput() {
  reportOutput = ReportOutput{};
}
