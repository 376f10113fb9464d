#include "shell/shell.h"

#include "toolkit/toolkit.h"

ShellState shell;

void ResetShell() { shell = ShellState{}; }

void RunProgram() {
  StartToolkit();
  ReadKey();
}
