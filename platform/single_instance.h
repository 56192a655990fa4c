// One copy of the game per user. The lock is an flock on a file kept open, so
// the system frees it whenever the holder ends, however it ends; a crashed
// copy never blocks the next start. Each user's lock lives where no other
// user can reach it, so another user's copies (or anything else they run)
// never count; root's do, like everything root does. It cannot tell a copy
// of the game from any other process of the same user that holds the file;
// copies that see different runtime directories (or one sees none) each take
// a lock of their own and both run; and a descriptor that someone opened
// while the directory was still open to them outlives the change, so such a
// holder still counts as another copy. Depends on POSIX only (flock, openat,
// fstat, fchmod).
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

  // The lock lives in $XDG_RUNTIME_DIR when that is the user's own directory
  // and others can neither read nor search it, else in a private directory
  // ${TMPDIR:-/tmp}/vellumba-<uid>, made 0700; a relative path in either
  // variable counts as unset. The lock file must be a plain file of ours with
  // no other name; an existing one is made 0600. A place that fails any of
  // this is passed over; kUnchecked, with why in a few words, when both are.
  // Holding it already counts as kFirst.
  InstanceCheck Acquire(std::string* why);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace kit
