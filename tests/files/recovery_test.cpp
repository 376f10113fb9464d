// Keeping the unsaved project when the program ends without the user: a file of its own
// in the data directory that loads as the project, never written over anything.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/file_command_test.h"
#include "files/files.h"
#include "support/file_systems.h"
#include "support/project_builder.h"

namespace {

class RecoveryTest : public FileCommandTest {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    project.header.title.Set("Saved");
    AddJob(1, 4);
    ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
    ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);  // and a backup
    project.projectFileName.Set("PLAN.DAT");
    saved = Contents("PLAN.DAT");
    backup = Contents("PLAN.BAK");
    // The work since: a new title and a second job.
    project.header.title.Set("Unsaved");
    AddJob(2, 3, {1});
    project.header.projectChanged = true;
  }

  std::string Contents(const std::string& name) const {
    std::ifstream in(HostPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  /// The project's own file and its backup are as they were before.
  void ExpectProjectFilesUntouched() const {
    EXPECT_EQ(Contents("PLAN.DAT"), saved);
    EXPECT_EQ(Contents("PLAN.BAK"), backup);
  }

  /// Loads the DOS name and checks that it holds the unsaved work.
  void ExpectUnsavedWorkIn(const std::string& dosName) {
    ClearCommand();
    ASSERT_EQ(ReadProject(dosName), 0);
    EXPECT_EQ(project.header.title, "Unsaved");
    EXPECT_EQ(JobsInOrder(JobOrder::schedule), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(project.jobTable[2].record.prereqs[0], 1);
  }

  std::string saved;
  std::string backup;
};

}  // namespace

TEST_F(RecoveryTest, UnsavedChangesGoToANewFileThatLoadsAsTheProject) {
  int16_t revision = project.header.revisionNumber;
  std::string line = KeepUnsavedWork();

  EXPECT_EQ(line,
            "The unsaved changes were kept in B:\\RECOV001.DAT (" + HostPath("RECOV001.DAT") + ")");
  // Memory is as it was: no revision counted, the changes still unsaved.
  EXPECT_EQ(project.header.revisionNumber, revision);
  EXPECT_TRUE(project.header.projectChanged);
  EXPECT_EQ(project.projectFileName, "PLAN.DAT");
  ExpectProjectFilesUntouched();
  EXPECT_FALSE(Exists("RECOV001.BAK"));
  ExpectUnsavedWorkIn("B:RECOV001.DAT");
}

TEST_F(RecoveryTest, WithoutUnsavedChangesNothingIsWritten) {
  project.header.projectChanged = false;
  EXPECT_EQ(KeepUnsavedWork(), "");
  EXPECT_FALSE(Exists("RECOV001.DAT"));
}

TEST_F(RecoveryTest, TakenNamesAndTheProjectsOwnNameAreSkipped) {
  MakeFile("RECOV001.DAT", "someone's file");
  MakeFile("recov003.dat", "another spelling");
  project.projectFileName.Set("RECOV002.DAT");  // not on the disk, but the project's name
  std::string fileName;
  std::string hostPath;

  ASSERT_EQ(WriteRecoveryFile(fileName, hostPath), 0);

  EXPECT_EQ(fileName, "B:\\RECOV004.DAT");
  EXPECT_EQ(hostPath, HostPath("RECOV004.DAT"));
  EXPECT_EQ(Contents("RECOV001.DAT"), "someone's file");
  EXPECT_EQ(Contents("recov003.dat"), "another spelling");
  EXPECT_FALSE(Exists("RECOV002.DAT"));
  ExpectUnsavedWorkIn("B:RECOV004.DAT");
}

TEST_F(RecoveryTest, TheFileGoesToTheDataDirectoryAndTheDrivesDirectoryIsKept) {
  std::filesystem::create_directory(HostPath("PLANS"));
  project.dataPath.Set("C:\\PLANS");
  BoundedString<80> before;
  ASSERT_TRUE(GetCurrentDir(3, before));

  std::string line = KeepUnsavedWork();

  EXPECT_EQ(line, "The unsaved changes were kept in C:\\PLANS\\RECOV001.DAT (" +
                      HostPath("PLANS/RECOV001.DAT") + ")");
  BoundedString<80> after;
  ASSERT_TRUE(GetCurrentDir(3, after));
  EXPECT_EQ(after, before);
  ExpectUnsavedWorkIn("C:\\PLANS\\RECOV001.DAT");
}

TEST_F(RecoveryTest, AFailureIsToldAndLeavesNoPartialFile) {
  screen.FailFileStep(FileStep::write, 4, 1);  // the header is written, the jobs not
  EXPECT_EQ(KeepUnsavedWork(), "The unsaved changes could not be kept: E4-Hardware error");
  EXPECT_FALSE(Exists("RECOV001.DAT"));
  ExpectProjectFilesUntouched();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(screen.startDir),
                          std::filesystem::directory_iterator()),
            2);  // PLAN.DAT and PLAN.BAK, nothing half written beside them
}

TEST_F(RecoveryTest, TheStartDirectoryTakesTheWorkWhenTheDataDirectoryCannotBeUsed) {
  std::filesystem::create_directory(HostPath("LOCKED"));
  struct Case {
    const char* what;
    std::string dataPath;
  };
  const Case cases[] = {
      {"the data directory is gone", "B:\\GONE"},
      {"the data directory cannot be written", "B:\\LOCKED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(HostPath("RECOV001.DAT"));
    project.dataPath.Set(c.dataPath);
    ReadOnlyDirectory locked(HostPath("LOCKED"));
    EXPECT_EQ(KeepUnsavedWork(), "The unsaved changes were kept in B:\\RECOV001.DAT (" +
                                     HostPath("RECOV001.DAT") + ")");
    EXPECT_TRUE(std::filesystem::is_empty(HostPath("LOCKED")));
    ExpectProjectFilesUntouched();
    ExpectUnsavedWorkIn("B:\\RECOV001.DAT");
    project.header.projectChanged = true;  // the loaded copy is the unsaved work again
  }
}

TEST_F(RecoveryTest, WhatARunEndedByForceLeftHiddenIsNamedOrRemoved) {
  // A process number above every one the system gives: the run is gone.
  const std::string gone = ".ztk-99999999-";
  const std::string own = ".ztk-" + std::to_string(getpid()) + "-";
  MakeFile(".PLAN.DAT" + gone + "2.old", "previous version");              // the only copy of it
  MakeFile(".PLAN.DAT" + gone + "1", "a new version cut short");           // removed
  MakeFile(".ZENTROV.WRK" + own + "1", "this run's own temporary");        // kept
  MakeFile(".profile", "no temporary file");                               // kept
  MakeFile(".notes.txt.99999999-1", "the user's own, of the same shape");  // kept
  std::filesystem::remove(HostPath("PLAN.BAK"));
  EXPECT_EQ(RescueLeftVersions(),
            (std::vector<std::string>{"The previous version of B:\\PLAN.DAT, left hidden when a "
                                      "run was cut short, is now B:\\PLAN.BAK"}));
  EXPECT_EQ(Contents("PLAN.BAK"), "previous version");
  EXPECT_FALSE(Exists(".PLAN.DAT" + gone + "1"));
  EXPECT_TRUE(Exists(".ZENTROV.WRK" + own + "1"));
  EXPECT_TRUE(Exists(".profile"));
  EXPECT_TRUE(Exists(".notes.txt.99999999-1"));

  // With a backup there, the version becomes a recovery file the main menu tells of.
  MakeFile(".PLAN.DAT" + gone + "4.old", "an older version");
  EXPECT_EQ(RescueLeftVersions(),
            (std::vector<std::string>{"The previous version of B:\\PLAN.DAT, left hidden when a "
                                      "run was cut short, was kept in B:\\RECOV001.DAT"}));
  EXPECT_EQ(Contents("RECOV001.DAT"), "an older version");
  EXPECT_EQ(Contents("PLAN.BAK"), "previous version");
  EXPECT_EQ(RecoveryNotice(80), "Unsaved work was kept in B:\\RECOV001.DAT");
  EXPECT_TRUE(RescueLeftVersions().empty());
}
