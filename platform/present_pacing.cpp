#include "platform/present_pacing.h"

#include <algorithm>

namespace kit {
namespace {

using namespace std::chrono_literals;

// A present that took longer than this waited for something: the blank.
constexpr auto kBlockedPresent = 2ms;

}  // namespace

PresentPacing::PresentPacing(Clock::duration period, Clock::time_point firstBlank)
    : period_(period), lastBlank_(firstBlank) {}

PresentPacing::Clock::time_point PresentPacing::Presented(Clock::time_point begin,
                                                          Clock::time_point end) {
  // The timeline's next blank strictly after the call began.
  Clock::time_point next = lastBlank_ + period_;
  if (begin >= lastBlank_) next = lastBlank_ + period_ * ((begin - lastBlank_) / period_ + 1);
  if (end - begin > kBlockedPresent) {
    // It waited, for a blank or for the machine. Well after the expected
    // blank (the display throttles us, or we were held up): a new phase.
    if (end > next + period_ / 2) return lastBlank_ = end;
    // Near the expected blank: that blank. Coming back late is our own delay,
    // not the blank's, so the timeline only ever moves earlier here; that also
    // lets it follow a display a little faster than its rounded rate.
    const Clock::duration slack = period_ / 40;
    if (end >= next - slack) return lastBlank_ = std::min(end, next);
    // Too early for a blank at the display's rate: Xvfb and some drivers
    // block on a timer of their own (about 16.0 ms), which the game would
    // measure as 15; and on a busy machine a present that does not block
    // may still take a few ms. Paced like one that returns at once.
  }
  return lastBlank_ = next;
}

}  // namespace kit
