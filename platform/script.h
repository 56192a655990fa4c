// The headless host's input: a text script of timed events, one a line.
//
//   TIME EVENT     TIME in whole virtual milliseconds, never smaller than the line before
//   KEY down|up    KEY one of ESC ENTER SPACE UP DOWN LEFT RIGHT S X Z C Y N
//   inactive, active, close
//
// Blank lines and lines whose first non-blank character is # are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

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
bool ParseScript(const std::string& text, std::vector<ScriptEvent>* events, ScriptError* error);

// A whole decimal number, digits only, of at most max.
bool ParseWholeNumber(const std::string& text, std::uint64_t max, std::uint64_t* value);

// The scan code of a key name of the script, or 0.
int ScanCodeForKeyName(const std::string& name);

}  // namespace kit
