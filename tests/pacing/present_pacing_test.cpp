// The SDL host's timeline of vertical blanks, on made-up times: which blank a
// present counts for, and what the game's start-up measurement of 30 presents
// gets from it on the kinds of display the host meets, undisturbed and with
// one present held up by a busy machine.
#include "platform/present_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/kit_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = kit::PresentPacing::Clock;
using Time = Clock::time_point;
using Duration = Clock::duration;

constexpr Duration kPeriod = 16'666'666ns;  // 60 Hz, as the host makes it
const Time kLastBlank = Time{} + 1000s;

struct PresentCase {
  const char* name;
  Duration begin;    // after the last blank
  Duration took;     // in the call
  Duration counted;  // the blank the present counts for, after the last one
};

class OnePresent : public ::testing::TestWithParam<PresentCase> {};

TEST_P(OnePresent, CountsForItsBlank) {
  const PresentCase& c = GetParam();
  kit::PresentPacing pacing(kPeriod, kLastBlank);
  const Time begin = kLastBlank + c.begin;
  EXPECT_EQ(pacing.Presented(begin, begin + c.took) - kLastBlank, c.counted);
}

// At 60 Hz the slack before a blank is 416 666 ns: a blocked present that
// returns from 16.25 ms on counts for the blank at 16.67 ms. Half a period
// after that blank is 24.999 999 ms.
INSTANTIATE_TEST_SUITE_P(
    PresentPacing, OnePresent,
    ::testing::Values(
        // Presents that return at once sleep until the next blank after their beginning.
        PresentCase{"AtOnceAfterTheBlankWaitsForTheNext", 100us, 300us, kPeriod},
        PresentCase{"AtOnceJustBeforeTheBlank", 16ms, 300us, kPeriod},
        PresentCase{"AtOnceOnTheBlankWaitsAWholePeriod", kPeriod, 300us, 2 * kPeriod},
        PresentCase{"AtOnceTwoPeriodsLateTakesTheNextBlankOfTheTimeline", 2 * kPeriod + 5ms, 300us,
                    3 * kPeriod},
        PresentCase{"BegunBeforeTheLastBlankTakesTheOneAfterIt", -1ms, 300us, kPeriod},
        // Two milliseconds in the call are no wait for a blank yet.
        PresentCase{"TwoMsIsNotBlocked", 14'466'666ns, 2ms, kPeriod},
        PresentCase{"JustOverTwoMsNearTheBlankCountsAsBackAtIt", 14'466'666ns, 2'000'001ns,
                    16'466'667ns},
        // Blocked presents near the blank take it, never later than it.
        PresentCase{"BlockedUntilTheBlank", 100us, 16'566'666ns, kPeriod},
        PresentCase{"BlockedBackSlackBeforeTheBlank", 100us, 16'150'000ns, 16'250'000ns},
        PresentCase{"BlockedBackAfterTheBlankIsOurDelay", 100us, 19ms, kPeriod},
        PresentCase{"BlockedBackHalfAPeriodAfterTheBlank", 100us, 24'899'999ns, kPeriod},
        // Well after the blank: a new phase from its return.
        PresentCase{"BlockedBackJustOverHalfAPeriodAfter", 100us, 24'900'000ns, 25ms},
        PresentCase{"BlockedOverSeveralBlanks", 100us, 60ms, 60'100'000ns},
        // Too early for a blank: paced like a present that returns at once.
        PresentCase{"BlockedBackJustBeforeTheSlack", 100us, 16'149'999ns, kPeriod},
        PresentCase{"BlockedOnAnXvfbTimerOf16ms", 100us, 16ms, kPeriod},
        PresentCase{"BlockedAFewMsByABusyMachine", 1ms, 5ms, kPeriod}),
    testing_support::RowName());

// How the presents of a display come back.
enum class Presents {
  kAtOnce,          // no wait at all: the software renderer without vsync
  kOnATimerOf16ms,  // a 16.0 ms timer of the display's own, a little fast for 60 Hz (Xvfb)
  kFor16ms,         // 16.0 ms from the call, whenever it comes
  kUntilTheBlank,   // a 60 Hz display's blank
};

// The first tick of a timer of this period and phase strictly after t.
Time NextTick(Time t, Duration phase, Duration period) {
  const Duration since = t - (Time{} + phase);
  return Time{} + phase + period * (since / period + 1);
}

Time Returns(Presents how, Time begin, Duration phase) {
  switch (how) {
    case Presents::kAtOnce:
      return begin + 300us;
    case Presents::kOnATimerOf16ms:
      return NextTick(begin, phase, 16ms);
    case Presents::kFor16ms:
      return begin + 16ms;
    case Presents::kUntilTheBlank:
      break;
  }
  return NextTick(begin, phase, kPeriod);
}

// A present held up by the machine: before the call, or inside it.
struct HeldUp {
  int present = -1;  // counted from 0; -1 for none
  Duration before{};
  Duration inside{};
};

// The host opens the window (two presents, then the timeline starts), the
// game loads its sounds, then measures: the clock before the first present
// and after each of the 30. The times of those 31 readings.
std::vector<Time> Measure(Presents how, Time open, Duration phase, Duration loading,
                          HeldUp heldUp = {}) {
  const Time firstBlank = Returns(how, Returns(how, open, phase), phase);
  kit::PresentPacing pacing(kPeriod, firstBlank);
  Time now = firstBlank + loading;
  std::vector<Time> readings{now};
  for (int i = 0; i < 30; ++i) {
    if (i == heldUp.present) now += heldUp.before;
    const Time begin = now;
    Time end = Returns(how, begin, phase);
    if (i == heldUp.present) end += heldUp.inside;
    now = std::max(end, pacing.Presented(begin, end));
    readings.push_back(now);
  }
  return readings;
}

// The game's sum of the 30 intervals on the millisecond clock.
int SumOfIntervals(const std::vector<Time>& readings) {
  const auto ms = [](Time t) {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
  };
  int sum = 0;
  for (std::size_t i = 1; i < readings.size(); ++i) {
    sum += static_cast<int>(ms(readings[i]) - ms(readings[i - 1]));
  }
  return sum;
}

struct Phases {
  Time open;
  Duration phase;
  Duration loading;
};

// Start-ups at random places in the display's period and the millisecond.
std::vector<Phases> RandomPhases(int count) {
  std::mt19937_64 random(20240601);
  std::vector<Phases> phases;
  for (int i = 0; i < count; ++i) {
    phases.push_back(Phases{Time{} + 3600s + Duration(random() % 1'000'000'000),
                            Duration(random() % kPeriod.count()), Duration(random() % 50'000'000)});
  }
  return phases;
}

struct DisplayCase {
  const char* name;
  Presents how;
};

class StartUpMeasurement : public ::testing::TestWithParam<DisplayCase> {};

// The first present waits up to a period, the other 29 one each: 483 to 500 ms.
TEST_P(StartUpMeasurement, GivesFrameMs16At60Hz) {
  for (const Phases& p : RandomPhases(2000)) {
    const int sum = SumOfIntervals(Measure(GetParam().how, p.open, p.phase, p.loading));
    ASSERT_TRUE(sum >= 483 && sum <= 500 && sum / 30 == 16)
        << "sum " << sum << " with the display's phase at " << p.phase.count() << " ns";
  }
}

INSTANTIATE_TEST_SUITE_P(
    PresentPacing, StartUpMeasurement,
    ::testing::Values(DisplayCase{"PresentsReturningAtOnce", Presents::kAtOnce},
                      DisplayCase{"PresentsOnATimerOf16ms", Presents::kOnATimerOf16ms},
                      DisplayCase{"PresentsBlocking16ms", Presents::kFor16ms},
                      DisplayCase{"PresentsBlockingUntilTheBlank", Presents::kUntilTheBlank}),
    testing_support::RowName());

struct HeldUpCase {
  const char* name;
  Presents how;
  HeldUp heldUp;
  Duration lost;  // what the 30th present comes back later by
};

class OneHeldUpPresent : public ::testing::TestWithParam<HeldUpCase> {};

// A busy machine holds the game up once, in the middle of the measurement:
// the measurement loses at most the hold-up, and the presents after the next
// one are a period apart again. So one hold-up may turn FrameMs into 17 where
// the same start-up again gives 16; a pacing fault gives 17 every time.
TEST_P(OneHeldUpPresent, LosesAtMostTheHoldUpThenKeepsThePeriod) {
  const HeldUpCase& c = GetParam();
  for (const Phases& p : RandomPhases(200)) {
    const std::vector<Time> undisturbed = Measure(c.how, p.open, p.phase, p.loading);
    const std::vector<Time> held = Measure(c.how, p.open, p.phase, p.loading, c.heldUp);
    ASSERT_EQ(held.back() - undisturbed.back(), c.lost) << "phase " << p.phase.count() << " ns";
    for (std::size_t i = c.heldUp.present + 3; i < held.size(); ++i) {
      ASSERT_EQ(held[i] - held[i - 1], undisturbed[i] - undisturbed[i - 1])
          << "present " << i << ", phase " << p.phase.count() << " ns";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    PresentPacing, OneHeldUpPresent,
    ::testing::Values(
        // Held up past its blank before the call: the next blank, one period lost.
        HeldUpCase{"Before20msPastItsBlank", Presents::kAtOnce, {10, 20ms, 0ms}, kPeriod},
        // Held up inside the call but back within half a period of its blank:
        // it counts for that blank, and the timeline is kept.
        HeldUpCase{"Inside20ms", Presents::kAtOnce, {10, 0ms, 20ms}, 0ms},
        // Back later than that: a new phase from its return, the overrun lost.
        HeldUpCase{"Inside30ms", Presents::kAtOnce, {10, 0ms, 30ms}, 30'300'000ns - kPeriod},
        // On a display that blocks, the hold-up comes after the blank it waited for.
        HeldUpCase{"Inside5msOnABlockingDisplay", Presents::kUntilTheBlank, {10, 0ms, 5ms}, 0ms},
        HeldUpCase{
            "Inside30msOnABlockingDisplay", Presents::kUntilTheBlank, {10, 0ms, 30ms}, 30ms}),
    testing_support::RowName());

}  // namespace
