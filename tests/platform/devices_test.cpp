/*
 * Runs the device layer on a headless platform, from DOS device names down to the spooler that is
 * started when a device closes. A test first installs a route for one device, then opens the
 * device, may ask whether it is ready, writes and closes. The calls give 0 on success or a failure
 * class, and what arrived is checked by reading host files below the platform's start directory.
 * The device table and the request to end are shared by the whole process, so a test that sets the
 * request puts it back to 0 when done.
 */
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/headless.h"

namespace {

class DevicesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return platform.startDir + "/" + name; }

  void Route(int device, const std::string& path, DeviceReadiness readiness,
             std::vector<std::string> spooler = {}, std::vector<std::string> raw = {}) {
    DeviceTable table = StandInDeviceTable(platform.startDir);
    table.routes[device] = {path, readiness, std::move(spooler), std::move(raw)};
    SetDeviceTable(table);
  }

  // Gives an empty string for a path that cannot be opened. On a FIFO the open waits for a writer
  // and the reads go on until the last writer has closed, so it must then run on a thread of its
  // own.
  static std::string Contents(const std::string& path) {
    std::string text;
    int fd = open(path.c_str(), O_RDONLY);
    char buffer[256];
    ssize_t n = 0;
    while (fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<size_t>(n));
    }
    if (fd >= 0) {
      close(fd);
    }
    return text;
  }

  HeadlessPlatform platform;
};

// The colon belongs to the name, so "LPT1" without it is unknown and gives -1. The serial ports
// follow the three printers, which puts COM1: at 3.
TEST_F(DevicesTest, DeviceNamesInEitherCase) {
  const struct {
    const char* name;
    int index;
  } cases[] = {{"LPT1:", 0},  {"lpt3:", 2}, {"Com1:", 3}, {"COM2:", 4},
               {"LPT4:", -1}, {"LPT1", -1}, {"PRN:", -1}, {"", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(DeviceIndex(c.name), c.index) << c.name;
  }
  DeviceHandle device;
  EXPECT_EQ(OpenDevice("PRN:", device), 2);
}

// The device is opened twice, and the second open must append: "A\r\n" and then "B" end up as
// "A\r\nB", with the line end kept byte for byte.
TEST_F(DevicesTest, StandInFilesCollectWhatIsWritten) {
  for (const auto& bytes : {std::string("A\r\n"), std::string("B")}) {
    DeviceHandle device;
    ASSERT_EQ(OpenDevice("LPT2:", device), 0);
    EXPECT_TRUE(DeviceReady(device));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(WriteDevice(device, data, bytes.size()), 0);
    EXPECT_EQ(CloseDevice(device), 0);
  }
  EXPECT_EQ(Contents(StandInDeviceTable(platform.startDir).routes[1].hostPath), "A\r\nB");
}

TEST_F(DevicesTest, AFifoStandInPassesTheOutputToItsReader) {
  const std::string fifo = Path("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Route(3, fifo, DeviceReadiness::always);
  std::string received;
  // Opening a FIFO waits for the other end, so the reader and OpenDevice have to run at the same
  // time; on one thread the first open would never return.
  std::thread reader([&] { received = Contents(fifo); });
  DeviceHandle device;
  ASSERT_EQ(OpenDevice("COM1:", device), 0);
  EXPECT_TRUE(DeviceReady(device));
  const std::string text = "report\r\n";
  EXPECT_EQ(WriteDevice(device, reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
  EXPECT_EQ(CloseDevice(device), 0);
  // The thread fills the string, so it must be joined before the comparison. It ends once
  // CloseDevice has closed the writing end and the reader sees end of file.
  reader.join();
  EXPECT_EQ(received, text);
}

TEST_F(DevicesTest, PortsThatGiveNoStatusAreNotReady) {
  const std::string notAPort = Path("plain");
  close(open(notAPort.c_str(), O_CREAT | O_WRONLY, 0600));
  // A plain file opens like a port but cannot answer a status query of either kind, so the open
  // works and only the readiness check fails.
  for (DeviceReadiness readiness : {DeviceReadiness::printerPort, DeviceReadiness::serialPort}) {
    Route(0, notAPort, readiness);
    DeviceHandle device;
    ASSERT_EQ(OpenDevice("LPT1:", device), 0);
    EXPECT_FALSE(DeviceReady(device));
    (void)CloseDevice(device);
  }
}

// The open succeeds although the host path does not exist; the absence shows up first in
// DeviceReady.
TEST_F(DevicesTest, AMissingDeviceWithoutSpoolerIsNotReady) {
  Route(0, Path("absent"), DeviceReadiness::printerPort);
  DeviceHandle device;
  ASSERT_EQ(OpenDevice("LPT1:", device), 0);
  EXPECT_FALSE(DeviceReady(device));
}

TEST_F(DevicesTest, TheSpoolerGetsTheCollectedOutputWhenTheDeviceCloses) {
  struct Case {
    std::vector<std::string> spooler;
    bool ready;
    int closed;
  };
  const std::string spooled = Path("spooled");
  // Readiness depends on whether the spooler program can be found, not on how it ends: "false"
  // exists and counts as ready, yet its exit status turns the close into class 5. A program that
  // does not exist is not ready, but the write is still collected and only the close fails.
  const Case cases[] = {
      {{"tee", spooled}, true, 0},
      {{"false"}, true, 5},
      {{"no-such-spooler-program"}, false, 5},
  };
  for (const Case& c : cases) {
    Route(0, Path("absent"), DeviceReadiness::printerPort, c.spooler);
    DeviceHandle device;
    ASSERT_EQ(OpenDevice("LPT1:", device), 0);
    EXPECT_EQ(DeviceReady(device), c.ready) << c.spooler[0];
    EXPECT_EQ(WriteDevice(device, reinterpret_cast<const uint8_t*>("page\f"), 5), 0);
    EXPECT_EQ(CloseDevice(device), c.closed) << c.spooler[0];
  }
  EXPECT_EQ(Contents(spooled), "page\f");
}

// A raw job is the spooler's command with the route's raw arguments after it; a text job
// the command alone. What the spooler says on its standard error about a job it refuses
// is kept as one line of printable ASCII, and forgotten with the next job it takes.
TEST_F(DevicesTest, TheSpoolerIsToldARawJobAndItsRefusalIsKept) {
  const std::string words = Path("words");
  // Records its arguments in the words file, then drains its input so that the job is taken in
  // full before it decides. Any first argument but "refuse" ends with 0; "refuse" prints the
  // message on standard error and ends with 1.
  const std::string script = "echo \"$*\" >" + words +
                             "; cat >/dev/null; [ \"$1\" = refuse ] || exit 0;"
                             " printf 'lp: Error -\\tno\\n\\303\\251 queue  \\n' >&2; exit 1";
  struct Case {
    bool raw;
    const char* first;
    const char* arguments;
    int closed;
    const char* refusal;
  };
  const Case cases[] = {
      {false, "take", "take", 0, ""},
      {true, "take", "take -o raw", 0, ""},
      {true, "refuse", "refuse -o raw", 5, "lp: Error - no ?? queue"},
      {false, "take", "take", 0, ""},
  };
  for (const Case& c : cases) {
    // The word after the script becomes $0 of the shell, so a second "sh" fills that place and
    // "$*" starts with the case's own first word.
    Route(0, Path("absent"), DeviceReadiness::printerPort, {"sh", "-c", script, "sh", c.first},
          {"-o", "raw"});
    DeviceHandle device;
    ASSERT_EQ(OpenDevice("LPT1:", device), 0);
    device.raw = c.raw;
    EXPECT_EQ(WriteDevice(device, reinterpret_cast<const uint8_t*>("page\f"), 5), 0);
    EXPECT_EQ(CloseDevice(device), c.closed) << c.arguments;
    EXPECT_EQ(Contents(words), std::string(c.arguments) + "\n");
    EXPECT_EQ(SpoolerRefusal(), c.refusal) << c.arguments;
  }
}

}  // namespace

// A device that takes output slowly or not at all never keeps a request to end the
// program waiting: the write, or the spooler's run, gives up with class 5.
TEST_F(DevicesTest, ARequestToEndGivesUpOnADeviceThatTakesNothing) {
  ASSERT_EQ(mkfifo(Path("SLOW").c_str(), 0644), 0);
  // Without O_NONBLOCK this open would wait for a writer. Holding the reading end open lets the
  // device open at once and keeps its write from failing on a broken pipe.
  int reader = open(Path("SLOW").c_str(), O_RDONLY | O_NONBLOCK);  // never reads
  ASSERT_GE(reader, 0);
  Route(0, Path("SLOW"), DeviceReadiness::always);
  DeviceHandle device;
  ASSERT_EQ(OpenDevice("LPT1:", device), 0);
  const std::string bytes(1 << 20, 'x');  // far more than the pipe holds
  std::thread request([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    SetEndRequest(SIGTERM);
  });
  EXPECT_EQ(WriteDevice(device, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 5);
  request.join();
  EXPECT_EQ(CloseDevice(device), 0);
  close(reader);
  // The request outlives the test, so it is taken back here; left set, it could make later device
  // calls give up.
  SetEndRequest(0);
}

TEST_F(DevicesTest, ARequestToEndLeavesASlowSpoolerToFinishAlone) {
  Route(0, Path("absent"), DeviceReadiness::printerPort, {"sleep", "2"});
  DeviceHandle device;
  ASSERT_EQ(OpenDevice("LPT1:", device), 0);
  // The write only collects the byte. The spooler runs in CloseDevice, where "sleep 2" would take
  // two seconds but the request after 200 ms ends the wait with class 5.
  ASSERT_EQ(WriteDevice(device, reinterpret_cast<const uint8_t*>("x"), 1), 0);
  std::thread request([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    SetEndRequest(SIGTERM);
  });
  EXPECT_EQ(CloseDevice(device), 5);
  request.join();
  SetEndRequest(0);
}
