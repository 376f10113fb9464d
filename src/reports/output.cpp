// The output channel of a report: the preview console on the screen, a printer or serial
// device, or a ".TXT" file in the data directory that never replaces an existing one.
#include <algorithm>
#include <string>

#include "files/files.h"
#include "reports/reports.h"

namespace {

OutputChannel& Channel() {
  return reportOutput.channel;
}

void DrawConsoleRow(int row) {
  uint8_t attrs[kScreenCols];
  for (uint8_t& attr : attrs) {
    attr = toolkit.activeColors[roleNormal];
  }
  WriteCells(Channel().console.chars[row], attrs, 0, row, kScreenCols);
}

/// The cursor goes down a row; past the last row the screen scrolls up by one.
void ConsoleLineFeed() {
  PreviewConsole& console = Channel().console;
  console.wrapPending = false;
  if (console.row < kScreenRows - 1) {
    ++console.row;
    return;
  }
  for (int row = 0; row + 1 < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      console.chars[row][col] = console.chars[row + 1][col];
    }
  }
  for (uint8_t& ch : console.chars[kScreenRows - 1]) {
    ch = ' ';
  }
  for (int row = 0; row < kScreenRows; ++row) {
    DrawConsoleRow(row);
  }
}

/// One character at the cursor. A character in the last column leaves the cursor there
/// until the next character, which runs on into the next row; a line end in between
/// starts no extra row.
void ConsolePut(uint8_t ch) {
  PreviewConsole& console = Channel().console;
  if (ch == '\r') {
    console.col = 0;
    console.wrapPending = false;
    return;
  }
  if (ch == '\n') {
    ConsoleLineFeed();
    return;
  }
  if (console.wrapPending) {
    console.col = 0;
    ConsoleLineFeed();
  }
  console.chars[console.row][console.col] = ch;
  uint8_t attr = toolkit.activeColors[roleNormal];
  WriteCells(&ch, &attr, console.col, console.row, 1);
  if (console.col == kScreenCols - 1) {
    console.wrapPending = true;
  } else {
    ++console.col;
  }
}

/// Keeps the first write failure for the page writer.
void NoteWriteStatus(int status) {
  OutputChannel& channel = Channel();
  if (channel.status == 0) {
    channel.status = status;
  }
}

/// Writes the output the file has collected.
void WritePending() {
  OutputChannel& channel = Channel();
  if (channel.pendingCount == 0) {
    return;
  }
  NoteWriteStatus(WriteFile(channel.file, channel.pending, channel.pendingCount));
  channel.pendingCount = 0;
}

/// Adds bytes to the file's collected output, writing it first when they do not fit.
void CollectForFile(const uint8_t* data, size_t size) {
  OutputChannel& channel = Channel();
  if (channel.pendingCount + size > kFileBufferSize) {
    WritePending();
  }
  if (size > kFileBufferSize) {
    NoteWriteStatus(WriteFile(channel.file, data, size));
    return;
  }
  std::copy(data, data + size, channel.pending + channel.pendingCount);
  channel.pendingCount += size;
}

void WriteToChannel(std::string_view bytes) {
  OutputChannel& channel = Channel();
  if (reportOutput.previewMode) {
    for (char ch : bytes) {
      ConsolePut(static_cast<uint8_t>(ch));
    }
    SetCursor(channel.console.col, channel.console.row);
    return;
  }
  if (!reportOutput.outputOpen || bytes.empty()) {
    return;
  }
  if (channel.memory != nullptr) {
    channel.memory->append(bytes);
    return;
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (channel.toDevice) {
    NoteWriteStatus(WriteDevice(channel.device, data, bytes.size()));
  } else {
    CollectForFile(data, bytes.size());
  }
}

void Abort(int16_t error) {
  reportOutput.outputError = error;
  reportOutput.abortRequested = true;
}

bool OpenDeviceChannel(std::string_view name) {
  OutputChannel& channel = Channel();
  channel.toDevice = true;
  int status = OpenDevice(name, channel.device);
  if (status != 0) {
    Abort(static_cast<int16_t>(status));
    return false;
  }
  if (!DeviceReady(channel.device)) {
    (void)CloseDevice(channel.device);
    toolkit.errorText.Set("E9-Printer not ready");
    reportOutput.abortRequested = true;
    return false;
  }
  // Codes of a setup string are for the printer itself: the spooler must pass them on.
  channel.device.raw = project.printerSetup.setupCount > 0;
  return true;
}

/// The file is the data drive followed by the name, in that drive's current directory.
bool OpenFileChannel(std::string_view name) {
  std::string fullName = project.dataPath.Str().substr(0, 2);
  fullName.append(name);
  int status = OpenFileOutput(fullName, FileMode::createNew);
  if (status != 0) {
    Abort(static_cast<int16_t>(FileErrorNumber(status)));
    return false;
  }
  return true;
}

}  // namespace

bool IsDeviceName(std::string_view name) {
  return !name.empty() && name.back() == ':';
}

void StartPreviewConsole() {
  OutputChannel& channel = Channel();
  channel.console = PreviewConsole{};
  for (auto& row : channel.console.chars) {
    for (uint8_t& ch : row) {
      ch = ' ';
    }
  }
  reportOutput.outputOpen = false;
  reportOutput.previewMode = true;
}

bool OpenOutputChannel() {
  OutputChannel& channel = Channel();
  channel.status = 0;
  std::string_view name = project.printerSetup.printerFile.View();
  bool opened = IsDeviceName(name) ? OpenDeviceChannel(name) : OpenFileChannel(name);
  reportOutput.outputOpen = opened;
  return opened;
}

void CloseOutputChannel() {
  OutputChannel& channel = Channel();
  reportOutput.previewMode = false;
  if (!reportOutput.outputOpen) {
    return;
  }
  reportOutput.outputOpen = false;
  if (channel.memory != nullptr) {
    return;
  }
  if (!channel.toDevice) {
    WritePending();
  }
  int closed = channel.toDevice ? CloseDevice(channel.device) : CloseFile(channel.file, true);
  if (reportOutput.outputError == 0 && channel.status != 0) {
    reportOutput.outputError = static_cast<int16_t>(FileErrorNumber(channel.status));
  } else if (reportOutput.outputError == 0 && closed != 0) {
    if (channel.toDevice) {
      // A device that does not take what was sent (a spooler that refuses the job) is a
      // printer that was not ready: the user must not think the report was printed, and
      // sees why the spooler refused it.
      toolkit.errorText.Set("E9-Printer not ready");
      toolkit.errorDetail.Set(SpoolerRefusal());
    } else {
      reportOutput.outputError = static_cast<int16_t>(FileErrorNumber(closed));
    }
  }
  channel.status = 0;
  // A file cut short by a full or failing disk would look like a whole report.
  if (!channel.toDevice && reportOutput.outputError != 0) {
    static_cast<void>(DeleteFile(channel.fileName.View()));
  }
}

int OpenFileOutput(std::string_view fullName, FileMode mode) {
  OutputChannel& channel = Channel();
  channel.toDevice = false;
  channel.status = 0;
  channel.pendingCount = 0;
  channel.fileName.Set(fullName);
  return OpenFile(fullName, mode, channel.file);
}

void OutputText(std::string_view text) {
  WriteToChannel(text);
}

void OutputLineEnd() {
  WriteToChannel("\r\n");
}

void ShowOutputError() {
  if (reportOutput.outputError != 0) {
    ShowFileError(reportOutput.outputError);
  }
}
