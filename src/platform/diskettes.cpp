// The diskette drives: A: and B: are the image files DISKA.IMG and DISKB.IMG in the
// start directory. Each operation opens the image, does its work at the sector's offset
// and closes it again, so that an image replaced or made read-only between two
// operations is seen as a changed diskette. Images are found as every other file is,
// never outside the start directory, and only a regular file is an image: anything else
// is a drive that is not ready.
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host_files.h"
#include "platform/platform.h"

namespace {

constexpr int kDriveCount = 2;
constexpr uint8_t kFormatFiller = 0xF6;
constexpr off_t kImageBytes =
    static_cast<off_t>(kDisketteTracks) * kDisketteSectorsPerTrack * kDisketteSectorBytes;

struct DisketteState {
  /// How many of the image drives the system has, from A: on.
  int driveCount = kDriveCount;
  /// The status that verification of each track of each drive fails with, 0 for none.
  uint8_t verifyFaults[kDriveCount][kDisketteTracks] = {};
};

DisketteState diskettes;

/// The image of the drive at the root of the start directory.
std::string ImageName(int drive) {
  return std::string("\\DISK") + static_cast<char>('A' + drive) + ".IMG";
}

bool DriveExists(int drive) {
  return drive >= 0 && drive < diskettes.driveCount;
}

bool TrackExists(int head, int track) {
  return head == 0 && track >= 0 && track < kDisketteTracks;
}

bool SectorsExist(int firstSector, int count) {
  return firstSector >= 1 && count >= 1 && firstSector + count - 1 <= kDisketteSectorsPerTrack;
}

off_t SectorOffset(int track, int sector) {
  return static_cast<off_t>(track * kDisketteSectorsPerTrack + sector - 1) * kDisketteSectorBytes;
}

/// An image whose permission bits allow no writing counts as a write-protected diskette
/// even for a user the system would let write it anyway.
bool WriteProtected(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

enum class ImageAccess {
  read,
  write,
  create,  ///< for writing, made when it is missing: formatting puts in a new diskette
};

int OpenFlags(ImageAccess how) {
  switch (how) {
    case ImageAccess::read:
      return O_RDONLY;
    case ImageAccess::write:
      return O_RDWR;
    case ImageAccess::create:
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

/// Opens the drive's image; fd is -1 on failure.
uint8_t OpenImage(int drive, ImageAccess how, int& fd) {
  fd = -1;
  std::string path;
  if (!ResolveDosName(ImageName(drive), path)) {
    return diskTimeOut;  // it would lie outside the start directory
  }
  const bool forWriting = how != ImageAccess::read;
  if (forWriting && WriteProtected(path)) {
    return diskWriteProtected;
  }
  fd = OpenRegularFile(path, OpenFlags(how));
  if (fd >= 0) {
    return diskOk;
  }
  const int err = -fd;
  fd = -1;
  if (forWriting &&
      (err == EROFS || ((err == EACCES || err == EPERM) && access(path.c_str(), F_OK) == 0))) {
    return diskWriteProtected;
  }
  return diskTimeOut;
}

/// A formatted diskette holds its 40 tracks and nothing after them, whatever the image
/// held before.
uint8_t CutToDisketteSize(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return diskControllerFailure;
  }
  return info.st_size <= kImageBytes || ftruncate(fd, kImageBytes) == 0 ? diskOk
                                                                        : diskControllerFailure;
}

uint8_t CloseImage(int fd, uint8_t status) {
  if (close(fd) != 0 && status == diskOk) {
    return diskControllerFailure;
  }
  return status;
}

uint8_t WriteAt(int fd, const uint8_t* buffer, off_t offset) {
  ssize_t written = pwrite(fd, buffer, kDisketteSectorBytes, offset);
  return written == kDisketteSectorBytes ? diskOk : diskControllerFailure;
}

bool AddressFieldFits(const SectorAddress& field, int head, int track) {
  return field.track == track && field.head == head && SectorsExist(field.sector, 1) &&
         field.sizeCode == kSectorSizeCode512;
}

}  // namespace

int DisketteDriveCount() {
  return diskettes.driveCount;
}

uint8_t ResetDiskSystem() {
  return diskOk;
}

uint8_t FormatTrack(const TrackAddresses& fields, int drive, int head, int track) {
  if (!DriveExists(drive)) {
    return diskTimeOut;
  }
  if (!TrackExists(head, track)) {
    return diskBadCommand;
  }
  for (const SectorAddress& field : fields) {
    if (!AddressFieldFits(field, head, track)) {
      return diskBadCommand;
    }
  }
  int fd = -1;
  uint8_t status = OpenImage(drive, ImageAccess::create, fd);
  if (status != diskOk) {
    return status;
  }
  uint8_t filler[kDisketteSectorBytes];
  for (uint8_t& b : filler) {
    b = kFormatFiller;
  }
  status = CutToDisketteSize(fd);
  for (const SectorAddress& field : fields) {
    if (status != diskOk) {
      break;
    }
    status = WriteAt(fd, filler, SectorOffset(track, field.sector));
  }
  return CloseImage(fd, status);
}

uint8_t VerifySectors(int drive, int head, int track, int firstSector, int count) {
  if (!DriveExists(drive)) {
    return diskTimeOut;
  }
  if (!TrackExists(head, track) || !SectorsExist(firstSector, count)) {
    return diskSectorNotFound;
  }
  int fd = -1;
  uint8_t status = OpenImage(drive, ImageAccess::read, fd);
  if (status != diskOk) {
    return status;
  }
  if (diskettes.verifyFaults[drive][track] != diskOk) {
    return CloseImage(fd, diskettes.verifyFaults[drive][track]);
  }
  uint8_t sector[kDisketteSectorBytes];
  for (int s = firstSector; s < firstSector + count && status == diskOk; ++s) {
    ssize_t got = pread(fd, sector, sizeof sector, SectorOffset(track, s));
    if (got < 0) {
      status = diskControllerFailure;
    } else if (got != kDisketteSectorBytes) {
      status = diskSectorNotFound;
    }
  }
  return CloseImage(fd, status);
}

uint8_t WriteSector(const uint8_t* buffer, int drive, int head, int track, int sector) {
  if (!DriveExists(drive)) {
    return diskTimeOut;
  }
  if (!TrackExists(head, track) || !SectorsExist(sector, 1)) {
    return diskSectorNotFound;
  }
  int fd = -1;
  uint8_t status = OpenImage(drive, ImageAccess::write, fd);
  if (status != diskOk) {
    return status;
  }
  return CloseImage(fd, WriteAt(fd, buffer, SectorOffset(track, sector)));
}

uint32_t NewVolumeSerial() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Date and time of day folded into two 16-bit halves, down to hundredths of a second.
  const uint32_t hundredths = static_cast<uint32_t>(now.tv_nsec / 10000000);
  const uint32_t low = ((static_cast<uint32_t>(local.tm_mon + 1) << 8) | local.tm_mday) +
                       ((static_cast<uint32_t>(local.tm_sec) << 8) | hundredths);
  const uint32_t high = ((static_cast<uint32_t>(local.tm_hour) << 8) | local.tm_min) +
                        static_cast<uint32_t>(local.tm_year + 1900);
  return ((high & 0xFFFF) << 16) | (low & 0xFFFF);
}

void SetVerifyFault(int drive, int track, uint8_t status) {
  if (DriveExists(drive) && TrackExists(0, track)) {
    diskettes.verifyFaults[drive][track] = status;
  }
}

void SetDisketteDriveCount(int count) {
  diskettes.driveCount = count < 0 ? 0 : (count > kDriveCount ? kDriveCount : count);
}

void ClearVerifyFaults() {
  diskettes = DisketteState{};
}
