// Project files: the file error messages, the project file format and the Load, Save,
// Clear, Delete and Path commands.
//
// Called by the shell. It includes the project model, the toolkit and the platform.
//
// Files: messages.cpp (file error messages), commands.cpp (Clear), project_file.cpp (the
// project file), file_commands.cpp (Load, Save, Delete and the file picker),
// data_path.cpp (Path and the data directory).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/toolkit.h"

/// The text of file error message n.
std::string FileErrorMessage(int n);
/// Puts the text of file error message n into the pending error.
void ShowFileError(int n);
/// Clears memory: a new project, neither loaded nor changed.
void ClearCommand();

// ---------------------------------------------------------------------------------------
// The project file NAME.DAT: record 0 holds the project header, every further record up
// to five jobs in schedule order. Saving keeps the previous version as NAME.BAK.

constexpr size_t kProjectRecordSize = 556;
/// Error number: the file's contents are not a project ("E14-Bad input format").
constexpr int kBadInputFormat = 21;
/// Error number: the file holds more jobs than fit ("E22-No more room in memory").
constexpr int kNoRoomInMemory = 22;

/// Writes the project in memory to fullName (drive and file name, in the current
/// directory of the drive). Counts the revision of a changed project. The new version is
/// written whole to a temporary file and brought to the disk before it takes the name;
/// the previous version then becomes the backup, in the place of the older backup. A
/// failure leaves every earlier version where it was and no part of the new one; an
/// older backup is replaced only by a previous version. Returns a file error number.
[[nodiscard]] int WriteProject(std::string_view fullName);
/// Writes the project in memory, as WriteProject does, to a file that does not exist
/// yet; a name that is taken fails (11) with that file untouched. Makes no backup,
/// counts no revision and leaves the project's flags as they are. A file error number.
[[nodiscard]] int WriteNewProjectFile(std::string_view fullName);
/// Reads the project in fullName. 0: the project in memory is the file's. A file that
/// cannot be opened leaves memory unchanged; any later failure, and any file that does
/// not hold a project the job commands could have built (21), leaves a new project.
[[nodiscard]] int ReadProject(std::string_view fullName);
/// How ReadProject orders the schedule of a project whose jobs it has read, all of them
/// with prerequisites that are jobs of the file: the order of the slots, which need not
/// be topological, goes in, a topological order should come out (a loop cannot be
/// ordered, and the file is then refused). The rule returns the number of prerequisites
/// it found out of order, and the reader sounds an error beep for each.
using LoadedOrderRule = int (*)();
/// Sets the rule ReadProject orders the jobs read by; until one is set, and after
/// ResetFileCommands, it is the stable topological sort (SortScheduleByPrerequisites).
/// The program sets the job schedule's own reordering at start.
void SetLoadedOrderRule(LoadedOrderRule rule);
/// The name without its last 4 characters, followed by ".BAK".
std::string BackupName(std::string_view name);

// ---------------------------------------------------------------------------------------
// The file commands Load, Save, Delete and Path, the file picker and the data directory.
// Each command starts with fileError 0 and leaves any error in the pending error text,
// which the main menu shows.

/// What the file picker is choosing files for.
enum FileCommandMode : int {
  loadMode,
  saveMode,
  deleteMode,
};

/// A file name as the file picker gives it ("PLAN.DAT"), or a special item.
using PickedFileName = BoundedString<24>;

/// The state the data directory commands keep between entering and leaving it.
struct FileCommandState {
  BoundedString<80> previousDirectory;        ///< current directory of dataPath's drive before
  LoadedOrderRule loadedOrderRule = nullptr;  ///< set by SetLoadedOrderRule; none: the sort
};

extern FileCommandState fileCommands;

/// Puts the file command state back to its state before start-up (tests call this).
void ResetFileCommands();

void LoadCommand();
void SaveCommand();
void DeleteCommand();
/// Picks a file in the mode and loads or saves it; delete mode deletes while picking.
void FileCommand(FileCommandMode mode);
/// Loads the file ("PLAN.DAT") of the data directory as Load does once it is picked.
void LoadNamedFile(std::string_view fileName);
/// The file picker, page by page: name is the chosen file ("PLAN.DAT"), or empty for
/// "[None]". fileError is 0 unless listing or deleting failed.
void PickFile(FileCommandMode mode, PickedFileName& name);
/// True for a name a new project file may take, in either case: 1 to 8 letters A-Z,
/// digits or "_", then ".DAT", and no device's name (CON.DAT is the console).
bool IsNewProjectFileName(std::string_view name);
/// Asks for the name of a new project file; ".DAT" is appended when it is not typed;
/// IsNewProjectFileName refuses with E7. name is empty when the user pressed ESC.
void AskNewFileName(PickedFileName& name);
/// Asks whether the file named on the status line is to be deleted; ESC answers no.
bool ConfirmDelete();
/// Asks for a new dataPath until one is accepted or ESC.
void PathCommand();
/// True when text is an acceptable dataPath: a drive A to H and a colon, then on this
/// system optionally "\" and a directory path that does not end with "\".
bool CheckPath(std::string_view text);
/// Makes dataPath's directory the current one of its drive, remembering the one that was.
/// 0, or 2 when that fails, or a failure captured since the last file error was taken.
[[nodiscard]] int EnterDataDirectory();
/// Makes the directory remembered by EnterDataDirectory current again.
void LeaveDataDirectory();

// ---------------------------------------------------------------------------------------
// Keeping unsaved work when the program ends without the user (its terminal went away).

/// Writes the project in memory to the first free name from "RECOV001.DAT" to
/// "RECOV999.DAT" in the data directory, skipping the project's own file name; when the
/// data directory cannot be entered or written, in the start directory (the root of
/// dataPath's drive). No
/// existing file is written over, and the project's own file and its backup are never
/// touched. fileName is the file written, with the data path ("B:\\RECOV001.DAT"), and
/// hostPath where it lies on this machine. A file error number (0 = none).
[[nodiscard]] int WriteRecoveryFile(std::string& fileName, std::string& hostPath);
/// The end-of-input hook of the program: with unsaved changes, writes the recovery file
/// and returns the line that says where the project went (or why it could not be kept);
/// without, returns an empty line.
std::string KeepUnsavedWork();
/// The line that tells of the unsaved work kept when an earlier run ended without the
/// user ("Unsaved work was kept in B:\\RECOV001.DAT"), as long as such a file has not
/// been loaded, deleted or renamed; empty when there is none. At most room characters:
/// a directory too long for them is shortened to "B:\\...\\".
std::string RecoveryNotice(size_t room);
/// Finds the previous versions that runs ended by force (SIGKILL, a crash) left hidden
/// in the start directory and the data directory while a project file was replaced, the
/// only copies of those versions: each becomes NAME.BAK when there is none, otherwise a
/// recovery file, noted as the hang-up's are so that RecoveryNotice tells of it. The
/// other leftover temporary files of those runs are removed. A line for each version.
std::vector<std::string> RescueLeftVersions();
/// A project file just loaded is no longer one the notice tells of.
void ForgetKeptFile(std::string_view loadedName);
