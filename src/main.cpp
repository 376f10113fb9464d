// The program body: reads the command line, which may end the program before the
// terminal is touched, then takes over the terminal and runs the program until Exit.
#include <cstdio>

#include "platform/host_text.h"
#include "platform/terminal.h"
#include "shell/shell.h"
#include "cli/cli.h"

int main(int argc, char** argv) {
  CommandLineOutcome outcome = RunCommandLine(argc, argv, CommandStreams{});
  if (!outcome.startProgram) {
    return outcome.exitStatus;
  }
  if (!EnterStartDirectory(outcome, CommandStreams{})) {
    return 1;
  }
  TerminalPlatform terminal;
  if (!terminal.Open()) {
    return 1;
  }
  SetActivePlatform(&terminal);
  RunProgram(outcome.projectFile);
  terminal.Close();
  if (shell.settingsLost) {
    PrintText(stderr, "ztk: the settings were not kept: ZENTROV.WRK could not be written\n");
  }
  return 0;
}
