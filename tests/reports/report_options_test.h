// A fixture for the Reports menu and the report options: the reports fixture with a fresh
// project that has room for every job, and helpers to look at the screen as it was when a
// key was read and to set the two job orders.
#pragma once

#include <initializer_list>
#include <string>

#include "reports_test.h"
#include "support/project_builder.h"

class ReportOptionsTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    StartTestProject();
    project.dataPath.Set("B:\\");
    project.header.title.Set("Bridge");
    project.projectFileName.Set("PLAN.DAT");
    project.printerSetup.printerFile.Set("OUT.TXT");
  }

  size_t Mark() const { return screen.KeyMark(); }
  std::string Row(size_t mark, int row) const {
    return HeadlessPlatform::RowText(screen.ScreenAtKey(mark), row);
  }
  uint8_t Attr(size_t mark, int col, int row) const {
    return screen.ScreenAtKey(mark).cells[row][col].attr;
  }
  /// Whether slot i of the command menu in the prompt area is highlighted.
  bool SlotIsCurrent(size_t mark, int i) const {
    return Attr(mark, 16 * (i % 5), 21 + i / 5) == toolkit.activeColors[roleCommand];
  }

  /// Jobs 1 to n with the names given, in this order in both job orders.
  static void AddNamedJobs(std::initializer_list<const char*> names) {
    int16_t number = 0;
    for (const char* name : names) {
      AddJob(++number, 1).name.Set(name);
    }
  }

  /// Relinks the list order to the job numbers given, first to last.
  static void SetListOrder(std::initializer_list<int16_t> numbers) {
    for (int16_t n : numbers) {
      UnlinkJob(JobOrder::list, n);
    }
    for (int16_t n : numbers) {
      LinkJobAfter(JobOrder::list, n, PreviousJob(JobOrder::list, 0));
    }
  }

  static std::vector<int16_t> ListOrder() { return JobsInOrder(JobOrder::list); }
};
