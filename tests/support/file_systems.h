// Disks that refuse to be written, for tests that must run as root too: the permission
// bits held against this process even when it runs as root, a directory made read-only,
// and small or read-only file systems mounted in a private mount namespace of the test
// process, where no other process sees them.
//
// Tests that need a mount call Mounts() first and skip themselves when it says mounting
// is not possible here (outside root); permissions hold for every user.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

/// While it lives, this process is held to the permission bits of files and directories
/// as any user is: the capabilities by which root passes over them are put aside, and
/// taken back when it ends. For any other user it changes nothing.
class PermissionsHeld {
 public:
  PermissionsHeld();
  ~PermissionsHeld();
  PermissionsHeld(const PermissionsHeld&) = delete;
  PermissionsHeld& operator=(const PermissionsHeld&) = delete;

 private:
  bool dropped = false;
};

/// A directory made read-only (r-x for its owner) for as long as it lives, with the
/// permissions held against this process; its mode is put back when it ends.
class ReadOnlyDirectory {
 public:
  explicit ReadOnlyDirectory(const std::string& path);
  ~ReadOnlyDirectory();
  ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
  ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

 private:
  std::string path;
  mode_t mode = 0;
  PermissionsHeld held;
};

/// Mounts for one test. The first use moves the process into a mount namespace of its
/// own, so that the mounts are seen by this process and the programs it starts only;
/// each mount is taken down again when the object ends.
class Mounts {
 public:
  Mounts() = default;
  ~Mounts();
  Mounts(const Mounts&) = delete;
  Mounts& operator=(const Mounts&) = delete;

  /// True when this process may mount (it runs as root and may have a namespace).
  static bool Possible();
  /// A file system in memory of the size at dir (an existing directory), empty and
  /// writable by everyone. False when it cannot be mounted.
  bool SmallFileSystem(const std::string& dir, size_t bytes);
  /// dir, as it is, shown read-only at its own place: every write fails as on a
  /// write-protected disk (EROFS). False when it cannot be mounted.
  bool ReadOnly(const std::string& dir);

 private:
  bool Keep(const std::string& dir);  // taken down when the object ends
  static constexpr int kLimit = 4;
  std::string mounted[kLimit];
  int count = 0;
};
