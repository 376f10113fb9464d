// Every legal project prints: the largest amounts the job form and the skills editor allow
// add up to totals near the 32-bit limit, and the computed values a file carries may be
// any 16-bit number until the next computation. The time schedule screen, every report
// and the DIF export must cope with both (the sanitizer build checks the arithmetic).
#include <cstdint>
#include <string>

#include "schedule/schedule.h"
#include "reports_test.h"

namespace {

class ExtremeValues : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    ResetTimeScreen();
    project.header.manpowerCostScale = 0;
  }

  /// Every report into a new file and the DIF export beside it; both must be written
  /// whole.
  void PrintEverything(const std::string& name) {
    EnterReportOptions();
    project.printerSetup.printerFile.Set(name + ".TXT");
    RunReports(kindAll);
    EXPECT_EQ(reportOutput.outputError, 0);
    EXPECT_TRUE(FileExists(StartPath(name + ".TXT")));
    reportOptions.difFileName.Set(name + ".DIF");
    RunReports(kindDifData);
    EXPECT_EQ(reportOutput.outputError, 0);
    EXPECT_TRUE(FileExists(StartPath(name + ".DIF")));
    LeaveReportOptions();
  }

  /// The chart with each of the display lines.
  void ShowTheChart() {
    buildCalendarTables(timeScreen.calendar);
    for (int mode : {displayNone, displayManpower, displayManpowerCost, displayDirectCost}) {
      timeScreen.displayMode = mode;
      timeScreen.resetView = true;
      timeScreen.forceRedraw = true;
      redrawSchedule();
    }
  }
};

TEST_F(ExtremeValues, ManpowerCostsJustBelowTheLimitAreRoundedAndPrinted) {
  // 21 jobs of 999.9 masons at 9999, one of 479.0 carpenters at 9999 and one of 841.5
  // helpers at 1, all on the first day: 2147483646 tenths of manpower cost that day.
  ProjectHeader& header = project.header;
  header.skills[1].salary = 9999;
  header.skills[2].salary = 9999;
  header.skills[3].salary = 1;
  for (int16_t n = 1; n <= 23; ++n) {
    JobRecord& job = AddJob(n, 1);
    job.manpower[0] = n <= 21 ? 9999 : 0;
    job.manpower[1] = n == 22 ? 4790 : 0;
    job.manpower[2] = n == 23 ? 8415 : 0;
    job.directCost = 9999;
  }
  computeSchedule();
  PrintEverything("BIG");
  const std::string dif = FileText(StartPath("BIG.DIF"));
  EXPECT_NE(dif.find("0,214748364.6\r\n"), std::string::npos);
  const std::string graph = FileText(StartPath("BIG.TXT"));
  EXPECT_NE(graph.find("Project manpower cost="), std::string::npos);
  ShowTheChart();
  timeScreen.displayMode = displayManpowerCost;
  redrawSchedule();
  EXPECT_EQ(screen.TextAt(kChartBarCol, kDisplayRow, 6), ">>>>> ");

  // In millions every product passes the limit and stops there.
  header.manpowerCostScale = 6;
  header.directCostScale = 6;
  PrintEverything("MILLIONS");
  ShowTheChart();
}

TEST_F(ExtremeValues, AnySixteenBitComputedValueIsShownAndPrinted) {
  const int16_t values[] = {-32768, -32767, -1, 0, 1, 9999, 32766, 32767};
  project.header.skills[1].salary = 9999;
  for (int16_t value : values) {
    SCOPED_TRACE(value);
    StartTestProject();
    project.dataPath.Set("B:\\");
    ResetTimeScreen();
    for (int16_t n = 1; n <= 3; ++n) {
      JobRecord& job = n == 1 ? AddJob(n, 999) : AddJob(n, 999, {static_cast<int16_t>(n - 1)});
      job.earlyStart = job.earlyFinish = job.lateStart = job.lateFinish = value;
      job.totalSlack = job.freeSlack = job.successorCount = value;
      job.scheduledStart = static_cast<int16_t>(value == 0 ? 0 : -value - 1);
      job.workDone = 500;
      job.deadline = 9999;
      job.manpower[0] = 9999;
      job.directCost = 9999;
    }
    ShowTheChart();
    PrintEverything("V" + std::to_string(value < 0 ? -value : value) + (value < 0 ? "N" : "P"));
    computeSchedule();
    ShowTheChart();
  }
}

}  // namespace
