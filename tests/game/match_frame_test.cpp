// One match frame as a whole: the order of its steps as the call log and the
// presented picture show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numbers>

#include "game/game.h"
#include "tests/game/game_fixture.h"

namespace game_tests {
namespace {

class MatchFrameTest : public GameTest {
 protected:
  static bool IsDraw(const std::string& line) { return line.rfind("DrawGraph", 0) == 0; }

  std::ptrdiff_t IndexOf(const std::vector<std::string>& calls, const std::string& line) {
    return std::find(calls.begin(), calls.end(), line) - calls.begin();
  }
};

TEST_F(MatchFrameTest, ClearsFirstPlaysTheShotBeforeDrawingAndPresentsLast) {
  Keys(Held({"RIGHT"}));
  g.ballX = 2400;
  g.ballY = 4500;  // 60 units into the bottom paddle
  g.ballVY = 0.5;

  MatchFrame(g);

  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front(), "ClearDrawTarget");
  EXPECT_EQ(calls[1], kShot);
  EXPECT_EQ(calls.back(), "FlipScreen");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), kShot), 1);
  const auto firstDraw = std::find_if(calls.begin(), calls.end(), IsDraw);
  EXPECT_GT(firstDraw - calls.begin(), IndexOf(calls, kShot));
  // Sent up at 0.5 and nudged to 0.5 sideways, the ball is drawn where this
  // frame's move left it (4500 - 11.52, 2400 + 7.68), the paddle one step on.
  EXPECT_EQ(g.ballX, 2407);
  EXPECT_EQ(g.ballY, 4488);
  EXPECT_EQ(g.bottomX, 2476);
  EXPECT_LT(IndexOf(calls, Stretched(240, 448, 256, 464, kImgBall)), std::ssize(calls));
  EXPECT_LT(IndexOf(calls, Stretched(247, 456, 295, 472, kImgPaddleBottom)), std::ssize(calls));
}

// Stage 6's first row reaches the left wall at phase 4 pi. A ball past the
// wall and inside that block is turned by the wall, then by the block's left
// edge, which it now moves into; the other way round the block would find it
// moving away and the wall would send it inward.
TEST_F(MatchFrameTest, TheWallsTurnTheBallBeforeTheBlocksDo) {
  CurrentStage = 6;
  g.phase = 4 * std::numbers::pi;
  LayoutStageBlocks(g);
  ASSERT_EQ(Stage(6).blockX[1], 0);
  g.ballX = -50;
  g.ballY = Stage(6).blockY[1];
  g.ballVX = -1.0;
  g.ballVY = 0.0;

  MatchFrame(g);

  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), kWall), 2);
  EXPECT_DOUBLE_EQ(g.ballVX, -1.0);
}

TEST_F(MatchFrameTest, AtTheTitleDrawsNothingButStillMovesEverything) {
  Keys(Held({"RIGHT", "C"}));
  g.atTitle = 1;
  g.ballVX = 0.5;
  g.ballVY = 0.5;
  CurrentStage = 6;
  g.phase = 0.0;

  MatchFrame(g);

  EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearDrawTarget", "FlipScreen"}));
  EXPECT_EQ(g.ballX, 2407);
  EXPECT_EQ(g.ballY, 2411);
  EXPECT_DOUBLE_EQ(g.phase, 0.10048);
  EXPECT_EQ(g.bottomX, 2400 + 76);
  EXPECT_EQ(g.topX, 2400 + 76);
  // Laid out from the advanced clock: at phase 0 the first row would stand at
  // (1920, 1600); at 0.10048, c = cos(0.02512) and s = sin(0.020096).
  EXPECT_EQ(Stage(6).blockX[1], 1919);
  EXPECT_EQ(Stage(6).blockY[1], 1619);
}

TEST_F(MatchFrameTest, AGoalFrameWaitsThenShowsTheServedBallOneStepFromTheCentre) {
  g.ballY = -200;
  g.ballVY = -0.5;

  MatchFrame(g);

  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "ClearDrawTarget");
  EXPECT_EQ(calls[1], kGoal);
  EXPECT_EQ(calls[2], "WaitMilliseconds 1000");
  EXPECT_TRUE(IsDraw(calls[3]));
  EXPECT_EQ(calls.back(), "FlipScreen");
  EXPECT_EQ(g.pointsBottom, 1);
  EXPECT_EQ(g.ballY, 2411);
  EXPECT_LT(IndexOf(calls, Stretched(240, 241, 256, 257, kImgBall)), std::ssize(calls));
}

TEST_F(MatchFrameTest, TheFirstFrameAfterAResetMeetsNoBlockTheNextOneDoes) {
  CurrentStage = 2;
  LayoutStageBlocks(g);
  MatchReset(g);
  // Straight onto block 1's top, 6 units deep, where the layout will put it.
  g.ballX = 960;
  g.ballY = 1600 + 6 - 160;
  g.ballVY = 0.5;

  MatchFrame(g);
  const std::vector<std::string> first = Calls();
  EXPECT_EQ(std::count(first.begin(), first.end(), kWall), 0);
  EXPECT_DOUBLE_EQ(g.ballVY, 0.5);
  EXPECT_EQ(Stage(2).blockX[1], 960);
  EXPECT_EQ(Stage(2).blockY[1], 1600);

  ClearLog();
  MatchFrame(g);
  const std::vector<std::string> second = Calls();
  EXPECT_EQ(std::count(second.begin(), second.end(), kWall), 1);
  EXPECT_DOUBLE_EQ(g.ballVY, -0.5);
}

}  // namespace
}  // namespace game_tests
