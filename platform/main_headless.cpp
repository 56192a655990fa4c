// vellumba-headless: the game on the headless host, for tests.
//
//   vellumba-headless [--hz HZ] [--log FILE] [--frames DIR] [--until MS]
//                     [--fail-init] [--no-sound] SCRIPT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "platform/headless_host.h"
#include "platform/headless_options.h"
#include "platform/kit.h"
#include "platform/script.h"

namespace {

constexpr const char kUsage[] =
    "usage: vellumba-headless [--hz HZ] [--log FILE] [--frames DIR] [--until MS] [--fail-init] "
    "[--no-sound] SCRIPT\n";

// The longest scenario is under a kilobyte, and a ten-minute run with a key
// on every frame some 1 MB: 16 MiB is room to spare, and keeps a mistaken
// file from being read whole.
constexpr std::uint64_t kMaxScriptBytes = 16u << 20;

int Refuse(const std::string& message) {
  std::fprintf(stderr, "vellumba-headless: %s\n%s", message.c_str(), kUsage);
  return 2;
}

std::string Path(const std::string& path) {
  return kit::QuoteForMessage(path, kit::kMessagePathBytes);
}

// The call log. A write that fails leaves the stream's error flag set, and the
// first failure's reason is kept for the message at the end.
struct Log {
  std::FILE* file = nullptr;
  std::string name;  // for messages
  int error = 0;

  void Write(const std::string& line) {
    if (std::fputs(line.c_str(), file) == EOF || std::fputc('\n', file) == EOF) Failed();
  }
  bool Finish() {
    if (std::fflush(file) != 0 || std::ferror(file) != 0) Failed();
    if (file != stdout && std::fclose(file) != 0) Failed();
    if (error == 0) return true;
    std::fprintf(stderr, "vellumba-headless: cannot write log %s: %s\n", name.c_str(),
                 std::strerror(error));
    return false;
  }
  void Failed() {
    if (error == 0) error = errno != 0 ? errno : EIO;
  }
};

// Opened without waiting: a FIFO that nobody reads is refused (ENXIO) rather
// than waited on for ever.
std::FILE* OpenLog(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // The log is written as the run goes, and a FIFO's reader may be slower.
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  kit::CommandLine line;
  std::string problem;
  if (!kit::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &line, &problem)) {
    return Refuse(problem);
  }

  std::vector<std::uint8_t> bytes;
  std::string reason;
  if (kit::ReadWholeFile(line.scriptPath, kMaxScriptBytes, &bytes, &reason) !=
      kit::FileReadStatus::kOk) {
    return Refuse("cannot read script " + Path(line.scriptPath) + ": " + reason);
  }
  std::vector<kit::ScriptEvent> events;
  kit::ScriptError error;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!kit::ParseScript(text, &events, &error)) {
    std::fprintf(stderr, "vellumba-headless: %s:%d: %s\n",
                 kit::ForMessage(line.scriptPath, kit::kMessagePathBytes).c_str(), error.line,
                 error.message.c_str());
    return 2;
  }

  kit::HeadlessOptions& options = line.host;
  if (!options.framesDir.empty()) {
    if (mkdir(options.framesDir.c_str(), 0777) != 0 && errno != EEXIST) {
      return Refuse("cannot make frames directory " + Path(options.framesDir) + ": " +
                    std::strerror(errno));
    }
    struct stat info {};
    if (stat(options.framesDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return Refuse(Path(options.framesDir) + " is not a directory");
    }
  }

  // The host's Exit finishes the log, and the process ends inside main.
  Log log;
  if (!line.logPath.empty()) {
    log.name = line.logPath == "-" ? "(standard output)" : Path(line.logPath);
    log.file = line.logPath == "-" ? stdout : OpenLog(line.logPath);
    if (log.file == nullptr) {
      return Refuse("cannot write log " + log.name + ": " +
                    (errno == ENXIO ? "a FIFO that nobody reads" : std::strerror(errno)));
    }
    options.trace = [&log](const std::string& entry) { log.Write(entry); };
    options.finishTrace = [&log] { return log.Finish(); };
  }

  kit::HeadlessHost host(std::move(options), std::move(events));
  kit::InstallHost(&host);
  const int result = WinMain(nullptr, nullptr, nullptr, 0);
  host.Exit(result & 0xff);
}
