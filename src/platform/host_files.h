// Opening host files for the file layer and the diskette drives alike: only regular
// files, without waiting on a FIFO or a device, and never creating through a symbolic
// link; and the temporary files that are put in place of a file, which the file layer
// and the batch commands' outputs share. Used inside the platform layer only.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

/// Opens the file at hostPath with the open(2) flags. A file that exists must be a
/// regular file (a symbolic link is followed to it); one that is created is made anew
/// in its directory, never at the target of a symbolic link. The descriptor, or -errno
/// on failure (EISDIR for a directory, FIFO or device).
int OpenRegularFile(const std::string& hostPath, int flags);

/// The end of the hidden second name a previous version has while its file is replaced.
constexpr const char* kPreviousMark = ".old";
/// What stands before the process number in a temporary file's name, so that no hidden
/// file of the user's own is ever taken for one of ours.
constexpr const char* kTemporaryMark = "ztk-";

/// Creates a temporary file beside the host path, named ".NAME.ztk-PID-N" (a previous
/// version's second name ends in kPreviousMark), and notes it for
/// RemoveNotedTemporaries. The descriptor, open for writing, or -errno; name is the
/// temporary's host path.
int CreateHostTemporary(const std::string& besideHostPath, std::string& name);
/// Gives the temporary file (whole and on the disk) the target's name: with replace in
/// the place of a regular file that has it, the previous version becoming backup when a
/// backup is named; without, only when no file has the name (11 otherwise). Every signal
/// that could end the program waits until the renamings are done, so that the name
/// stands for a whole version at every moment. 0 or the failure class; after a failure
/// the temporary file is still there for the caller to discard.
int PlaceHostTemporary(const std::string& temp, const std::string& target,
                       const std::string& backup, bool replace);
/// Removes a temporary file that is not to be put in place; empty: none.
void DiscardHostTemporary(const std::string& temp);
/// Removes every temporary file this process is writing; safe in a signal handler.
void RemoveNotedTemporaries();
/// SweepLeftovers for a host directory; with onlyOf, only the temporary files written
/// beside the file of that name.
std::vector<LeftoverVersion> SweepHostDirectory(const std::string& hostDir,
                                                const std::string& onlyOf);
