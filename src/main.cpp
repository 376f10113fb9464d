// The program body: takes over the terminal, then runs the program until Exit.
#include "platform/terminal.h"
#include "shell/shell.h"

int main() {
  TerminalPlatform terminal;
  if (!terminal.Open()) {
    return 1;
  }
  SetActivePlatform(&terminal);
  RunProgram();
  terminal.Close();
  return 0;
}
