#include "platform/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace kit {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// ENOTDIR: a leading component is a plain file, so the file cannot exist.
bool MeansMissing(int error) { return error == ENOENT || error == ENOTDIR; }

// Closes the descriptor on every way out of ReadWholeFile.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

FileReadStatus ReadWholeFile(const std::string& path, std::uint64_t maxBytes,
                             std::vector<std::uint8_t>* bytes, std::string* reason) {
  bytes->clear();
  if (path.empty()) {
    *reason = "no file name";
    return FileReadStatus::kMissing;
  }
  // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes.
  Descriptor file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file.fd < 0) {
    const int error = errno;
    *reason = ErrnoText(error);
    return MeansMissing(error) ? FileReadStatus::kMissing : FileReadStatus::kBad;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    *reason = ErrnoText(errno);
    return FileReadStatus::kBad;
  }
  if (S_ISDIR(info.st_mode)) {
    *reason = "is a directory";
    return FileReadStatus::kBad;
  }
  if (!S_ISREG(info.st_mode)) {
    *reason = "not a regular file";
    return FileReadStatus::kBad;
  }
  const std::uint64_t expected = static_cast<std::uint64_t>(info.st_size);
  if (expected > maxBytes) {
    *reason = "file too large";
    return FileReadStatus::kBad;
  }
  // The size is only a hint: a file that changes meanwhile is read as it is
  // now, and never further than the limit.
  std::uint8_t chunk[64 * 1024];
  try {
    bytes->reserve(static_cast<std::size_t>(expected));
    for (;;) {
      const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
      if (got < 0) {
        if (errno == EINTR) continue;
        *reason = ErrnoText(errno);
        return FileReadStatus::kBad;
      }
      if (got == 0) break;
      if (bytes->size() + static_cast<std::uint64_t>(got) > maxBytes) {
        *reason = "file too large";
        return FileReadStatus::kBad;
      }
      bytes->insert(bytes->end(), chunk, chunk + got);
    }
  } catch (const std::bad_alloc&) {
    *reason = "out of memory";
    return FileReadStatus::kBad;
  }
  return FileReadStatus::kOk;
}

bool NothingAt(const std::string& path) {
  if (path.empty()) return true;
  struct stat info {};
  return ::stat(path.c_str(), &info) != 0 && MeansMissing(errno);
}

}  // namespace kit
