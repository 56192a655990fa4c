// The headless host's input: a text script of timed events, one a line.
//
//   TIME EVENT     TIME in whole virtual milliseconds, never smaller than the line before
//   KEY down|up    KEY one of ESC ENTER SPACE UP DOWN LEFT RIGHT S X Z C Y N
//   inactive, active, close
//
// Words are separated by blanks, which are spaces and tabs and nothing else.
// Blank lines and lines whose first non-blank character is # are ignored. A
// line ends at a line feed; a carriage return just before it is dropped, so a
// script saved with CRLF line ends reads the same. Any other control
// character is part of a word, and so an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Some thirty years of virtual time is more than any script needs, and keeps
// the clock's microseconds under 2^50, far from overflowing.
constexpr std::uint64_t kMaxScriptTimeMs = 1000000000000ull;

enum class EventKind { kKeyDown, kKeyUp, kInactive, kActive, kClose };

struct ScriptEvent {
  std::uint64_t timeMs = 0;
  EventKind kind = EventKind::kKeyDown;
  int scanCode = 0;  // for key events
};

struct ScriptError {
  int line = 0;         // 1-based
  std::string message;  // what is wrong with that line
};

// False with the first error found.
bool ParseScript(std::string_view text, std::vector<ScriptEvent>* events, ScriptError* error);

// A whole decimal number, digits only, of at most max.
bool ParseWholeNumber(std::string_view text, std::uint64_t max, std::uint64_t* value);

// The scan code of a key name of the script, or 0.
int ScanCodeForKeyName(std::string_view name);

// How much of a word, a line or an option value a message quotes, and of a
// file name: enough to recognise it, never a whole 20 MB line.
constexpr std::size_t kMessageTextBytes = 40;
constexpr std::size_t kMessagePathBytes = 200;

// Text from the user as a message shows it: control characters, quotes and
// backslashes escaped, cut after maxBytes with "..." (never inside a UTF-8
// character).
std::string ForMessage(std::string_view text, std::size_t maxBytes = kMessageTextBytes);
// The same in double quotes.
std::string QuoteForMessage(std::string_view text, std::size_t maxBytes = kMessageTextBytes);

}  // namespace kit
