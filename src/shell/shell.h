// The shell: the program body's loop, the first start-up with the start-up form, the
// main menu with its status panel and confirmations, and Exit. It alternates with the
// job schedule and the reports, which the body runs when the shell hands over.
//
// Called by main.cpp only. It may include every module below it.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/files.h"

struct ShellState {
  int16_t mainChoice = 0;      ///< current main-menu slot, kept while another module runs
  bool exitRequested = false;  ///< the user left the program
  bool leaveShell = false;     ///< hand over to the job schedule or the reports
  bool inModifyMenu = false;   ///< the Modify menu is shown instead of the main menu
  int16_t modifyChoice = 0;    ///< current Modify-menu slot
  PickedFileName startFile;    ///< project file to load once the start-up form is left
  bool exitFailed = false;     ///< the last command was an Exit that could not write the settings
  bool settingsLost = false;   ///< the program ended without writing the settings
};

extern ShellState shell;

/// Puts the shell state back to its state before start-up (tests call this).
void ResetShell();

/// The program body: starts the toolkit and the modules and alternates between the shell
/// and the large modules until the user leaves the program. A startFile ("PLAN.DAT",
/// in the start directory) is loaded as Load does once the start-up form is left.
void RunProgram(std::string_view startFile = {});
/// Runs the shell until it hands over to another module (shell.mainChoice tells which)
/// or the user leaves the program.
void RunShell();
/// Draws the main menu's status panel.
void ShowStatusPanel();
/// Asks a yes/no question after the attention beep; ESC answers no.
bool AskConfirm(std::string_view statusLine, std::string_view question);
/// Switches between the colour and the monochrome attributes.
void ToggleColorMode();
