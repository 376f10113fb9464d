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
constexpr int16_t kLargestSetupCode = 255;

using Record = uint8_t[kSettingsRecordSize];

/// True when a page of the layout has room for the margins and some body lines.
bool UsablePageLayout(const PrinterSetup& setup) {
  return setup.pageWidth >= kMinPageWidth && setup.pageWidth <= kMaxPageWidth &&
         setup.topMargin >= 0 && setup.bottomMargin >= 0 &&
         setup.topMargin + setup.bottomMargin + kMinBodyLines <= setup.pageLength &&
         setup.pageLength <= kMaxPageLength;
}

/// A flag byte: 1 is true; 0, and any other byte, which the program never writes, false,
/// the default of every flag of the file.
bool FlagAt(const uint8_t* record, size_t at) {
  return record[at] == 1;
}

/// A string field with room for `room` characters, or the default when its length lies
/// beyond the room or its text holds a control character.
template <size_t N>
void TakeText(const uint8_t* record, size_t at, size_t room, BoundedString<N>& s,
              std::string_view fallback) {
  if (StoredStringIsClean(record, at, room)) {
    LoadString(record, at, s, room);
  } else {
    s.Set(fallback);
  }
}

PrinterSetup GetPrinterSetup(const uint8_t* record) {
  PrinterSetup setup;
  setup.pageWidth = LoadInt16(record, kPageWidthAt);
  setup.pageLength = LoadInt16(record, kPageLengthAt);
  setup.topMargin = LoadInt16(record, kTopMarginAt);
  setup.bottomMargin = LoadInt16(record, kBottomMarginAt);
  if (!UsablePageLayout(setup)) {
    setup = PrinterSetup{};
  }
  setup.useFormFeeds = FlagAt(record, kFormFeedsAt);
  setup.singleSheets = FlagAt(record, kSingleSheetsAt);
  int16_t count = LoadInt16(record, kSetupCountAt);
  setup.setupCount = count >= 0 && count <= static_cast<int16_t>(kSetupCodeCount) ? count : 0;
  for (size_t i = 0; i < kSetupCodeCount; ++i) {
    // A code of the setup string is a byte; those behind the count are kept as they are.
    int16_t code = LoadInt16(record, kSetupCodesAt + 2 * i);
    bool used = static_cast<int16_t>(i) < setup.setupCount;
    setup.setupCodes[i] = used && (code < 0 || code > kLargestSetupCode) ? 0 : code;
  }
  TakeText(record, kPrinterFileAt, 80, setup.printerFile, PrinterSetup{}.printerFile.View());
  return setup;
}

void PutPrinterSetup(uint8_t* record, const PrinterSetup& setup) {
  StoreInt16(record, kPageWidthAt, setup.pageWidth);
  StoreInt16(record, kPageLengthAt, setup.pageLength);
  StoreInt16(record, kTopMarginAt, setup.topMargin);
  StoreInt16(record, kBottomMarginAt, setup.bottomMargin);
  StoreBool(record, kFormFeedsAt, setup.useFormFeeds);
  StoreBool(record, kSingleSheetsAt, setup.singleSheets);
  StoreInt16(record, kSetupCountAt, setup.setupCount);
  for (size_t i = 0; i < kSetupCodeCount; ++i) {
    StoreInt16(record, kSetupCodesAt + 2 * i, setup.setupCodes[i]);
  }
  StoreString(record, kPrinterFileAt, setup.printerFile);
}

/// Takes every kept value from a valid record and chooses the colour mode: the stored
/// one on the hardware it was stored on, monochrome on other hardware.
void TakeRecord(const uint8_t* record) {
  TakeText(record, kReporterAt, 24, project.reporterName, "");
  TakeText(record, kProjectFileAt, kProjectFileRoom, project.projectFileName, "");
  TakeText(record, kDataPathAt, 80, project.dataPath, kDefaultDataPath);
  TakeText(record, kCurrencyAt, 2, project.currencySymbol, kDefaultCurrency);
  if (project.currencySymbol.Empty()) {
    project.currencySymbol.Set(kDefaultCurrency);  // no cost unit could be written without
  }
  project.printerSetup = GetPrinterSetup(record);
  toolkit.dayFirst = FlagAt(record, kDayFirstAt);
  project.reservedSettingsFlag = FlagAt(record, kReservedFlagAt);
  std::copy_n(record + kColorSetAt, kRoleCount, toolkit.colorSet);
  std::copy_n(record + kMonoSetAt, kRoleCount, toolkit.monoSet);
  project.nameEachPage = FlagAt(record, kNameEachPageAt);
  bool sameHardware = ColorCapable() == FlagAt(record, kColorCapableAt);
  SetColorMode(sameHardware && FlagAt(record, kColorOnAt));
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
  if (holdsRecord && LoadInt16(bytes, kMarkerAt) != kDataPathOnly) {
    TakeRecord(bytes);
    return true;
  }
  TakeDefaults();
  if (holdsRecord) {
    BoundedString<80> dataPath;
    TakeText(bytes, kDataPathAt, 80, dataPath, "");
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
  StoreInt16(record, kMarkerAt, 0);
  StoreDate(record, kTodayAt, project.today);
  StoreString(record, kReporterAt, project.reporterName);
  StoreString(record, kProjectFileAt, project.projectFileName, kProjectFileRoom);
  StoreString(record, kDataPathAt, project.dataPath);
  StoreString(record, kCurrencyAt, project.currencySymbol);
  PutPrinterSetup(record, project.printerSetup);
  StoreBool(record, kDayFirstAt, toolkit.dayFirst);
  StoreBool(record, kReservedFlagAt, project.reservedSettingsFlag);
  std::copy_n(toolkit.colorSet, kRoleCount, record + kColorSetAt);
  std::copy_n(toolkit.monoSet, kRoleCount, record + kMonoSetAt);
  StoreBool(record, kColorCapableAt, ColorCapable());
  StoreBool(record, kColorOnAt, toolkit.colorOn);
  StoreBool(record, kNameEachPageAt, project.nameEachPage);
}

int WriteSettings() {
  Record record;
  EncodeSettings(record);
  // Written beside the file and put in its place whole, so that the settings of the
  // last run stay as they were unless the new ones are all on the disk.
  TemporaryFile temp;
  int status = CreateTemporaryFile(SettingsFilePath(), temp);
  if (status == 0) {
    status = WriteFile(temp.file, record, sizeof record);
  }
  if (status == 0) {
    status = ReplaceWithTemporaryFile(temp, SettingsFilePath());
  }
  DiscardTemporaryFile(temp);
  return FileErrorNumber(status);
}
