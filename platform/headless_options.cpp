/*
 * Turns the argument words into a CommandLine in one left-to-right pass, stopping at the first
 * problem. An option that needs a value consumes the next word too, and a repeated option
 * overwrites its earlier value. A word that is no option is the script, and exactly one must be
 * given. On failure the line may be left partly filled.
 */
#include "platform/headless_options.h"

#include "platform/script.h"

namespace kit {

bool ParseOptions(const std::vector<std::string>& args, CommandLine* line, std::string* error) {
  *line = CommandLine{};
  auto fail = [error](const std::string& message) {
    *error = message;
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The option's value: the next argument, taken, or null when there is none.
    auto value = [&]() { return i + 1 < args.size() ? &args[++i] : nullptr; };
    std::uint64_t number = 0;
    if (arg == "--hz") {
      const std::string* v = value();
      if (v == nullptr) return fail("--hz needs a value");
      // Zero needs its own test, since the parser is handed only the upper limit.
      if (!ParseWholeNumber(*v, kMaxHz, &number) || number == 0) {
        return fail("--hz " + QuoteForMessage(*v) + " is not a whole number from 1 to " +
                    std::to_string(kMaxHz));
      }
      line->host.hz = static_cast<int>(number);
    } else if (arg == "--log") {
      // The next word is taken whatever it looks like: "--log --no-sound x" names the log file
      // --no-sound.
      const std::string* v = value();
      if (v == nullptr) return fail("--log needs a file");
      line->logPath = *v;
    } else if (arg == "--frames") {
      const std::string* v = value();
      if (v == nullptr) return fail("--frames needs a directory");
      line->host.framesDir = *v;
    } else if (arg == "--until") {
      const std::string* v = value();
      if (v == nullptr) return fail("--until needs a value");
      if (!ParseWholeNumber(*v, kMaxScriptTimeMs, &number)) {
        return fail("--until " + QuoteForMessage(*v) + " is not a whole number of milliseconds");
      }
      line->host.untilMs = number;
    } else if (arg == "--fail-init") {
      line->host.failInit = true;
    } else if (arg == "--no-sound") {
      line->host.noSound = true;
    } else if (arg.empty()) {
      return fail("an empty argument");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return fail("unknown option " + QuoteForMessage(arg));
    } else if (line->scriptPath.empty()) {
      // An empty scriptPath can mean "none yet" because empty arguments were refused above. A lone
      // "-" also lands here.
      line->scriptPath = arg;
    } else {
      return fail("one script only (" + QuoteForMessage(line->scriptPath, kMessagePathBytes) +
                  " and " + QuoteForMessage(arg, kMessagePathBytes) + ")");
    }
  }
  if (line->scriptPath.empty()) return fail("no script given");
  return true;
}

}  // namespace kit
