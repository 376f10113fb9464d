// The diskette drives as image files: where sectors lie, and the status of each way an
// operation can fail.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

#include "platform/headless.h"

namespace {

// One track is eight sectors of 512 bytes, 4096 in all; forty such tracks make an image of 163840
// bytes.
constexpr size_t kTrackBytes = 8 * 512;

// Drive 0 is DISKA.IMG and drive 1 is DISKB.IMG in the start directory. The helpers make and read
// these files directly, so a result can be compared with the bytes on disk and not just with what
// the disk functions report.
class DisketteTest : public ::testing::Test {
 protected:
  std::string Image(char drive) const { return platform.startDir + "/DISK" + drive + ".IMG"; }

  std::vector<uint8_t> ImageBytes(char drive) const {
    std::ifstream in(Image(drive), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void MakeImage(char drive, size_t size, mode_t mode) const {
    std::ofstream(Image(drive), std::ios::binary) << std::string(size, '\0');
    // The mode is set after the contents are written, since a file made read-only first could
    // refuse them; chmod also makes the mode independent of the umask.
    chmod(Image(drive).c_str(), mode);
  }

  // Fills the address fields that formatting expects: one for each sector, numbered from 1 to 8,
  // on side 0, with size code 2 for 512 bytes.
  static void Addresses(TrackAddresses& fields, int track) {
    for (int i = 0; i < 8; ++i) {
      fields[i] = SectorAddress{static_cast<uint8_t>(track), 0, static_cast<uint8_t>(i + 1), 2};
    }
  }

  static uint8_t Format(int drive, int track) {
    TrackAddresses fields;
    Addresses(fields, track);
    return FormatTrack(fields, drive, 0, track);
  }

  HeadlessPlatform platform;
};

}  // namespace

TEST_F(DisketteTest, TwoDrivesWhoseResetAlwaysSucceeds) {
  EXPECT_EQ(DisketteDriveCount(), 2);
  EXPECT_EQ(ResetDiskSystem(), diskOk);
}

// Track 3 is formatted on a drive without an image, so the file must grow to four tracks, 16384
// bytes: the first 12288 are zero and the last 4096 hold the fill byte F6h.
TEST_F(DisketteTest, FormatCreatesTheImageAndFillsTheTrackAtItsOffset) {
  ASSERT_EQ(Format(1, 3), diskOk);
  std::vector<uint8_t> image = ImageBytes('B');
  ASSERT_EQ(image.size(), 4 * kTrackBytes);
  for (size_t i = 0; i < image.size(); ++i) {
    ASSERT_EQ(image[i], i < 3 * kTrackBytes ? 0x00 : 0xF6) << i;
  }
  EXPECT_EQ(VerifySectors(1, 0, 3, 1, 8), diskOk);
  // Formatting drive 1 must not bring an image for drive 0 into being.
  EXPECT_FALSE(std::ifstream(Image('A')).good());
}

TEST_F(DisketteTest, WriteSectorLandsAtTrackAndSectorOffset) {
  // Formatting all the tracks gives a full image in which F6h surrounds the sector written later.
  for (int track = 0; track < 40; ++track) {
    ASSERT_EQ(Format(0, track), diskOk);
  }
  std::vector<uint8_t> sector(512);
  for (size_t i = 0; i < sector.size(); ++i) {
    // The bytes run from 0 to 255 twice, so a shifted or cut sector would not compare equal.
    sector[i] = static_cast<uint8_t>(i);
  }
  ASSERT_EQ(WriteSector(sector.data(), 0, 0, 7, 5), diskOk);
  std::vector<uint8_t> image = ImageBytes('A');
  ASSERT_EQ(image.size(), 163840u);
  // Sectors count from 1, so track 7, sector 5 is block 8 * 7 + 4 = 60 and starts at byte 30720.
  const size_t at = (8 * 7 + 5 - 1) * 512;
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + at, image.begin() + at + 512), sector);
  // The bytes just before and after the sector must still hold the fill value, which shows that
  // exactly 512 bytes were replaced.
  EXPECT_EQ(image[at - 1], 0xF6);
  EXPECT_EQ(image[at + 512], 0xF6);
}

// Each case prepares the image of drive 0, runs one operation and names the status expected. A
// missing or unusable image counts as a time-out, while a sound image with a wrong position or
// format request gives a more specific status.
TEST_F(DisketteTest, FailuresGiveTheirDiskStatus) {
  const std::vector<uint8_t> sector(512, 0x41);
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<uint8_t()> operation;
    uint8_t status;
  };
  auto formatted = [this] { MakeImage('A', 163840, 0644); };
  // The file mode plays the part of the write-protect tab: formatting and writing fail, but
  // verifying still works.
  auto readOnly = [this] { MakeImage('A', 163840, 0444); };
  auto nothing = [] {};
  // The arguments of a verify are drive, side, track, first sector and count, so "2, 8" asks for
  // sectors 2 to 9 and runs past the end. The short image holds five sectors, fewer than the eight
  // asked for.
  const Case cases[] = {
      {"format, no such drive", nothing, [] { return Format(2, 0); }, diskTimeOut},
      {"verify, no image", nothing, [] { return VerifySectors(0, 0, 0, 1, 8); }, diskTimeOut},
      {"write, no image", nothing, [&] { return WriteSector(sector.data(), 1, 0, 0, 1); },
       diskTimeOut},
      {"write, image is a directory", [this] { mkdir(Image('A').c_str(), 0755); },
       [&] { return WriteSector(sector.data(), 0, 0, 0, 1); }, diskTimeOut},
      {"format, read-only image", readOnly, [] { return Format(0, 0); }, diskWriteProtected},
      {"write, read-only image", readOnly, [&] { return WriteSector(sector.data(), 0, 0, 0, 1); },
       diskWriteProtected},
      {"verify, read-only image", readOnly, [] { return VerifySectors(0, 0, 39, 1, 8); }, diskOk},
      {"verify, image too short", [this] { MakeImage('A', 5 * 512, 0644); },
       [] { return VerifySectors(0, 0, 0, 1, 8); }, diskSectorNotFound},
      {"format, track 40", formatted, [] { return Format(0, 40); }, diskBadCommand},
      {"format, address field of another track", formatted,
       [] {
         TrackAddresses fields;
         // The fields name track 4 while the call formats track 5, and the two must agree.
         Addresses(fields, 4);
         return FormatTrack(fields, 0, 0, 5);
       },
       diskBadCommand},
      {"format, sector size not 512", formatted,
       [] {
         TrackAddresses fields;
         Addresses(fields, 4);
         // One field that differs is enough to have the whole track refused.
         fields[6].sizeCode = 3;
         return FormatTrack(fields, 0, 0, 4);
       },
       diskBadCommand},
      {"verify, second side", formatted, [] { return VerifySectors(0, 1, 0, 1, 8); },
       diskSectorNotFound},
      {"verify, past sector 8", formatted, [] { return VerifySectors(0, 0, 0, 2, 8); },
       diskSectorNotFound},
      {"write, sector 0", formatted, [&] { return WriteSector(sector.data(), 0, 0, 0, 0); },
       diskSectorNotFound},
      {"format, image is a pipe", [this] { mkfifo(Image('A').c_str(), 0644); },
       [] { return Format(0, 0); }, diskTimeOut},
      {"verify, image is a pipe", [this] { mkfifo(Image('A').c_str(), 0644); },
       [] { return VerifySectors(0, 0, 0, 1, 8); }, diskTimeOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may leave a directory, a pipe or a read-only file in this place, and remove_all
    // clears each of them, so no case depends on the one before.
    std::filesystem::remove_all(Image('A'));
    c.prepare();
    EXPECT_EQ(c.operation(), c.status);
  }
}

TEST_F(DisketteTest, InjectedVerifyFaultHitsOnlyItsTrackAndDriveUntilMended) {
  for (int track = 0; track < 40; ++track) {
    ASSERT_EQ(Format(0, track), diskOk);
    ASSERT_EQ(Format(1, track), diskOk);
  }
  // The fault belongs to one pair of drive and track; the neighbouring track and the same track on
  // the other drive are checked to be unaffected.
  platform.FailVerify(0, 5, diskBadCrc);
  EXPECT_EQ(VerifySectors(0, 0, 5, 1, 8), diskBadCrc);
  EXPECT_EQ(VerifySectors(0, 0, 4, 1, 8), diskOk);
  EXPECT_EQ(VerifySectors(1, 0, 5, 1, 8), diskOk);
  // Setting the status to diskOk takes the fault away.
  platform.FailVerify(0, 5, diskOk);
  EXPECT_EQ(VerifySectors(0, 0, 5, 1, 8), diskOk);

  // This fault is left in place on purpose, so that the new platform below has something to clear.
  platform.FailVerify(1, 0, diskAddressMarkNotFound);
  HeadlessPlatform next;  // a new headless platform starts with sound diskettes
  ASSERT_EQ(Format(1, 0), diskOk);
  EXPECT_EQ(VerifySectors(1, 0, 0, 1, 8), diskOk);
}

// An image is found as every other file is: a symbolic link may lead to a file inside the
// start directory, never outside it, and nothing is created through one.
TEST_F(DisketteTest, ImagesNeverLeadOutsideTheStartDirectory) {
  // The name begins with the whole path of the start directory, so a check that only compared
  // leading characters would wrongly take it for a place inside.
  const std::string outsideDir = platform.startDir + ".outside";
  std::filesystem::create_directory(outsideDir);
  const std::string outside = outsideDir + "/victim";
  // The file has the full image size, so a refusal must come from where it lies and not from its
  // length.
  std::ofstream(outside, std::ios::binary) << std::string(163840, 'V');
  const std::vector<uint8_t> sector(512, 0x41);
  struct Case {
    const char* name;
    std::string target;
  };
  const Case cases[] = {
      {"a link to a file outside", outside},
      {"a link to a missing file outside", outsideDir + "/new"},
      {"a link to a missing file inside", platform.startDir + "/NEW.IMG"},
      {"a link to a device", "/dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This removes the link itself and not its target, so the outside file stays for the final
    // comparison.
    std::filesystem::remove(Image('A'));
    std::filesystem::create_symlink(c.target, Image('A'));
    EXPECT_EQ(Format(0, 0), diskTimeOut);
    EXPECT_EQ(WriteSector(sector.data(), 0, 0, 0, 1), diskTimeOut);
    EXPECT_EQ(VerifySectors(0, 0, 0, 1, 8), diskTimeOut);
  }
  std::ifstream in(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            std::string(163840, 'V'));
  // Formatting normally creates a missing image, so both dangling targets are checked to be still
  // absent.
  EXPECT_FALSE(std::filesystem::exists(outsideDir + "/new"));
  EXPECT_FALSE(std::filesystem::exists(platform.startDir + "/NEW.IMG"));
  std::filesystem::remove_all(outsideDir);

  // A link to an image inside the start directory is that image.
  std::filesystem::remove(Image('A'));
  MakeImage('B', 163840, 0644);
  std::filesystem::create_symlink(Image('B'), Image('A'));
  EXPECT_EQ(Format(0, 3), diskOk);
  // Track 3 starts at byte 12288 of the image; the fill byte there shows that formatting drive A
  // went through the link into B's file.
  EXPECT_EQ(ImageBytes('B')[3 * kTrackBytes], 0xF6);
}

TEST_F(DisketteTest, ADeviceNodeIsNoImage) {
  // Making a device node usually needs privileges, so the test is skipped where that fails. Major
  // 1, minor 3 is the null device on Linux, which would accept any write and seem to work.
  if (mknod(Image('A').c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "device nodes cannot be made here";
  }
  const std::vector<uint8_t> sector(512, 0x41);
  EXPECT_EQ(Format(0, 0), diskTimeOut);
  EXPECT_EQ(WriteSector(sector.data(), 0, 0, 0, 1), diskTimeOut);
  EXPECT_EQ(VerifySectors(0, 0, 0, 1, 8), diskTimeOut);
}
