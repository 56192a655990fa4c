// The command line of vellumba-headless:
//
//   vellumba-headless [--hz HZ] [--log FILE] [--frames DIR] [--until MS]
//                     [--fail-init] [--no-sound] SCRIPT
//
// Only the words are read here; the files they name are opened by the caller.
#pragma once

#include <string>
#include <vector>

#include "platform/headless_host.h"

namespace kit {

constexpr int kMaxHz = 100000;

struct CommandLine {
  HeadlessOptions host;    // hz, untilMs, failInit, noSound, framesDir
  std::string logPath;     // "-" for standard output, empty for no log
  std::string scriptPath;  // never empty
};

// The arguments after the program's name. False with a message naming the
// first problem, which quotes at most a short piece of any argument.
bool ParseOptions(const std::vector<std::string>& args, CommandLine* line, std::string* error);

}  // namespace kit
