// The platform layer: the one seam between the program and the machine it runs on.
//
// Everything above this layer sees a PC: an 80x25 grid of cells, each holding a code
// page 437 character byte and an attribute byte, PC key codes (extended keys as a 0 byte
// followed by the scan code), a speaker, a clock, and drive-lettered 8.3 file names.
// Two implementations exist: the terminal platform of the real program (terminal.h) and
// the headless platform used by tests (headless.h). The toolkit reaches the active one
// through ActivePlatform(); nothing above the toolkit calls it for screen or keys.
//
// File services are shared by both implementations and live in files.cpp: names are
// resolved below the start directory, which each implementation sets.
//
// This is the only layer that includes curses or POSIX headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

/// One tone of the speaker.
struct ToneStep {
  int frequency;     ///< Hz
  int milliseconds;  ///< duration
};

/// A calendar date as the system clock gives it.
struct ClockDate {
  int month;  ///< 1-12
  int day;    ///< 1-31
  int year;   ///< full year, for example 1985
};

/// One character cell of the screen.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

/// The screen contents held by a platform: the grid and the cursor.
struct CellGrid {
  Cell cells[kScreenRows][kScreenCols];
  int cursorCol = 0;
  int cursorRow = 0;

  /// Stores count cells from (col,row), character i with attribute i; cells off the
  /// screen are dropped.
  void Store(int col, int row, const uint8_t* chars, const uint8_t* attrs, int count) {
    if (row < 0 || row >= kScreenRows) {
      return;
    }
    for (int i = 0; i < count && col + i < kScreenCols; ++i) {
      if (col + i >= 0) {
        cells[row][col + i] = Cell{chars[i], attrs[i]};
      }
    }
  }

  /// The cell at (col,row); a blank in attribute 07h for a place off the screen.
  Cell At(int col, int row) const {
    if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) {
      return Cell{};
    }
    return cells[row][col];
  }
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Screen.
  /// Stores count cells from (col,row), character i with attribute i; cells past
  /// column 79 of the row are dropped.
  virtual void WriteCells(int col, int row, const uint8_t* chars, const uint8_t* attrs,
                          int count) = 0;
  virtual Cell ReadCell(int col, int row) const = 0;
  virtual void SetCursor(int col, int row) = 0;
  virtual void GetCursor(int& col, int& row) const = 0;
  /// False when only a colourless display is available.
  virtual bool ColorCapable() const = 0;

  // Keyboard.
  /// Reads one key without echo: a character, or a 0 followed (on the next call) by the
  /// scan code of an extended key. Brings the screen up to date before it waits. At the
  /// end of input it does not return: the platform runs the end-of-input hook and ends
  /// the program.
  virtual uint8_t ReadKey() = 0;
  /// True when ReadKey would return without waiting.
  virtual bool KeyWaiting() = 0;

  // Speaker: one sound made of the given tones.
  virtual void Sound(std::span<const ToneStep> tones) = 0;

  // Clock: today's local date.
  virtual ClockDate GetDate() const = 0;
};

/// Today's date by the system clock in local time.
ClockDate LocalDate();

/// The platform every screen, key, speaker and clock operation goes to.
Platform& ActivePlatform();
/// Makes p the active platform (the program body and test fixtures call this).
void SetActivePlatform(Platform* p);

/// What the program does when its input ends without the user: the terminal went away,
/// a hangup or a termination request arrived, or the input was closed. The platform runs
/// it from ReadKey, never from a signal handler, before it gives the terminal back and
/// ends the process. It returns a line for the platform to print once the terminal is
/// back; empty for none.
using EndOfInputHook = std::string (*)();
/// Makes hook the one run at the end of input; nullptr for none.
void SetEndOfInputHook(EndOfInputHook hook);
/// Runs the hook once (the platforms call this); empty when there is none or it has run.
std::string RunEndOfInputHook();

/// A request to end the program that came from outside as a signal (a hangup or a
/// termination request): the signal, 0 for none. Work that can wait long on a device
/// gives up once there is one, so that the request is carried out at once.
int EndRequest();
/// Records a request to end; safe in a signal handler. 0 takes a request back.
void SetEndRequest(int sig);

// ---------------------------------------------------------------------------------------
// Files. Names are drive-lettered DOS names ("B:\PLANS\PLAN.DAT", "ZENTROV.WRK"); every
// drive letter A to H names the start directory as its root, and a name without a drive
// is on the default drive. Nothing outside the start directory is ever touched.
// Results are the file layer's failure classes: 0 success, 1 read failure, 2 bad device
// name, 3 illegal operation, 4 file-system failure, 5 device off line, 6 lost file,
// 7 bad file name, 8 device full, 9 unknown device, 10 file not found, 11 protected
// file, 12 file in use, 13 file not open, 14 bad data format, 15 line too long,
// 16 write-protected medium.

/// Sets the directory that all drive letters name as their root, and resets every
/// drive's current directory to its root.
void SetStartDirectory(const std::string& hostPath);
const std::string& StartDirectory();

enum class FileMode {
  read,       ///< an existing file, for reading
  create,     ///< created anew (emptied when it exists), for writing
  createNew,  ///< created for writing; fails with class 11 when it exists
};

/// An open file; the handle is only valid between OpenFile and CloseFile.
struct FileHandle {
  int fd = -1;
};

[[nodiscard]] int OpenFile(std::string_view dosName, FileMode mode, FileHandle& file);
/// Reads up to size bytes; got is the number read (0 at the end of the file).
[[nodiscard]] int ReadFile(FileHandle& file, uint8_t* buffer, size_t size, size_t& got);
[[nodiscard]] int WriteFile(FileHandle& file, const uint8_t* buffer, size_t size);
/// Closes the file; with flush, its contents reach the disk first.
[[nodiscard]] int CloseFile(FileHandle& file, bool flush = false);

/// A file written beside the file it is to become, under a temporary name that no listing
/// shows and no file of the user's can have. It takes its name only once it is whole and
/// on the disk, so that a failure, or an end of the program at any moment, leaves every
/// earlier version where it was.
struct TemporaryFile {
  FileHandle file;       ///< open for WriteFile until the file is put in place
  std::string hostPath;  ///< empty once it is put in place or discarded
};

/// Creates a temporary file in the directory that the DOS name lies in. 0 or the failure
/// class.
[[nodiscard]] int CreateTemporaryFile(std::string_view besideDosName, TemporaryFile& temp);
/// Brings the temporary file to the disk and gives it the DOS name, in the place of any
/// file that has it. With a backup name, that file (when there is one) becomes the
/// backup, in the place of an older backup; without one an older backup is never
/// touched. The name stands for a whole version at every moment; the directory is
/// brought to the disk last. 0 or the failure class; after a failure the file and its
/// backup are where they were and the temporary file is gone (on a file system without
/// hard links the older backup is lost when the last renaming fails).
[[nodiscard]] int ReplaceWithTemporaryFile(TemporaryFile& temp, std::string_view dosName,
                                           std::string_view backupDosName = {});
/// As ReplaceWithTemporaryFile, for a name that must be free: 11 when a file has it.
[[nodiscard]] int NameTemporaryFile(TemporaryFile& temp, std::string_view dosName);
/// Closes and removes a temporary file that is not to be put in place.
void DiscardTemporaryFile(TemporaryFile& temp);

/// A previous version that a run ended by force (SIGKILL, a crash) left under its hidden
/// second name while its file was replaced: the only copy of that version.
struct LeftoverVersion {
  std::string hostPath;  ///< the hidden name
  std::string fileName;  ///< the name of the file it was the previous version of, on disk
};
/// Looks through the directory a DOS name stands for ("B:", "C:\PLANS") for the hidden
/// temporary files of runs that are no longer running: a file that was being written,
/// and a previous version's second name while another name holds it, are removed; a
/// previous version that is the only copy of itself is returned, for the caller to name.
[[nodiscard]] std::vector<LeftoverVersion> SweepLeftovers(std::string_view dosDirectory);
/// Gives the leftover version a DOS name that no file has, as NameTemporaryFile does; 0
/// or the failure class (11 when the name is taken).
[[nodiscard]] int AdoptLeftover(const LeftoverVersion& leftover, std::string_view dosName);

/// Takes the start directory as this run's own: an advisory lock is held on it until the
/// process ends, so that another run in the same directory can tell that it is in use.
/// False when another process holds the lock; holder is then that process (0 when it
/// cannot be told). A directory that keeps no locks counts as free.
[[nodiscard]] bool LockStartDirectory(long& holder);

/// The host path that a DOS name stands for, or false when it lies outside the start
/// directory or is not a valid name. Existing entries are matched without regard to
/// case; missing ones take the upper-case name.
[[nodiscard]] bool ResolveDosName(std::string_view dosName, std::string& hostPath);

/// True for a DOS file name: 1 to 8 name characters, optionally a dot and 1 to 3 more.
bool ValidShortName(std::string_view name);

/// The file class of a POSIX errno value met reading (EACCES and EPERM: 1, cannot read).
int FileClassOfErrno(int err);
/// The file class of a POSIX errno value met writing, creating, renaming or removing
/// (EACCES and EPERM: 16, write-protected); otherwise as FileClassOfErrno.
int WriteClassOfErrno(int err);

/// Lets WriteFile store at most bytes more, over all files together; a write beyond them
/// stores what fits and fails with class 8, as on a full disk. A negative budget lifts
/// the limit, which is how SetStartDirectory leaves it. The headless platform uses this
/// to stand in for a full disk.
void SetWriteBudget(int64_t bytes);

/// The steps of the file layer that can be made to fail, as a faulty disk would.
enum class FileStep {
  create,  ///< OpenFile for writing, and CreateTemporaryFile
  write,   ///< WriteFile; the first half of the bytes is stored before the failure
  flush,   ///< bringing the contents to the disk in CloseFile (the file is still closed)
  close,   ///< releasing the file in CloseFile (the file is released all the same)
  rename,  ///< RenameDosFile, and each renaming that puts a temporary file in place
  remove,  ///< DeleteFile
};
/// Makes the step fail once with the failure class after it has worked passes more
/// times; it works again after that failure. SetStartDirectory takes every fault back.
/// The headless platform uses this to stand in for faults of the disk.
void SetFileFault(FileStep step, int passes, int failureClass);

// ---------------------------------------------------------------------------------------
// Directories: listing, current directory per drive, rename and delete.
// Drives are numbered 0 for the default drive, 1 for A:, up to 8 for H:. A directory path
// is written as DOS writes it, without drive and leading backslash ("PLANS\1987"); the
// root is the empty path.

constexpr int kDefaultDriveNumber = 0;

/// One regular file of a directory whose name is a valid 8.3 name.
struct DirectoryEntry {
  std::string dosName;   ///< the name in upper case, "PLAN.DAT"
  std::string hostName;  ///< the name on disk, which opening uses
};

/// The drive number of a drive letter (either case), or -1 when there is no such drive.
int DriveNumber(char letter);
/// The regular files with valid 8.3 names in the current directory of the drive, in
/// order of their DOS names; a name on disk in several spellings is listed once, with
/// the spelling that opening the name takes. 0 or the failure class.
[[nodiscard]] int ListDirectory(int drive, std::vector<DirectoryEntry>& entries);
/// The current directory of the drive; false for a drive that does not exist.
[[nodiscard]] bool DriveDirectory(int drive, std::string& path);
/// Makes the directory a DOS name stands for ("C:\PLANS", "C:SUB", "\PLANS", "C:\") the
/// current directory of its drive. False when it is not an existing directory below the
/// start directory; the current directory then stays as it was.
[[nodiscard]] bool SetDriveDirectory(std::string_view dosPath);
/// Renames a file; the new name must not exist yet. 0 or the failure class.
[[nodiscard]] int RenameDosFile(std::string_view oldDosName, std::string_view newDosName);
/// Deletes a file (never a directory). 0 or the failure class.
[[nodiscard]] int DeleteFile(std::string_view dosName);

// ---------------------------------------------------------------------------------------
// Diskettes: the drives A: and B: as image files in the start directory.
// Each image is one side of 40 tracks of 8 sectors of 512 bytes; track t, sector s (1-8)
// lies at byte (8t + s - 1) x 512. Drives are numbered from 0 (A:). The operations return
// a diskette status as the PC's disk services give it.

constexpr int kDisketteTracks = 40;
constexpr int kDisketteSectorsPerTrack = 8;
constexpr int kDisketteSectorBytes = 512;
/// The size code of a 512-byte sector in an address field.
constexpr uint8_t kSectorSizeCode512 = 2;

/// Diskette status values.
enum DiskStatus : uint8_t {
  diskOk = 0x00,
  diskBadCommand = 0x01,  ///< a head, track or address field out of range
  diskAddressMarkNotFound = 0x02,
  diskWriteProtected = 0x03,
  diskSectorNotFound = 0x04,  ///< also a sector that could not be read whole
  diskDmaOverrun = 0x08,
  diskBadCrc = 0x10,
  diskControllerFailure = 0x20,  ///< the image could not be read or written
  diskTimeOut = 0x80,            ///< no such drive, or its image cannot be opened
};

/// One address field of a track to format: where a sector is and how large it is.
struct SectorAddress {
  uint8_t track = 0;
  uint8_t head = 0;
  uint8_t sector = 1;  ///< 1-8
  uint8_t sizeCode = kSectorSizeCode512;
};
using TrackAddresses = SectorAddress[kDisketteSectorsPerTrack];

/// The number of diskette drives; 0 when there is none.
int DisketteDriveCount();
/// Brings the drives back to a known state after a failure; formatting goes on whatever
/// it returns, since the next operation reports any fault that stays.
uint8_t ResetDiskSystem();
/// Formats the track: every sector its address fields name is filled with F6h. The image
/// file is created when it is missing.
[[nodiscard]] uint8_t FormatTrack(const TrackAddresses& fields, int drive, int head, int track);
/// Reads count sectors of the track from firstSector back without keeping them.
[[nodiscard]] uint8_t VerifySectors(int drive, int head, int track, int firstSector, int count);
/// Writes the 512 bytes of buffer to one sector.
[[nodiscard]] uint8_t WriteSector(const uint8_t* buffer, int drive, int head, int track,
                                  int sector);
/// A volume serial number for a diskette formatted now, made from the date and the time of
/// day, so that two diskettes formatted at different times tell themselves apart.
uint32_t NewVolumeSerial();

/// Makes every verification of the track in the drive fail with the status, as a damaged
/// medium would; status 0 mends the track. The headless platform uses this to stand in
/// for bad diskettes.
void SetVerifyFault(int drive, int track, uint8_t status);
/// Leaves the system with only the first count image drives (0 to 2), as a machine with
/// one diskette drive or none; the headless platform uses this to stand in for them.
void SetDisketteDriveCount(int count);
/// Mends every track that SetVerifyFault damaged and gives back the drives that
/// SetDisketteDriveCount took away.
void ClearVerifyFaults();

// ---------------------------------------------------------------------------------------
// Printer and serial devices. The output device names "LPT1:" to "LPT3:", "COM1:" and
// "COM2:" lead through a device table, which tests replace to send device output to a
// file or FIFO of their own.

/// How a device tells whether it can take output.
enum class DeviceReadiness {
  printerPort,  ///< the parallel printer driver's status: not busy, selected, paper present
  serialPort,   ///< the line status: transmitter empty, clear-to-send and data-set-ready on
  always,       ///< a stand-in that takes output whenever it can be opened
};

/// Where one device name leads.
struct DeviceRoute {
  std::string hostPath;  ///< the device file
  DeviceReadiness readiness = DeviceReadiness::always;
  /// When the device file is absent: the program and arguments that take the collected
  /// output on their standard input as the output closes, as a text job the spooler
  /// converts for the printer; empty for none.
  std::vector<std::string> spooler;
  /// The arguments added to the spooler's for output that holds codes for the printer
  /// itself, which the spooler passes on unchanged.
  std::vector<std::string> rawArguments;
};

constexpr int kDeviceCount = 5;

/// The routes of "LPT1:", "LPT2:", "LPT3:", "COM1:" and "COM2:", in this order.
struct DeviceTable {
  DeviceRoute routes[kDeviceCount];
};

/// The machine's devices: /dev/lp0 to /dev/lp2 with the print spooler behind them ("lp -s",
/// raw with "-o raw"; lp finds the printer that LPDEST or PRINTER names, else the default),
/// and /dev/ttyS0 and /dev/ttyS1.
DeviceTable SystemDeviceTable();
/// Every device a file of the directory (LPT1.OUT and so on), always ready, no spooler.
DeviceTable StandInDeviceTable(const std::string& hostDir);
/// Makes the table the one that device names lead through; the system table until then.
void SetDeviceTable(const DeviceTable& table);

/// An open device; only valid between OpenDevice and CloseDevice.
struct DeviceHandle {
  int fd = -1;      ///< the device file, or the collected output of a spooled device
  int device = -1;  ///< index into the device table
  bool spooled = false;
  /// Set by the writer before CloseDevice: the spooled output holds codes for the printer
  /// itself and goes to the spooler raw.
  bool raw = false;
};

/// The index of a device name in the device table ("LPT2:" gives 1, "COM1:" 3, either
/// case), or -1 for a name that is no device.
int DeviceIndex(std::string_view name);
/// Opens a device for writing: its device file, or when that is absent a collection for
/// its spooler. A device with neither, or whose device file cannot be opened, opens as
/// unavailable, which DeviceReady reports as not ready. A stand-in file is created when
/// missing and written at its end. 0 or the failure class (2 for a name that is no
/// device).
[[nodiscard]] int OpenDevice(std::string_view name, DeviceHandle& device);
/// Whether the device can take output now; a spooled device when its spooler program is
/// installed.
bool DeviceReady(const DeviceHandle& device);
/// Writes to the device. A device that takes output slowly is never waited on for long
/// at a time: a request to end the program (EndRequest) gives the write up with class 5.
[[nodiscard]] int WriteDevice(DeviceHandle& device, const uint8_t* buffer, size_t size);
/// Closes the device. A spooled device's collected output, when there is any, is handed
/// to its spooler (run directly, without a shell); a spooler that cannot be started or
/// ends with a status other than 0 gives class 5, and so does a request to end the
/// program while it runs (it is left to finish). 0 or the failure class.
[[nodiscard]] int CloseDevice(DeviceHandle& device);
/// What the spooler said on its standard error about the last spooled job it did not take
/// (why it refused it), as printable ASCII on one line of at most 160 characters; empty
/// when the last spooled job was taken or it said nothing.
std::string SpoolerRefusal();
