/*
 * Runs the new-name dialog, the save command and the path command on keys that are queued
 * beforehand, then checks the result and the screen. A mark set between two groups of keys stands
 * for the screen as it was once the keys before it were used up. The marks are therefore taken
 * while the keys are being queued, but their rows are read only after the command has returned.
 */
#include <string>

#include "files/file_command_test.h"
#include "files/files.h"

using keys::Backspace;
using keys::Enter;
using keys::Esc;

// ---------------------------------------------------------------------------------------
// The new-name dialog.

TEST_F(FileCommandTest, NewNamesGetTheDataExtensionAndBadOnesAreAskedAgain) {
  struct Case {
    const char* name;
    std::string typed;
    std::string error;   // shown before the question is asked again, "" for none
    std::string result;  // the name taken
  };
  const Case cases[] = {
      {"lower case", "plan", "", "PLAN.DAT"},
      {"extension typed", "PLAN.DAT", "", "PLAN.DAT"},
      {"extension in lower case", "pl.dat", "", "PL.DAT"},
      {"digits and underscore", "Q1_85", "", "Q1_85.DAT"},
      {"eight characters", "ABCDEFGH", "", "ABCDEFGH.DAT"},
      {"extension alone", ".DAT", "E7-Illegal filename", "OK.DAT"},
      {"hyphen", "A-B", "E7-Illegal filename", "OK.DAT"},
      {"dot without extension", "A.B", "E7-Illegal filename", "OK.DAT"},
      {"blank", "", "E20-Name can't be blank", "OK.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keys(c.typed + Enter);
    // Shows the error if the name is refused; for an accepted name this mark is not read.
    size_t retry = Mark();
    size_t field = retry;
    // A refused name needs more keys, or the dialog would be left waiting: one to take the error
    // away and a second answer. That answer is the same each time, which is why every refused row
    // expects OK.DAT.
    if (!c.error.empty()) {
      Keys(" ");  // takes the error away
      field = Mark();
      Keys("ok" + Enter);
    }
    PickedFileName picked;
    AskNewFileName(picked);
    EXPECT_EQ(picked, c.result);
    if (!c.error.empty()) {
      // Only the start of the row is compared, because more text may follow the message.
      EXPECT_EQ(Row(retry, 23).substr(0, c.error.size()), c.error);
      EXPECT_EQ(Row(field, 22), "");  // the field is empty again
      EXPECT_EQ(Row(field, 23), "\".DAT\" is appended automatically");
    }
  }
}

TEST_F(FileCommandTest, EscapeFromTheNewNameShowsTheListAgain) {
  MakeFile("A.DAT");
  project.header.projectChanged = true;
  size_t list = Mark();
  Keys(Enter);  // "[New name]"
  size_t dialog = Mark();
  Keys("abc" + Esc);
  size_t again = Mark();
  // The list comes back standing on "[New name]", so one Down reaches "[None]", which ends the
  // command without saving.
  Keys(keys::Down + Enter);  // "[None]"
  SaveCommand();

  // The list moved up five rows out of the prompt area.
  EXPECT_EQ(Row(list, 6), "  A.DAT");
  EXPECT_EQ(Row(dialog, 1), "  A.DAT");
  EXPECT_EQ(Row(dialog, 2), "* [New name]");
  EXPECT_EQ(Row(dialog, 20), "Enter new file name  (ESC to cancel)");
  EXPECT_EQ(Row(dialog, 23), "\".DAT\" is appended automatically");
  // Items reads from row 6 on, so finding A.DAT first also shows that the list has moved back down
  // from row 1.
  EXPECT_EQ(Items(again), (std::vector<std::string>{"A.DAT", "[New name]", "[None]"}));
  EXPECT_EQ(Current(again), "[New name]");
  EXPECT_FALSE(Exists("ABC.DAT"));
  // Nothing was written, so the project still counts as unsaved.
  EXPECT_TRUE(project.header.projectChanged);
}

// ---------------------------------------------------------------------------------------
// The data path.

TEST_F(FileCommandTest, PathsAreCompletedAndOnlyWellFormedOnesTaken) {
  struct Case {
    const char* name;
    std::string typed;  // replaces the old path in the field
    bool refused;
    std::string path;  // dataPath afterwards
  };
  // Accepted paths come back in capitals, and a bare drive gets its colon and backslash. Text
  // after a blank is dropped, so "c:\my dir" gives C:\MY, but a blank in front gets the path
  // refused. The "x" with Backspace empties the field, where Enter alone would hand back the old
  // path.
  const Case cases[] = {
      {"drive letter", "c", false, "C:\\"},
      {"drive and colon", "d:", false, "D:\\"},
      {"root", "C:\\", false, "C:\\"},
      {"folders", "h:\\plans\\1987", false, "H:\\PLANS\\1987"},
      {"signs", "C:\\A@!#$%&'()-^_`~", false, "C:\\A@!#$%&'()-^_`~"},
      {"cut at the blank", "c:\\my dir", false, "C:\\MY"},
      {"empty keeps the path", "x" + Backspace, false, "B:\\"},
      {"ends in a backslash", "C:\\DATA\\", true, "B:\\"},
      {"drive I", "I:", true, "B:\\"},
      {"no colon", "CD", true, "B:\\"},
      {"no backslash", "C:DATA", true, "B:\\"},
      {"dot", "C:\\A.B", true, "B:\\"},
      {"lower case after the blank does not count", " c:", true, "B:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each row, because an accepted path stays in memory: after the folders row it is
    // H:\PLANS\1987, while the question and the refused rows expect B:\.
    project.dataPath.Set("B:\\");
    size_t question = Mark();
    Keys(c.typed + Enter);  // typing replaces the old path
    size_t refusal = Mark();
    // After a refusal the question comes back, so one key takes the error away and Esc leaves with
    // the old path.
    if (c.refused) {
      Keys(" " + Esc);
    }
    PathCommand();
    EXPECT_EQ(project.dataPath, c.path);
    EXPECT_EQ(Row(question, 20), "What is the filename path?");
    EXPECT_EQ(Row(question, 21).substr(0, 30), "Enter a drive name from A to H");
    EXPECT_EQ(Row(question, 22), "B:\\");
    if (c.refused) {
      EXPECT_EQ(Row(refusal, 23).substr(0, 34), "E53-Illegal character in path name");
    }
  }
}

TEST_F(FileCommandTest, EscapeKeepsThePath) {
  project.dataPath.Set("C:\\OLD");
  // "D:" with Enter would be accepted, as the table above shows, so it is Esc alone that keeps the
  // old path.
  Keys("D:" + Esc);
  PathCommand();
  EXPECT_EQ(project.dataPath, "C:\\OLD");
}
