// The headless host: no window, no sound device, no real clock.
//
// Keys and window events come from a script; time is a virtual clock in
// microseconds that only the presents, the waits and the message pump move;
// every kit call is written to a call log. A whole match runs in a fraction
// of a second and comes out the same on every run. It cannot show anything
// or play anything: presents can be saved as PNG files instead, and sounds
// are decoded (so bad files fail as they would) but never heard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/script.h"

namespace kit {

struct HeadlessOptions {
  int hz = 60;                         // refresh rate of the virtual display
  std::uint64_t untilMs = 600000;      // the user closes the window then
  bool failInit = false;               // LibraryInit fails
  bool noSound = false;                // there is no sound device
  std::string framesDir;               // where presents are saved, if anywhere
  std::function<void(const std::string&)> trace;  // the call log, if any
  // Called once at the end, after the log's last line: false when any of the
  // log was lost (having said why), which makes the exit code 2.
  std::function<bool()> finishTrace;
  std::function<void(int)> exit;       // ends the process; must not return
};

class HeadlessHost : public Host {
 public:
  HeadlessHost(HeadlessOptions options, std::vector<ScriptEvent> events);

  bool Open(const WindowSettings& settings) override;
  void Close() override {}
  void PumpMessages() override;
  void WaitWhileInactive() override;
  void Wait(int ms) override;
  void Present(const BackBuffer& buffer) override;
  bool KeyHeld(int scanCode) override;
  std::uint32_t Milliseconds() override { return static_cast<std::uint32_t>(nowUs_ / 1000); }
  bool HasSoundDevice() override { return !options_.noSound; }
  int SoundCreate(const Sound&) override { return soundCount_++; }
  void SoundPlay(int) override {}
  bool Tracing() const override { return static_cast<bool>(options_.trace); }
  void Trace(const std::string& line) override { options_.trace(line); }
  [[noreturn]] void Exit(int code) override;

  std::uint64_t nowUs() const { return nowUs_; }
  int framesPresented() const { return frames_; }

 private:
  // Applies every event that is due by the clock.
  void CatchUp();
  bool Active();
  // A span in which window messages are handled, ending at endUs: a close due
  // by then ends the process there.
  void HandleMessagesUntil(std::uint64_t endUs);
  std::uint64_t NextActiveUs() const;

  HeadlessOptions options_;
  std::vector<ScriptEvent> events_;
  std::size_t applied_ = 0;  // events_[0 .. applied_) have taken effect
  std::uint64_t closeUs_;    // the first close: of the script, or --until
  std::uint64_t nowUs_ = 0;
  bool keys_[256] = {};
  bool active_ = true;
  int frames_ = 0;
  int soundCount_ = 0;
};

}  // namespace kit
