/*
 * Checks how DOS file names turn into host paths below the start directory and which failure class
 * each file operation gives. Names are first tested through ResolveDosName alone, then through
 * opening, reading, writing, closing and replacing real files, with 0 as success throughout.
 * Symbolic links, FIFOs, directories and read-only places are set up directly on the host, so the
 * tests see both the returned class and what was left on disk. The start directory is shared by
 * the process, so tests that point it elsewhere and go on set it back to the fixture's own.
 */
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/file_systems.h"

namespace fs = std::filesystem;

// Each test gets a new fixture and with it a platform with its own temporary start directory, so
// files left by one test are not seen by the next.
class FileLayer : public ::testing::Test {
 protected:
  /// The host path of a DOS name relative to the start directory, or "refused".
  std::string Resolved(std::string_view dosName) {
    std::string hostPath;
    if (!ResolveDosName(dosName, hostPath)) {
      return "refused";
    }
    // The prefix is checked before it is cut off; otherwise a path outside the start directory
    // could lose its first characters and pass for a relative one. An empty result means the start
    // directory itself.
    EXPECT_EQ(hostPath.compare(0, platform.startDir.size(), platform.startDir), 0) << hostPath;
    return hostPath.substr(platform.startDir.size());
  }
  fs::path Host(const std::string& relative) const {
    return fs::path(platform.startDir) / relative;
  }
  void MakeFile(const std::string& relative, const std::string& contents) {
    std::ofstream(Host(relative), std::ios::binary) << contents;
  }
  std::string FileContents(const std::string& relative) {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  /// Opens, writes the text and closes; the first failure class, 0 when all worked.
  int WriteText(std::string_view dosName, FileMode mode, const std::string& text) {
    FileHandle file;
    int status = OpenFile(dosName, mode, file);
    if (status != 0) {
      return status;
    }
    status = WriteFile(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The file is closed even when the write failed, so that the handle does not leak; the write's
    // failure still wins over the one from closing.
    int closed = CloseFile(file, true);
    return status != 0 ? status : closed;
  }

  HeadlessPlatform platform;
};

TEST_F(FileLayer, EveryDriveNamesTheStartDirectory) {
  struct Case {
    const char* dosName;
    const char* expected;
  };
  // The drive letter and a leading backslash add nothing to the path, and names that do not exist
  // yet are put in upper case: "C:\plans\1987\Plan.Dat" gives "/PLANS/1987/PLAN.DAT".
  const Case cases[] = {
      {"B:", ""},
      {"B:\\", ""},
      {"", ""},
      {"ZENTROV.WRK", "/ZENTROV.WRK"},
      {"\\ZENTROV.WRK", "/ZENTROV.WRK"},
      {"a:plan.dat", "/PLAN.DAT"},
      {"C:\\plans\\1987\\Plan.Dat", "/PLANS/1987/PLAN.DAT"},
      {"h:\\X", "/X"},
      {"B:\\A.B.C", "/A.B.C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Resolved(c.dosName), c.expected) << c.dosName;
  }
}

TEST_F(FileLayer, NamesThatCouldLeaveTheStartDirectoryAreRefused) {
  // Dot components, empty components, a trailing backslash, forward slashes, a second colon and
  // drives outside A to H are each refused as a whole. Nothing is cleaned up into an acceptable
  // name.
  const char* const names[] = {
      "..",
      "B:\\..",
      "\\..\\X",
      "PLANS\\..\\..\\X",
      "B:\\.\\X",
      "C:\\PLANS\\",
      "C:\\PLANS\\\\X",
      "B:\\\\X",
      "B:/etc/passwd",
      "A.DAT/../X",
      "I:\\X",
      "Z:X",
      "1:X",
      "::X",
      "LPT1:",
      "B:\\PLANS\\A:B",
  };
  for (const char* name : names) {
    EXPECT_EQ(Resolved(name), "refused") << name;
  }
  // The explicit length of 6 keeps the NUL and the Y in the view. Without it the name would end at
  // the NUL and be taken as the valid "B:\X".
  EXPECT_EQ(Resolved(std::string_view("B:\\X\0Y", 6)), "refused");
}

TEST_F(FileLayer, ExistingEntriesAreMatchedWithoutRegardToCase) {
  fs::create_directories(Host("Plans/sub"));
  MakeFile("Plans/report.Txt", "x");
  EXPECT_EQ(Resolved("B:\\PLANS\\REPORT.TXT"), "/Plans/report.Txt");
  // Components found on disk keep their spelling there, and only the one that does not exist yet
  // is put in upper case.
  EXPECT_EQ(Resolved("b:\\plans\\SUB\\new.dat"), "/Plans/sub/NEW.DAT");

  // With two spellings on disk, the upper-case one is taken.
  MakeFile("Plan.dat", "lower");
  MakeFile("PLAN.DAT", "upper");
  EXPECT_EQ(Resolved("plan.dat"), "/PLAN.DAT");
}

TEST_F(FileLayer, SymbolicLinksOutOfTheStartDirectoryAreNotFollowed) {
  HeadlessPlatform outside;  // a second temporary directory, outside this one
  // The second platform has a start directory of its own, so the shared setting is pointed back to
  // this fixture's before any name is resolved.
  SetStartDirectory(platform.startDir);
  std::ofstream(fs::path(outside.startDir) / "SECRET.DAT") << "secret";
  fs::create_directory(Host("INSIDE"));
  fs::create_symlink(outside.startDir, Host("OUTDIR"));
  fs::create_symlink(fs::path(outside.startDir) / "SECRET.DAT", Host("SECRET.DAT"));
  fs::create_symlink(fs::path(outside.startDir) / "MISSING.DAT", Host("DANGLING.DAT"));
  fs::create_symlink(Host("INSIDE"), Host("ALIAS"));

  EXPECT_EQ(Resolved("OUTDIR\\SECRET.DAT"), "refused");
  EXPECT_EQ(Resolved("SECRET.DAT"), "refused");
  EXPECT_EQ(Resolved("DANGLING.DAT"), "refused");
  // A link that stays inside the start directory is accepted, and the result keeps the link's name
  // instead of its target's.
  EXPECT_EQ(Resolved("ALIAS\\PLAN.DAT"), "/ALIAS/PLAN.DAT");

  FileHandle file;
  EXPECT_EQ(OpenFile("SECRET.DAT", FileMode::read, file), 11);
  EXPECT_EQ(WriteText("DANGLING.DAT", FileMode::create, "x"), 11);
  // Creating through a dangling link would make its target, so the refusal has to come before the
  // host creates anything.
  EXPECT_FALSE(fs::exists(fs::path(outside.startDir) / "MISSING.DAT"));
  EXPECT_EQ(WriteText("ALIAS\\PLAN.DAT", FileMode::create, "ok"), 0);
  EXPECT_EQ(FileContents("INSIDE/PLAN.DAT"), "ok");
}

TEST_F(FileLayer, OpenFailuresGiveTheirClasses) {
  MakeFile("PLAN.DAT", "data");
  fs::create_directory(Host("PLANS"));
  struct Case {
    std::string dosName;
    FileMode mode;
    int expected;
  };
  // Class 10 is a missing file or directory, and 11 a name createNew finds taken. A letter past H
  // gives 9, while a digit as the drive, a device name or a file used as a directory gives 2.
  // Names that are malformed, or too long like the 300 letters, give 7.
  const Case cases[] = {
      {"MISSING.DAT", FileMode::read, 10},
      {"NODIR\\PLAN.DAT", FileMode::create, 10},
      {"PLAN.DAT\\X.DAT", FileMode::read, 2},
      {"PLAN.DAT", FileMode::createNew, 11},
      {"PLANS", FileMode::create, 1},
      {"I:PLAN.DAT", FileMode::read, 9},
      {"1:PLAN.DAT", FileMode::read, 2},
      {"LPT1:", FileMode::create, 2},
      {"..\\PLAN.DAT", FileMode::read, 7},
      {"B:\\PLANS\\", FileMode::create, 7},
      {std::string(300, 'A'), FileMode::create, 7},
  };
  for (const Case& c : cases) {
    FileHandle file;
    EXPECT_EQ(OpenFile(c.dosName, c.mode, file), c.expected) << c.dosName.substr(0, 20);
    // A failed open must leave the descriptor at -1, so that the handle does not look open to its
    // holder.
    EXPECT_EQ(file.fd, -1) << c.dosName.substr(0, 20);
  }
  EXPECT_EQ(FileContents("PLAN.DAT"), "data");
}

TEST_F(FileLayer, WrittenFilesReadBackAndTakeUpperCaseNames) {
  ASSERT_EQ(WriteText("b:\\plan.dat", FileMode::createNew, "0123456789"), 0);
  EXPECT_EQ(FileContents("PLAN.DAT"), "0123456789");

  FileHandle file;
  ASSERT_EQ(OpenFile("Plan.Dat", FileMode::read, file), 0);
  // The buffer is smaller than the ten bytes in the file, so the reads give 8, then 2, then 0. End
  // of file is status 0 with nothing read, not a failure class.
  uint8_t buffer[8];
  size_t got = 0;
  EXPECT_EQ(ReadFile(file, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 8u);
  EXPECT_EQ(std::string(buffer, buffer + got), "01234567");
  EXPECT_EQ(ReadFile(file, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, buffer + got), "89");
  EXPECT_EQ(ReadFile(file, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(CloseFile(file), 0);

  // Creating anew empties the file that is there.
  ASSERT_EQ(WriteText("PLAN.DAT", FileMode::create, "new"), 0);
  EXPECT_EQ(FileContents("PLAN.DAT"), "new");
}

TEST_F(FileLayer, AClosedFileIsNotOpen) {
  FileHandle file;
  ASSERT_EQ(OpenFile("PLAN.DAT", FileMode::create, file), 0);
  EXPECT_EQ(CloseFile(file), 0);
  uint8_t byte = 0;
  // Starts at 1 to show that ReadFile sets the count to 0 even when it fails on a closed handle.
  size_t got = 1;
  EXPECT_EQ(WriteFile(file, &byte, 1), 13);
  EXPECT_EQ(ReadFile(file, &byte, 1, got), 13);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(CloseFile(file, true), 13);
}

TEST_F(FileLayer, WithoutAStartDirectoryNoDriveIsReady) {
  SetStartDirectory("");
  std::string hostPath;
  EXPECT_FALSE(ResolveDosName("PLAN.DAT", hostPath));
  FileHandle file;
  // The missing start directory is reported as class 5, although the drive letter and the name are
  // both acceptable.
  EXPECT_EQ(OpenFile("C:\\PLAN.DAT", FileMode::create, file), 5);
}

TEST_F(FileLayer, AReadOnlyDirectoryIsProtected) {
  fs::create_directory(Host("LOCKED"));
  {
    // The inner block ends this object's life before the directory is looked at again. The refused
    // creation gives 16, the write-protect class, not the 1 that a plain permission error has.
    ReadOnlyDirectory locked(Host("LOCKED").string());
    EXPECT_EQ(WriteText("LOCKED\\PLAN.DAT", FileMode::create, "x"), 16);
  }
  EXPECT_FALSE(fs::exists(Host("LOCKED/PLAN.DAT")));
}

TEST_F(FileLayer, AReadOnlyFileSystemIsWriteProtected) {
  if (!Mounts::Possible()) {
    GTEST_SKIP() << "mounting needs root";
  }
  fs::create_directory(Host("DISK"));
  // The directory and the old file must exist before the mount, since nothing can be created there
  // afterwards. Both overwriting the old file and adding a new one have to give 16.
  MakeFile("DISK/PLAN.DAT", "old");
  Mounts mounts;
  ASSERT_TRUE(mounts.ReadOnly(Host("DISK").string()));
  EXPECT_EQ(WriteText("DISK\\PLAN.DAT", FileMode::create, "x"), 16);
  EXPECT_EQ(WriteText("DISK\\NEW.DAT", FileMode::create, "x"), 16);
  EXPECT_EQ(FileContents("DISK/PLAN.DAT"), "old");
}

TEST(FileClasses, ErrnoValuesMapOntoTheFileClasses) {
  struct Case {
    int err;
    int expected;
  };
  const Case cases[] = {
      {ENOENT, 10}, {EACCES, 1}, {EPERM, 1},  {EEXIST, 11},      {EISDIR, 1}, {EROFS, 16},
      {ENOSPC, 8},  {EDQUOT, 8}, {EIO, 4},    {ENAMETOOLONG, 7}, {EBUSY, 12}, {ETXTBSY, 12},
      {ENOTDIR, 2}, {ENXIO, 5},  {ENODEV, 5}, {EINVAL, 1},       {EMFILE, 1}, {0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileClassOfErrno(c.err), c.expected) << c.err;
    // Only these two values differ between the two functions: a permission error is class 1 in
    // general but 16 when writing. Values without a class of their own, such as EINVAL, EMFILE or
    // 0, give 1.
    const bool refused = c.err == EACCES || c.err == EPERM;
    EXPECT_EQ(WriteClassOfErrno(c.err), refused ? 16 : c.expected) << c.err;
  }
}

TEST_F(FileLayer, TheStartDirectoryIsLockedForOneRunAtATime) {
  long holder = -1;
  ASSERT_TRUE(LockStartDirectory(holder));
  // A lock that is gained sets the holder to 0; one that is refused sets it to the process id of
  // the run that has it.
  EXPECT_EQ(holder, 0);
  // A second run, here a second lock of this process, finds it taken and by whom.
  EXPECT_FALSE(LockStartDirectory(holder));
  EXPECT_EQ(holder, static_cast<long>(getpid()));
  // Another directory is free.
  fs::create_directory(Host("OTHER"));
  SetStartDirectory(Host("OTHER").string());
  EXPECT_TRUE(LockStartDirectory(holder));
  SetStartDirectory(platform.startDir);
}

TEST_F(FileLayer, OnlyRegularFilesOpenAndNoneWaits) {
  ASSERT_EQ(mkfifo(Host("PIPE.DAT").c_str(), 0644), 0);
  fs::create_directory(Host("DIR.DAT"));
  for (const char* name : {"PIPE.DAT", "DIR.DAT"}) {
    SCOPED_TRACE(name);
    FileHandle file;
    // Opening a FIFO for reading would normally wait for a writer, so a plain open would hang the
    // test here. createNew gives 11 instead of 1 because the name is already taken.
    EXPECT_EQ(OpenFile(name, FileMode::read, file), 1);
    EXPECT_EQ(OpenFile(name, FileMode::create, file), 1);
    EXPECT_EQ(OpenFile(name, FileMode::createNew, file), 11);
  }
  // A temporary file is never put in the place of one.
  TemporaryFile temp;
  ASSERT_EQ(CreateTemporaryFile("DIR.DAT", temp), 0);
  EXPECT_EQ(ReplaceWithTemporaryFile(temp, "DIR.DAT", "DIR.BAK"), 1);
  EXPECT_TRUE(fs::is_directory(Host("DIR.DAT")));
  EXPECT_FALSE(fs::exists(Host("DIR.BAK")));
  // Only the FIFO and the directory are left, which shows that the refused replacement also
  // removed its temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(platform.startDir), fs::directory_iterator()), 2);
  // Nor is the version it replaces moved into the place of one as its backup.
  MakeFile("FILE.DAT", "old");
  for (const char* backup : {"PIPE.DAT", "DIR.DAT"}) {
    SCOPED_TRACE(backup);
    // The temporary file is made anew in each round because the refused replacement uses it up.
    // The count of 3 at the end, the two special entries and FILE.DAT, confirms that none stays
    // behind.
    ASSERT_EQ(CreateTemporaryFile("FILE.DAT", temp), 0);
    EXPECT_EQ(ReplaceWithTemporaryFile(temp, "FILE.DAT", backup), 1);
    EXPECT_EQ(FileContents("FILE.DAT"), "old");
  }
  EXPECT_EQ(fs::status(Host("PIPE.DAT")).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(Host("DIR.DAT")));
  EXPECT_EQ(std::distance(fs::directory_iterator(platform.startDir), fs::directory_iterator()), 3);
}
