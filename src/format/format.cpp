// The Format command: the drive question, the insert-disk confirmation, and formatting,
// verifying and laying out a single-sided 160 KB data diskette.
//
// Layout (logical sector n is track n div 8, sector n mod 8 + 1): sector 0 the boot
// sector, sectors 1 and 2 the two copies of the file allocation table, sectors 3 to 6
// the root directory of 64 entries, and from sector 7 on the data area, where cluster c
// (one sector each) is logical sector c + 5.
#include "format/format.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "toolkit/toolkit.h"
#include "files/files.h"

namespace {

using Sector = std::array<uint8_t, kDisketteSectorBytes>;

constexpr int kMessageCol = 20;
constexpr int kMessageRow = 12;
constexpr int kHead = 0;
constexpr int kSystemTrack = 0;

constexpr int kBootSectorNumber = 1;
constexpr int kFatSectorNumbers[] = {2, 3};
constexpr int kDirectorySectorNumbers[] = {4, 5, 6, 7};

constexpr uint8_t kMediaByte = 0xFE;
constexpr uint16_t kBadCluster = 0xFF7;
constexpr uint8_t kUnusedEntry = 0xE5;
constexpr int kRootEntries = 64;
constexpr int kTotalSectors = kDisketteTracks * kDisketteSectorsPerTrack;

/// The first data cluster on track t (1 to 39); the track holds 8 clusters from it.
int FirstClusterOfTrack(int track) {
  return kDisketteSectorsPerTrack * track - 5;
}

bool IsBadTrackStatus(uint8_t status) {
  return status == diskAddressMarkNotFound || status == diskSectorNotFound ||
         status == diskDmaOverrun || status == diskBadCrc;
}

void PutWord(Sector& s, int offset, uint16_t value) {
  s[offset] = static_cast<uint8_t>(value & 0xFF);
  s[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLong(Sector& s, int offset, uint32_t value) {
  PutWord(s, offset, static_cast<uint16_t>(value & 0xFFFF));
  PutWord(s, offset + 2, static_cast<uint16_t>(value >> 16));
}

void PutText(Sector& s, int offset, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    s[offset + i] = static_cast<uint8_t>(text[i]);
  }
}

/// Stores a 12-bit table entry: an even cluster takes a byte and the low half of the
/// next, an odd one the high half of that byte and the byte after it.
void SetFatEntry(Sector& fat, int cluster, uint16_t value) {
  const int offset = cluster * 3 / 2;
  if (cluster % 2 == 0) {
    fat[offset] = static_cast<uint8_t>(value & 0xFF);
    fat[offset + 1] = static_cast<uint8_t>((fat[offset + 1] & 0xF0) | ((value >> 8) & 0x0F));
  } else {
    fat[offset] = static_cast<uint8_t>((fat[offset] & 0x0F) | ((value << 4) & 0xF0));
    fat[offset + 1] = static_cast<uint8_t>(value >> 4);
  }
}

/// An empty table: the media byte, the two reserved entries filled, every cluster free.
Sector EmptyFat() {
  Sector fat{};
  fat[0] = kMediaByte;
  fat[1] = 0xFF;
  fat[2] = 0xFF;
  return fat;
}

void MarkBadTrack(Sector& fat, int track) {
  const int first = FirstClusterOfTrack(track);
  for (int c = first; c < first + kDisketteSectorsPerTrack; ++c) {
    SetFatEntry(fat, c, kBadCluster);
  }
}

/// The boot sector with the parameter block of the 160 KB format, so that other systems
/// can read the diskette. Its code only hands the start over to the next boot device.
Sector BootSector(uint32_t serial) {
  Sector boot{};
  PutText(boot, 0, "\xEB\x3C\x90");  // jump over the parameter block to offset 3Eh
  PutText(boot, 3, "ZENTROVA");
  PutWord(boot, 11, kDisketteSectorBytes);
  boot[13] = 1;          // sectors per cluster
  PutWord(boot, 14, 1);  // reserved sectors: the boot sector
  boot[16] = 2;          // copies of the table
  PutWord(boot, 17, kRootEntries);
  PutWord(boot, 19, kTotalSectors);
  boot[21] = kMediaByte;
  PutWord(boot, 22, 1);  // sectors per table
  PutWord(boot, 24, kDisketteSectorsPerTrack);
  PutWord(boot, 26, 1);  // heads
  PutLong(boot, 28, 0);  // hidden sectors
  PutLong(boot, 32, 0);  // the 32-bit sector count, unused below 65536 sectors
  boot[36] = 0x00;       // drive number of the first diskette drive
  boot[38] = 0x29;       // extended boot signature: serial, label and type follow
  PutLong(boot, 39, serial);
  PutText(boot, 43, "NO NAME    ");
  PutText(boot, 54, "FAT12   ");
  PutText(boot, 0x3E, "\xCD\x18\xF4\xEB\xFD");  // int 18h, then halt for good
  boot[510] = 0x55;
  boot[511] = 0xAA;
  return boot;
}

/// The drive to format: A with one drive, else the user's answer; false after Esc.
bool ChooseDrive(int driveCount, int& drive) {
  drive = 0;
  if (driveCount == 1) {
    return true;
  }
  const char last = static_cast<char>('A' + driveCount - 1);
  toolkit.helpText.Set(std::string("Enter a drive name from A to ") + last);
  toolkit.promptText.Set("Format which drive?");
  toolkit.textAnswer.Clear();
  while (true) {
    bool escaped = false;
    Ask(askText, 1, false, escaped);
    if (escaped) {
      return false;
    }
    std::string answer = toolkit.textAnswer.Str();
    for (char& c : answer) {
      c = static_cast<char>(UpCase(static_cast<uint8_t>(c)));
    }
    if (answer.size() == 1 && answer[0] >= 'A' && answer[0] <= last) {
      drive = answer[0] - 'A';
      return true;
    }
    toolkit.errorText.Set("E24-Can't use drive " + answer + " for formatting");
  }
}

void ShowMessage(std::string_view text, int col, int row) {
  ShowText(text, col, row, static_cast<int>(text.size()), roleMenuText);
}

bool ConfirmInsertDisk(int drive) {
  ClearScreen();
  const std::string_view insert = "Insert disk to be formatted into drive ";
  ShowMessage(insert, kMessageCol, kMessageRow);
  ShowMessage(std::string(1, static_cast<char>('A' + drive)),
              kMessageCol + static_cast<int>(insert.size()), kMessageRow);
  toolkit.helpText.Set("Format the disk?");
  toolkit.promptText.Set("Ready to format disk");
  toolkit.yesNoAnswer = false;
  bool escaped = false;
  Ask(askYesNo, 0, false, escaped);
  return !escaped && toolkit.yesNoAnswer;
}

/// Formats the 40 tracks of side 0, stopping at the first failure; its status, or 0.
uint8_t FormatAllTracks(int drive) {
  ResetDiskSystem();
  for (int track = 0; track < kDisketteTracks; ++track) {
    TrackAddresses fields;
    for (int i = 0; i < kDisketteSectorsPerTrack; ++i) {
      fields[i] = SectorAddress{static_cast<uint8_t>(track), kHead, static_cast<uint8_t>(i + 1),
                                kSectorSizeCode512};
    }
    uint8_t status = FormatTrack(fields, drive, kHead, track);
    if (status != diskOk) {
      return status;
    }
  }
  return diskOk;
}

std::string FormatFailureMessage(uint8_t status) {
  if (status == diskTimeOut) {
    return FileErrorMessage(5);
  }
  if (status == diskWriteProtected) {
    return FileErrorMessage(16);
  }
  return "E26-Bad disk";
}

uint8_t VerifyTrack(int drive, int track) {
  uint8_t status = VerifySectors(drive, kHead, track, 1, kDisketteSectorsPerTrack);
  if (status != diskOk) {
    ResetDiskSystem();
  }
  return status;
}

/// Verifies every track, marking the clusters of bad data tracks in fat; false when the
/// system track fails or a failure is not one of a bad track.
bool VerifyAllTracks(int drive, Sector& fat) {
  if (VerifyTrack(drive, kSystemTrack) != diskOk) {
    return false;
  }
  for (int track = kSystemTrack + 1; track < kDisketteTracks; ++track) {
    uint8_t status = VerifyTrack(drive, track);
    if (IsBadTrackStatus(status)) {
      MarkBadTrack(fat, track);
    } else if (status != diskOk) {
      return false;
    }
  }
  return true;
}

bool WriteSystemSector(const Sector& s, int drive, int sectorNumber) {
  return WriteSector(s.data(), drive, kHead, kSystemTrack, sectorNumber) == diskOk;
}

/// Writes both copies of the table, the empty root directory and then the boot sector,
/// stopping at the first failure.
bool WriteSystemArea(int drive, const Sector& fat) {
  for (int sectorNumber : kFatSectorNumbers) {
    if (!WriteSystemSector(fat, drive, sectorNumber)) {
      return false;
    }
  }
  Sector directory;
  directory.fill(kUnusedEntry);
  for (int sectorNumber : kDirectorySectorNumbers) {
    if (!WriteSystemSector(directory, drive, sectorNumber)) {
      return false;
    }
  }
  return WriteSystemSector(BootSector(NewVolumeSerial()), drive, kBootSectorNumber);
}

}  // namespace

void FormatDisk() {
  ClearScreen();
  const int driveCount = DisketteDriveCount();
  if (driveCount == 0) {
    return;
  }
  toolkit.areaTop = 20;
  toolkit.statusText.Clear();
  toolkit.errorText.Clear();
  int drive = 0;
  if (!ChooseDrive(driveCount, drive) || !ConfirmInsertDisk(drive)) {
    return;
  }
  ClearScreen();
  ShowMessage("Formatting...", kMessageCol, kMessageRow);
  uint8_t status = FormatAllTracks(drive);
  if (status != diskOk) {
    toolkit.errorText.Set(FormatFailureMessage(status));
    return;
  }
  ShowMessage("Verifying....", kMessageCol, kMessageRow + 1);
  Sector fat = EmptyFat();
  if (!VerifyAllTracks(drive, fat) || !WriteSystemArea(drive, fat)) {
    toolkit.errorText.Set("E26-Bad diskette");
  }
}
