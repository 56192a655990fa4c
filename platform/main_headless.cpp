// vellumba-headless: the game on the headless host, for tests.
//
//   vellumba-headless [--hz HZ] [--log FILE] [--frames DIR] [--until MS]
//                     [--fail-init] [--no-sound] SCRIPT
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "platform/kit.h"
#include "platform/script.h"

namespace {

constexpr const char kUsage[] =
    "usage: vellumba-headless [--hz HZ] [--log FILE] [--frames DIR] [--until MS] [--fail-init] "
    "[--no-sound] SCRIPT\n";

int Refuse(const std::string& message) {
  std::fprintf(stderr, "vellumba-headless: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  kit::HeadlessOptions options;
  std::string logPath;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    std::uint64_t number = 0;
    if (arg == "--hz") {
      if (!value(&v)) return Refuse("--hz needs a value");
      if (!kit::ParseWholeNumber(v, 100000, &number) || number == 0) {
        return Refuse("--hz \"" + v + "\" is not a whole number from 1 to 100000");
      }
      options.hz = static_cast<int>(number);
    } else if (arg == "--log") {
      if (!value(&logPath)) return Refuse("--log needs a file");
    } else if (arg == "--frames") {
      if (!value(&options.framesDir)) return Refuse("--frames needs a directory");
    } else if (arg == "--until") {
      if (!value(&v)) return Refuse("--until needs a value");
      if (!kit::ParseWholeNumber(v, 1000000000000ull, &number)) {
        return Refuse("--until \"" + v + "\" is not a whole number of milliseconds");
      }
      options.untilMs = number;
    } else if (arg == "--fail-init") {
      options.failInit = true;
    } else if (arg == "--no-sound") {
      options.noSound = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Refuse("unknown option \"" + arg + "\"");
    } else if (scriptPath.empty()) {
      scriptPath = arg;
    } else {
      return Refuse("one script only (\"" + scriptPath + "\" and \"" + arg + "\")");
    }
  }
  if (scriptPath.empty()) return Refuse("no script given");

  std::ifstream scriptFile(scriptPath, std::ios::binary);
  std::ostringstream text;
  if (!scriptFile || !(text << scriptFile.rdbuf()) || scriptFile.bad()) {
    // An empty script is a valid script with no events.
    struct stat info {};
    if (!scriptFile || stat(scriptPath.c_str(), &info) != 0 || S_ISDIR(info.st_mode) ||
        info.st_size != 0) {
      return Refuse("cannot read script \"" + scriptPath + "\"");
    }
  }
  std::vector<kit::ScriptEvent> events;
  kit::ScriptError error;
  if (!kit::ParseScript(text.str(), &events, &error)) {
    std::fprintf(stderr, "vellumba-headless: %s:%d: %s\n", scriptPath.c_str(), error.line,
                 error.message.c_str());
    return 2;
  }

  if (!options.framesDir.empty()) {
    if (mkdir(options.framesDir.c_str(), 0777) != 0 && errno != EEXIST) {
      return Refuse("cannot make frames directory \"" + options.framesDir +
                    "\": " + std::strerror(errno));
    }
    struct stat info {};
    if (stat(options.framesDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return Refuse("\"" + options.framesDir + "\" is not a directory");
    }
  }

  std::FILE* log = nullptr;
  if (logPath == "-") {
    log = stdout;
  } else if (!logPath.empty()) {
    log = std::fopen(logPath.c_str(), "w");
    if (log == nullptr) {
      return Refuse("cannot write log \"" + logPath + "\": " + std::strerror(errno));
    }
  }
  if (log != nullptr) {
    options.trace = [log](const std::string& line) {
      std::fputs(line.c_str(), log);
      std::fputc('\n', log);
    };
  }

  kit::HeadlessHost host(std::move(options), std::move(events));
  kit::InstallHost(&host);
  const int result = WinMain(nullptr, nullptr, nullptr, 0);
  host.Exit(result & 0xff);
}
