// A probe for the terminal end-to-end tests: on the terminal platform it shows a few
// colour roles and code page 437 characters, then the character and key code of every
// command key read, until "q" ends it.
#include <string>

#include "platform/terminal.h"
#include "toolkit/toolkit.h"

namespace {

/// The roles the tests look for, one per row from row 4, each labelled with its name.
void ShowRoles() {
  const struct {
    const char* name;
    int role;
  } roles[] = {{"Normal", roleNormal}, {"Title", roleTitle}, {"Command", roleCommand},
               {"Info", roleInfo},     {"Error", roleError}, {"Date", roleDate}};
  int row = 4;
  for (const auto& shown : roles) {
    ShowText(shown.name, 0, row++, 10, shown.role);
  }
}

}  // namespace

int main() {
  TerminalPlatform terminal;
  if (!terminal.Open()) {
    return 1;
  }
  SetActivePlatform(&terminal);
  StartToolkit();
  ShowRoles();
  // Box drawing, a diamond, a triangle, a block and a letter with an accent.
  ShowText("glyphs: \xC4\xB3\xDA\xCD\x04\x10\xDB\x82", 0, 11, 20, roleNormal);
  ShowText("keys (q ends):", 0, 12, 20, roleNormal);
  // The corners of the last row; the last cell of the screen must not scroll it.
  ShowText("<", 0, 24, 1, roleNormal);
  ShowText(">", 79, 24, 1, roleNormal);
  int count = 0;
  for (;;) {
    SetCursor(0, 14);
    CommandKey key = ReadCommandKey();
    ++count;
    std::string line = "key " + std::to_string(count) + ": ch=" + std::to_string(key.ch) +
                       " code=" + std::to_string(key.code);
    ShowText(line, 0, 13, 40, roleData);
    if (key.ch == 'q') {
      break;
    }
  }
  terminal.Close();
  return 0;
}
