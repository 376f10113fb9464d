/*
 * Plays scripted sessions through the start-up form and the main menu, then checks the screens
 * they showed and the state they left. Apart from the test of the panel texts, a test queues its
 * keys before it runs the program. A mark taken between keys names the screen on which the program
 * waits for the next key, so it can be looked up only after the run. A script therefore has to end
 * with keys that leave, or the program would want more input. Form tests use RunProgram; most menu
 * tests use StartAtMainMenu, set project fields directly, then call RunShell.
 */
#include "shell/shell.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "project/project.h"
#include "support/shell_test.h"

using keys::Enter;
using keys::Esc;

namespace {

// True for a directory as well as a plain file, since stat succeeds on both. The test of the
// unwritable settings relies on this: its last check covers the directory and the file alike.
bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Start-up form.

TEST_F(ShellTest, FirstRunShowsBannerHelpAndFormThenExitsFromTheForm) {
  Keys("y");  // the colour-monitor question of a first run
  size_t form = Mark();
  Keys("E");  // Exit from the start-up menu: no main menu, no confirmation
  RunProgram();

  EXPECT_EQ(Row(form, 0), std::string(28, ' ') + "Z e n t r o v a");
  EXPECT_EQ(Row(form, 2), std::string(19, ' ') + "Version 1.20");
  // The first number of a date is padded with a blank to two places, so the date fills eight
  // columns in either order: " 6/15/85" here, "15/ 6/85" with the day first.
  EXPECT_EQ(Row(form, 9), "   Today= 6/15/85");
  EXPECT_EQ(Row(form, 10), "Reporter=");
  EXPECT_EQ(Row(form, 11), "   Dates=MM/DD/YY");
  EXPECT_EQ(Row(form, 12), "Currency=$");
  // Attr takes the column before the row, while Row takes a row alone. "   Today=" is nine
  // characters long, so column 0 belongs to the label and column 9 is where the value begins.
  EXPECT_EQ(Attr(form, 0, 9), 0x60);  // labels in "Menu text"
  EXPECT_EQ(Attr(form, 9, 9), 0x0B);  // values in "Data"
  EXPECT_EQ(Row(form, 15), "* Use arrow keys, space to move cursor");
  EXPECT_EQ(Row(form, 16), "* Press \x11\xC4\xD9 (the ENTER key) to select a menu item");
  EXPECT_EQ(Row(form, 17), "* Press F8 key to alternate between color and monochrome");
  EXPECT_EQ(Row(form, 20), "Proceed with date and name as shown");
  EXPECT_TRUE(SlotIsCurrent(form, 0));

  EXPECT_TRUE(shell.exitRequested);
  // Leaving from the form still writes the settings, although the main menu was never reached.
  EXPECT_TRUE(FileExists(StartPath("ZENTROV.WRK")));
  // These rows are read from the screen as it stands after the run, not from a mark: the program
  // has to leave it blank and in attribute 0x07.
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(screen.RowText(row), "") << row;
    EXPECT_EQ(screen.AttrAt(40, row), 0x07) << row;
  }
}

TEST_F(ShellTest, AfterTodayReporterIsCurrentAfterAnythingElseProceed) {
  Keys("n");
  Keys("T" + Enter);  // Today, the date kept
  size_t afterToday = Mark();
  // Enter alone opens Reporter because Today has just made it the current slot. Had the menu gone
  // back to slot 0, this Enter would choose Proceed and the name would go to the main menu.
  Keys(Enter + "Ann" + Enter);  // Enter on Reporter, then the name
  size_t afterReporter = Mark();
  Keys("E");
  RunProgram();

  EXPECT_TRUE(SlotIsCurrent(afterToday, 2));
  EXPECT_TRUE(SlotIsCurrent(afterReporter, 0));
  EXPECT_EQ(Row(afterReporter, 10), "Reporter=Ann");
  EXPECT_EQ(project.reporterName, "Ann");
}

TEST_F(ShellTest, StartupCommandsChangeTheProgramValues) {
  struct Case {
    const char* name;
    std::string keys;
    std::string reporter;
    std::string currency;
    bool dayFirst;
    int todayDay;
  };
  // The keys of a case start and end at the start-up menu, so that one "E" can follow them all. A
  // typed "+1D" counts from the date shown: 15 becomes 16 with Enter and stays 15 with Esc.
  const Case cases[] = {
      {"reporter typed", "RAnn" + Enter, "Ann", "$", false, 15},
      {"reporter escaped", "RAnn" + Esc, "", "$", false, 15},
      {"currency typed", "CE" + Enter, "", "E", false, 15},
      {"empty currency keeps the symbol", "Cx" + keys::Backspace + Enter, "", "$", false, 15},
      {"currency escaped", "CE" + Esc, "", "$", false, 15},
      {"day first", "D" + keys::Down + Enter, "", "$", true, 15},
      {"date format quit", "D" + keys::Left + Enter, "", "$", false, 15},
      {"today moved a day on", "T+1D" + Enter, "", "$", false, 16},
      {"today escaped", "T+1D" + Esc, "", "$", false, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Makes every case a first run. With the file left in place there would be no colour question
    // for the "n" to answer, and "Ann" from the first case would still be the reporter in the
    // second, which expects none.
    std::remove(StartPath("ZENTROV.WRK").c_str());
    Keys("n" + c.keys + "E");
    RunProgram();
    EXPECT_EQ(project.reporterName, c.reporter);
    EXPECT_EQ(project.currencySymbol, c.currency);
    EXPECT_EQ(toolkit.dayFirst, c.dayFirst);
    EXPECT_EQ(project.today.day, c.todayDay);
  }
}

TEST_F(ShellTest, DateFormatSwitchRedrawsDatesAndToday) {
  Keys("n");
  Keys("D");
  size_t formatMenu = Mark();
  Keys(keys::Down + Enter);
  size_t back = Mark();
  Keys("E");
  RunProgram();

  EXPECT_EQ(Row(formatMenu, 20), "Month/Day/Year");
  // TextAt takes column, row and width. The two formats stand one below the other on rows 21 and
  // 22, which is why Down moves from the first to the second.
  EXPECT_EQ(HeadlessPlatform::TextAt(At(formatMenu), 0, 21, 8), "MM/DD/YY");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(formatMenu), 0, 22, 8), "DD/MM/YY");
  // The form was drawn month first, so this shows that a change of format redraws the date above
  // it too, not just the row that names the format.
  EXPECT_EQ(Row(back, 9), "   Today=15/ 6/85");
  EXPECT_EQ(Row(back, 11), "   Dates=DD/MM/YY");
  EXPECT_TRUE(SlotIsCurrent(back, 0));
}

TEST_F(ShellTest, ShorterNameLeavesNothingOfTheLongerOne) {
  Keys("n");
  Keys("RAnnabel" + Enter);
  Keys("RBo" + Enter);
  size_t after = Mark();
  Keys("E");
  RunProgram();
  // The whole row is compared: if only two letters of "Annabel" were overwritten, it would read
  // "Reporter=Bonabel".
  EXPECT_EQ(Row(after, 10), "Reporter=Bo");
}

TEST_F(ShellTest, F8OnTheStartupMenuSwitchesColoursAndKeepsTheSlot) {
  Keys("y");
  Keys(keys::Right + keys::Right);  // Reporter
  Keys(keys::F(8));
  size_t mono = Mark();
  Keys("E");
  RunProgram();
  EXPECT_EQ(Attr(mono, 0, 9), 0x78);  // labels in the monochrome "Menu text"
  EXPECT_TRUE(SlotIsCurrent(mono, 2));
  EXPECT_EQ(Attr(mono, 32, 21), kMonoCommand);
  EXPECT_FALSE(toolkit.colorOn);
}

TEST_F(ShellTest, ProgramValuesComeBackAtTheNextStartButTodayDoesNot) {
  Keys("y" + std::string("RAnn") + Enter + "CE" + Enter + "D" + keys::Down + Enter);
  Keys("T+3D" + Enter + Enter);  // Today moved on, then Enter on Reporter...
  Keys(Esc + "E");               // ...which is escaped, then Exit
  RunProgram();

  // The program state starts afresh but the start directory stays, so the values checked below can
  // have come only from the settings file.
  Restart();
  size_t form = Mark();  // no colour question this time
  Keys("E");
  RunProgram();
  // The last run had moved the date three days on, to the 18th. The 15th is back because the date
  // is not kept, while the day-first format is.
  EXPECT_EQ(Row(form, 9), "   Today=15/ 6/85");
  EXPECT_EQ(Row(form, 10), "Reporter=Ann");
  EXPECT_EQ(Row(form, 11), "   Dates=DD/MM/YY");
  EXPECT_EQ(Row(form, 12), "Currency=E");
  EXPECT_TRUE(toolkit.colorOn);
}

TEST_F(ShellTest, ExitThatCannotWriteTheSettingsKeepsTheProgramRunning) {
  // A directory where the settings file belongs cannot be written, even by root.
  const std::string settings = StartPath("ZENTROV.WRK");
  // The directory also makes this a first run, since no settings can be read from it; hence the
  // colour question answered next.
  ASSERT_EQ(mkdir(settings.c_str(), 0755), 0);
  Keys("y");
  Keys("E");  // Exit from the start-up form fails: the main menu comes with the error
  size_t error = Mark();
  Keys("x");  // acknowledges the message
  size_t menu = Mark();
  // Runs when the program is about to read the second "E". From then on the file could be written,
  // so its absence at the end proves that this Exit does not try again.
  screen.AtKey(menu, [&] { rmdir(settings.c_str()); });
  Keys("E");  // Exit again straight after the error: the program ends without the settings
  RunProgram();

  EXPECT_EQ(Row(error, 0), std::string(29, ' ') + " Zentrova Main Menu");
  EXPECT_EQ(HeadlessPlatform::TextAt(At(error), 0, 23, 19), "E1-Cannot read disk");
  // The message and the prompt share row 23, so they are checked as two pieces: 19 columns from 0
  // and 25 columns from 53.
  EXPECT_EQ(HeadlessPlatform::TextAt(At(error), 53, 23, 25), "Press any key to continue");
  EXPECT_EQ(Attr(error, 0, 23), 0x4F);
  EXPECT_TRUE(SlotIsCurrent(menu, 9));
  EXPECT_TRUE(shell.exitRequested);
  EXPECT_TRUE(shell.settingsLost);
  EXPECT_FALSE(FileExists(settings));
}

// ---------------------------------------------------------------------------------------
// Main menu.

TEST_F(ShellTest, StatusPanelTexts) {
  StartAtMainMenu();
  project.jobCount = 12;
  project.header.title.Set("Bridge");
  project.header.revisionNumber = 7;
  project.projectFileName.Set("PLAN.DAT");
  project.dataPath.Set("B:\\");
  // The panel is drawn directly, without keys or a run, and read from the live screen; clearing
  // first removes whatever the menu start left there.
  ClearScreen();
  ShowStatusPanel();
  EXPECT_EQ(screen.RowText(0), std::string(29, ' ') + " Zentrova Main Menu");
  EXPECT_EQ(screen.RowText(2), "Program Status:");
  // Memory counts as cleared by the project's flags, not by its contents: twelve jobs and a title
  // are set here, yet only projectChanged, set further down, turns this to "Not cleared".
  EXPECT_EQ(screen.RowText(4), "  Memory= Cleared");
  // Room is what remains of 300 jobs: 300 - 12 = 288.
  EXPECT_EQ(screen.RowText(5), "    Room= 288 more jobs");
  EXPECT_EQ(screen.RowText(7), "Project Status:");
  EXPECT_EQ(screen.RowText(9), "   Title= Bridge");
  EXPECT_EQ(screen.RowText(10), "    Rev#= 7");
  EXPECT_EQ(screen.RowText(11), "    File= PLAN.DAT");
  EXPECT_EQ(screen.RowText(12), "    Path= B:\\");
  EXPECT_EQ(screen.RowText(13), " Changed= No");
  EXPECT_EQ(screen.RowText(14), "    Size= 12 jobs");
  EXPECT_EQ(screen.RowText(16), "Monitor Status:");
  EXPECT_EQ(screen.RowText(18), " Display= Color options");
  EXPECT_EQ(screen.AttrAt(0, 2), 0x0E);
  EXPECT_EQ(screen.AttrAt(0, 4), 0x60);
  EXPECT_EQ(screen.AttrAt(10, 4), 0x0B);

  project.header.projectChanged = true;
  SetColorMode(false);
  // Drawn over the first panel with no clearing between, so each new text has to replace the old
  // one completely.
  ShowStatusPanel();
  EXPECT_EQ(screen.RowText(4), "  Memory= Not cleared");
  EXPECT_EQ(screen.RowText(13), " Changed= Yes");
  EXPECT_EQ(screen.RowText(18), " Display= Monochrome options");
}

TEST_F(ShellTest, ConfirmationsGuardTheCommands) {
  struct Case {
    const char* name;
    bool loaded;
    bool changed;
    std::string command;
    std::string status;
    std::string question;
  };
  const Case cases[] = {
      {"load over a loaded project", true, false, "L", "Memory must be cleared before loading",
       "Do you wish to CLEAR memory?"},
      {"clear unsaved work", false, true, "C", "Project data has not been saved",
       "Are you sure you want to clear memory?"},
      {"format over a project", true, false, "F", "Memory must be cleared first",
       "Do you wish to CLEAR memory?"},
      {"save unchanged", false, false, "S", "Project data has not been changed",
       "Do you want to save anyway?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartAtMainMenu();
    // The flags are set after the restart and before the run, so the command finds them as the
    // case wants them.
    project.header.projectLoaded = c.loaded;
    project.header.projectChanged = c.changed;
    Keys(c.command);
    size_t question = Mark();
    Keys("n");  // the command does not run: the menu comes back with the status line
    size_t menu = Mark();
    Keys("E");
    // Answering no leaves projectChanged set, so in the "clear unsaved work" case Exit asks as
    // well and needs its own answer.
    if (c.changed) {
      Keys("y");  // Exit asks too when there is unsaved work
    }
    RunShell();
    EXPECT_EQ(Row(question, 20), c.question);
    EXPECT_EQ(Row(question, 23), c.status);
    EXPECT_EQ(HeadlessPlatform::TextAt(At(question), 0, 22, 3), "NO ");
    EXPECT_EQ(Row(menu, 23), c.status);
    // Unchanged flags show that the refused command did nothing beyond asking.
    EXPECT_EQ(project.header.projectLoaded, c.loaded);
    EXPECT_EQ(project.header.projectChanged, c.changed);
    EXPECT_TRUE(shell.exitRequested);
  }
}

TEST_F(ShellTest, ConfirmedClearAndFormatClearMemory) {
  // The element type is spelled out so that each literal becomes a std::string, which the
  // comparison and the joining of keys below need.
  for (const std::string command : {"C", "F"}) {
    SCOPED_TRACE(command);
    Restart();
    StartAtMainMenu();
    project.header.projectLoaded = true;
    project.header.projectChanged = true;
    project.header.title.Set("Bridge");
    Keys(command + "y" + (command == "F" ? Esc : ""));  // Esc leaves the drive question
    size_t menu = Mark();
    // No "y" follows, though the project began as changed: clearing has reset the flag, so Exit
    // has nothing to ask about.
    Keys("E");
    RunShell();
    EXPECT_EQ(Row(menu, 4), "  Memory= Cleared");
    EXPECT_TRUE(project.header.title.Empty());
    EXPECT_FALSE(project.header.projectLoaded);
    EXPECT_FALSE(project.header.projectChanged);
  }
}

TEST_F(ShellTest, ExitWithUnsavedWorkAsksAndEscapeAnswersNo) {
  StartAtMainMenu();
  project.header.projectChanged = true;
  Keys("E");
  size_t question = Mark();
  Keys(Esc);
  size_t menu = Mark();
  Keys("Ey");
  RunShell();
  EXPECT_EQ(Row(question, 20), "Are you sure you want to exit?");
  EXPECT_EQ(Row(menu, 23), "Project data has not been saved");
  EXPECT_TRUE(SlotIsCurrent(menu, 9));
  EXPECT_TRUE(shell.exitRequested);
  // Two attention beeps before the two questions.
  int attention = 0;
  // A sound is told by its number of parts: those with three are the attention beeps, and others
  // are not counted. One belongs to the Exit that was escaped, one to the Exit that was confirmed.
  for (const auto& sound : screen.sounds) {
    attention += sound.size() == 3 ? 1 : 0;
  }
  EXPECT_EQ(attention, 2);
}

TEST_F(ShellTest, OptionsInMonochromeIsRefused) {
  StartAtMainMenu();
  SetColorMode(false);
  Keys("O");
  size_t error = Mark();
  Keys("x");
  Keys("E");
  RunShell();
  EXPECT_EQ(HeadlessPlatform::TextAt(At(error), 0, 23, 40),
            "E31-Color unavailable, can't use Options");
  EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(ShellTest, ModifyOnClearedMemoryForgetsTheFileNameOnALoadedProjectKeepsIt) {
  for (bool loaded : {false, true}) {
    SCOPED_TRACE(loaded);
    Restart();
    StartAtMainMenu();
    project.projectFileName.Set("PLAN.DAT");
    project.header.projectLoaded = loaded;
    Keys("MQ");  // into the Modify menu and straight back
    size_t menu = Mark();
    // A project that is loaded but not changed can be left without a question, so one key is
    // enough in both rounds.
    Keys("E");
    RunShell();
    EXPECT_EQ(Row(menu, 11), loaded ? "    File= PLAN.DAT" : "    File=");
  }
}

TEST_F(ShellTest, ReportsHandsOverAndTheMenuComesBackOnReports) {
  StartAtMainMenu();
  Keys("R");
  // Returns without an Exit key, because Reports makes the shell hand control back to its caller.
  // leaveShell with exitRequested still false tells this apart from the end of the program.
  RunShell();
  EXPECT_TRUE(shell.leaveShell);
  EXPECT_FALSE(shell.exitRequested);
  EXPECT_EQ(shell.mainChoice, 6);
  // The first run has used up its keys, so this mark is the first screen of the second run. The
  // menu opens on slot 6 because mainChoice is kept between the runs.
  size_t menu = Mark();
  Keys("E");
  RunShell();
  EXPECT_TRUE(SlotIsCurrent(menu, 6));
}

TEST_F(ShellTest, OptionsComesBackOnOptions) {
  StartAtMainMenu();
  Keys("OQ");  // into the display options and straight back
  size_t menu = Mark();
  Keys("E");
  RunShell();
  EXPECT_TRUE(SlotIsCurrent(menu, 8));
}

TEST_F(ShellTest, F8InTheMainMenuRedrawsThePanelWithoutClearing) {
  StartAtMainMenu();
  // Right moves from slot 0 to slot 1 first, so that the check can tell a kept slot from one reset
  // to the start.
  Keys(keys::Right + keys::F(8));
  size_t mono = Mark();
  Keys("E");
  RunShell();
  EXPECT_EQ(Row(mono, 18), " Display= Monochrome options");
  EXPECT_EQ(Attr(mono, 0, 4), 0x78);
  EXPECT_TRUE(SlotIsCurrent(mono, 1));
}

TEST_F(ShellTest, F8DoesNothingWithoutColourHardware) {
  // Set before the start so that the program already finds a screen without colour when it sets
  // itself up.
  screen.colorCapable = false;
  StartAtMainMenu();
  Keys(keys::F(8));
  size_t after = Mark();
  Keys("E");
  RunShell();
  // The key is refused with an error beep rather than silently ignored, and the display mode stays
  // as it was.
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_EQ(Row(after, 18), " Display= Color options");
}
