/*
 * Tests directory listings, the current directory of each drive and the kept file error, using
 * real files in the test's start directory, which B: shows until a test changes it. The List
 * helper passes a page position and extension flags to ListFiles and gathers the result in a Page
 * for comparison. Names come back sorted and padded to eight characters, a dot and three more. A
 * failed listing looks like an empty one, and its cause is fetched separately through
 * FileErrorNumber.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"
#include "support/screen_test.h"

namespace fs = std::filesystem;

namespace {

class FileServices : public ScreenTest {
 protected:
  void MakeFile(const std::string& relative) {
    std::ofstream(fs::path(screen.startDir) / relative) << "x";
  }
  /// Files F01.DAT, F02.DAT ... up to count.
  void MakeNumberedFiles(int count, const char* extension) {
    for (int i = 1; i <= count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d%s", i, extension);
      MakeFile(name);
    }
  }

  struct Page {
    std::vector<std::string> names;
    bool more = false;
  };
  Page List(int firstOne, int max, bool any, bool txt, bool dat, bool bak,
            std::string_view path = "B:") {
    std::array<FileListName, 30> names;
    // Count and more start at values the call has to replace: an untouched count of -1 gives an
    // empty page, and a more left at true fails the tests that expect false.
    int count = -1;
    Page page;
    page.more = true;
    ListFiles(path, firstOne, max, any, txt, dat, bak, names, count, page.more);
    for (int i = 0; i < count; ++i) {
      page.names.push_back(names[static_cast<size_t>(i)].Str());
    }
    return page;
  }
};

/// The listed names of files Fnn.DAT from first to last.
std::vector<std::string> DatNames(int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d     .DAT", i);
    names.push_back(name);
  }
  return names;
}

TEST_F(FileServices, PagesOfWantedFiles) {
  MakeNumberedFiles(25, ".DAT");
  MakeNumberedFiles(4, ".TXT");
  struct Case {
    int firstOne;
    int max;
    int first;  ///< first and last file expected on the page
    int last;
    bool more;
  };
  // A page that ends exactly on file 25 has no more, as with 10 files from 16. A firstOne of 0
  // works like 1, a max of 0 stores nothing but still reports more, and a start past the end gives
  // an empty page, written here as the range 1 to 0. The .TXT files share the first four base
  // names and must not shift the numbering.
  const Case cases[] = {
      {1, 10, 1, 10, true},    {11, 10, 11, 20, true}, {21, 10, 21, 25, false},
      {16, 10, 16, 25, false}, {26, 10, 1, 0, false},  {1, 25, 1, 25, false},
      {0, 3, 1, 3, true},      {5, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    Page page = List(c.firstOne, c.max, false, false, true, false);
    EXPECT_EQ(page.names, DatNames(c.first, c.last)) << c.firstOne << "/" << c.max;
    EXPECT_EQ(page.more, c.more) << c.firstOne << "/" << c.max;
  }
}

TEST_F(FileServices, NoMoreNamesAreStoredThanTheArrayHolds) {
  MakeNumberedFiles(8, ".DAT");
  std::array<FileListName, 5> names;
  int count = 0;
  bool more = false;
  // The call asks for 16 names but the array has 5 places, so the array ends the page and the 3
  // files left over set more.
  ListFiles("B:", 1, 16, false, false, true, false, names, count, more);
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(more);
  EXPECT_EQ(names[4], "F05     .DAT");
}

TEST_F(FileServices, FilesThatAreNotWantedNeverCountAsMore) {
  MakeNumberedFiles(10, ".DAT");
  // Both names sort after F10.DAT, so a look ahead for any further file, instead of a wanted one,
  // would wrongly report more.
  MakeFile("ZZ.TXT");
  MakeFile("ZZZ");
  Page page = List(1, 10, false, false, true, false);
  EXPECT_EQ(page.names, DatNames(1, 10));
  EXPECT_FALSE(page.more);
}

TEST_F(FileServices, TheExtensionFlagsChooseTheFiles) {
  for (const char* name : {"PLAN.DAT", "PLAN.BAK", "REPORT.TXT", "NOTES", "DATA.DIF", "X.DA"}) {
    MakeFile(name);
  }
  struct Case {
    bool any, txt, dat, bak;
    std::vector<std::string> expected;
  };
  // PLAN.BAK comes before PLAN.DAT although it was created later, which shows the sorting. The any
  // flag alone brings in names without an extension and ones like X.DA, which no other flag
  // selects.
  const Case cases[] = {
      {false, false, true, true, {"PLAN    .BAK", "PLAN    .DAT"}},
      {false, true, true, true, {"PLAN    .BAK", "PLAN    .DAT", "REPORT  .TXT"}},
      {false, false, false, true, {"PLAN    .BAK"}},
      {false, true, false, false, {"REPORT  .TXT"}},
      {false, false, false, false, {}},
      {true,
       false,
       false,
       false,
       {"DATA    .DIF", "NOTES   .   ", "PLAN    .BAK", "PLAN    .DAT", "REPORT  .TXT",
        "X       .DA "}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(List(1, 16, c.any, c.txt, c.dat, c.bak).names, c.expected);
  }
}

TEST_F(FileServices, TheDriveLetterOfThePathChoosesItsCurrentDirectory) {
  fs::create_directory(fs::path(screen.startDir) / "PLANS");
  MakeFile("PLANS/INNER.DAT");
  MakeFile("OUTER.DAT");
  ASSERT_TRUE(ChangeDir("C:\\PLANS"));
  // Only the drive letter of the path matters, in either case: the directory named after it does
  // not exist, and C: lists PLANS while B: still lists the start directory. PLANS itself is a
  // directory and is left out there.
  EXPECT_EQ(List(1, 16, true, false, false, false, "C:\\whatever").names,
            std::vector<std::string>{"INNER   .DAT"});
  EXPECT_EQ(List(1, 16, true, false, false, false, "b:").names,
            std::vector<std::string>{"OUTER   .DAT"});

  // The old text shows that the call overwrites the string. Drives count from 1 for A:, so 2 is B:
  // and 3 is C:, while 0 gives the same answer as C: here.
  BoundedString<80> path("junk");
  ASSERT_TRUE(GetCurrentDir(3, path));
  EXPECT_EQ(path, "PLANS");
  ASSERT_TRUE(GetCurrentDir(0, path));
  EXPECT_EQ(path, "PLANS");
  ASSERT_TRUE(GetCurrentDir(2, path));
  EXPECT_EQ(path, "");
  EXPECT_FALSE(GetCurrentDir(9, path));
  EXPECT_FALSE(ChangeDir("C:\\MISSING"));
  ASSERT_TRUE(ChangeDir("C:\\"));
  ASSERT_TRUE(GetCurrentDir(3, path));
  EXPECT_EQ(path, "");
}

TEST_F(FileServices, AListingThatFailsIsEmptyAndLeavesItsErrorForFileErrorNumber) {
  MakeFile("PLAN.DAT");
  Page page = List(1, 16, true, false, false, false, "I:");
  EXPECT_TRUE(page.names.empty());
  EXPECT_FALSE(page.more);
  // Reading the number also clears it, so the second call finds nothing pending and hands back its
  // argument, 0.
  EXPECT_EQ(FileErrorNumber(0), 9);
  EXPECT_EQ(FileErrorNumber(0), 0);

  fs::create_directory(fs::path(screen.startDir) / "GONE");
  ASSERT_TRUE(ChangeDir("B:\\GONE"));
  // The directory is removed while it is still current on B:, so the next listing fails with a
  // different number, 10, from that of the I: listing.
  fs::remove(fs::path(screen.startDir) / "GONE");
  EXPECT_TRUE(List(1, 16, true, false, false, false).names.empty());
  List(1, 16, true, false, false, false, "I:");  // only the first failure is kept
  EXPECT_EQ(FileErrorNumber(0), 10);
  // With no error pending the argument comes back unchanged, so a caller can pass in a number of
  // its own.
  EXPECT_EQ(FileErrorNumber(7), 7);
}

TEST_F(FileServices, TheSystemHasDirectories) {
  EXPECT_TRUE(DosVersion2());
}

}  // namespace
