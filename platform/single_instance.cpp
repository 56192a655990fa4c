// The single-instance lock of the SDL host. Where others can create entries
// (a shared /tmp), a lock file is something another user could create first
// and hold for ever, so the lock only ever lives in a directory that belongs
// to us and that no one else may write to. Depends on POSIX only.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kit {
namespace {

constexpr char kLockName[] = "vellumba.lock";

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Opens path as a directory and checks, on what was opened rather than on the
// name, that it is ours and that its mode allows nothing in forbidden.
int OpenOwnDirectory(const std::string& path, bool followLink, mode_t forbidden,
                     std::string* why) {
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
  const int fd = open(path.c_str(), flags);
  if (fd < 0) {
    *why = Errno(path);
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    *why = Errno(path);
  } else if (st.st_uid != geteuid()) {
    *why = path + " belongs to another user";
  } else if ((st.st_mode & forbidden) != 0) {
    *why = path + " is open to other users";
  } else {
    return fd;
  }
  close(fd);
  return -1;
}

// The directory the lock goes in, open; -1 (with why) when there is none.
int OpenLockDirectory(std::string* why) {
  std::string runtimeWhy;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') {
    // The session set this for us alone: a link there is the user's own doing.
    const int fd = OpenOwnDirectory(runtime, true, S_IWGRP | S_IWOTH, &runtimeWhy);
    if (fd >= 0) return fd;
  }
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  const std::string dir = base + "/vellumba-" + std::to_string(geteuid());
  // In a shared place the name may already be taken, by a link or by someone
  // else's directory; what we open is checked, and we never follow a link.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    *why = Errno(dir);
  } else {
    const int fd = OpenOwnDirectory(dir, false, S_IRWXG | S_IRWXO, why);
    if (fd >= 0) return fd;
  }
  if (!runtimeWhy.empty()) *why = runtimeWhy + "; " + *why;
  return -1;
}

}  // namespace

SingleInstanceLock::~SingleInstanceLock() { Release(); }

InstanceCheck SingleInstanceLock::Acquire(std::string* why) {
  if (fd_ >= 0) return InstanceCheck::kFirst;
  const int dir = OpenLockDirectory(why);
  if (dir < 0) return InstanceCheck::kUnchecked;
  const int fd = openat(dir, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) *why = Errno(kLockName);
  close(dir);
  if (fd < 0) return InstanceCheck::kUnchecked;

  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    *why = std::string(kLockName) + " is not a file of ours";
    close(fd);
    return InstanceCheck::kUnchecked;
  }
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    fd_ = fd;
    return InstanceCheck::kFirst;
  }
  const bool held = errno == EWOULDBLOCK;
  if (!held) *why = Errno(kLockName);
  close(fd);
  return held ? InstanceCheck::kAnotherRunning : InstanceCheck::kUnchecked;
}

void SingleInstanceLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor of the file frees the lock
  fd_ = -1;
}

}  // namespace kit
