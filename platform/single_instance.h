// One copy of the game per user. The lock is an flock on a file kept open, so
// the system frees it whenever the holder ends, however it ends; a crashed
// copy never blocks the next start. It cannot tell copies of different users
// apart, nor copies that see different runtime directories. Depends on POSIX
// only (flock, openat, fstat).
#pragma once

#include <string>

namespace kit {

enum class InstanceCheck {
  kFirst,           // we hold the lock
  kAnotherRunning,  // another copy of this user holds it
  kUnchecked,       // no safe place for the lock: we run without one
};

class SingleInstanceLock {
 public:
  SingleInstanceLock() = default;
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // The lock lives in $XDG_RUNTIME_DIR when that is the user's own directory,
  // else in a private directory ${TMPDIR:-/tmp}/vellumba-<uid>. kUnchecked
  // comes with why in a few words. Holding it already counts as kFirst.
  InstanceCheck Acquire(std::string* why);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace kit
