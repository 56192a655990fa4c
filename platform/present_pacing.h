// The timeline of vertical blanks that the SDL host paces its presents on,
// kept apart from any clock: it is told when a present began and when it came
// back, and answers which blank that present counts for. The host sleeps
// until that blank (one already past means no sleep). Nothing here reads the
// time, so every case can be played on made-up times.
#pragma once

#include <chrono>

namespace kit {

class PresentPacing {
 public:
  using Clock = std::chrono::steady_clock;

  PresentPacing() = default;
  // A display of this period that showed a blank at firstBlank.
  PresentPacing(Clock::duration period, Clock::time_point firstBlank);

  // A present that began at begin and returned at end: the blank it counts
  // for, which is the timeline's last blank from now on.
  Clock::time_point Presented(Clock::time_point begin, Clock::time_point end);

 private:
  Clock::duration period_{};
  Clock::time_point lastBlank_{};
};

}  // namespace kit
