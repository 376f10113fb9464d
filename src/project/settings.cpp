// The settings file ZENTROV.WRK: one record of 294 bytes that keeps the program values
// between runs. Fields are read and written one by one at their offsets, integers least
// significant byte first, strings as a length byte followed by their room.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/platform.h"
#include "toolkit/toolkit.h"
#include "project/project.h"

namespace {

// Offsets of the fields in the record.
constexpr size_t kMarkerAt = 0;
constexpr size_t kTodayAt = 2;
constexpr size_t kReporterAt = 6;
constexpr size_t kProjectFileAt = 32;
constexpr size_t kDataPathAt = 56;
constexpr size_t kCurrencyAt = 138;
constexpr size_t kPageWidthAt = 142;
constexpr size_t kPageLengthAt = 144;
constexpr size_t kTopMarginAt = 146;
constexpr size_t kBottomMarginAt = 148;
constexpr size_t kFormFeedsAt = 150;
constexpr size_t kSingleSheetsAt = 151;
constexpr size_t kDayFirstAt = 152;
constexpr size_t kReservedFlagAt = 153;
constexpr size_t kSetupCountAt = 154;
constexpr size_t kSetupCodesAt = 156;
constexpr size_t kPrinterFileAt = 172;
constexpr size_t kColorSetAt = 254;
constexpr size_t kMonoSetAt = 272;
constexpr size_t kColorCapableAt = 290;
constexpr size_t kColorOnAt = 291;
constexpr size_t kNameEachPageAt = 292;

/// The project file name field has room for 23 characters only.
constexpr size_t kProjectFileRoom = 23;
constexpr size_t kSetupCodeCount = std::extent_v<decltype(PrinterSetup::setupCodes)>;

/// The marker of a file of which only the data path is taken.
constexpr int16_t kDataPathOnly = -1;
constexpr const char* kDefaultDataPath = "B:\\";
constexpr const char* kDefaultCurrency = "$";

// Page layouts the printer setup accepts: anything else would leave the page writer
// without a body line on a page.
constexpr int16_t kMinPageWidth = 79;
constexpr int16_t kMaxPageWidth = 218;
constexpr int16_t kMaxPageLength = 255;
constexpr int16_t kMinBodyLines = 12;

using Record = uint8_t[kSettingsRecordSize];

int16_t GetInt16(const uint8_t* record, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(record[at] | (record[at + 1] << 8)));
}

void PutInt16(uint8_t* record, size_t at, int16_t value) {
  uint16_t bits = static_cast<uint16_t>(value);
  record[at] = static_cast<uint8_t>(bits & 0xFF);
  record[at + 1] = static_cast<uint8_t>(bits >> 8);
}

bool GetBool(const uint8_t* record, size_t at) {
  return record[at] != 0;
}

void PutBool(uint8_t* record, size_t at, bool value) {
  record[at] = value ? 1 : 0;
}

/// Reads a string field with room characters; a length byte above the room is cut to it.
template <size_t N>
void GetString(const uint8_t* record, size_t at, BoundedString<N>& s, size_t room = N) {
  size_t length = std::min<size_t>(record[at], room);
  s.Set(std::string_view(reinterpret_cast<const char*>(record + at + 1), length));
}

/// Writes a string field with room characters; the unused room stays 0.
template <size_t N>
void PutString(uint8_t* record, size_t at, const BoundedString<N>& s, size_t room = N) {
  size_t length = std::min<size_t>(s.length, room);
  record[at] = static_cast<uint8_t>(length);
  std::copy_n(s.chars, length, record + at + 1);
}

/// True when a page of the layout has room for the margins and some body lines.
bool UsablePageLayout(const PrinterSetup& setup) {
  return setup.pageWidth >= kMinPageWidth && setup.pageWidth <= kMaxPageWidth &&
         setup.topMargin >= 0 && setup.bottomMargin >= 0 &&
         setup.topMargin + setup.bottomMargin + kMinBodyLines <= setup.pageLength &&
         setup.pageLength <= kMaxPageLength;
}

PrinterSetup GetPrinterSetup(const uint8_t* record) {
  PrinterSetup setup;
  setup.pageWidth = GetInt16(record, kPageWidthAt);
  setup.pageLength = GetInt16(record, kPageLengthAt);
  setup.topMargin = GetInt16(record, kTopMarginAt);
  setup.bottomMargin = GetInt16(record, kBottomMarginAt);
  if (!UsablePageLayout(setup)) {
    setup = PrinterSetup{};
  }
  setup.useFormFeeds = GetBool(record, kFormFeedsAt);
  setup.singleSheets = GetBool(record, kSingleSheetsAt);
  int16_t count = GetInt16(record, kSetupCountAt);
  setup.setupCount = std::clamp<int16_t>(count, 0, static_cast<int16_t>(kSetupCodeCount));
  for (size_t i = 0; i < kSetupCodeCount; ++i) {
    setup.setupCodes[i] = GetInt16(record, kSetupCodesAt + 2 * i);
  }
  GetString(record, kPrinterFileAt, setup.printerFile);
  return setup;
}

void PutPrinterSetup(uint8_t* record, const PrinterSetup& setup) {
  PutInt16(record, kPageWidthAt, setup.pageWidth);
  PutInt16(record, kPageLengthAt, setup.pageLength);
  PutInt16(record, kTopMarginAt, setup.topMargin);
  PutInt16(record, kBottomMarginAt, setup.bottomMargin);
  PutBool(record, kFormFeedsAt, setup.useFormFeeds);
  PutBool(record, kSingleSheetsAt, setup.singleSheets);
  PutInt16(record, kSetupCountAt, setup.setupCount);
  for (size_t i = 0; i < kSetupCodeCount; ++i) {
    PutInt16(record, kSetupCodesAt + 2 * i, setup.setupCodes[i]);
  }
  PutString(record, kPrinterFileAt, setup.printerFile);
}

void PutDate(uint8_t* record, size_t at, const Date& date) {
  record[at] = date.month;
  record[at + 1] = date.day;
  record[at + 2] = date.year;
  record[at + 3] = date.unused;
}

/// Takes every kept value from a valid record and chooses the colour mode: the stored
/// one on the hardware it was stored on, monochrome on other hardware.
void TakeRecord(const uint8_t* record) {
  GetString(record, kReporterAt, project.reporterName);
  GetString(record, kProjectFileAt, project.projectFileName, kProjectFileRoom);
  GetString(record, kDataPathAt, project.dataPath);
  GetString(record, kCurrencyAt, project.currencySymbol);
  project.printerSetup = GetPrinterSetup(record);
  toolkit.dayFirst = GetBool(record, kDayFirstAt);
  project.reservedSettingsFlag = GetBool(record, kReservedFlagAt);
  std::copy_n(record + kColorSetAt, kRoleCount, toolkit.colorSet);
  std::copy_n(record + kMonoSetAt, kRoleCount, toolkit.monoSet);
  project.nameEachPage = GetBool(record, kNameEachPageAt);
  bool sameHardware = ColorCapable() == GetBool(record, kColorCapableAt);
  SetColorMode(sameHardware && GetBool(record, kColorOnAt));
}

/// The values of a run without a usable settings file; the colour tables keep the
/// toolkit's defaults and the monochrome attributes are made active.
void TakeDefaults() {
  project.reporterName.Clear();
  project.projectFileName.Clear();
  project.dataPath.Set(kDefaultDataPath);
  project.currencySymbol.Set(kDefaultCurrency);
  project.printerSetup = PrinterSetup{};
  toolkit.dayFirst = false;
  project.reservedSettingsFlag = false;
  project.nameEachPage = false;
  SetColorMode(false);
}

/// The settings file at the root of the default drive, which is the directory the
/// program was started in whatever directory a drive has been changed to.
std::string SettingsFilePath() {
  return std::string("\\") + kSettingsFileName;
}

/// Reads the first record's worth of the settings file; the number of bytes read, 0
/// when the file cannot be opened or read.
size_t ReadSettingsFile(Record& record) {
  FileHandle file;
  if (OpenFile(SettingsFilePath(), FileMode::read, file) != 0) {
    return 0;
  }
  size_t got = 0;
  int status = ReadFile(file, record, sizeof record, got);
  // The bytes are in hand once read; closing a file that was only read changes nothing.
  static_cast<void>(CloseFile(file));
  return status == 0 ? got : 0;
}

/// Asks whether the monitor shows colour; yes makes the colour attributes active.
void AskColorMonitor() {
  toolkit.areaTop = 20;
  if (AskYesNoQuestion("Color monitor setup", "Are you using a color monitor?", 1)) {
    SetColorMode(true);
  }
}

}  // namespace

bool DecodeSettings(const uint8_t* bytes, size_t size) {
  bool holdsRecord = bytes != nullptr && size >= kSettingsRecordSize;
  if (holdsRecord && GetInt16(bytes, kMarkerAt) != kDataPathOnly) {
    TakeRecord(bytes);
    return true;
  }
  TakeDefaults();
  if (holdsRecord) {
    BoundedString<80> dataPath;
    GetString(bytes, kDataPathAt, dataPath);
    if (!dataPath.Empty()) {
      project.dataPath = dataPath;
    }
  }
  return false;
}

void ReadSettings() {
  toolkit.helpNote.Clear();
  Record record = {};
  size_t got = ReadSettingsFile(record);
  if (!DecodeSettings(record, got) && ColorCapable()) {
    AskColorMonitor();
  }
}

void EncodeSettings(uint8_t (&record)[kSettingsRecordSize]) {
  std::fill_n(record, kSettingsRecordSize, 0);
  PutInt16(record, kMarkerAt, 0);
  PutDate(record, kTodayAt, project.today);
  PutString(record, kReporterAt, project.reporterName);
  PutString(record, kProjectFileAt, project.projectFileName, kProjectFileRoom);
  PutString(record, kDataPathAt, project.dataPath);
  PutString(record, kCurrencyAt, project.currencySymbol);
  PutPrinterSetup(record, project.printerSetup);
  PutBool(record, kDayFirstAt, toolkit.dayFirst);
  PutBool(record, kReservedFlagAt, project.reservedSettingsFlag);
  std::copy_n(toolkit.colorSet, kRoleCount, record + kColorSetAt);
  std::copy_n(toolkit.monoSet, kRoleCount, record + kMonoSetAt);
  PutBool(record, kColorCapableAt, ColorCapable());
  PutBool(record, kColorOnAt, toolkit.colorOn);
  PutBool(record, kNameEachPageAt, project.nameEachPage);
}

int WriteSettings() {
  Record record;
  EncodeSettings(record);
  FileHandle file;
  int status = OpenFile(SettingsFilePath(), FileMode::create, file);
  if (status != 0) {
    return FileErrorNumber(status);
  }
  status = WriteFile(file, record, sizeof record);
  int closed = CloseFile(file);
  return FileErrorNumber(status != 0 ? status : closed);
}
