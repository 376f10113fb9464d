#include "support/file_systems.h"

#include <linux/capability.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

/// The capabilities that let root read, write and search whatever the permission bits
/// say, and change the bits of files it does not own.
constexpr unsigned kOverridingCapabilities =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

struct Capabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
};

bool GetCapabilities(Capabilities& caps) {
  return syscall(SYS_capget, &caps.header, caps.data) == 0;
}

bool SetCapabilities(Capabilities& caps) {
  return syscall(SYS_capset, &caps.header, caps.data) == 0;
}

/// Takes the overriding capabilities out of (or back into) the effective set; they stay
/// permitted, so that they can be taken back. True when the set was changed.
bool SetOverriding(bool effective) {
  Capabilities caps;
  if (!GetCapabilities(caps)) {
    return false;
  }
  unsigned& set = caps.data[0].effective;
  unsigned wanted = effective ? (set | (caps.data[0].permitted & kOverridingCapabilities))
                              : (set & ~kOverridingCapabilities);
  if (wanted == set) {
    return false;
  }
  set = wanted;
  return SetCapabilities(caps);
}

/// Moves the process into a mount namespace of its own whose mounts are not passed on to
/// the namespace it came from; done once, true when it is in one.
bool InOwnMountNamespace() {
  static const bool entered = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                              mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return entered;
}

}  // namespace

PermissionsHeld::PermissionsHeld() : dropped(SetOverriding(false)) {}

PermissionsHeld::~PermissionsHeld() {
  if (dropped) {
    SetOverriding(true);
  }
}

ReadOnlyDirectory::ReadOnlyDirectory(const std::string& dirPath) : path(dirPath) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    mode = info.st_mode & 07777;
  }
  chmod(path.c_str(), S_IRUSR | S_IXUSR);
}

ReadOnlyDirectory::~ReadOnlyDirectory() {
  chmod(path.c_str(), mode != 0 ? mode : S_IRWXU);
}

Mounts::~Mounts() {
  while (count > 0) {
    umount2(mounted[--count].c_str(), MNT_DETACH);
  }
}

bool Mounts::Possible() {
  return InOwnMountNamespace();
}

bool Mounts::SmallFileSystem(const std::string& dir, size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=1777";
  return count < kLimit && InOwnMountNamespace() &&
         mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0 &&
         Keep(dir);
}

bool Mounts::ReadOnly(const std::string& dir) {
  if (count >= kLimit || !InOwnMountNamespace() ||
      mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    return false;
  }
  Keep(dir);
  return mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool Mounts::Keep(const std::string& dir) {
  mounted[count++] = dir;
  return true;
}
