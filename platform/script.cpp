#include "platform/script.h"

#include <sstream>

#include "platform/kit.h"

namespace kit {
namespace {

struct KeyName {
  const char* name;
  int scanCode;
};

constexpr KeyName kKeyNames[] = {
    {"ESC", kKeyEsc},   {"ENTER", kKeyEnter}, {"SPACE", kKeySpace}, {"UP", kKeyUp},
    {"DOWN", kKeyDown}, {"LEFT", kKeyLeft},   {"RIGHT", kKeyRight}, {"S", kKeyS},
    {"X", kKeyX},       {"Z", kKeyZ},         {"C", kKeyC},         {"Y", kKeyY},
    {"N", kKeyN},
};

// Some thirty years of virtual time is more than any script needs, and keeps
// the clock's microseconds far from overflowing.
constexpr std::uint64_t kMaxTimeMs = 1000000000000ull;

}  // namespace

bool ParseWholeNumber(const std::string& text, std::uint64_t max, std::uint64_t* value) {
  // Sixteen digits cannot overflow 64 bits; more are refused before reading.
  if (text.empty() || text.size() > 16) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (v > max) return false;
  *value = v;
  return true;
}

int ScanCodeForKeyName(const std::string& name) {
  for (const KeyName& key : kKeyNames) {
    if (name == key.name) return key.scanCode;
  }
  return 0;
}

bool ParseScript(const std::string& text, std::vector<ScriptEvent>* events, ScriptError* error) {
  events->clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  std::uint64_t previous = 0;
  auto fail = [&](const std::string& message) {
    error->line = number;
    error->message = message;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    if (line.find('#') != std::string::npos) {
      return fail("a comment must stand on a line of its own");
    }
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);

    ScriptEvent event;
    if (!ParseWholeNumber(w[0], kMaxTimeMs, &event.timeMs)) {
      return fail("time \"" + w[0] + "\" is not a whole number of milliseconds");
    }
    if (event.timeMs < previous) {
      return fail("time " + w[0] + " is smaller than the line before (" +
                  std::to_string(previous) + ")");
    }
    if (w.size() == 2 && (w[1] == "inactive" || w[1] == "active" || w[1] == "close")) {
      event.kind = w[1] == "inactive" ? EventKind::kInactive
                   : w[1] == "active" ? EventKind::kActive
                                      : EventKind::kClose;
    } else if (w.size() == 3 && (w[2] == "down" || w[2] == "up")) {
      event.scanCode = ScanCodeForKeyName(w[1]);
      if (event.scanCode == 0) return fail("unknown key \"" + w[1] + "\"");
      event.kind = w[2] == "down" ? EventKind::kKeyDown : EventKind::kKeyUp;
    } else if (w.size() == 1) {
      return fail("an event must follow the time");
    } else {
      return fail("unknown event \"" + line.substr(line.find(w[1])) + "\"");
    }
    previous = event.timeMs;
    events->push_back(event);
  }
  return true;
}

}  // namespace kit
