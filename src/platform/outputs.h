// The output files of the batch commands, written as Save writes a project file: the
// bytes go to a hidden temporary file beside the target, are brought to the disk and
// then take the target's name in one renaming, with the signals that could end the
// program held over it. A failure removes the temporary file only: nothing that is not
// a regular file the command created is ever removed or truncated. Called by the
// command line (cli/), whose every command writes its files through here.
//
// Use, for a command that writes bytes to a file the user named:
//   HostOutput output{.path = "plan.csv", .replace = force, .inputs = {"PLAN.DAT"}};
//   OutputStatus status = CheckHostOutput(output);   // before any work: refused at once
//   ... produce the bytes ...
//   status = WriteHostOutput(output, bytes);          // checks again, then writes
// The caller turns a status that is not ok into its message; "-" (stdout) is the
// caller's to write, never a path given here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One output file of a batch command.
struct HostOutput {
  std::string path;                 ///< the file to write, as the user named it
  bool replace = false;             ///< an existing regular file may be replaced (--force)
  std::vector<std::string> inputs;  ///< the files the command reads: none may be written
};

/// What keeps an output from being written.
enum class OutputProblem {
  none,
  exists,          ///< a file of the name exists and replace was not given
  notRegularFile,  ///< a directory, FIFO, device, socket, or a symbolic link leading nowhere
  sameAsInput,     ///< the same file (device and inode) as one of the inputs
  noDirectory,     ///< the directory it would be in does not exist
  failed,          ///< the system refused: fileClass says how
};

struct OutputStatus {
  OutputProblem problem = OutputProblem::none;
  int fileClass = 0;  ///< for failed: the file layer's failure class (8 full, 16 protected)
  std::string input;  ///< for sameAsInput: the input it is
  bool Ok() const { return problem == OutputProblem::none; }
};

/// Looks at the output without opening it (a FIFO or device is never waited on or
/// acted on); a symbolic link counts as the file it leads to.
OutputStatus CheckHostOutput(const HostOutput& output);
/// Checks the output again, then writes the bytes to a temporary file beside the file
/// the path leads to, brings it to the disk and gives it that file's name (in the place
/// of the existing file only with replace, keeping its permission bits). Afterwards the
/// file is either the bytes whole or as it was.
OutputStatus WriteHostOutput(const HostOutput& output, std::string_view bytes);

/// Sets up the signals for a batch command: a file grown beyond the size limit fails
/// its write as a full disk does (SIGXFSZ ignored), and a signal that ends the program
/// removes the temporary files being written before it ends it with its own status.
void PrepareBatchSignals();
