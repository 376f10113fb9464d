/*
 * Checks how DOS drives and names are laid over one host directory. Every test works in the
 * temporary start directory of a headless platform: it makes files through the host's file system,
 * calls the DOS-side functions, and looks at the result from the host side again. Drives share the
 * same tree, but each has a current directory of its own, which listing, name resolution and
 * relative changes start from. Results are DOS error classes, with 0 for success.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

// Names passed to Host and its companions are host paths relative to the start directory, in their
// exact spelling; the DOS-side helpers take drive numbers, with 0 for the default drive and 1 for
// A:.
class Directories : public ::testing::Test {
 protected:
  fs::path Host(const std::string& relative) const {
    return fs::path(platform.startDir) / relative;
  }
  void MakeFile(const std::string& relative, const std::string& contents = "x") {
    std::ofstream(Host(relative), std::ios::binary) << contents;
  }
  std::string FileContents(const std::string& relative) {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  /// The DOS names of the drive's listing, each followed by the name on disk when that
  /// differs, as "NAME=real".
  std::vector<std::string> Listing(int drive) {
    std::vector<DirectoryEntry> entries;
    EXPECT_EQ(ListDirectory(drive, entries), 0);
    std::vector<std::string> names;
    for (const DirectoryEntry& e : entries) {
      names.push_back(e.dosName == e.hostName ? e.dosName : e.dosName + "=" + e.hostName);
    }
    return names;
  }
  std::string CurrentDir(int drive) {
    std::string path;
    EXPECT_TRUE(DriveDirectory(drive, path));
    return path;
  }
  /// Writes the text to a new file; the class of the write (0 when it all fitted).
  int WriteText(std::string_view dosName, const std::string& text) {
    FileHandle file;
    EXPECT_EQ(OpenFile(dosName, FileMode::create, file), 0);
    // The status is kept until the file is closed, so a write that runs out of space still leaves
    // no open handle behind.
    int status = WriteFile(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(CloseFile(file), 0);
    return status;
  }

  HeadlessPlatform platform;
};

TEST_F(Directories, AListingShowsRegularFilesWithShortNamesInUpperCase) {
  for (const char* name : {"plan.dat", "Report.Txt", "README", "A-B_C$.X~", "Z.DAT"}) {
    MakeFile(name);
  }
  // None of these has a DOS form: a base longer than eight characters, an extension longer than
  // three, a leading or trailing dot, a second dot, or a character such as a space, a plus sign or
  // a non-ASCII letter.
  for (const char* name : {"toolongname.dat", "PLAN.DATA", ".HIDDEN", "TWO.DOTS.DAT", "TRAIL.",
                           "with space.dat", "UMLAUT\xc3\xa4.DAT", "A+B.DAT"}) {
    MakeFile(name);
  }
  fs::create_directory(Host("SUBDIR"));
  // The name would be valid for a file, so its absence below shows that the entry's type counts
  // too.
  fs::create_directory(Host("DIR.DAT"));
  EXPECT_EQ(Listing(3), (std::vector<std::string>{"A-B_C$.X~", "PLAN.DAT=plan.dat", "README",
                                                  "REPORT.TXT=Report.Txt", "Z.DAT"}));
}

// Of several spellings the one that sorts first by bytes is taken: 'P' (50h) comes before 'p'
// (70h), and "PLAN.DAT" comes before "Plan.dat" because 'L' precedes 'l'.
TEST_F(Directories, ANameInSeveralSpellingsIsListedOnceAsOpeningFindsIt) {
  MakeFile("plan.dat", "lower");
  MakeFile("Plan.dat", "mixed");
  EXPECT_EQ(Listing(2), (std::vector<std::string>{"PLAN.DAT=Plan.dat"}));
  MakeFile("PLAN.DAT", "upper");
  EXPECT_EQ(Listing(2), (std::vector<std::string>{"PLAN.DAT"}));
}

TEST_F(Directories, SymbolicLinksAreListedOnlyWhenTheyLeadToAFileInside) {
  HeadlessPlatform outside;
  // The second platform has a start directory of its own, so the fixture's directory has to be
  // made the current one again.
  SetStartDirectory(platform.startDir);
  std::ofstream(fs::path(outside.startDir) / "SECRET.DAT") << "secret";
  MakeFile("REAL.DAT");
  fs::create_symlink(Host("REAL.DAT"), Host("ALIAS.DAT"));
  fs::create_symlink(fs::path(outside.startDir) / "SECRET.DAT", Host("SECRET.DAT"));
  // The target is never created, so this link has a valid name and an inside path but leads to no
  // file.
  fs::create_symlink(Host("GONE.DAT"), Host("DANGLING.DAT"));
  EXPECT_EQ(Listing(2), (std::vector<std::string>{"ALIAS.DAT", "REAL.DAT"}));
}

// Drives B: and C: are moved apart while A: stays at the root, so the three listings of one tree
// must differ.
TEST_F(Directories, EachDriveKeepsItsOwnCurrentDirectory) {
  fs::create_directories(Host("Plans/1987"));
  fs::create_directories(Host("OTHER"));
  MakeFile("ROOT.DAT");
  MakeFile("Plans/1987/DEEP.DAT");
  MakeFile("OTHER/SIDE.DAT");

  EXPECT_EQ(CurrentDir(2), "");
  ASSERT_TRUE(SetDriveDirectory("B:\\PLANS\\1987"));
  ASSERT_TRUE(SetDriveDirectory("c:other"));
  // The answer is in DOS form, upper case with backslashes and no leading one, although the
  // directory on disk is spelled "Plans".
  EXPECT_EQ(CurrentDir(2), "PLANS\\1987");
  EXPECT_EQ(CurrentDir(3), "OTHER");
  EXPECT_EQ(CurrentDir(0), "OTHER");  // C: is the default drive
  EXPECT_EQ(CurrentDir(1), "");
  EXPECT_EQ(Listing(2), (std::vector<std::string>{"DEEP.DAT"}));
  EXPECT_EQ(Listing(3), (std::vector<std::string>{"SIDE.DAT"}));
  EXPECT_EQ(Listing(1), (std::vector<std::string>{"ROOT.DAT"}));

  // Names without a leading backslash are taken in the drive's current directory.
  std::string hostPath;
  ASSERT_TRUE(ResolveDosName("B:DEEP.DAT", hostPath));
  // The host path keeps the spelling found on disk, "Plans", not the one in the DOS name.
  EXPECT_EQ(hostPath, Host("Plans/1987/DEEP.DAT").string());
  ASSERT_TRUE(ResolveDosName("B:\\ROOT.DAT", hostPath));
  EXPECT_EQ(hostPath, Host("ROOT.DAT").string());
  ASSERT_TRUE(ResolveDosName("SIDE.DAT", hostPath));
  EXPECT_EQ(hostPath, Host("OTHER/SIDE.DAT").string());

  // A relative change goes on from the current directory; the root takes it back.
  ASSERT_TRUE(SetDriveDirectory("B:\\PLANS"));
  ASSERT_TRUE(SetDriveDirectory("B:1987"));
  EXPECT_EQ(CurrentDir(2), "PLANS\\1987");
  ASSERT_TRUE(SetDriveDirectory("B:\\"));
  EXPECT_EQ(CurrentDir(2), "");

  // A new start directory puts every drive back at its root.
  SetStartDirectory(platform.startDir);
  EXPECT_EQ(CurrentDir(3), "");
}

TEST_F(Directories, ChangingToWhatIsNoDirectoryBelowTheStartFailsAndKeepsTheCurrentOne) {
  fs::create_directories(Host("PLANS"));
  MakeFile("PLAN.DAT");
  HeadlessPlatform outside;
  SetStartDirectory(platform.startDir);
  fs::create_symlink(outside.startDir, Host("OUT"));
  ASSERT_TRUE(SetDriveDirectory("B:\\PLANS"));
  // Besides missing entries, files, parent steps and links leading out, the list holds a drive
  // beyond H:, a trailing backslash, a forward slash and a device name. The current directory is
  // checked after each, so a failed change must leave no partial effect.
  for (const char* path : {"B:\\MISSING", "B:\\PLAN.DAT", "B:\\..", "B:..", "B:\\OUT", "I:\\",
                           "B:\\PLANS\\", "B:/tmp", "LPT1:"}) {
    EXPECT_FALSE(SetDriveDirectory(path)) << path;
    EXPECT_EQ(CurrentDir(2), "PLANS") << path;
  }
  std::string path;
  EXPECT_FALSE(DriveDirectory(9, path));
  EXPECT_FALSE(DriveDirectory(-1, path));
  std::vector<DirectoryEntry> entries;
  // Drives end at 8, so 9 is refused; the class happens to have the same number.
  EXPECT_EQ(ListDirectory(9, entries), 9);
}

TEST_F(Directories, DriveLettersAToHHaveNumbers) {
  EXPECT_EQ(DriveNumber('A'), 1);
  EXPECT_EQ(DriveNumber('b'), 2);
  EXPECT_EQ(DriveNumber('H'), 8);
  EXPECT_EQ(DriveNumber('I'), -1);
  EXPECT_EQ(DriveNumber('1'), -1);
}

TEST_F(Directories, ListingADirectoryThatHasGoneFails) {
  fs::create_directory(Host("GONE"));
  ASSERT_TRUE(SetDriveDirectory("B:\\GONE"));
  // The directory is removed behind the drive's back, so the drive still points to it when the
  // listing is asked for.
  fs::remove(Host("GONE"));
  std::vector<DirectoryEntry> entries;
  EXPECT_EQ(ListDirectory(2, entries), 10);
  EXPECT_TRUE(entries.empty());
}

TEST_F(Directories, RenameKeepsToTheStartDirectoryAndNeverReplacesAFile) {
  MakeFile("PLAN.DAT", "plan");
  MakeFile("OLD.BAK", "old");
  // The target exists, so the rename is refused with 11 and both files stay as they were, where a
  // plain POSIX rename would replace it.
  EXPECT_EQ(RenameDosFile("B:PLAN.DAT", "B:OLD.BAK"), 11);
  EXPECT_EQ(FileContents("OLD.BAK"), "old");
  EXPECT_EQ(RenameDosFile("B:MISSING.DAT", "B:NEW.DAT"), 10);
  // A target with a parent step is refused as a bad name, class 7, before the file is touched.
  EXPECT_EQ(RenameDosFile("B:PLAN.DAT", "B:..\\PLAN.DAT"), 7);
  EXPECT_EQ(RenameDosFile("B:PLAN.DAT", "B:plan.bak"), 0);
  EXPECT_FALSE(fs::exists(Host("PLAN.DAT")));
  EXPECT_EQ(FileContents("PLAN.BAK"), "plan");
}

TEST_F(Directories, DeleteRemovesFilesOnly) {
  MakeFile("plan.dat");
  fs::create_directory(Host("PLANS"));
  HeadlessPlatform outside;
  SetStartDirectory(platform.startDir);
  std::ofstream(fs::path(outside.startDir) / "SECRET.DAT") << "secret";
  fs::create_symlink(fs::path(outside.startDir) / "SECRET.DAT", Host("SECRET.DAT"));

  EXPECT_EQ(DeleteFile("B:PLAN.DAT"), 0);
  EXPECT_FALSE(fs::exists(Host("plan.dat")));
  EXPECT_EQ(DeleteFile("B:PLAN.DAT"), 10);
  // Only failure matters here, so the class is left open.
  EXPECT_NE(DeleteFile("B:PLANS"), 0);
  EXPECT_TRUE(fs::is_directory(Host("PLANS")));
  // The link leads outside, so the name is refused and the file behind it survives.
  EXPECT_EQ(DeleteFile("B:SECRET.DAT"), 11);
  EXPECT_TRUE(fs::exists(fs::path(outside.startDir) / "SECRET.DAT"));
}

TEST_F(Directories, AFullDiskTakesWhatFitsAndThenFailsWithClass8) {
  // The limit covers all files together: A.TXT takes 6 of the 10 bytes, B.TXT gets the 4 that are
  // left and stores "abcd", and C.TXT is created but stays empty.
  platform.LimitDiskSpace(10);
  EXPECT_EQ(WriteText("A.TXT", "123456"), 0);
  EXPECT_EQ(WriteText("B.TXT", "abcdefgh"), 8);
  EXPECT_EQ(FileContents("B.TXT"), "abcd");
  EXPECT_EQ(WriteText("C.TXT", "z"), 8);
  EXPECT_EQ(FileContents("C.TXT"), "");
  // A negative limit lifts the restriction.
  platform.LimitDiskSpace(-1);
  EXPECT_EQ(WriteText("D.TXT", "room again"), 0);
  EXPECT_EQ(FileContents("D.TXT"), "room again");
}
