// Report output on a real file system that fills up: "All" into a text file and the DIF
// export, on a small file system in memory with one page of room left. The run stops with
// E8 and no file cut short is left behind.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "reports_test.h"
#include "support/file_systems.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kPage = 4096;

class FullDiskOutput : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    if (!Mounts::Possible()) {
      GTEST_SKIP() << "mounting needs root";
    }
    disk = StartPath("DISK");
    fs::create_directory(disk);
    ASSERT_TRUE(mounts.SmallFileSystem(disk, 16 * kPage));
    LeaveOnePage();
    project.dataPath.Set("B:\\DISK");
    // Sixty jobs in a chain, each with manpower and a cost: far more than a page of
    // output from every report and from the export.
    for (int16_t n = 1; n <= 60; ++n) {
      JobRecord& job = n == 1 ? AddJob(n, 3) : AddJob(n, 2, {static_cast<int16_t>(n - 1)});
      job.earlyStart = job.lateStart = static_cast<int16_t>(1 + 2 * (n - 1));
      job.earlyFinish = job.lateFinish = static_cast<int16_t>(job.earlyStart + job.length);
      job.manpower[0] = 15;
      job.directCost = 40;
    }
    EnterReportOptions();
  }

  /// Fills the file system with one file, then gives a page back.
  void LeaveOnePage() {
    const std::string filler = disk + "/FILLER";
    {
      std::ofstream out(filler, std::ios::binary);
      const std::vector<char> block(kPage, 'x');
      while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      }
    }
    const auto size = fs::file_size(filler);
    fs::resize_file(filler, size >= 2 * kPage ? (size / kPage - 1) * kPage : 0);
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  Mounts mounts;
  std::string disk;
};

TEST_F(FullDiskOutput, AReportIsStoppedWithE8AndLeavesNoFile) {
  project.printerSetup.printerFile.Set("ALL.TXT");
  RunReports(kindAll);
  EXPECT_EQ(reportOutput.outputError, 8);
  EXPECT_EQ(Entries(), std::vector<std::string>{"FILLER"});
  ShowOutputError();
  EXPECT_EQ(toolkit.errorText, "E8-No room -- insufficient space on disk");
}

TEST_F(FullDiskOutput, TheExportIsStoppedWithE8AndLeavesNoFile) {
  reportOptions.difFileName.Set("PLAN.DIF");
  RunReports(kindDifData);
  EXPECT_EQ(reportOutput.outputError, 8);
  EXPECT_EQ(Entries(), std::vector<std::string>{"FILLER"});
}

}  // namespace
