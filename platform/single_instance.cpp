// The single-instance lock of the SDL host. flock needs no more than a
// descriptor, even a read-only one, so anyone who can open the lock file can
// hold it and keep the game from starting. The lock therefore only ever
// lives in a directory of ours that no one else may even search: then no
// other user can reach the file at all, whatever its own mode says. Where
// others can create entries (a shared /tmp), the name of our private
// directory is something another user could take first, so what is opened is
// checked rather than the name. Depends on POSIX only.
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
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// The variable's value when it is an absolute path. A relative one would name
// a different place from every working directory, so it counts as unset.
std::string AbsolutePathFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? value : "";
}

// Opens path as a directory and checks, on what was opened rather than on the
// name, that it is ours and closed to everyone else.
int OpenOwnDirectory(const std::string& path, bool followLink, std::string* why) {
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
  } else if ((st.st_mode & kOthersBits) != 0) {
    *why = path + " is open to other users";
  } else {
    return fd;
  }
  close(fd);
  return -1;
}

std::string PrivateDirectoryPath() {
  const std::string base = AbsolutePathFromEnvironment("TMPDIR");
  return (base.empty() ? "/tmp" : base) + "/vellumba-" + std::to_string(geteuid());
}

// Our private directory at path, made if missing.
int OpenPrivateDirectory(const std::string& path, std::string* why) {
  // In a shared place the name may already be taken, by a link or by someone
  // else's directory; we never follow a link, and one that is ours but open
  // to others is not closed behind them: they may hold the file already.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    *why = Errno(path);
    return -1;
  }
  return OpenOwnDirectory(path, false, why);
}

// Takes the lock in the directory open as dir (path names it in messages).
// kUnchecked, with why, when the file there is not a plain file of ours with
// this one name, or cannot be locked.
InstanceCheck LockIn(int dir, const std::string& path, int* lockFd, std::string* why) {
  const std::string name = path + "/" + kLockName;
  const int fd = openat(dir, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    *why = Errno(name);
    return InstanceCheck::kUnchecked;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    *why = Errno(name);
  } else if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    *why = name + " is not a file of ours";
  } else if (st.st_nlink != 1) {
    // Another name may be one that others can reach.
    *why = name + " has other names";
  } else if ((st.st_mode & 07777) != 0600 && fchmod(fd, 0600) != 0) {
    *why = Errno(name);
  } else {
    int result;
    do {
      result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
      *lockFd = fd;
      return InstanceCheck::kFirst;
    }
    if (errno == EWOULDBLOCK) {
      close(fd);
      return InstanceCheck::kAnotherRunning;
    }
    *why = Errno(name);
  }
  close(fd);
  return InstanceCheck::kUnchecked;
}

}  // namespace

SingleInstanceLock::~SingleInstanceLock() { Release(); }

InstanceCheck SingleInstanceLock::Acquire(std::string* why) {
  if (fd_ >= 0) return InstanceCheck::kFirst;

  std::string runtimeWhy;
  const std::string runtime = AbsolutePathFromEnvironment("XDG_RUNTIME_DIR");
  if (!runtime.empty()) {
    // The session set this for us alone: a link there is the user's own doing.
    const int dir = OpenOwnDirectory(runtime, true, &runtimeWhy);
    if (dir >= 0) {
      const InstanceCheck check = LockIn(dir, runtime, &fd_, &runtimeWhy);
      close(dir);
      if (check != InstanceCheck::kUnchecked) return check;
    }
  } else if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set != nullptr && *set != '\0') {
    runtimeWhy = "XDG_RUNTIME_DIR is not an absolute path";
  }

  const std::string own = PrivateDirectoryPath();
  const int dir = OpenPrivateDirectory(own, why);
  if (dir >= 0) {
    const InstanceCheck check = LockIn(dir, own, &fd_, why);
    close(dir);
    if (check != InstanceCheck::kUnchecked) return check;
  }
  if (!runtimeWhy.empty()) *why = runtimeWhy + "; " + *why;
  return InstanceCheck::kUnchecked;
}

void SingleInstanceLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor of the file frees the lock
  fd_ = -1;
}

}  // namespace kit
