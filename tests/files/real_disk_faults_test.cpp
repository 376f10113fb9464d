// Saving on a real disk that fails: a file system that fills up, the largest file this
// process may write, and the program killed in the middle of a save. Whatever happens,
// the previous version loads as NAME.DAT, its backup stays NAME.BAK, and nothing half
// written is left beside them, save after failed save.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/file_command_test.h"
#include "files/files.h"
#include "support/file_systems.h"
#include "support/project_builder.h"

namespace {

using Bytes = std::vector<uint8_t>;

class RealDiskFaultTest : public FileCommandTest {
 protected:
  void SetUp() override {
    FileCommandTest::SetUp();
    std::filesystem::create_directory(HostPath("DISK"));
    project.dataPath.Set("B:\\DISK");
    ASSERT_TRUE(ChangeDir("B:\\DISK"));
  }

  /// The project in memory: the title, and jobs 1 to count.
  void MakeProject(const std::string& title, int16_t count) {
    ClearCommand();
    project.header.title.Set(title);
    for (int16_t n = 1; n <= count; ++n) {
      AddJob(n, 2,
             n > 1 ? std::initializer_list<int16_t>{static_cast<int16_t>(n - 1)}
                   : std::initializer_list<int16_t>{});
    }
    project.header.projectChanged = true;
  }

  Bytes Contents(const std::string& name) const {
    std::ifstream in(HostPath("DISK/" + name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  /// Every entry of the directory, hidden ones too, in order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath("DISK"))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  /// Saves a small version 0 and then version 1, so that PLAN.DAT holds version 1 and
  /// PLAN.BAK version 0, then tries twice to save a project too large for the disk.
  void ExpectTwoFailedSavesKeepBothVersions(int expectedError) {
    MakeProject("Version 0", 2);
    ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
    MakeProject("Version 1", 3);
    ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
    const Bytes versionOne = Contents("PLAN.DAT");
    const Bytes versionZero = Contents("PLAN.BAK");
    MakeProject("Too large", 300);
    for (int attempt = 1; attempt <= 2; ++attempt) {
      SCOPED_TRACE(attempt);
      EXPECT_EQ(WriteProject("B:PLAN.DAT"), expectedError);
      EXPECT_EQ(Contents("PLAN.DAT"), versionOne);
      EXPECT_EQ(Contents("PLAN.BAK"), versionZero);
      EXPECT_EQ(Entries(), (std::vector<std::string>{"PLAN.BAK", "PLAN.DAT"}));
      EXPECT_TRUE(project.header.projectChanged);
    }
    ASSERT_EQ(ReadProject("B:PLAN.DAT"), 0);
    EXPECT_EQ(project.header.title, "Version 1");
    ASSERT_EQ(ReadProject("B:PLAN.BAK"), 0);
    EXPECT_EQ(project.header.title, "Version 0");
  }
};

}  // namespace

TEST_F(RealDiskFaultTest, AFileSystemThatFillsUpKeepsBothVersionsSaveAfterSave) {
  if (!Mounts::Possible()) {
    GTEST_SKIP() << "mounting needs root";
  }
  Mounts mounts;
  // Room for two small project files, far too little for 300 jobs (some 34 KB).
  ASSERT_TRUE(mounts.SmallFileSystem(HostPath("DISK"), 16384));
  ExpectTwoFailedSavesKeepBothVersions(8);
}

TEST_F(RealDiskFaultTest, TheLargestFileAllowedIsAFullDisk) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // The program ignores the signal of a file grown too large, as this test does.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = before;
  limit.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  ExpectTwoFailedSavesKeepBothVersions(8);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
}

// A save killed at any moment: whatever the moment, the project file loads as the last
// version saved or the one being saved, never as a part of one.
TEST_F(RealDiskFaultTest, ASaveKilledAtAnyMomentLeavesAVersionThatLoads) {
  MakeProject("Version 0", 300);
  ASSERT_EQ(WriteProject("B:PLAN.DAT"), 0);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      for (int version = 1;; ++version) {
        project.header.title.Set("Version " + std::to_string(version));
        project.header.projectChanged = true;
        if (WriteProject("B:PLAN.DAT") != 0) {
          _exit(1);
        }
        if (version == 1 && write(ready[1], "x", 1) != 1) {
          _exit(1);
        }
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);  // one whole save has been made
    close(ready[0]);
    usleep(static_cast<useconds_t>(round * 700));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_EQ(ReadProject("B:PLAN.DAT"), 0);
    EXPECT_EQ(project.jobCount, 300);
    EXPECT_EQ(project.header.title.View().substr(0, 8), "Version ");
    ASSERT_EQ(ReadProject("B:PLAN.BAK"), 0);
    EXPECT_EQ(project.jobCount, 300);
    // A temporary file of the killed save may be left, but never under a name that is
    // listed: the directory lists the project file and its backup only.
    std::vector<DirectoryEntry> listed;
    ASSERT_EQ(ListDirectory(2, listed), 0);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].dosName, "PLAN.BAK");
    EXPECT_EQ(listed[1].dosName, "PLAN.DAT");
    MakeProject("Version 0", 300);
  }
}
