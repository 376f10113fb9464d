// A fixture for the job commands on the time schedule screen: a fresh project on the
// headless platform, the screen state reset, and helpers that read the prompt area.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schedule/schedule.h"
#include "support/project_builder.h"
#include "support/shell_test.h"

class JobFlowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartTestProject();
    ResetTimeScreen();
  }

  /// A project whose job table holds only `capacity` jobs.
  void StartSmallProject(int16_t capacity) {
    ResetProject();
    ComputeJobCapacity();
    project.jobCapacity = capacity;
    SetUpJobTable();
    project.today = Date{6, 15, 85, 0};
    NewProject();
  }

  /// Runs the time schedule screen on the keys, then "Quit".
  void RunScreen(std::string_view k) {
    Keys(k);
    Keys("Q");
    scheduleScreen();
  }

  /// The text of a message line of the prompt area as it was at the mark, without the
  /// "Press any key to continue" that follows an error.
  std::string MessageAt(size_t mark, int row) const {
    std::string text = HeadlessPlatform::TextAt(At(mark), 0, row, 53);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  static std::vector<int16_t> Prereqs(int16_t job) {
    std::vector<int16_t> numbers;
    for (int16_t p : JobAt(job).prereqs) {
      if (p == 0) {
        break;
      }
      numbers.push_back(p);
    }
    return numbers;
  }
};

using Numbers = std::vector<int16_t>;
