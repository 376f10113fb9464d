/*
 * Runs the file picker, and the save, load and delete commands around it, on queued keys and looks
 * at the screens afterwards. Each test sets up its files or folders and its keys, and takes a Mark
 * just before a key to name the screen that key will answer. The command then runs to its end, and
 * Items, Marked, Current and Row read the marked screens. Keys and marks must be in place before
 * the command starts, in the order in which the screens come up.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_command_test.h"
#include "files/files.h"

using keys::Down;
using keys::Enter;
using keys::Esc;

namespace {

using Names = std::vector<std::string>;

// The names come in by value, so the caller's list stays as it was and can be cut into further
// pages.
Names Joined(Names names, const Names& specials) {
  names.insert(names.end(), specials.begin(), specials.end());
  return names;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The first page: which files are listed, the special items and where the cursor starts.

TEST_F(FileCommandTest, EachModeListsItsFilesAndStartsOnItsItem) {
  struct Case {
    const char* name;
    FileCommandMode mode;
    std::string fileInMemory;
    std::string prompt;
    Names items;
    // The item the cursor starts on is both an expectation and the base for counting the Down keys
    // to "[None]".
    std::string start;
  };
  const Case cases[] = {
      {"save, new project",
       saveMode,
       "",
       "Pick the file you want to save to",
       {"A.DAT", "B.DAT", "C.DAT", "[New name]", "[None]"},
       "[New name]"},
      {"save, file in memory",
       saveMode,
       "B.DAT",
       "Pick the file you want to save to",
       {"A.DAT", "B.DAT", "C.DAT", "[New name]", "[None]"},
       "B.DAT"},
      {"load",
       loadMode,
       "",
       "Pick the file you want to load",
       {"A.DAT", "B.DAT", "C.DAT", "[\".BAK\" files]", "[None]"},
       "[\".BAK\" files]"},
      {"load, file in memory",
       loadMode,
       "C.DAT",
       "Pick the file you want to load",
       {"A.DAT", "B.DAT", "C.DAT", "[\".BAK\" files]", "[None]"},
       "C.DAT"},
      {"delete",
       deleteMode,
       "B.DAT",
       "Pick the files you want to delete",
       {"A.DAT", "B.BAK", "B.DAT", "C.DAT", "NOTES.TXT", "[None]"},
       "[None]"},
  };
  // OTHER.DOC is in no expected list, and B.BAK and NOTES.TXT only in the one for deleting.
  for (const std::string name : {"A.DAT", "B.DAT", "C.DAT", "B.BAK", "NOTES.TXT", "OTHER.DOC"}) {
    MakeFile(name);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project.projectFileName.Set(c.fileInMemory);
    project.fileError = 0;
    size_t picker = Mark();
    // Down to "[None]", the last item, and pick it.
    size_t start =
        static_cast<size_t>(std::find(c.items.begin(), c.items.end(), c.start) - c.items.begin());
    // One Down for each item after the start: "[New name]" at index 3 of five needs one, C.DAT at
    // index 2 needs two, and "[None]" itself needs none.
    for (size_t i = start + 1; i < c.items.size(); ++i) {
      Keys(Down);
    }
    Keys(Enter);
    // Filled beforehand, so that an empty name afterwards shows that picking "[None]" cleared it.
    PickedFileName picked("junk");
    PickFile(c.mode, picked);

    EXPECT_EQ(Row(picker, 0), c.prompt);
    EXPECT_EQ(Items(picker), c.items);
    EXPECT_EQ(Marked(picker), Names{c.start});
    EXPECT_EQ(Current(picker), c.start);
    EXPECT_TRUE(picked.Empty());
    EXPECT_EQ(project.fileError, 0);
  }
}

// The 18 places of a page hold 16 names with "[More]" and "[None]"; the other four names share the
// second page with the backup item.
TEST_F(FileCommandTest, TwentyDataFilesArePagedAndThenTheBackupsOffered) {
  project.header.title.Set("Bridge");
  SaveProjectAs("PLAN.DAT");
  // Makes a backup with a real project in it, and leaves the twenty numbered files as the only
  // .DAT files.
  std::filesystem::rename(HostPath("PLAN.DAT"), HostPath("PLAN.BAK"));
  const Names names = NumberedNames("DAT", 20, ".DAT");
  for (const std::string& name : names) {
    MakeFile(name);
  }
  // Differs from the title in the file, so "Bridge" at the end can only come from the load.
  project.header.title.Set("Other");

  Keys("L");  // memory is cleared: no question
  size_t first = Mark();
  Keys(Enter);  // on "[More]"
  size_t second = Mark();
  Keys(Enter);  // on "[".BAK" files]"
  size_t backups = Mark();
  Keys(Enter);  // on PLAN.BAK
  size_t menu = Mark();
  Keys("E");
  RunShell();

  EXPECT_EQ(Items(first), Joined(Names(names.begin(), names.begin() + 16), {"[More]", "[None]"}));
  EXPECT_EQ(Current(first), "[More]");
  EXPECT_EQ(Items(second),
            Joined(Names(names.begin() + 16, names.end()), {"[\".BAK\" files]", "[None]"}));
  EXPECT_EQ(Current(second), "[\".BAK\" files]");
  EXPECT_EQ(Items(backups), (Names{"PLAN.BAK", "[None]"}));
  EXPECT_EQ(Current(backups), "PLAN.BAK");

  // PLAN.BAK was read, yet the project goes by the name of its data file.
  EXPECT_EQ(project.projectFileName, "PLAN.DAT");
  EXPECT_EQ(project.header.title, "Bridge");
  EXPECT_EQ(Row(menu, 9), "   Title= Bridge");
  EXPECT_EQ(Row(menu, 11), "    File= PLAN.DAT");
}

// With "[New name]" on the page only 15 names fit: 15 and three items make the same 18 places as
// 16 and two.
TEST_F(FileCommandTest, SaveAndDeletePagesKeepARowForTheirSpecialItems) {
  const Names names = NumberedNames("DAT", 20, ".DAT");
  for (const std::string& name : names) {
    MakeFile(name);
  }
  size_t first = Mark();
  Keys(Enter);  // on "[More]"
  size_t second = Mark();
  Keys(Down + Enter);  // "[None]"
  PickedFileName picked;
  PickFile(saveMode, picked);

  EXPECT_EQ(Items(first),
            Joined(Names(names.begin(), names.begin() + 15), {"[New name]", "[More]", "[None]"}));
  EXPECT_EQ(Current(first), "[More]");
  EXPECT_EQ(Items(second),
            Joined(Names(names.begin() + 15, names.end()), {"[New name]", "[None]"}));
  EXPECT_EQ(Current(second), "[New name]");
  EXPECT_TRUE(picked.Empty());
}

// ---------------------------------------------------------------------------------------
// Deleting.

TEST_F(FileCommandTest, EveryMarkedFileIsAskedForAndOnlyRefusalsAndNoesKeepTheirFile) {
  enum class Trouble { none, deletionRefused, fileGone };
  struct Case {
    const char* name;
    std::string answers;
    Trouble trouble;
    std::vector<bool> kept;  // whether A.DAT, B.BAK and C.TXT are still there
    int questions;
    std::string error;
  };
  const Case cases[] = {
      {"all yes", "yyy", Trouble::none, {false, false, false}, 3, ""},
      {"no for one", "yny", Trouble::none, {false, true, false}, 3, ""},
      {"escape for one", "y" + Esc + "y", Trouble::none, {false, true, false}, 3, ""},
      // A deletion the disk refuses is reported even though the next one works.
      {"a deletion refused",
       "yyy",
       Trouble::deletionRefused,
       {false, true, false},
       3,
       "E1-Cannot read disk"},
      // A file that cannot be opened ends the command before the third question.
      {"a file gone", "yy", Trouble::fileGone, {false, false, true}, 2, "E6-File not found"},
  };
  const Names files = {"A.DAT", "B.BAK", "C.TXT"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // B.BAK outlives some of the cases. remove_all accepts a missing path, so the first case gets
    // past this line too.
    std::filesystem::remove_all(HostPath("B.BAK"));
    for (const std::string& name : Joined(files, {"D.DAT"})) {
      MakeFile(name);
    }
    toolkit.errorText.Clear();
    // From "[None]" down to A.DAT, marking it and the two after it.
    Keys(Down + " " + Down + " " + Down + " " + Enter);
    std::vector<size_t> questions;
    // The mark comes before its answer, so questions[i] is the screen on which question i waits.
    for (char answer : c.answers) {
      questions.push_back(Mark());
      Keys(std::string(1, answer));
    }
    if (c.trouble != Trouble::none) {
      // The trouble starts while the second question waits, when A.DAT has already been dealt
      // with, and it hits B.BAK alone.
      screen.AtKey(questions[1], [&] {
        if (c.trouble == Trouble::deletionRefused) {
          screen.FailFileStep(FileStep::remove, 1, 0);
        } else {
          // The yes to B.BAK then finds no file, and C.TXT is kept because its question does not
          // come.
          std::filesystem::remove(HostPath("B.BAK"));
        }
      });
    }
    DeleteCommand();

    ASSERT_EQ(static_cast<int>(questions.size()), c.questions);
    for (size_t i = 0; i < questions.size(); ++i) {
      EXPECT_EQ(Row(questions[i], 20), "Do you really want to delete this file?");
      EXPECT_EQ(Row(questions[i], 23), "Filename is \"" + files[i] + "\"");
    }
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(Exists(files[i]), c.kept[i]) << files[i];
    }
    EXPECT_TRUE(Exists("D.DAT"));
    EXPECT_EQ(toolkit.errorText, c.error);
  }
}

// The second page must go on after the last name shown, not from a count. Two files are gone by
// then, so skipping 16 of the 18 left would lose names 17 and 18.
TEST_F(FileCommandTest, AfterDeletionsTheNextPageStartsAtTheFirstFileNotShown) {
  const Names names = NumberedNames("DAT", 20, ".DAT");
  for (const std::string& name : names) {
    MakeFile(name);
  }
  size_t first = Mark();
  // Mark the first two files and "[More]"; a letter moves the cursor without marking.
  Keys(Down + " " + Down + " " + "M" + " " + Enter + "yy");
  size_t second = Mark();
  Keys(Enter);  // "[None]" is marked: nothing more
  DeleteCommand();

  EXPECT_EQ(Items(first), Joined(Names(names.begin(), names.begin() + 16), {"[More]", "[None]"}));
  EXPECT_EQ(Items(second), Joined(Names(names.begin() + 16, names.end()), {"[None]"}));
  EXPECT_FALSE(Exists(names[0]));
  EXPECT_FALSE(Exists(names[1]));
  EXPECT_TRUE(Exists(names[2]));
  EXPECT_EQ(toolkit.errorText, "");
}

// ---------------------------------------------------------------------------------------
// The data directory.

TEST_F(FileCommandTest, AMissingDataDirectoryIsReportedBeforeAnyPicker) {
  for (FileCommandMode mode : {loadMode, saveMode, deleteMode}) {
    SCOPED_TRACE(mode);
    project.dataPath.Set("C:\\NOSUCH");
    toolkit.errorText.Clear();
    FileCommand(mode);  // no key is read
    EXPECT_EQ(toolkit.errorText, "E2-Illegal device name");
  }
}

TEST_F(FileCommandTest, TheDataFolderIsCurrentOnlyWhileItsFilesAreUsed) {
  std::filesystem::create_directories(HostPath("PLANS/1987"));
  MakeFile("PLANS/1987/OLD.DAT");
  MakeFile("ROOT.DAT");
  // The current folder is neither the root nor the data folder, so the test can tell the three
  // apart: ROOT.DAT must not be listed, and PLANS must be current again at the end.
  ASSERT_TRUE(ChangeDir("B:\\PLANS"));
  project.dataPath.Set("B:\\PLANS\\1987");
  project.header.title.Set("Bridge");
  size_t picker = Mark();
  Keys(Enter + "new" + Enter);  // "[New name]", then the name
  SaveCommand();

  EXPECT_EQ(Items(picker), (Names{"OLD.DAT", "[New name]", "[None]"}));
  // The typed name comes back in capitals with .DAT added.
  EXPECT_TRUE(Exists("PLANS/1987/NEW.DAT"));
  EXPECT_EQ(project.projectFileName, "NEW.DAT");
  BoundedString<80> current;
  // Drive 2 is B:, and the directory is given without the drive and the leading backslash.
  ASSERT_TRUE(GetCurrentDir(2, current));
  EXPECT_EQ(current, "PLANS");
}
