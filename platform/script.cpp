/*
 * Turns the text of an input script into a list of timed events, and makes user text fit to show
 * in messages. ParseScript takes one line at a time, splits it with Words, reads the time with
 * ParseWholeNumber and a key with ScanCodeForKeyName. The first bad line ends the parse, and its
 * offending words reach the error through QuoteForMessage.
 */
#include "platform/script.h"

#include <cstdio>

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

// The one test of a blank, for blank lines and word breaks alike.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line, as views into it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Trailing blanks leave i at start, so no empty word is stored; ParseScript relies on this
    // when it reads w[0][0].
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

bool ParseWholeNumber(std::string_view text, std::uint64_t max, std::uint64_t* value) {
  // Sixteen digits cannot overflow 64 bits; more are refused before reading.
  if (text.empty() || text.size() > 16) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // *value is written only on success. Leading zeros are fine ("007" gives 7) but count towards
  // the sixteen digits.
  if (v > max) return false;
  *value = v;
  return true;
}

int ScanCodeForKeyName(std::string_view name) {
  for (const KeyName& key : kKeyNames) {
    if (name == key.name) return key.scanCode;
  }
  // 0 can mean "unknown" only while no key in the table has scan code 0.
  return 0;
}

std::string ForMessage(std::string_view text, std::size_t maxBytes) {
  std::size_t keep = text.size();
  if (keep > maxBytes) {
    // text[keep] is the first byte dropped. With maxBytes 40 and a three-byte character at 39 to
    // 41, text[40] is a continuation byte, so keep falls to 39.
    keep = maxBytes;
    // Back to the first byte of a UTF-8 character, so the cut leaves valid text.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xc0) == 0x80) --keep;
  }
  std::string out;
  for (const char c : text.substr(0, keep)) {
    // Where char is signed, UTF-8 bytes are negative and would pass the test for control
    // characters below.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      // Four characters such as \x1b and the terminating null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  if (keep < text.size()) out += "...";
  return out;
}

std::string QuoteForMessage(std::string_view text, std::size_t maxBytes) {
  return "\"" + ForMessage(text, maxBytes) + "\"";
}

bool ParseScript(std::string_view text, std::vector<ScriptEvent>* events, ScriptError* error) {
  // After a failure, the events of the lines before the bad one are still in here.
  events->clear();
  int number = 0;
  std::uint64_t previous = 0;
  auto fail = [&](const std::string& message) {
    error->line = number;
    error->message = message;
    return false;
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before any line is skipped, so blank and comment lines keep the numbers in step with
    // the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::vector<std::string_view> w = Words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (line.find('#') != std::string_view::npos) {
      return fail("a comment must stand on a line of its own");
    }

    ScriptEvent event;
    if (!ParseWholeNumber(w[0], kMaxScriptTimeMs, &event.timeMs)) {
      return fail("time " + QuoteForMessage(w[0]) + " is not a whole number of milliseconds");
    }
    // Equal times pass, and such events keep their order in the script.
    if (event.timeMs < previous) {
      return fail("time " + std::to_string(event.timeMs) + " is smaller than the line before (" +
                  std::to_string(previous) + ")");
    }
    if (w.size() == 2 && (w[1] == "inactive" || w[1] == "active" || w[1] == "close")) {
      event.kind = w[1] == "inactive" ? EventKind::kInactive
                   : w[1] == "active" ? EventKind::kActive
                                      : EventKind::kClose;
    } else if (w.size() == 3 && (w[2] == "down" || w[2] == "up")) {
      // "5 Q down" is reported as an unknown key, but "5 S held" as an unknown event.
      event.scanCode = ScanCodeForKeyName(w[1]);
      if (event.scanCode == 0) return fail("unknown key " + QuoteForMessage(w[1]));
      event.kind = w[2] == "down" ? EventKind::kKeyDown : EventKind::kKeyUp;
    } else if (w.size() == 1) {
      return fail("an event must follow the time");
    } else {
      // Everything after the time, from its first word to its last.
      const std::string_view rest(w[1].data(), w.back().data() + w.back().size() - w[1].data());
      return fail("unknown event " + QuoteForMessage(rest));
    }
    previous = event.timeMs;
    events->push_back(event);
  }
  return true;
}

}  // namespace kit
