// Saving when the disk fails at one step of the save: whatever the step, the previous
// version stays loadable as NAME.DAT, its backup stays NAME.BAK, no part of the new
// version is left behind, and the user is told which error it was.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "files/file_command_test.h"
#include "files/files.h"
#include "support/project_builder.h"

using keys::Enter;

namespace {

using Bytes = std::vector<uint8_t>;

/// One fault of a save and what the save must leave behind.
struct SaveFault {
  const char* what;
  FileStep step;
  int passes;  ///< uses of the step that work before it fails
  int failureClass;
  int error;            ///< the save's error number
  const char* message;  ///< the error line shown at the main menu
};

void PrintTo(const SaveFault& fault, std::ostream* out) {
  *out << fault.what;
}

const SaveFault kSaveFaults[] = {
    {"creating the file", FileStep::create, 0, 16, 16, "E16-Disk is write protected"},
    {"writing the header", FileStep::write, 0, 4, 4, "E4-Hardware error"},
    {"writing the first jobs", FileStep::write, 1, 8, 8,
     "E8-No room -- insufficient space on disk"},
    {"writing the last jobs", FileStep::write, 2, 4, 4, "E4-Hardware error"},
    {"bringing it to the disk", FileStep::flush, 0, 4, 4, "E4-Hardware error"},
    {"closing it", FileStep::close, 0, 1, 1, "E1-Cannot read disk"},
    {"renaming the new version into place", FileStep::rename, 0, 12, 12,
     "E12-Attempt to open an already open file"},
    {"renaming the previous version to the backup", FileStep::rename, 1, 4, 4, "E4-Hardware error"},
};

class SaveFaultTest : public FileCommandTest, public ::testing::WithParamInterface<SaveFault> {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    // PLAN.BAK holds version 0, PLAN.DAT version 1; memory holds a changed version 2
    // of seven jobs, which takes three records.
    project.header.title.Set("Version 0");
    ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
    versionZero = Contents("PLAN.DAT");
    project.header.title.Set("Version 1");
    ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
    versionOne = Contents("PLAN.DAT");
    project.header.title.Set("Version 2");
    for (int16_t n = 1; n <= 7; ++n) {
      AddJob(n, 2);
    }
    project.header.projectChanged = true;
    project.projectFileName.Set("PLAN.DAT");
  }

  Bytes Contents(const std::string& name) const {
    std::ifstream in(HostPath(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  /// After the failed save: the previous version is PLAN.DAT, the one before it PLAN.BAK,
  /// and nothing else is in the directory.
  void ExpectPreviousVersionKept() const {
    EXPECT_EQ(Contents("PLAN.DAT"), versionOne);
    EXPECT_EQ(Contents("PLAN.BAK"), versionZero);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"PLAN.BAK", "PLAN.DAT"}));
  }

  /// Every entry of the start directory but the settings file, hidden ones too, in order.
  std::vector<std::string> DirectoryNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(screen.startDir)) {
      if (entry.path().filename() != "ZENTROV.WRK") {
        names.push_back(entry.path().filename().string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  Bytes versionZero;
  Bytes versionOne;
};

}  // namespace

TEST_P(SaveFaultTest, TheFailedSaveKeepsThePreviousVersionLoadable) {
  const SaveFault& fault = GetParam();
  screen.FailFileStep(fault.step, fault.failureClass, fault.passes);
  EXPECT_EQ(WriteProject("B:PLAN.DAT"), fault.error);
  ExpectPreviousVersionKept();
  EXPECT_TRUE(project.header.projectChanged);
  EXPECT_EQ(project.jobCount, 7);  // memory is as it was

  // The version kept loads, and the next save, with the disk mended, works.
  ASSERT_EQ(ReadProject("B:PLAN.DAT"), 0);
  EXPECT_EQ(project.header.title, "Version 1");
  project.header.title.Set("Version 2");
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  ASSERT_EQ(ReadProject("B:PLAN.DAT"), 0);
  EXPECT_EQ(project.header.title, "Version 2");
}

TEST_P(SaveFaultTest, TheMainMenuShowsTheErrorOfTheFailedSave) {
  const SaveFault& fault = GetParam();
  screen.FailFileStep(fault.step, fault.failureClass, fault.passes);
  Keys("S" + Enter);  // on PLAN.DAT, the file in memory
  size_t menu = Mark();
  Keys(" Ey");  // the error's key, then Exit with the unsaved work
  RunShell();

  std::string line = Row(menu, 23);
  EXPECT_EQ(line.substr(0, line.find("  ")), fault.message);
  EXPECT_EQ(Attr(menu, 0, 23), toolkit.activeColors[roleError]);
  EXPECT_EQ(Row(menu, 13), " Changed= Yes");
  ExpectPreviousVersionKept();
}

INSTANTIATE_TEST_SUITE_P(EachStep, SaveFaultTest, ::testing::ValuesIn(kSaveFaults));

TEST_F(FileCommandTest, AFirstSaveWithNoPreviousVersionIsNotHeldUp) {
  project.header.title.Set("New");
  ASSERT_EQ(WriteProject("B:NEW.DAT"), 0);  // neither NEW.DAT nor NEW.BAK existed
  EXPECT_TRUE(Exists("NEW.DAT"));
  EXPECT_FALSE(Exists("NEW.BAK"));
}

TEST_F(FileCommandTest, ABackupIsNeverDeletedWithoutAFileToTakeItsPlace) {
  MakeFile("PLAN.BAK", "the only copy");
  project.header.title.Set("New");
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);  // PLAN.DAT did not exist
  std::ifstream in(HostPath("PLAN.BAK"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "the only copy");
  ASSERT_EQ(ReadProject("B:PLAN.DAT"), 0);
  EXPECT_EQ(project.header.title, "New");
}
