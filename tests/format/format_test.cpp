// Formatting a data diskette on the image drives: the bytes the finished image holds, bad
// tracks, the failures and their messages, and the screens of the command.
#include "format/format.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include "support/shell_test.h"

using keys::Enter;
using keys::Esc;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kMenuTextAttr = 0x60;
// 320 sectors of 512 bytes make the 163840 bytes that the tests expect of a finished image.
constexpr int kSectors = 320;
// Data starts at sector 7, one sector to a cluster, and the first cluster is number 2. Cluster n
// is therefore sector n + 5, and the last sector, 319, is cluster 314.
constexpr int kLastCluster = 314;

Bytes Repeated(uint8_t b, size_t n) {
  // Parentheses matter here: with braces this would be a list of the two values n and b, not n
  // copies of b.
  return Bytes(n, b);
}

/// The 12-bit table entry of a cluster.
int FatEntry(const Bytes& fat, int cluster) {
  // Two entries share three bytes, so an entry starts at byte cluster * 1.5, rounded down. An even
  // cluster takes the low 12 bits of the byte pair, an odd one the high 12. Cluster 35 starts at
  // byte 52: the bytes 70 FF give FF70h, and shifting right by 4 leaves FF7h. The byte after the
  // start must exist; for cluster 314 that is byte 472, well inside the 512.
  const size_t at = cluster * 3 / 2;
  const int pair = fat[at] | (fat[at + 1] << 8);
  return cluster % 2 == 0 ? (pair & 0xFFF) : (pair >> 4);
}

class FormatTest : public ShellTest {
 protected:
  std::string ImagePath(char drive) const {
    return StartPath(std::string("DISK") + drive + ".IMG");
  }

  // The whole file as bytes. A file that cannot be opened gives an empty vector, so check the size
  // before cutting sectors out of it.
  Bytes Image(char drive) const {
    std::ifstream in(ImagePath(drive), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  /// Logical sector n of an image.
  static Bytes Sector(const Bytes& image, int n) {
    // There is no range check: the image must hold at least (n + 1) * 512 bytes, or the iterators
    // run past its end.
    return Bytes(image.begin() + n * 512, image.begin() + (n + 1) * 512);
  }

  bool ImageExists(char drive) const { return std::filesystem::exists(ImagePath(drive)); }

  /// Formats drive A, answering the drive question and the confirmation.
  void FormatDriveA() {
    // The keys are queued before the command runs and read in this order. The letter and Enter are
    // for the drive question, so this helper suits only a setup with more than one drive.
    Keys("a" + Enter + "y");
    FormatDisk();
  }

  /// Runs a fresh Format command: a cleared screen and no error pending.
  void ResetForCommand() {
    // A loop over cases shares one fixture, so rows, an error or verify faults from one case would
    // otherwise show up in the next. Image files are not removed here.
    screen.grid = CellGrid{};
    toolkit.errorText.Clear();
    ClearVerifyFaults();
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The finished diskette.

TEST_F(FormatTest, FormattedImageHoldsBootSectorTablesEmptyDirectoryAndBlankData) {
  // Formats once and then checks the image from front to back: boot sector 0, table copies in 1
  // and 2, directory in 3 to 6, data from 7 to 319.
  FormatDriveA();
  EXPECT_EQ(toolkit.errorText, "");
  const Bytes image = Image('A');
  ASSERT_EQ(image.size(), 163840u);

  const Bytes boot = Sector(image, 0);
  // The length is given because the text holds zero bytes; without it the string would end at the
  // first of them.
  const std::string head(
      "\xEB\x3C\x90ZENTROVA"
      "\x00\x02\x01\x01\x00\x02\x40\x00\x40\x01\xFE\x01\x00\x08\x00\x01\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x29",
      39);
  EXPECT_EQ(Bytes(boot.begin(), boot.begin() + 39), Bytes(head.begin(), head.end()));
  // The serial number has no fixed value to compare with, so the test asks only that its four
  // bytes are not all zero.
  EXPECT_NE(Bytes(boot.begin() + 39, boot.begin() + 43), Repeated(0, 4));  // serial number
  const std::string tail = "NO NAME    FAT12   ";
  EXPECT_EQ(Bytes(boot.begin() + 43, boot.begin() + 62), Bytes(tail.begin(), tail.end()));
  EXPECT_EQ(boot[510], 0x55);
  EXPECT_EQ(boot[511], 0xAA);

  // The first three bytes are the reserved entries 0 and 1, which read as FFEh and FFFh. All other
  // entries are zero, meaning free clusters.
  Bytes fat = Repeated(0, 512);
  fat[0] = 0xFE;
  fat[1] = 0xFF;
  fat[2] = 0xFF;
  EXPECT_EQ(Sector(image, 1), fat);
  EXPECT_EQ(Sector(image, 2), fat);
  for (int n = 3; n <= 6; ++n) {
    EXPECT_EQ(Sector(image, n), Repeated(0xE5, 512)) << "directory sector " << n;
  }
  for (int n = 7; n < kSectors; ++n) {
    // ASSERT stops at the first wrong sector, where EXPECT could report hundreds.
    ASSERT_EQ(Sector(image, n), Repeated(0xF6, 512)) << "data sector " << n;
  }
}

TEST_F(FormatTest, FormattingOverAnOldDiskettesContentsLeavesNothingOfThem) {
  // The temporary stream is closed at the end of this statement, so the old contents are on the
  // disk before formatting starts.
  std::ofstream(ImagePath('A'), std::ios::binary) << std::string(163840, '\x5A');
  FormatDriveA();
  const Bytes image = Image('A');
  ASSERT_EQ(image.size(), 163840u);
  EXPECT_EQ(Sector(image, 100), Repeated(0xF6, 512));
  EXPECT_EQ(Sector(image, 3), Repeated(0xE5, 512));
}

TEST_F(FormatTest, FormattingOverALargerImageLeavesExactlyADisketteThatIsChecked) {
  // The old image is longer than a diskette, so overwriting from the start is not enough: the file
  // must also be cut to 163840 bytes.
  std::ofstream(ImagePath('A'), std::ios::binary) << std::string(300000, '\x5A');
  FormatDriveA();
  EXPECT_EQ(toolkit.errorText, "");
  ASSERT_EQ(std::filesystem::file_size(ImagePath('A')), 163840u);
  // Exit code 77 is this test's own sign for a missing fsck.fat. The sbin directories are added
  // because a user's PATH may lack them, and -n keeps the check from changing the image.
  const std::string check =
      "PATH=$PATH:/usr/sbin:/sbin; command -v fsck.fat >/dev/null || exit 77; "
      "fsck.fat -n '" +
      ImagePath('A') + "' >/dev/null 2>&1";
  // The skip comes after the size check, so that part is tested even without fsck.fat.
  const int status = std::system(check.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) {
    GTEST_SKIP() << "fsck.fat is not installed";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << "fsck.fat finds fault with the image";
}

TEST_F(FormatTest, BadTrackFiveMarksClusters35To42InBothTables) {
  screen.FailVerify(0, 5, diskBadCrc);
  FormatDriveA();
  EXPECT_EQ(toolkit.errorText, "");
  const Bytes image = Image('A');
  // Entries 35 to 42 hold FF7h: they start in the high half of byte 52 and end in the
  // low half of byte 64.
  const Bytes marked = {0x70, 0xFF, 0xF7, 0x7F, 0xFF, 0xF7, 0x7F,
                        0xFF, 0xF7, 0x7F, 0xFF, 0xF7, 0x0F};
  for (int copy : {1, 2}) {
    SCOPED_TRACE(copy);
    const Bytes fat = Sector(image, copy);
    // Only half of bytes 52 and 64 belongs to the marked clusters. The zero halves, in 70h and
    // 0Fh, are parts of entries 34 and 43, which must stay free.
    EXPECT_EQ(Bytes(fat.begin() + 52, fat.begin() + 65), marked);
    EXPECT_EQ(Bytes(fat.begin() + 3, fat.begin() + 52), Repeated(0, 49));
    EXPECT_EQ(Bytes(fat.begin() + 65, fat.end()), Repeated(0, 512 - 65));
  }
}

TEST_F(FormatTest, EveryBadTrackStatusMarksExactlyTheClustersOfItsTrack) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, uint8_t>> faults;  ///< track and the status it fails with
  };
  // Track 0 is not among these, since a fault there ends the command. The empty case comes last
  // and also shows that the faults of earlier cases are gone.
  const Case cases[] = {
      {"first data track", {{1, diskAddressMarkNotFound}}},
      {"last track", {{39, diskSectorNotFound}}},
      {"two neighbours", {{20, diskDmaOverrun}, {21, diskBadCrc}}},
      {"none", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetForCommand();
    std::vector<bool> bad(kLastCluster + 1, false);
    for (auto [track, status] : c.faults) {
      screen.FailVerify(0, track, status);
      // Track t holds sectors 8t to 8t + 7, and a cluster is its sector less 5. Track 1 gives
      // clusters 3 to 10, track 39 gives 307 to 314, the last one.
      for (int cluster = 8 * track - 5; cluster <= 8 * track + 2; ++cluster) {
        bad[cluster] = true;
      }
    }
    FormatDriveA();
    EXPECT_EQ(toolkit.errorText, "");
    const Bytes image = Image('A');
    const Bytes fat = Sector(image, 1);
    EXPECT_EQ(Sector(image, 2), fat);
    for (int cluster = 2; cluster <= kLastCluster; ++cluster) {
      ASSERT_EQ(FatEntry(fat, cluster), bad[cluster] ? 0xFF7 : 0) << "cluster " << cluster;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Failures.

TEST_F(FormatTest, FailuresEndTheCommandWithTheirMessage) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* message;
    bool verified;  ///< formatting got as far as "Verifying...."
  };
  // The status decides as much as the track: a bad CRC on a data track only marks clusters, while
  // a controller failure or a time-out on tracks 7 and 9 ends the command.
  const Case cases[] = {
      {"track 0 fails verification", [this] { screen.FailVerify(0, 0, diskBadCrc); },
       "E26-Bad diskette", true},
      {"verification fails in a way no bad track does",
       [this] { screen.FailVerify(0, 7, diskControllerFailure); }, "E26-Bad diskette", true},
      {"the diskette goes away during verification",
       [this] { screen.FailVerify(0, 9, diskTimeOut); }, "E26-Bad diskette", true},
      {"read-only image",
       [this] {
         std::ofstream(ImagePath('A')) << "old";
         chmod(ImagePath('A').c_str(), 0444);
       },
       "E16-Disk is write protected", false},
      {"image that cannot be opened", [this] { std::filesystem::create_directory(ImagePath('A')); },
       "E5-Disk drive is disabled", false},
      {"image that is a pipe", [this] { mkfifo(ImagePath('A').c_str(), 0644); },
       "E5-Disk drive is disabled", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetForCommand();
    // The cases leave a file, a directory or a pipe under the same name, so each starts by
    // removing whatever is there.
    std::filesystem::remove_all(ImagePath('A'));
    c.prepare();
    FormatDriveA();
    EXPECT_EQ(toolkit.errorText, c.message);
    EXPECT_EQ(screen.RowText(12), std::string(20, ' ') + "Formatting...");
    // An empty row 13 shows that the failure came before verification began; it relies on the
    // screen cleared above.
    EXPECT_EQ(screen.RowText(13), c.verified ? std::string(20, ' ') + "Verifying...." : "");
  }
}

TEST_F(FormatTest, FailedVerificationOfTrackZeroWritesNoTables) {
  screen.FailVerify(0, 0, diskSectorNotFound);
  FormatDriveA();
  EXPECT_EQ(toolkit.errorText, "E26-Bad diskette");
  const Bytes image = Image('A');
  // Sectors 0 to 6 still hold the fill byte of the data area, so the boot sector, tables and
  // directory are written only after track 0 has passed.
  for (int n = 0; n <= 6; ++n) {
    EXPECT_EQ(Sector(image, n), Repeated(0xF6, 512)) << n;
  }
}

// ---------------------------------------------------------------------------------------
// Screens.

TEST_F(FormatTest, DriveOutsideAToBIsRefusedWithTheLetterInUpperCase) {
  struct Case {
    std::string typed;
    std::string message;
  };
  const Case cases[] = {
      {"c", "E24-Can't use drive C for formatting"},
      {"", "E24-Can't use drive  for formatting"},
      {"1", "E24-Can't use drive 1 for formatting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ResetForCommand();
    // The count runs on through the cases, so each compares with its own starting value.
    const int beeps = ErrorBeeps();
    size_t question = Mark();
    Keys(c.typed + Enter);
    size_t error = Mark();
    // The space answers the error line, and Escape then ends the command without a drive chosen.
    Keys(" " + Esc);
    FormatDisk();
    EXPECT_EQ(Row(question, 20), "Format which drive?");
    EXPECT_EQ(Row(question, 21), "Enter a drive name from A to B");
    // The padding puts the prompt at column 53 whatever the length of the message.
    EXPECT_EQ(Row(error, 23),
              c.message + std::string(53 - c.message.size(), ' ') + "Press any key to continue");
    EXPECT_EQ(ErrorBeeps(), beeps + 1);
    EXPECT_FALSE(ImageExists('A'));
    EXPECT_FALSE(ImageExists('B'));
  }
}

TEST_F(FormatTest, LowerCaseBFormatsDriveBAfterTheInsertDiskScreen) {
  Keys("b" + Enter);
  size_t insert = Mark();
  Keys("y");
  FormatDisk();
  EXPECT_EQ(Row(insert, 12), std::string(20, ' ') + "Insert disk to be formatted into drive B");
  EXPECT_EQ(Attr(insert, 20, 12), kMenuTextAttr);
  // The text is 40 characters long, so columns 20 and 59 are its first and last.
  EXPECT_EQ(Attr(insert, 59, 12), kMenuTextAttr);
  EXPECT_EQ(Row(insert, 20), "Ready to format disk");
  EXPECT_EQ(Row(insert, 21), "Format the disk?");
  EXPECT_EQ(Row(insert, 22), "NO");
  EXPECT_EQ(Row(insert, 2), "");  // the drive question is gone

  EXPECT_EQ(screen.RowText(12), std::string(20, ' ') + "Formatting...");
  EXPECT_EQ(screen.RowText(13), std::string(20, ' ') + "Verifying....");
  EXPECT_EQ(screen.AttrAt(20, 13), kMenuTextAttr);
  EXPECT_EQ(Image('B').size(), 163840u);
  EXPECT_FALSE(ImageExists('A'));
}

TEST_F(FormatTest, WithOneDriveThereIsNoDriveQuestion) {
  SetDisketteDriveCount(1);
  size_t insert = Mark();
  // No letter or Enter is queued: if the drive question were asked, it would take this key as its
  // answer.
  Keys("y");
  FormatDisk();
  EXPECT_EQ(Row(insert, 12), std::string(20, ' ') + "Insert disk to be formatted into drive A");
  EXPECT_EQ(Row(insert, 20), "Ready to format disk");
  EXPECT_EQ(toolkit.errorText, "");
  EXPECT_EQ(Image('A').size(), 163840u);
}

TEST_F(FormatTest, WithNoDriveTheCommandDoesNothing) {
  SetDisketteDriveCount(0);
  // Text put on the screen first shows that the command still clears it, though it asks and
  // formats nothing.
  ShowText("Program Status:", 0, 2, 15, roleTitle);
  FormatDisk();  // no key is queued: reading one would fail the test
  EXPECT_EQ(screen.ScreenText(), std::string(25, '\n'));
  EXPECT_EQ(toolkit.errorText, "");
  EXPECT_FALSE(ImageExists('A'));
  EXPECT_FALSE(ImageExists('B'));
}

TEST_F(FormatTest, AnythingButYesAtTheInsertDiskScreenFormatsNothing) {
  // Enter alone accepts the answer NO that the screen offers, so it must refuse just as "n" and
  // Escape do.
  for (const std::string& answer : {std::string("n"), Esc, Enter}) {
    ResetForCommand();
    Keys("a" + Enter + answer);
    FormatDisk();
    EXPECT_FALSE(ImageExists('A'));
    EXPECT_EQ(toolkit.errorText, "");
  }
}

TEST_F(FormatTest, EscapeAtTheDriveQuestionFormatsNothing) {
  Keys(Esc);
  FormatDisk();
  EXPECT_FALSE(ImageExists('A'));
  EXPECT_FALSE(ImageExists('B'));
}

// ---------------------------------------------------------------------------------------
// From the main menu.

TEST_F(FormatTest, FormatFromTheMainMenuComesBackToItWithFormatCurrent) {
  StartAtMainMenu();
  Keys("F" + std::string("a") + Enter + "y");
  // The mark stands between the keys of the format and the E that leaves the program, so it shows
  // the menu after the return.
  size_t menu = Mark();
  Keys("E");
  RunShell();
  EXPECT_EQ(Image('A').size(), 163840u);
  EXPECT_EQ(Row(menu, 2), "Program Status:");
  EXPECT_TRUE(SlotIsCurrent(menu, 4));
  EXPECT_TRUE(shell.exitRequested);
}

TEST_F(FormatTest, MainMenuShowsTheFormattingError) {
  std::ofstream(ImagePath('A')) << "old";
  chmod(ImagePath('A').c_str(), 0444);
  StartAtMainMenu();
  Keys("F" + std::string("a") + Enter + "y");
  size_t error = Mark();
  // The space dismisses the error before E can be read as a menu choice.
  Keys(" E");
  RunShell();
  EXPECT_EQ(Row(error, 23),
            "E16-Disk is write protected" + std::string(26, ' ') + "Press any key to continue");
  EXPECT_EQ(Row(error, 4), "  Memory= Cleared");
}

TEST_F(FormatTest, FormatWithAProjectInMemoryClearsItBeforeTheDriveQuestion) {
  StartAtMainMenu();
  project.header.projectChanged = true;
  project.header.title.Set("Bridge");
  Keys("F");
  size_t confirm = Mark();
  // This agrees to clearing memory, not to formatting; the drive question follows and is left with
  // Escape.
  Keys("y");
  size_t question = Mark();
  Keys(Esc);
  size_t menu = Mark();
  Keys("E");
  RunShell();
  EXPECT_EQ(Row(confirm, 20), "Do you wish to CLEAR memory?");
  EXPECT_EQ(Row(confirm, 23), "Memory must be cleared first");
  EXPECT_EQ(Row(question, 20), "Format which drive?");
  EXPECT_EQ(Row(question, 23), "");
  EXPECT_EQ(Row(menu, 4), "  Memory= Cleared");
  // Memory stays cleared although the format was abandoned: leaving the drive question does not
  // bring the project back.
  EXPECT_TRUE(project.header.title.Empty());
  EXPECT_FALSE(ImageExists('A'));
}
