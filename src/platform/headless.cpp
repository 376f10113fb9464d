// The headless platform of the tests (headless.h): a grid in memory, the scripted keys
// and a temporary start directory removed again at the end.
#include "platform/headless.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

HeadlessPlatform::HeadlessPlatform() {
  // mkdtemp writes the generated name over the X's, so the pattern is a writable array; dir points
  // into it and startDir keeps a copy.
  char pattern[] = "/tmp/ztk-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) {
    std::perror("mkdtemp");
    std::_Exit(2);
  }
  startDir = dir;
  SetStartDirectory(startDir);
  ClearVerifyFaults();
  SetDeviceTable(StandInDeviceTable(startDir));
}

HeadlessPlatform::~HeadlessPlatform() {
  // With an error_code, remove_all reports a failed removal instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(startDir, ignored);
}

void HeadlessPlatform::WriteCells(int col, int row, const uint8_t* chars, const uint8_t* attrs,
                                  int count) {
  grid.Store(col, row, chars, attrs, count);
}

Cell HeadlessPlatform::ReadCell(int col, int row) const {
  return grid.At(col, row);
}

void HeadlessPlatform::SetCursor(int col, int row) {
  grid.cursorCol = col;
  grid.cursorRow = row;
}

void HeadlessPlatform::GetCursor(int& col, int& row) const {
  col = grid.cursorCol;
  row = grid.cursorRow;
}

uint8_t HeadlessPlatform::ReadKey() {
  // Runs before the queue is tested, so a hook that queues keys here keeps the script from ending.
  if (atEveryRead) {
    atEveryRead();
  }
  if (keys.empty() && scriptEndsInput) {
    std::string note = RunEndOfInputHook();
    std::fprintf(stderr, "%s\n", note.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (keys.empty()) {
    std::fprintf(stderr, "The key script ran out. The screen:\n%s", ScreenText().c_str());
    std::fflush(stderr);
    std::_Exit(3);
  }
  // One screen is stored per key read, so the count is the index of this key: after
  // QueueKeys("ab") on a new platform KeyMark() is 2, and an action set there runs once two keys
  // are taken. It runs before the snapshot, which therefore shows its changes to the grid.
  auto action = actionsAtKey.find(screensAtRead.size());
  if (action != actionsAtKey.end()) {
    action->second();
  }
  screensAtRead.push_back(grid);
  uint8_t key = keys.front();
  keys.pop_front();
  if (typedAhead > 0) {
    --typedAhead;
  }
  return key;
}

void HeadlessPlatform::Sound(std::span<const ToneStep> tones) {
  sounds.emplace_back(tones.begin(), tones.end());
}

void HeadlessPlatform::QueueKeys(std::string_view bytes) {
  keys.insert(keys.end(), bytes.begin(), bytes.end());
  keysQueued += bytes.size();
}

void HeadlessPlatform::TypeAhead(std::string_view bytes) {
  QueueKeys(bytes);
  // The queue is first in, first out, so keys still waiting ahead of these count as typed too: 3
  // pending and 2 new give 5.
  typedAhead = keys.size();
}

std::string HeadlessPlatform::TextAt(const CellGrid& g, int col, int row, int count) {
  std::string text;
  for (int i = 0; i < count && col + i < kScreenCols; ++i) {
    text.push_back(static_cast<char>(g.cells[row][col + i].ch));
  }
  return text;
}

std::string HeadlessPlatform::RowText(const CellGrid& g, int row) {
  std::string text = TextAt(g, 0, row, kScreenCols);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, which erases the whole
  // text.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string HeadlessPlatform::ScreenText(const CellGrid& g) {
  std::string screen;
  for (int row = 0; row < kScreenRows; ++row) {
    screen += RowText(g, row) + "\n";
  }
  return screen;
}
