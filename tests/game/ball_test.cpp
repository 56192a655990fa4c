// The ball's own steps of a match frame: its motion, the goals, the clamps,
// the side walls, and the reset before a match.
#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/game/game_fixture.h"

namespace game_tests {
namespace {

//------------------------------------------------------------------------------
// MoveBall
//------------------------------------------------------------------------------

struct MoveRow {
  // RowName turns this into the test's name, so googletest needs it unique within the suite and
  // made of plain letters and digits.
  const char* name;
  std::int32_t x, y;
  double vx, vy;
  // The whole new position is cut toward zero, not the step: 2400 - 11.52 = 2388.48 becomes 2388,
  // so an upward move covers 12 units where the same move down covers 11. Below zero the cut goes
  // the other way: -100 - 11.52 = -111.52 ends at -111, not -112.
  std::int32_t wantX, wantY;
};

class MoveBallTest : public GameTestWithRows<MoveRow> {};

TEST_P(MoveBallTest, MovesByTruncatingTheNewPosition) {
  const MoveRow& row = GetParam();
  g.ballX = row.x;
  g.ballY = row.y;
  g.ballVX = row.vx;
  g.ballVY = row.vy;
  g.phase = 0.0;

  MoveBall(g);

  EXPECT_EQ(g.ballX, row.wantX) << State();
  EXPECT_EQ(g.ballY, row.wantY) << State();
  EXPECT_DOUBLE_EQ(g.ballVX, row.vx);
  EXPECT_DOUBLE_EQ(g.ballVY, row.vy);
  // The clock advances by the same amount in all the rows, whatever the ball's velocity; it
  // depends on the frame, not on the motion.
  EXPECT_DOUBLE_EQ(g.phase, 0.10048);
  EXPECT_TRUE(Calls().empty());
}

// 3 x 16 x 0.5 x 0.48 = 11.52 vertically, 2 x 16 x 0.5 x 0.48 = 7.68 across.
INSTANTIATE_TEST_SUITE_P(
    NormalDifficultyAt16Ms, MoveBallTest,
    ::testing::Values(
        MoveRow{"DownFromTheCentreGains11", 2400, 2400, 0.0, 0.5, 2400, 2411},
        MoveRow{"UpFromTheCentreLoses12", 2400, 2400, 0.0, -0.5, 2400, 2388},
        MoveRow{"UpAboveTheFieldEndsAtMinus111", 2400, -100, 0.0, -0.5, 2400, -111},
        MoveRow{"RightGains7", 2400, 2400, 0.5, 0.0, 2407, 2400},
        MoveRow{"LeftLoses8", 2400, 2400, -0.5, 0.0, 2392, 2400},
        MoveRow{"BothAxesAtOnce", 2400, 2400, 0.5, 0.5, 2407, 2411}),
    RowName{});

using MoveBallPhaseTest = GameTest;

// Starting from 5.0 shows that the step is added to the phase rather than the phase being set. The
// tolerance allows for rounding in two separate additions.
TEST_F(MoveBallPhaseTest, AdvancesFromWhereItStands) {
  g.phase = 5.0;
  MoveBall(g);
  MoveBall(g);
  EXPECT_NEAR(g.phase, 5.0 + 2 * 0.10048, 1e-12);
}

//------------------------------------------------------------------------------
// GoalCheck
//------------------------------------------------------------------------------

struct GoalRow {
  const char* name;
  // The ball's upper edge. The ball is 160 units high and the field runs from 0 to 4800, so the
  // lower edge is at ballY + 160.
  std::int32_t ballY;
  int pointsTopAfter, pointsBottomAfter;  // from 3 and 7
  bool goal;
  // Positive is down. The serve goes toward the side that has just scored. Rows without a goal
  // leave it at 0.0, and the test does not read it there.
  double serveVY;
};

class GoalCheckTest : public GameTestWithRows<GoalRow> {};

// Position, velocity, speed and paddles all start away from their serve values, so a reset that
// misses one of them shows up. The latch and the phase are set to non-default values because a
// goal must leave both alone.
TEST_P(GoalCheckTest, ScoresOnlyABallWhollyOutOfTheField) {
  const GoalRow& row = GetParam();
  g.ballX = 1234;
  g.ballY = row.ballY;
  g.ballVX = -2.5;
  g.ballVY = row.ballY < 0 ? -1.5 : 1.5;
  g.ballSpeed = 1.5;
  g.bottomX = 100;
  g.bottomY = 3000;
  g.topX = 4000;
  g.topY = 2000;
  g.pointsTop = 3;
  g.pointsBottom = 7;
  g.blockLatch = 1;
  g.phase = 12.5;
  // A copy taken before the call, against which the rows without a goal check that nothing moved.
  const MainState before = g;

  GoalCheck(g);

  EXPECT_EQ(g.pointsTop, row.pointsTopAfter);
  EXPECT_EQ(g.pointsBottom, row.pointsBottomAfter);
  EXPECT_EQ(g.blockLatch, 1);
  EXPECT_DOUBLE_EQ(g.phase, 12.5);
  if (row.goal) {
    EXPECT_EQ(g.ballX, 2400);
    EXPECT_EQ(g.ballY, 2400);
    EXPECT_DOUBLE_EQ(g.ballVX, 0.0);
    EXPECT_DOUBLE_EQ(g.ballVY, row.serveVY);
    // A goal also puts the remembered speed back to its lowest value, which MatchReset does not
    // do.
    EXPECT_DOUBLE_EQ(g.ballSpeed, 0.5);
    EXPECT_EQ(g.bottomX, 2400);
    // The paddle is 160 units high, so it ends at 4720, 80 units short of the bottom edge,
    // mirroring the top paddle at 80.
    EXPECT_EQ(g.bottomY, 4560);
    EXPECT_EQ(g.topX, 2400);
    EXPECT_EQ(g.topY, 80);
    // Comparing the whole list fixes the order, sound before the one-second pause, and rules out
    // any further call.
    EXPECT_EQ(Calls(), (std::vector<std::string>{kGoal, "WaitMilliseconds 1000"}));
  } else {
    EXPECT_EQ(g.ballX, before.ballX);
    EXPECT_EQ(g.ballY, before.ballY);
    EXPECT_DOUBLE_EQ(g.ballVX, before.ballVX);
    EXPECT_DOUBLE_EQ(g.ballVY, before.ballVY);
    EXPECT_DOUBLE_EQ(g.ballSpeed, before.ballSpeed);
    EXPECT_EQ(g.bottomX, before.bottomX);
    EXPECT_EQ(g.topY, before.topY);
    EXPECT_TRUE(Calls().empty());
  }
}

// At -160 the lower edge is at 0, still touching the field; at -161 it is at -1 and the ball is
// out. At the other end the upper edge itself decides, between 4800 and 4801.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, GoalCheckTest,
    ::testing::Values(
        GoalRow{"LowerEdgeOnTheTopEdgeIsNoGoal", -160, 3, 7, false, 0.0},
        GoalRow{"OneUnitHigherScoresForTheBottomAndServesDown", -161, 3, 8, true, 0.5},
        GoalRow{"FarAboveScoresForTheBottom", -5000, 3, 8, true, 0.5},
        GoalRow{"UpperEdgeOnTheBottomEdgeIsNoGoal", 4800, 3, 7, false, 0.0},
        GoalRow{"OneUnitLowerScoresForTheTopAndServesUp", 4801, 4, 7, true, -0.5},
        GoalRow{"InsideTheFieldIsNoGoal", 2400, 3, 7, false, 0.0}),
    RowName{});

//------------------------------------------------------------------------------
// ClampBallSpeeds
//------------------------------------------------------------------------------

struct ClampRow {
  const char* name;
  double vx, speed;
  double wantVX, wantSpeed;
};

class ClampBallSpeedsTest : public GameTestWithRows<ClampRow> {};

// The two limits are independent: the sideways velocity is held to -5 to 5 and the speed to 0.5 to
// 2.
TEST_P(ClampBallSpeedsTest, ClampsTheSidewaysVelocityAndTheRememberedSpeedOnly) {
  const ClampRow& row = GetParam();
  g.ballVX = row.vx;
  g.ballSpeed = row.speed;
  // Larger in size than the speed's limit of 2, so a clamp wrongly applied to the vertical
  // velocity would change it.
  g.ballVY = -2.5;

  ClampBallSpeeds(g);

  EXPECT_DOUBLE_EQ(g.ballVX, row.wantVX);
  EXPECT_DOUBLE_EQ(g.ballSpeed, row.wantSpeed);
  EXPECT_DOUBLE_EQ(g.ballVY, -2.5);
  EXPECT_TRUE(Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ClampBallSpeedsTest,
    ::testing::Values(ClampRow{"ExactlyFiveAndTwoStay", 5.0, 2.0, 5.0, 2.0},
                      ClampRow{"ExactlyMinusFiveAndOneHalfStay", -5.0, 0.5, -5.0, 0.5},
                      ClampRow{"InsideStays", 0.0, 1.0, 0.0, 1.0},
                      ClampRow{"FiveAndAHalfBecomesFiveAndTwoAndAHalfTwo", 5.5, 2.5, 5.0, 2.0},
                      ClampRow{"MinusFiveAndAHalfBecomesMinusFiveAndZeroOneHalf", -5.5, 0.0,
                               -5.0, 0.5},
                      ClampRow{"JustOutsideIsClampedToo", -5.01, 0.49, -5.0, 0.5}),
    RowName{});

//------------------------------------------------------------------------------
// BounceOffSideWalls
//------------------------------------------------------------------------------

struct WallRow {
  const char* name;
  std::int32_t x;
  double vx;
  double wantVX;
  // How many wall sounds are expected; 0 makes the expected log empty, so no other call may appear
  // either.
  int sounds;
};

class BounceOffSideWallsTest : public GameTestWithRows<WallRow> {};

// The direction matters because the ball is not put back inside. A slow ball can still be past the
// wall on the next frame, and turning it again would send it back out.
TEST_P(BounceOffSideWallsTest, TurnsOnlyABallPastAWallMovingOutward) {
  const WallRow& row = GetParam();
  g.ballX = row.x;
  g.ballY = 1000;
  g.ballVX = row.vx;
  g.ballVY = 0.5;

  BounceOffSideWalls(g);

  EXPECT_DOUBLE_EQ(g.ballVX, row.wantVX);
  EXPECT_EQ(g.ballX, row.x);
  EXPECT_DOUBLE_EQ(g.ballVY, 0.5);
  EXPECT_EQ(Calls(), std::vector<std::string>(row.sounds, kWall));
}

// ballX is the left edge, so the right wall is met at 4800 - 160 = 4640. Both walls need the ball
// to be strictly past them.
INSTANTIATE_TEST_SUITE_P(
    Walls, BounceOffSideWallsTest,
    ::testing::Values(
        WallRow{"OnTheLeftWallMovingLeftIsNotTurned", 0, -1.5, -1.5, 0},
        WallRow{"PastTheLeftWallMovingLeftIsTurnedWithOneSound", -1, -1.5, 1.5, 1},
        WallRow{"PastTheLeftWallMovingRightIsLeftAlone", -1, 1.5, 1.5, 0},
        WallRow{"PastTheLeftWallStandingStillIsLeftAlone", -1, 0.0, 0.0, 0},
        WallRow{"RightEdgeOnTheRightWallMovingRightIsNotTurned", 4640, 1.5, 1.5, 0},
        WallRow{"PastTheRightWallMovingRightIsTurnedWithOneSound", 4641, 1.5, -1.5, 1},
        WallRow{"PastTheRightWallMovingLeftIsLeftAlone", 4641, -1.5, -1.5, 0},
        WallRow{"PastTheRightWallStandingStillIsLeftAlone", 4641, 0.0, 0.0, 0}),
    RowName{});

//------------------------------------------------------------------------------
// MatchReset
//------------------------------------------------------------------------------

class MatchResetTest : public GameTest {};

// The fields are first given values that differ from what a reset writes, so both a missed reset
// and an unwanted one are caught.
TEST_F(MatchResetTest, PutsANewMatchInPlaceAndLeavesTheRestAlone) {
  CurrentStage = 6;
  g.phase = 7.0;
  LayoutStageBlocks(g);
  ASSERT_LT(Stage(6).blockX[1], 4800);  // the stage really stood in the field
  g.ballX = 100;
  g.ballY = -300;
  g.ballVX = 3.0;
  g.ballVY = -2.5;
  g.ballSpeed = 1.5;
  g.bottomX = 0;
  g.bottomY = 2400;
  g.topX = 4320;
  g.topY = 2240;
  g.pointsTop = 9;
  g.pointsBottom = 10;
  g.blockLatch = 1;
  g.playerSpeed = 8;
  g.ballVFactor = 7;
  g.ballHFactor = 6;
  g.atTitle = 1;
  g.inMenus = 1;
  g.inCustomSettings = 1;
  g.modeCursor = 2;
  g.difficultyCursor = 3;
  g.customRow = 2;

  MatchReset(g);

  // Blocks of all stages are parked, not just those of the current one. Block 1 goes to x 6400,
  // beyond the field's right edge at 4800, and block 2 to 12800. They stay there until
  // LayoutStageBlocks places them again. Block indices start at 1.
  for (int s = 1; s <= kStageCount; ++s) {
    for (int i = 1; i <= Stage(s).blockCount; ++i) {
      EXPECT_EQ(Stage(s).blockX[i], 6400 * i) << "stage " << s << " block " << i;
      EXPECT_EQ(Stage(s).blockY[i], 4800) << "stage " << s << " block " << i;
    }
  }
  EXPECT_EQ(g.pointsTop, 0);
  EXPECT_EQ(g.pointsBottom, 0);
  EXPECT_EQ(g.ballX, 2400);
  EXPECT_EQ(g.ballY, 2400);
  EXPECT_DOUBLE_EQ(g.ballVX, 0.0);
  EXPECT_DOUBLE_EQ(g.ballVY, 0.5);
  EXPECT_EQ(g.bottomX, 2400);
  EXPECT_EQ(g.bottomY, 4560);
  EXPECT_EQ(g.topX, 2400);
  EXPECT_EQ(g.topY, 80);

  // The remembered speed carries over into the new match, unlike after a goal.
  EXPECT_DOUBLE_EQ(g.ballSpeed, 1.5);
  EXPECT_EQ(g.blockLatch, 1);
  EXPECT_DOUBLE_EQ(g.phase, 7.0);
  EXPECT_EQ(CurrentStage, 6);
  EXPECT_EQ(g.playerSpeed, 8);
  EXPECT_EQ(g.ballVFactor, 7);
  EXPECT_EQ(g.ballHFactor, 6);
  EXPECT_EQ(g.FrameMs, 16);
  EXPECT_EQ(g.atTitle, 1);
  EXPECT_EQ(g.inMenus, 1);
  EXPECT_EQ(g.inCustomSettings, 1);
  EXPECT_EQ(g.modeCursor, 2);
  EXPECT_EQ(g.difficultyCursor, 3);
  EXPECT_EQ(g.customRow, 2);
  // Unlike a goal, a reset plays no sound and does not wait.
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace game_tests
