// Opening host files for the file layer and the diskette drives alike: only regular
// files, without waiting on a FIFO or a device, and never creating through a symbolic
// link. Used inside the platform layer only.
#pragma once

#include <string>

/// Opens the file at hostPath with the open(2) flags. A file that exists must be a
/// regular file (a symbolic link is followed to it); one that is created is made anew
/// in its directory, never at the target of a symbolic link. The descriptor, or -errno
/// on failure (EISDIR for a directory, FIFO or device).
int OpenRegularFile(const std::string& hostPath, int flags);
