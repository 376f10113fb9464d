// The export of the project's time-phased figures in the Data Interchange Format.
#include "reports/reports.h"

void WriteDifFile() {}
