// A command line and a script, as a user might give them: the first line of
// the input is the arguments, separated by spaces, and the rest the script.
// Each is accepted or refused with a short one-line message. When both are
// accepted the headless host's clock runs a few frames on them, and every
// present must land on the first blank after the clock. Crashes, hangs and
// undefined behaviour are the sanitizers' and libFuzzer's to report.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_host.h"
#include "platform/headless_options.h"
#include "platform/script.h"

namespace {

__extension__ typedef unsigned __int128 Wide;

// The first blank strictly after us, worked out in 128 bits where nothing
// can overflow.
std::uint64_t NextBlankUs(std::uint64_t us, std::uint64_t hz) {
  Wide k = static_cast<Wide>(us) * hz / 1000000;
  while (k * 1000000 / hz <= us) ++k;
  return static_cast<std::uint64_t>(k * 1000000 / hz);
}

// Two quoted file names of 200 bytes, each byte escaped in four, and the words
// around them: nothing longer is a short message.
constexpr std::size_t kLongestMessage = 2048;

void CheckMessage(const std::string& message) {
  if (message.empty() || message.size() > kLongestMessage) std::abort();
  for (const char c : message) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) std::abort();
  }
}

std::vector<std::string> Arguments(std::string_view line) {
  std::vector<std::string> args;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ' ') {
      if (i > start) args.emplace_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return args;
}

struct Ended {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view first = input.substr(0, newline);
  const std::string_view script =
      newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  kit::CommandLine line;
  std::string problem;
  const bool optionsOk = kit::ParseOptions(Arguments(first), &line, &problem);
  if (optionsOk) {
    if (line.host.hz < 1 || line.host.hz > kit::kMaxHz) std::abort();
    if (line.host.untilMs > kit::kMaxScriptTimeMs || line.scriptPath.empty()) std::abort();
  } else {
    CheckMessage(problem);
  }

  std::vector<kit::ScriptEvent> events;
  kit::ScriptError error;
  const bool scriptOk = kit::ParseScript(script, &events, &error);
  if (scriptOk) {
    std::uint64_t previous = 0;
    for (const kit::ScriptEvent& event : events) {
      if (event.timeMs < previous || event.timeMs > kit::kMaxScriptTimeMs) std::abort();
      const bool key =
          event.kind == kit::EventKind::kKeyDown || event.kind == kit::EventKind::kKeyUp;
      if (key != (event.scanCode != 0)) std::abort();
      previous = event.timeMs;
    }
  } else {
    if (error.line < 1) std::abort();
    CheckMessage(error.message);
  }
  if (!optionsOk || !scriptOk) return 0;

  kit::HeadlessOptions options = line.host;
  options.framesDir.clear();  // nothing is written
  options.exit = [](int) { throw Ended{}; };
  const std::uint64_t hz = static_cast<std::uint64_t>(options.hz);
  kit::HeadlessHost host(std::move(options), std::move(events));
  static const kit::BackBuffer buffer;
  try {
    for (int frame = 0; frame < 16; ++frame) {
      host.WaitWhileInactive();
      const std::uint64_t before = host.nowUs();
      host.Present(buffer);
      if (host.nowUs() != NextBlankUs(before, hz)) std::abort();
      host.PumpMessages();
      host.Wait(frame % 3 * 500);
    }
  } catch (const Ended&) {
  }
  return 0;
}
