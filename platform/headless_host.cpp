#include "platform/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/png_write.h"
#include "platform/process_end.h"

namespace kit {
namespace {
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
}

HeadlessHost::HeadlessHost(HeadlessOptions options, std::vector<ScriptEvent> events)
    : options_(std::move(options)), events_(std::move(events)) {
  closeUs_ = options_.untilMs * 1000;
  for (const ScriptEvent& event : events_) {
    if (event.kind == EventKind::kClose) {
      closeUs_ = std::min(closeUs_, event.timeMs * 1000);
      break;
    }
  }
}

bool HeadlessHost::Open(const WindowSettings&) { return !options_.failInit; }

void HeadlessHost::CatchUp() {
  while (applied_ < events_.size() && events_[applied_].timeMs * 1000 <= nowUs_) {
    const ScriptEvent& event = events_[applied_++];
    switch (event.kind) {
      case EventKind::kKeyDown: keys_[event.scanCode & 0xff] = true; break;
      case EventKind::kKeyUp: keys_[event.scanCode & 0xff] = false; break;
      case EventKind::kInactive: active_ = false; break;
      case EventKind::kActive: active_ = true; break;
      case EventKind::kClose: break;  // handled by the spans that handle messages
    }
  }
}

bool HeadlessHost::Active() {
  CatchUp();
  return active_;
}

std::uint64_t HeadlessHost::NextActiveUs() const {
  for (std::size_t i = applied_; i < events_.size(); ++i) {
    if (events_[i].kind == EventKind::kActive) return events_[i].timeMs * 1000;
  }
  return kNever;
}

void HeadlessHost::HandleMessagesUntil(std::uint64_t endUs) {
  if (closeUs_ <= endUs) {
    nowUs_ = std::max(nowUs_, closeUs_);
    Exit(255);
  }
  nowUs_ = endUs;
}

void HeadlessHost::WaitWhileInactive() {
  while (!Active()) HandleMessagesUntil(NextActiveUs());
}

void HeadlessHost::PumpMessages() {
  WaitWhileInactive();
  HandleMessagesUntil(nowUs_ + 1000);
}

void HeadlessHost::Wait(int ms) {
  HandleMessagesUntil((nowUs_ / 1000 + static_cast<std::uint64_t>(ms)) * 1000);
  WaitWhileInactive();
}

// Blank k of the virtual display stands at floor(k * 1000000 / hz) us; a
// present moves the clock to the first blank strictly after it.
void HeadlessHost::Present(const BackBuffer& buffer) {
  const std::uint64_t hz = static_cast<std::uint64_t>(options_.hz);
  // floor(k 1000000 / hz) and floor(us hz / 1000000) are taken as a whole
  // part and a remainder: the plain products pass 2^64 late in a long run at a
  // high rate (10^15 us at 100000 Hz), and the floors come out the same.
  auto blankUs = [hz](std::uint64_t k) { return k / hz * 1000000 + k % hz * 1000000 / hz; };
  // The blank at or before the clock.
  std::uint64_t k = nowUs_ / 1000000 * hz + nowUs_ % 1000000 * hz / 1000000;
  while (blankUs(k) <= nowUs_) ++k;
  nowUs_ = blankUs(k);
  ++frames_;
  if (!options_.framesDir.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "/%06d.png", frames_);
    std::string reason;
    if (!WritePngFile(options_.framesDir + name, kScreenWidth, kScreenHeight,
                      buffer.pixels.data(), &reason)) {
      std::fprintf(stderr, "vellumba-headless: cannot write frame %s%s: %s\n",
                   options_.framesDir.c_str(), name, reason.c_str());
      Exit(2);
    }
  }
}

bool HeadlessHost::KeyHeld(int scanCode) {
  CatchUp();
  return scanCode >= 0 && scanCode < 256 && keys_[scanCode];
}

void HeadlessHost::Exit(int code) {
  if (Tracing()) Trace(std::to_string(Milliseconds()) + " exit " + std::to_string(code));
  // A run whose log is incomplete has failed, whatever the game gave.
  if (options_.finishTrace && !options_.finishTrace()) code = 2;
  if (options_.exit) options_.exit(code);
  EndProcess(code);
}

}  // namespace kit
