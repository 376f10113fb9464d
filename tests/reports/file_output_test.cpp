// Report output into a disk file, which collects the pieces of the lines and writes them
// a buffer at a time: the file must hold exactly what a device is sent, and a disk that
// fills up part of the way through must stop the run with the error, whichever buffer
// the disk fills in.
#include <string>

#include "reports_test.h"

namespace {

class FileOutputTest : public ReportsTest {
 protected:
  /// Sixty jobs in a chain: "All" runs to many buffers of output.
  void SetUp() override {
    ReportsTest::SetUp();
    for (int16_t n = 1; n <= 60; ++n) {
      JobRecord& job = n == 1 ? AddJob(n, 3) : AddJob(n, 2, {static_cast<int16_t>(n - 1)});
      job.earlyStart = job.lateStart = static_cast<int16_t>(1 + 2 * (n - 1));
      job.earlyFinish = job.lateFinish = static_cast<int16_t>(job.earlyStart + job.length);
      job.manpower[0] = 15;
    }
    EnterReportOptions();
  }

  /// Every report into the file, which must not exist yet.
  std::string AllIntoFile(const std::string& name) {
    project.printerSetup.printerFile.Set(name);
    RunReports(kindAll);
    return FileText(StartPath(name));
  }
};

TEST_F(FileOutputTest, TheFileHoldsExactlyWhatTheDeviceIsSent) {
  project.printerSetup.printerFile.Set("LPT1:");
  Keys(" ");  // the paper is aligned
  RunReports(kindAll);
  const std::string sent = FileText(DevicePath(0));
  ASSERT_GT(sent.size(), 3 * kFileBufferSize);

  EXPECT_EQ(AllIntoFile("ALL.TXT"), sent);
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_EQ(reportOutput.channel.pendingCount, 0u);
}

TEST_F(FileOutputTest, ADiskThatFillsUpStopsTheRunAndLeavesNoFile) {
  const size_t rooms[] = {100, kFileBufferSize - 1, kFileBufferSize, kFileBufferSize + 1,
                          2 * kFileBufferSize + 500};
  int run = 0;
  for (size_t room : rooms) {
    SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
    const std::string name = "FULL" + std::to_string(++run) + ".TXT";
    screen.LimitDiskSpace(static_cast<int64_t>(room));
    AllIntoFile(name);
    screen.LimitDiskSpace(-1);

    EXPECT_EQ(reportOutput.outputError, 8);
    EXPECT_TRUE(reportOutput.abortRequested);
    EXPECT_FALSE(reportOutput.outputOpen);
    EXPECT_FALSE(FileExists(StartPath(name)));
    ShowOutputError();
    EXPECT_EQ(toolkit.errorText, "E8-No room -- insufficient space on disk");
  }
}

TEST_F(FileOutputTest, AFailedWriteFlushOrCloseLeavesNoFile) {
  struct Case {
    FileStep step;
    int passes;
  } cases[] = {
      {FileStep::write, 0}, {FileStep::write, 2}, {FileStep::flush, 0}, {FileStep::close, 0}};
  int run = 0;
  for (const Case& c : cases) {
    const std::string name = "FAULT" + std::to_string(++run) + ".TXT";
    SCOPED_TRACE(name);
    screen.FailFileStep(c.step, 8, c.passes);
    AllIntoFile(name);
    EXPECT_EQ(reportOutput.outputError, 8);
    EXPECT_FALSE(FileExists(StartPath(name)));
  }
}

TEST_F(FileOutputTest, AReportStoppedByEscapeKeepsWhatWasWritten) {
  project.printerSetup.printerFile.Set("PART.TXT");
  screen.TypeAhead(keys::Esc);
  RunReports(kindAll);
  EXPECT_EQ(reportOutput.outputError, 0);
  EXPECT_TRUE(FileExists(StartPath("PART.TXT")));
}

}  // namespace
