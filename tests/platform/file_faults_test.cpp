// Faults of the file layer that the headless platform stands in for, and the hook the
// platforms run when the input ends.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"

namespace {

class FileFaults : public ::testing::Test {
 protected:
  std::string Host(const std::string& name) const { return platform.startDir + "/" + name; }
  std::string Contents(const std::string& name) const {
    std::ifstream in(Host(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  /// Creates the file, writes "abcd" twice and closes it with its contents brought to the
  /// disk; the first failure class, 0 when all worked.
  static int WriteTwice(std::string_view dosName) {
    FileHandle file;
    int status = OpenFile(dosName, FileMode::create, file);
    if (status != 0) {
      return status;
    }
    const uint8_t text[] = {'a', 'b', 'c', 'd'};
    status = WriteFile(file, text, sizeof text);
    if (status == 0) {
      status = WriteFile(file, text, sizeof text);
    }
    int closed = CloseFile(file, true);
    return status != 0 ? status : closed;
  }

  HeadlessPlatform platform;
};

}  // namespace

TEST_F(FileFaults, EachStepFailsOnceAtItsTurn) {
  struct Case {
    const char* what;
    FileStep step;
    int passes;
    int result;
    std::string contents;  ///< of the file afterwards
  };
  const Case cases[] = {
      {"create", FileStep::create, 0, 16, ""},
      {"first write: half of it is stored", FileStep::write, 0, 4, "ab"},
      {"second write", FileStep::write, 1, 8, "abcdab"},
      {"flush", FileStep::flush, 0, 4, "abcdabcd"},
      {"close", FileStep::close, 0, 1, "abcdabcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Host("F.DAT"));
    platform.FailFileStep(c.step, c.result, c.passes);
    EXPECT_EQ(WriteTwice("B:F.DAT"), c.result);
    EXPECT_EQ(Contents("F.DAT"), c.contents);
    // The fault is used up: the next attempt works.
    EXPECT_EQ(WriteTwice("B:F.DAT"), 0);
  }
}

TEST_F(FileFaults, RenameAndDeleteFailAndLeaveTheFile) {
  ASSERT_EQ(WriteTwice("B:F.DAT"), 0);
  platform.FailFileStep(FileStep::rename, 12);
  EXPECT_EQ(RenameDosFile("B:F.DAT", "B:G.DAT"), 12);
  platform.FailFileStep(FileStep::remove, 4);
  EXPECT_EQ(DeleteFile("B:F.DAT"), 4);
  EXPECT_EQ(Contents("F.DAT"), "abcdabcd");
  EXPECT_EQ(RenameDosFile("B:F.DAT", "B:G.DAT"), 0);
  EXPECT_EQ(DeleteFile("B:G.DAT"), 0);
}

TEST_F(FileFaults, ANewStartDirectoryTakesTheFaultsBack) {
  platform.FailFileStep(FileStep::create, 16);
  SetStartDirectory(platform.startDir);
  EXPECT_EQ(WriteTwice("B:F.DAT"), 0);
}

namespace {

int hookRuns = 0;

std::string CountingHook() {
  ++hookRuns;
  return "kept";
}

}  // namespace

TEST(EndOfInputHook, RunsOnceAndOnlyWhenSet) {
  SetEndOfInputHook(nullptr);
  EXPECT_EQ(RunEndOfInputHook(), "");
  hookRuns = 0;
  SetEndOfInputHook(CountingHook);
  EXPECT_EQ(RunEndOfInputHook(), "kept");
  EXPECT_EQ(RunEndOfInputHook(), "");
  EXPECT_EQ(hookRuns, 1);
}
