// A fixture for the reports on the headless platform: a fresh project with room for every
// job and the default printer setup, the data path at the root of drive B:, and the
// output state and report options as a new Reports menu leaves them.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "project/project.h"
#include "reports/reports.h"
#include "support/project_builder.h"
#include "support/screen_test.h"

class ReportsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartTestProject();
    ResetReportOutput();
    reportOptions = ReportOptions{};
    project.dataPath.Set("B:\\");
    project.header.title.Set("Bridge");
    toolkit.areaTop = 20;
  }

  std::string StartPath(const std::string& name) const { return screen.startDir + "/" + name; }

  /// Where the headless platform sends the output of device i (0 is LPT1:).
  std::string DevicePath(int i) const {
    return StandInDeviceTable(screen.startDir).routes[i].hostPath;
  }

  static bool FileExists(const std::string& path) {
    std::ifstream in(path);
    return in.good();
  }

  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  /// The lines of a text that ends its lines with carriage return and line feed; a last
  /// piece without an end of line is a line too.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find("\r\n", start);
      if (end == std::string::npos) {
        lines.push_back(text.substr(start));
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  /// The footer of a page of width 79.
  static std::string Footer79(int page) {
    return std::string(37, ' ') + "-" + std::to_string(page) + "- ";
  }

  /// The number of long low tones (the attention of the alignment and sheet pauses).
  int LowTones() const {
    int count = 0;
    for (const auto& sound : screen.sounds) {
      if (sound.size() == 1 && sound[0].frequency == 500) {
        ++count;
      }
    }
    return count;
  }
};
