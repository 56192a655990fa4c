// Long runs of the whole game with pseudo-random keys on every stage and in
// both modes, checking after every presented frame what must always hold:
// the paddles within their halves, no score past 10, no two blocks on top of
// each other, and a heap that does not grow over the run.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "tests/support/kit_session.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLUMBA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELLUMBA_ASAN 1
#endif
#ifdef VELLUMBA_ASAN
// The sanitizer's own count of live heap bytes (its allocator replaces malloc,
// so glibc's figures say nothing then).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using testing_support::KitSession;
using testing_support::ProcessExit;

std::size_t LiveHeapBytes() {
#ifdef VELLUMBA_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

constexpr std::uint64_t kRunMs = 240000;  // four virtual minutes a run

struct SoakCase {
  std::string name;
  int mode;  // 1 normal, 2 custom
  int stage;
};

// Keys to reach the stage in the chosen mode, then the players at random:
// paddle keys held and let go every few frames, now and then a pause that is
// resumed, and ENTER from time to time to start the next match once one ends.
std::string MakeScript(const SoakCase& c, unsigned seed) {
  std::ostringstream s;
  std::mt19937 random(seed);
  std::uint64_t t = 600;
  auto tap = [&](const char* key, std::uint64_t hold, std::uint64_t gap) {
    s << t << ' ' << key << " down\n" << t + hold << ' ' << key << " up\n";
    t += hold + gap;
  };
  if (c.mode == 2) tap("DOWN", 50, 300);
  tap("ENTER", 50, 400);
  if (c.mode == 2) {
    // A random factor on each row, then on to the custom stage select.
    for (int row = 0; row < 3; ++row) {
      for (int i = std::uniform_int_distribution<int>(0, 8)(random); i > 0; --i) tap("RIGHT", 30, 250);
      tap("DOWN", 30, 250);
    }
    tap("ENTER", 30, 400);
  } else {
    for (int i = std::uniform_int_distribution<int>(0, 2)(random); i > 0; --i) tap("DOWN", 30, 300);
  }
  for (int i = 1; i < c.stage; ++i) tap("RIGHT", 30, 300);
  tap("ENTER", 30, 300);

  static const char* const kPaddleKeys[] = {"UP", "DOWN", "LEFT", "RIGHT", "S", "X", "Z", "C"};
  bool held[8] = {};
  while (t < kRunMs - 1000) {
    const int roll = std::uniform_int_distribution<int>(0, 999)(random);
    if (roll < 4) {
      tap("SPACE", 40, 300);
      tap("N", 40, 100);
    } else if (roll < 25) {
      tap("ENTER", 40, 100);
    } else {
      const int k = std::uniform_int_distribution<int>(0, 7)(random);
      held[k] = !held[k];
      s << t << ' ' << kPaddleKeys[k] << (held[k] ? " down\n" : " up\n");
      t += std::uniform_int_distribution<int>(10, 120)(random);
    }
  }
  return s.str();
}

struct Box {
  int x1, y1, x2, y2;
};

bool Overlap(const Box& a, const Box& b) {
  return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// Reads the call log line by line and checks each presented match frame.
class FrameChecker {
 public:
  void Line(const std::string& line) {
    std::istringstream in(line);
    std::string now, name;
    in >> now >> name;
    if (name == "FlipScreen") {
      EndFrame();
    } else if (name == "DrawGraphStretched") {
      Box b{};
      std::string picture;
      in >> b.x1 >> b.y1 >> b.x2 >> b.y2 >> picture;
      if (picture == "e/p1.bmp") paddles_.push_back(b);
      if (picture.rfind("e/block", 0) == 0 && b.x1 < 640 && b.y1 < 480) blocks_.push_back(b);
    } else if (name == "DrawGraphAt") {
      int x = 0, y = 0;
      std::string picture;
      in >> x >> y >> picture;
      if (picture.rfind("e/number.bmp#", 0) == 0 && (y == 80 || y == 320)) {
        digits_.push_back({x, y, std::stoi(picture.substr(13))});
      }
    }
  }

  int frames = 0;
  int matchFrames = 0;
  int highestScore = 0;
  std::vector<std::size_t> heapSamples;
  std::vector<std::string> faults;

 private:
  struct Digit {
    int x, y, value;
  };

  void Fault(const std::string& what) {
    if (faults.size() < 10) faults.push_back("frame " + std::to_string(frames) + ": " + what);
  }

  void EndFrame() {
    ++frames;
    if (paddles_.size() == 2) {
      ++matchFrames;
      const Box& bottom = paddles_[0];
      const Box& top = paddles_[1];
      if (bottom.x1 < 0 || bottom.x1 > 432 || bottom.y1 < 240 || bottom.y1 > 464) {
        Fault("bottom paddle at " + std::to_string(bottom.x1) + "," + std::to_string(bottom.y1));
      }
      if (top.x1 < 0 || top.x1 > 432 || top.y1 < 0 || top.y1 > 224) {
        Fault("top paddle at " + std::to_string(top.x1) + "," + std::to_string(top.y1));
      }
      for (int y : {80, 320}) {
        int score = 0;
        for (const Digit& d : digits_) {
          if (d.y != y) continue;
          if (d.x == 485) score += d.value * (HasDigitAt(565, y) ? 10 : 1);
          else if (d.x == 565) score += d.value;
          else Fault("a digit at x " + std::to_string(d.x));
        }
        if (score > 10) Fault("a score of " + std::to_string(score));
        highestScore = std::max(highestScore, score);
      }
      for (std::size_t i = 0; i < blocks_.size(); ++i) {
        for (std::size_t j = i + 1; j < blocks_.size(); ++j) {
          if (Overlap(blocks_[i], blocks_[j])) {
            Fault("blocks overlap at " + std::to_string(blocks_[i].x1) + "," +
                  std::to_string(blocks_[i].y1));
          }
        }
      }
    }
    if (frames % 1000 == 0) heapSamples.push_back(LiveHeapBytes());
    paddles_.clear();
    blocks_.clear();
    digits_.clear();
  }

  bool HasDigitAt(int x, int y) const {
    return std::any_of(digits_.begin(), digits_.end(),
                       [&](const Digit& d) { return d.x == x && d.y == y; });
  }

  std::vector<Box> paddles_;
  std::vector<Box> blocks_;
  std::vector<Digit> digits_;
};

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, EveryFrameKeepsTheRules) {
  const SoakCase& c = GetParam();
  const std::string script = MakeScript(c, 1000u * c.mode + c.stage);
  FrameChecker checker;
  kit::HeadlessOptions options;
  options.untilMs = kRunMs;
  options.trace = [&checker](const std::string& line) { checker.Line(line); };
  int code = -1;
  {
    KitSession session(script, options);
    try {
      code = WinMain(nullptr, nullptr, nullptr, 0);
    } catch (const ProcessExit& exit) {
      code = exit.code;
    }
    LibraryEnd();  // the close left the kit up; the next run starts it afresh
  }
  EXPECT_EQ(code, 255) << "the run should end when the window is closed";
  for (const std::string& fault : checker.faults) ADD_FAILURE() << fault;
  EXPECT_GT(checker.matchFrames, 5000) << "the run should be mostly matches";
  ASSERT_GE(checker.heapSamples.size(), 4u);
  const auto [low, high] =
      std::minmax_element(checker.heapSamples.begin() + 1, checker.heapSamples.end());
  EXPECT_LT(*high - *low, 256u * 1024) << "the heap grew from " << *low << " to " << *high;
  std::printf("%s: %d frames, %d of a match, highest score %d, heap %zu..%zu bytes\n",
              c.name.c_str(), checker.frames, checker.matchFrames, checker.highestScore, *low,
              *high);
}

std::vector<SoakCase> AllCases() {
  std::vector<SoakCase> cases;
  for (int mode = 1; mode <= 2; ++mode) {
    for (int stage = 1; stage <= 8; ++stage) {
      cases.push_back({std::string(mode == 1 ? "Normal" : "Custom") + "Stage" +
                           std::to_string(stage),
                       mode, stage});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Game, Soak, ::testing::ValuesIn(AllCases()), testing_support::RowName());

}  // namespace
