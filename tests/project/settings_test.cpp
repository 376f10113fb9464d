/*
 * Checks how a settings record travels between the global `project` and `toolkit` state and the
 * settings file in the start directory. Most tests take the hand-written record of `Fixture`,
 * change some bytes, put it on disk and call `ReadSettings`, then compare the globals with the
 * stored values or the defaults. Others go through `WriteSettings` and look at the bytes, or read
 * them back. The globals outlive a read, so a test that loads more than once calls `Restart` in
 * between, or old values could pass for loaded ones. Simulated hardware and queued keys must be
 * set before `ReadSettings`, which may ask about the monitor.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "project/project.h"
#include "support/file_systems.h"
#include "support/screen_test.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites bytes in place and never grows the record, so `at` plus the number of bytes must stay
// within its size; nothing here checks that.
void PutBytes(Bytes& record, size_t at, std::initializer_list<uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
}

// Stores a length byte and then the characters, without clearing what follows. A shorter text put
// over a longer one leaves the old tail: "" at 56 changes just the length byte to 0, and the
// characters of C:\PLANS stay behind it.
void PutText(Bytes& record, size_t at, std::string_view text) {
  record[at] = static_cast<uint8_t>(text.size());
  std::copy(text.begin(), text.end(), record.begin() + static_cast<std::ptrdiff_t>(at) + 1);
}

// No value occurs twice, so a table loaded one place off, or mixed up with the other table, does
// not compare equal.
const uint8_t kStoredColors[kRoleCount] = {0x1E, 0x2F, 0x30, 0x4E, 0x5A, 0x6B, 0x7C, 0x01, 0x02,
                                           0x03, 0x04, 0x05, 0x06, 0x8F, 0x9A, 0xAB, 0xBC};
const uint8_t kStoredMono[kRoleCount] = {0x07, 0x70, 0x0F, 0x78, 0x01, 0x09, 0x07, 0x70, 0x0F,
                                         0x78, 0x01, 0x09, 0x07, 0x70, 0x0F, 0x78, 0x87};

/// A settings record written by hand, field by field at its offset: what a run on colour
/// hardware in colour mode leaves behind on 5 March 1986.
Bytes Fixture() {
  // Bytes that no line below sets stay 0, among them the unused room behind each text. The
  // byte-for-byte test compares these gaps too, so the writer has to produce zeros there.
  Bytes r(kSettingsRecordSize, 0);
  PutBytes(r, 0, {0x00, 0x00});    // marker
  PutBytes(r, 2, {3, 5, 86, 0});   // today when written
  PutText(r, 6, "Ann Lee");        // reporterName
  PutText(r, 32, "PLANNING.DAT");  // projectFileName, 12 characters
  PutText(r, 56, "C:\\PLANS");     // dataPath
  PutText(r, 138, "DM");           // currencySymbol
  // Numbers of 16 bits are stored low byte first: 0x84, 0x00 is 132.
  PutBytes(r, 142, {0x84, 0x00});  // pageWidth 132
  PutBytes(r, 144, {0x58, 0x00});  // pageLength 88
  PutBytes(r, 146, {0x02, 0x00});  // topMargin 2
  PutBytes(r, 148, {0x04, 0x00});  // bottomMargin 4
  PutBytes(r, 150, {1, 0, 1, 1});  // form feeds, single sheets, dayFirst, reserved
  PutBytes(r, 154, {0x02, 0x00});  // setupCount 2
  // Five of the eight codes: 27, 64, 0, 0x1234 and -2 (0xFE, 0xFF). The count is 2, so the last
  // two lie beyond the codes in use and show that these slots are carried along as well.
  PutBytes(r, 156, {27, 0, 64, 0, 0, 0, 0x34, 0x12, 0xFE, 0xFF});  // setupCodes
  PutText(r, 172, "LPT2:");                                        // printerFile
  std::copy_n(kStoredColors, kRoleCount, r.begin() + 254);
  std::copy_n(kStoredMono, kRoleCount, r.begin() + 272);
  PutBytes(r, 290, {1, 1, 1});  // colorCapable, colorOn, nameEachPage
  return r;
}

// Copied into a vector so that a comparison looks at the contents; two plain arrays would be
// compared by address.
Bytes Active() {
  return Bytes(toolkit.activeColors, toolkit.activeColors + kRoleCount);
}

Bytes Table(const uint8_t* set) {
  return Bytes(set, set + kRoleCount);
}

}  // namespace

class SettingsFile : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ResetProject();
  }

  /// Everything but the screen and the start directory back to a fresh program start.
  void Restart() {
    // The settings file survives, which lets a test write, restart and read back. The simulated
    // screen also keeps its recorded sounds and its `colorCapable` value, so a test that depends
    // on them sets them again itself.
    ResetToolkit();
    InitToolkitState();
    ResetProject();
  }

  fs::path SettingsPath() const { return fs::path(screen.startDir) / kSettingsFileName; }

  // Binary mode keeps a 0x0A byte from being translated on Windows, and truncation removes the
  // tail of a longer earlier file. The stream closes on return, so the bytes are written out
  // before `ReadSettings` opens the file.
  void WriteBytes(const Bytes& bytes) {
    std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // A file that cannot be opened gives an empty vector, so a missing file shows up as a difference
  // in size or content.
  Bytes FileBytes() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  /// The values of a start without a usable settings file, apart from the colour mode.
  void ExpectDefaults(std::string_view dataPath = "B:\\") {
    EXPECT_TRUE(project.reporterName.Empty());
    EXPECT_TRUE(project.projectFileName.Empty());
    EXPECT_EQ(project.dataPath, dataPath);
    EXPECT_EQ(project.currencySymbol, "$");
    const PrinterSetup& p = project.printerSetup;
    EXPECT_EQ(p.printerFile, "LPT1:");
    EXPECT_EQ(p.pageWidth, 79);
    EXPECT_EQ(p.pageLength, 66);
    EXPECT_EQ(p.topMargin, 3);
    EXPECT_EQ(p.bottomMargin, 3);
    EXPECT_FALSE(p.useFormFeeds);
    EXPECT_FALSE(p.singleSheets);
    EXPECT_EQ(p.setupCount, 0);
    EXPECT_FALSE(toolkit.dayFirst);
    EXPECT_FALSE(project.nameEachPage);
    EXPECT_FALSE(project.reservedSettingsFlag);
    EXPECT_EQ(Table(toolkit.colorSet), Table(kDefaultColorSet));
    EXPECT_EQ(Table(toolkit.monoSet), Table(kDefaultMonoSet));
  }

  // Compares with whatever `monoSet` holds now, default or loaded, so it checks that the flag and
  // the active table agree. Tests that care which table was loaded compare `monoSet` separately.
  void ExpectMonochrome() {
    EXPECT_FALSE(toolkit.colorOn);
    EXPECT_EQ(Active(), Table(toolkit.monoSet));
  }
};

TEST_F(SettingsFile, EveryFieldOfARecordIsTaken) {
  WriteBytes(Fixture());
  ReadSettings();
  EXPECT_EQ(Sounds(), 0);  // a valid file asks nothing
  EXPECT_EQ(project.reporterName, "Ann Lee");
  EXPECT_EQ(project.projectFileName, "PLANNING.DAT");
  EXPECT_EQ(project.dataPath, "C:\\PLANS");
  EXPECT_EQ(project.currencySymbol, "DM");
  const PrinterSetup& p = project.printerSetup;
  EXPECT_EQ(p.pageWidth, 132);
  EXPECT_EQ(p.pageLength, 88);
  EXPECT_EQ(p.topMargin, 2);
  EXPECT_EQ(p.bottomMargin, 4);
  EXPECT_TRUE(p.useFormFeeds);
  EXPECT_FALSE(p.singleSheets);
  EXPECT_EQ(p.setupCount, 2);
  const int16_t codes[8] = {27, 64, 0, 0x1234, -2, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(p.setupCodes[i], codes[i]) << i;
  }
  EXPECT_EQ(p.printerFile, "LPT2:");
  EXPECT_TRUE(toolkit.dayFirst);
  EXPECT_TRUE(project.reservedSettingsFlag);
  EXPECT_TRUE(project.nameEachPage);
  EXPECT_EQ(Table(toolkit.colorSet), Table(kStoredColors));
  EXPECT_EQ(Table(toolkit.monoSet), Table(kStoredMono));
  EXPECT_TRUE(toolkit.colorOn);
  EXPECT_EQ(Active(), Table(kStoredColors));
  // Today comes from the clock, never from the file.
  EXPECT_EQ(project.today, Date{});
}

TEST_F(SettingsFile, ARecordIsWrittenBackByteForByte) {
  WriteBytes(Fixture());
  ReadSettings();
  // Removed so that the bytes compared below can come only from `WriteSettings`.
  std::filesystem::remove(SettingsPath());
  // Reading leaves `today` empty, so the date has to be set again to match bytes 2 to 5 of the
  // fixture.
  project.today = Date{3, 5, 86, 0};
  ASSERT_EQ(WriteSettings(), 0);
  EXPECT_EQ(FileBytes(), Fixture());

  // The buffer starts uninitialized, so the match also needs `EncodeSettings` to fill the gaps
  // between the fields.
  uint8_t encoded[kSettingsRecordSize];
  EncodeSettings(encoded);
  EXPECT_EQ(Bytes(encoded, encoded + kSettingsRecordSize), Fixture());
}

TEST_F(SettingsFile, TheStoredModeReturnsOnTheSameHardware) {
  Bytes record = Fixture();
  // Byte 290 still says the record comes from colour hardware; just the chosen mode differs. The
  // colour table must be loaded although it is not the active one.
  record[291] = 0;  // colorOn false
  WriteBytes(record);
  ReadSettings();
  EXPECT_EQ(Sounds(), 0);
  ExpectMonochrome();
  EXPECT_EQ(Table(toolkit.colorSet), Table(kStoredColors));
}

TEST_F(SettingsFile, OtherHardwareStartsInMonochromeWithBothTablesKept) {
  struct Case {
    bool storedCapable;
    bool nowCapable;
  };
  // A mismatch in either direction overrules the stored `colorOn`, which is 1 in both records.
  // Even a screen that can now show colour starts in monochrome, and without a question.
  const Case cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    Restart();
    Bytes record = Fixture();
    record[290] = c.storedCapable ? 1 : 0;
    WriteBytes(record);
    screen.colorCapable = c.nowCapable;
    ReadSettings();
    EXPECT_EQ(Sounds(), 0);
    ExpectMonochrome();
    EXPECT_EQ(Table(toolkit.colorSet), Table(kStoredColors));
    EXPECT_EQ(Table(toolkit.monoSet), Table(kStoredMono));

    // Written on this hardware, the tables go on to the next file.
    ASSERT_EQ(WriteSettings(), 0);
    Bytes written = FileBytes();
    // Stops here on a short file, since the lines below index up to byte 291.
    ASSERT_EQ(written.size(), static_cast<size_t>(kSettingsRecordSize));
    EXPECT_TRUE(std::equal(kStoredColors, kStoredColors + kRoleCount, written.begin() + 254));
    EXPECT_TRUE(std::equal(kStoredMono, kStoredMono + kRoleCount, written.begin() + 272));
    EXPECT_EQ(written[290], c.nowCapable ? 1 : 0);
    EXPECT_EQ(written[291], 0);
  }
}

TEST_F(SettingsFile, AFirstRunAsksOnceAndTheChosenModeReturns) {
  struct Case {
    std::string answer;
    bool colorOn;
  };
  // Esc and Enter count as "no", so monochrome is the result unless colour is chosen.
  const Case cases[] = {{"y", true}, {"N", false}, {keys::Esc, false}, {keys::Enter, false}};
  for (const Case& c : cases) {
    Restart();
    // The pass before this one wrote a settings file; with it in place the question would not come
    // again.
    std::filesystem::remove(SettingsPath());
    screen.sounds.clear();
    Keys(c.answer);
    ReadSettings();
    EXPECT_EQ(screen.RowText(20), "Are you using a color monitor?");
    EXPECT_EQ(screen.RowText(21), "Press \"y\" or \"n\"");
    EXPECT_EQ(screen.RowText(23), "Color monitor setup");
    EXPECT_EQ(ErrorBeeps(), 1);
    EXPECT_EQ(toolkit.colorOn, c.colorOn);
    EXPECT_EQ(Active(), Table(c.colorOn ? kDefaultColorSet : kDefaultMonoSet));
    ExpectDefaults();

    // The start-up form's choices go into the file; today does not come back.
    project.currencySymbol.Set("E");
    toolkit.dayFirst = true;
    project.today = Date{7, 8, 86, 0};
    ASSERT_EQ(WriteSettings(), 0);
    // Wipes the values set above, so that what the second read shows comes from the file. No key
    // is queued for that read, as no question is expected.
    Restart();
    screen.sounds.clear();
    ReadSettings();
    EXPECT_EQ(Sounds(), 0) << "asked again";
    EXPECT_EQ(toolkit.colorOn, c.colorOn);
    EXPECT_EQ(project.currencySymbol, "E");
    EXPECT_TRUE(toolkit.dayFirst);
    EXPECT_EQ(project.today, Date{});
  }
}

TEST_F(SettingsFile, MonochromeHardwareWithoutAFileAsksNothing) {
  screen.colorCapable = false;
  ReadSettings();
  EXPECT_EQ(Sounds(), 0);
  EXPECT_EQ(screen.RowText(20), "");
  ExpectDefaults();
  ExpectMonochrome();
}

// The rest of the record is valid and differs from the defaults, so a field taken by mistake would
// show. An empty path falls back to the default one.
TEST_F(SettingsFile, AMarkerOfMinusOneGivesOnlyTheDataPath) {
  struct Case {
    std::string_view dataPath;
    std::string_view expected;
  };
  const Case cases[] = {{"C:\\PLANS", "C:\\PLANS"}, {"", "B:\\"}};
  for (const Case& c : cases) {
    Restart();
    Bytes record = Fixture();
    PutBytes(record, 0, {0xFF, 0xFF});
    PutText(record, 56, c.dataPath);
    WriteBytes(record);
    Keys("n");
    ReadSettings();
    ExpectDefaults(c.expected);
    ExpectMonochrome();
  }
}

TEST_F(SettingsFile, AFileWithoutARecordGivesTheDefaults) {
  // Without colour hardware no monitor question comes up, so the loop needs no keys. `Restart`
  // leaves this setting alone, and it holds for all the files below.
  screen.colorCapable = false;
  Bytes almost = Fixture();
  // One byte short is enough to refuse the record. With a marker of -1 even the data path is
  // dropped, although its bytes are all there.
  almost.pop_back();
  Bytes almostMinusOne = almost;
  PutBytes(almostMinusOne, 0, {0xFF, 0xFF});
  const Bytes files[] = {{}, {0x00}, almost, almostMinusOne};
  for (const Bytes& bytes : files) {
    Restart();
    WriteBytes(bytes);
    ReadSettings();
    ExpectDefaults();
    ExpectMonochrome();
  }

  // A directory where the file should be cannot be read either.
  Restart();
  // The loop left a regular file under this name, and a directory cannot be created over it.
  std::filesystem::remove(SettingsPath());
  std::filesystem::create_directory(SettingsPath());
  ReadSettings();
  ExpectDefaults();
}

TEST_F(SettingsFile, BytesAfterTheRecordAreNotRead) {
  Bytes longer = Fixture();
  longer.insert(longer.end(), 100, 0xFF);
  WriteBytes(longer);
  ReadSettings();
  EXPECT_EQ(project.reporterName, "Ann Lee");
  EXPECT_TRUE(toolkit.colorOn);
}

TEST_F(SettingsFile, AValueTheProgramCannotWriteTakesItsDefault) {
  struct Case {
    const char* what;
    void (*change)(Bytes&);
    bool (*isDefault)();
  };
  // Each case spoils one value of an otherwise valid record. The text lengths 25, 24, 81 and 3 are
  // one more than the field takes; 23 characters, for example, fill the project file name from
  // byte 33 up to the data path at 56.
  const Case cases[] = {
      {"reporter name length 25", [](Bytes& r) { r[6] = 25; },
       [] { return project.reporterName.Empty(); }},
      {"escape in the reporter name", [](Bytes& r) { PutText(r, 6, "\x1b[2J"); },
       [] { return project.reporterName.Empty(); }},
      {"project file name length 24", [](Bytes& r) { r[32] = 24; },
       [] { return project.projectFileName.Empty(); }},
      {"data path length 81", [](Bytes& r) { r[56] = 81; },
       [] { return project.dataPath == "B:\\"; }},
      {"line feed in the data path", [](Bytes& r) { PutText(r, 56, "C:\n"); },
       [] { return project.dataPath == "B:\\"; }},
      {"currency length 3", [](Bytes& r) { r[138] = 3; },
       [] { return project.currencySymbol == "$"; }},
      {"bell as the currency", [](Bytes& r) { PutText(r, 138, "\a"); },
       [] { return project.currencySymbol == "$"; }},
      {"printer file length 200", [](Bytes& r) { r[172] = 200; },
       [] { return project.printerSetup.printerFile == "LPT1:"; }},
      {"NUL in the printer file", [](Bytes& r) { PutText(r, 172, std::string("LP\0T", 4)); },
       [] { return project.printerSetup.printerFile == "LPT1:"; }},
      {"form feeds byte 2", [](Bytes& r) { r[150] = 2; },
       [] { return !project.printerSetup.useFormFeeds; }},
      {"single sheets byte 255", [](Bytes& r) { r[151] = 255; },
       [] { return !project.printerSetup.singleSheets; }},
      {"day first byte 7", [](Bytes& r) { r[152] = 7; }, [] { return !toolkit.dayFirst; }},
      {"name each page byte 9", [](Bytes& r) { r[292] = 9; }, [] { return !project.nameEachPage; }},
      {"colour mode byte 3", [](Bytes& r) { r[291] = 3; }, [] { return !toolkit.colorOn; }},
      {"setup count 9",
       [](Bytes& r) {
         PutBytes(r, 154, {9, 0});
       },
       [] { return project.printerSetup.setupCount == 0; }},
      {"setup count -1",
       [](Bytes& r) {
         PutBytes(r, 154, {0xFF, 0xFF});
       },
       [] { return project.printerSetup.setupCount == 0; }},
      {"setup code 256",
       [](Bytes& r) {
         // Low byte first, 0 and 1 make 256, one more than a byte can hold. The code is in use, as
         // the count is 2; the fixture's 0x1234 lies beyond the count and is kept.
         PutBytes(r, 156, {0, 1});
       },
       [] { return project.printerSetup.setupCodes[0] == 0; }},
      {"setup code -1",
       [](Bytes& r) {
         PutBytes(r, 158, {0xFF, 0xFF});
       },
       [] { return project.printerSetup.setupCodes[1] == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Bytes record = Fixture();
    c.change(record);
    WriteBytes(record);
    ReadSettings();
    EXPECT_TRUE(c.isDefault());
  }
}

// The counterpart of the refusals above: a character over 0x7F is no control character and is
// taken, and 24 characters are the longest reporter name.
TEST_F(SettingsFile, CodePageCharactersAndFullFieldsAreTaken) {
  Bytes record = Fixture();
  PutText(record, 138, "\x9C");
  PutText(record, 6, std::string(24, 'R'));
  WriteBytes(record);
  ReadSettings();
  EXPECT_EQ(project.currencySymbol, "\x9C");
  EXPECT_EQ(project.reporterName, std::string(24, 'R'));
}

TEST_F(SettingsFile, AProjectFileNameIsKeptUpToItsRoom) {
  struct Case {
    std::string_view name;
    std::string_view expected;
  };
  // The second name has 26 characters and the field holds 23, so it loses "DAT" and keeps the dot.
  // The write still reports success.
  const Case cases[] = {
      {"ABCDEFGH.DAT", "ABCDEFGH.DAT"},
      {"C:\\PLANS\\1987\\ABCDEFGH.DAT", "C:\\PLANS\\1987\\ABCDEFGH."},
  };
  for (const Case& c : cases) {
    Restart();
    project.projectFileName.Set(c.name);
    ASSERT_EQ(WriteSettings(), 0);
    Restart();
    ReadSettings();
    EXPECT_EQ(project.projectFileName, c.expected);
  }
}

TEST_F(SettingsFile, APrinterSetupIsCheckedBeforeUse) {
  struct Case {
    int16_t setupCount;
    int16_t width, length, top, bottom;  // as stored
    int16_t expectedCount;
    bool layoutKept;
  };
  // Width, length and margins stand or fall together, while the setup count is judged apart from
  // them. Body lines are the length less both margins: 17 - 3 - 2 = 12 is accepted, 16 - 3 - 2 =
  // 11 is not. The margin of -1 would leave plenty of lines, so it must be refused for its sign.
  const Case cases[] = {
      {8, 79, 17, 3, 2, 8, true},     // the smallest page with 12 body lines
      {9, 218, 255, 0, 0, 0, true},   // the widest and longest page; no such setup count
      {-1, 78, 66, 3, 3, 0, false},   // too narrow
      {2, 219, 66, 3, 3, 2, false},   // too wide
      {2, 132, 256, 3, 3, 2, false},  // too long
      {2, 132, 16, 3, 2, 2, false},   // no room for 12 body lines
      {2, 132, 66, -1, 3, 2, false},  // negative margin
      {2, 132, 0, 0, 0, 2, false},    // no page at all
      {30000, 132, 66, 3, 3, 0, true},
  };
  for (const Case& c : cases) {
    Restart();
    Bytes record = Fixture();
    // Splits a value low byte first, negative ones included: 256 becomes 0x00, 0x01 and -1 becomes
    // 0xFF, 0xFF.
    auto put16 = [&](size_t at, int16_t v) {
      PutBytes(record, at, {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)});
    };
    put16(142, c.width);
    put16(144, c.length);
    put16(146, c.top);
    put16(148, c.bottom);
    put16(154, c.setupCount);
    WriteBytes(record);
    ReadSettings();
    const PrinterSetup& p = project.printerSetup;
    EXPECT_EQ(p.setupCount, c.expectedCount) << c.setupCount;
    if (c.layoutKept) {
      EXPECT_EQ(p.pageWidth, c.width);
      EXPECT_EQ(p.pageLength, c.length);
      EXPECT_EQ(p.topMargin, c.top);
      EXPECT_EQ(p.bottomMargin, c.bottom);
    } else {
      // One bad value brings back all four defaults, even where the other three were in range.
      EXPECT_EQ(p.pageWidth, 79) << c.width << " " << c.length;
      EXPECT_EQ(p.pageLength, 66);
      EXPECT_EQ(p.topMargin, 3);
      EXPECT_EQ(p.bottomMargin, 3);
    }
    // The rest of the printer setup is taken as stored.
    EXPECT_EQ(p.printerFile, "LPT2:");
    EXPECT_TRUE(p.useFormFeeds);
  }
}

TEST_F(SettingsFile, ADirectoryWhereTheFileShouldBeStopsTheWrite) {
  std::filesystem::create_directory(SettingsPath());
  // The result differs from the 16 of the read-only case below, so a caller can tell the two
  // failures apart.
  EXPECT_EQ(WriteSettings(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
}

TEST_F(SettingsFile, AReadOnlyStartDirectoryStopsTheWrite) {
  {
    // The inner braces end the life of `locked` before the directory is looked at again. The
    // failed write must not leave even an empty file behind.
    ReadOnlyDirectory locked(screen.startDir);
    EXPECT_EQ(WriteSettings(), 16);
  }
  EXPECT_FALSE(fs::exists(SettingsPath()));
}
