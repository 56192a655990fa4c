// The paddles: how they return the ball, and how the keys move them.
#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/game/game_fixture.h"

namespace game_tests {
namespace {

//------------------------------------------------------------------------------
// PaddleContacts
//------------------------------------------------------------------------------

struct ContactRow {
  const char* name;
  std::string keys;
  std::int32_t ballX, ballY;
  double vx, vy, speed;
  double wantVX, wantVY, wantSpeed;
  // How many times the shot sound is expected: one for each paddle the ball overlaps, so 2 when it
  // lies across both.
  int shots;
  // The paddles stand at their starting places unless a row moves them.
  std::int32_t bottomX = 2400, bottomY = 4560, topX = 2400, topY = 80;
};

class PaddleContactsTest : public GameTestWithRows<ContactRow> {};

// Each row sets the whole state that the contact rules read, then makes a single call without the
// clamp, so speeds outside the clamp's range show up unchanged.
TEST_P(PaddleContactsTest, ReturnsTheBallWithTheHeldKeys) {
  const ContactRow& row = GetParam();
  Keys(row.keys);
  g.ballX = row.ballX;
  g.ballY = row.ballY;
  g.ballVX = row.vx;
  g.ballVY = row.vy;
  g.ballSpeed = row.speed;
  g.bottomX = row.bottomX;
  g.bottomY = row.bottomY;
  g.topX = row.topX;
  g.topY = row.topY;

  PaddleContacts(g);

  EXPECT_DOUBLE_EQ(g.ballVX, row.wantVX) << State();
  EXPECT_DOUBLE_EQ(g.ballVY, row.wantVY) << State();
  EXPECT_DOUBLE_EQ(g.ballSpeed, row.wantSpeed) << State();
  // A count of 0 gives an empty list, so an untouched ball must cause no call whatsoever.
  EXPECT_EQ(Calls(), std::vector<std::string>(row.shots, kShot));
  // A contact changes speeds and not places. The ball is not pushed out of the paddle, so it may
  // still overlap on the next frame and be returned again.
  EXPECT_EQ(g.ballX, row.ballX);
  EXPECT_EQ(g.ballY, row.ballY);
  EXPECT_EQ(g.bottomX, row.bottomX);
  EXPECT_EQ(g.topY, row.topY);
}

// Bottom paddle at (2400, 4560)-(2880, 4720), top paddle at (2400, 80)-(2880, 240).
const std::string kAllKeys = Held({"RIGHT", "UP", "C", "X"});

// The ball is 160 units wide and high, and edges that merely meet do not count. At y 4400 its
// lower edge is 4560, the paddle's upper edge, and nothing happens; at 4401 they share one unit
// and it is returned. The rows without a touch hold keys down, so a wrongly detected contact would
// also show as a nudge or a changed speed.
INSTANTIATE_TEST_SUITE_P(
    MeetingEdges, PaddleContactsTest,
    ::testing::Values(
        ContactRow{"LowerEdgeOnTheBottomPaddleIsNotTouched", kAllKeys, 2400, 4400, 0.5, 0.5, 0.5,
                   0.5, 0.5, 0.5, 0},
        ContactRow{"OneUnitLowerIsTouched", "", 2400, 4401, 0.5, 0.5, 0.5, 0.5, -0.5, 0.5, 1},
        ContactRow{"RightEdgeOnTheBottomPaddlesLeftEdgeIsNotTouched", kAllKeys, 2240, 4560, 0.5,
                   0.5, 0.5, 0.5, 0.5, 0.5, 0},
        ContactRow{"OneUnitFurtherRightIsTouched", "", 2241, 4560, 0.5, 0.5, 0.5, 0.5, -0.5, 0.5,
                   1},
        ContactRow{"LeftEdgeOnTheBottomPaddlesRightEdgeIsNotTouched", kAllKeys, 2880, 4560, -0.5,
                   0.5, 0.5, -0.5, 0.5, 0.5, 0},
        ContactRow{"OneUnitFurtherLeftIsTouched", "", 2879, 4560, -0.5, 0.5, 0.5, -0.5, -0.5,
                   0.5, 1},
        ContactRow{"UpperEdgeOnTheTopPaddlesLowerEdgeIsNotTouched", kAllKeys, 2400, 240, 0.5,
                   -0.5, 0.5, 0.5, -0.5, 0.5, 0},
        ContactRow{"OneUnitHigherIsTouchedAndSentDown", "", 2400, 239, 0.5, -0.5, 0.5, 0.5, 0.5,
                   0.5, 1}),
    RowName{});

// A sideways key adds or takes 0.5 from ballVX, and the right-hand key wins when both are held. UP
// and DOWN (X and S for the top paddle) act when the ball is approaching: the return speed is the
// arriving speed plus or minus 0.5, and it becomes the remembered one. With 1.5 arriving, UP gives
// -2.0 and DOWN gives -1.0. Without these keys, or with a ball that is stopped or moving away, the
// remembered ballSpeed is used. Negative zero compares equal to zero, so it counts as stopped.
INSTANTIATE_TEST_SUITE_P(
    Keys, PaddleContactsTest,
    ::testing::Values(
        ContactRow{"RightNudgesRight", Held({"RIGHT"}), 2500, 4500, 1.0, 0.5, 0.5, 1.5, -0.5,
                   0.5, 1},
        ContactRow{"LeftNudgesLeft", Held({"LEFT"}), 2500, 4500, 1.0, 0.5, 0.5, 0.5, -0.5, 0.5,
                   1},
        ContactRow{"RightWithLeftGivesRight", Held({"RIGHT", "LEFT"}), 2500, 4500, 0.0, 0.5, 0.5,
                   0.5, -0.5, 0.5, 1},
        ContactRow{"CNudgesRight", Held({"C"}), 2500, 200, -1.0, -0.5, 0.5, -0.5, 0.5, 0.5, 1},
        ContactRow{"ZNudgesLeft", Held({"Z"}), 2500, 200, -1.0, -0.5, 0.5, -1.5, 0.5, 0.5, 1},
        ContactRow{"CWithZGivesRight", Held({"C", "Z"}), 2500, 200, 0.0, -0.5, 0.5, 0.5, 0.5,
                   0.5, 1},
        ContactRow{"ANudgePastFiveIsLeftToTheClamp", Held({"RIGHT"}), 2500, 4500, 5.0, 0.5, 0.5,
                   5.5, -0.5, 0.5, 1},
        ContactRow{"UpOnABallComingDownReturnsItFaster", Held({"UP"}), 2500, 4500, 0.0, 1.5, 0.5,
                   0.0, -2.0, 2.0, 1},
        ContactRow{"DownOnABallComingDownReturnsItSlower", Held({"DOWN"}), 2500, 4500, 0.0, 1.5,
                   0.5, 0.0, -1.0, 1.0, 1},
        ContactRow{"UpWithDownOnABallComingDownReturnsItFaster", Held({"UP", "DOWN"}), 2500, 4500,
                   0.0, 1.0, 0.5, 0.0, -1.5, 1.5, 1},
        ContactRow{"XOnABallComingUpReturnsItFaster", Held({"X"}), 2500, 200, 0.0, -1.5, 0.5, 0.0,
                   2.0, 2.0, 1},
        ContactRow{"SOnABallComingUpReturnsItSlower", Held({"S"}), 2500, 200, 0.0, -1.5, 0.5, 0.0,
                   1.0, 1.0, 1},
        ContactRow{"XWithSOnABallComingUpReturnsItFaster", Held({"X", "S"}), 2500, 200, 0.0, -1.0,
                   0.5, 0.0, 1.5, 1.5, 1},
        ContactRow{"ReturnAfterAGoalWithoutKeysLeavesAtOneHalf", "", 2400, 4500, 0.0, 0.5, 0.5,
                   0.0, -0.5, 0.5, 1},
        ContactRow{"ReturnAfterAGoalWithUpLeavesAtOne", Held({"UP"}), 2400, 4500, 0.0, 0.5, 0.5,
                   0.0, -1.0, 1.0, 1},
        ContactRow{"AFasterReturnAboveTwoKeepsItsSpeed", Held({"UP"}), 2400, 4500, 0.0, 2.0, 2.0,
                   0.0, -2.5, 2.5, 1},
        ContactRow{"DownOnTheSlowestBallStopsItsVerticalMotion", Held({"DOWN"}), 2400, 4500, 0.0,
                   0.5, 0.5, 0.0, 0.0, 0.0, 1},
        ContactRow{"TheBottomPaddleSendsABallMovingUpUpAtTheRememberedSpeed",
                   Held({"UP", "DOWN"}), 2300, 4500, 0.5, -1.0, 1.5, 0.5, -1.5, 1.5, 1},
        ContactRow{"DownAloneIgnoresABallMovingUp", Held({"DOWN"}), 2300, 4500, 0.5, -1.0, 1.5,
                   0.5, -1.5, 1.5, 1},
        ContactRow{"TheTopPaddleSendsABallMovingDownDownAtTheRememberedSpeed", Held({"X", "S"}),
                   2300, 200, 0.5, 1.0, 1.5, 0.5, 1.5, 1.5, 1},
        ContactRow{"UpIgnoresAStoppedBall", Held({"UP"}), 2400, 4500, 0.0, 0.0, 1.5, 0.0, -1.5,
                   1.5, 1},
        ContactRow{"DownIgnoresAStoppedBallOfNegativeZero", Held({"DOWN"}), 2400, 4500, 0.0, -0.0,
                   1.5, 0.0, -1.5, 1.5, 1},
        ContactRow{"XIgnoresAStoppedBall", Held({"X"}), 2400, 200, 0.0, 0.0, 1.5, 0.0, 1.5, 1.5,
                   1},
        ContactRow{"SIgnoresAStoppedBallOfNegativeZero", Held({"S"}), 2400, 200, 0.0, -0.0, 1.5,
                   0.0, 1.5, 1.5, 1}),
    RowName{});

// Both paddles on the centre line, the ball across it: the bottom paddle's
// rules first, then the top paddle's, which decide the direction.
INSTANTIATE_TEST_SUITE_P(
    BetweenBothPaddles, PaddleContactsTest,
    ::testing::Values(ContactRow{"BothNudgesAddUpAndTheTopPaddleSendsItDown",
                                 Held({"RIGHT", "C", "UP", "X"}), 2400, 2320, 0.0, 1.0, 0.5, 1.0,
                                 2.0, 2.0, 2, 2400, 2400, 2400, 2240},
                      ContactRow{"WithoutKeysTheTopPaddleSendsItDownAtTheRememberedSpeed", "",
                                 2400, 2320, 0.0, -1.0, 1.5, 0.0, 1.5, 1.5, 2, 2400, 2400, 2400,
                                 2240}),
    RowName{});

//------------------------------------------------------------------------------
// Returns over several hits, with the clamp of each frame between them
//------------------------------------------------------------------------------

class PaddleReturnsTest : public GameTest {
 protected:
  // The ball overlapping the bottom or the top paddle, then that frame's clamp.
  void HitBottom() {
    // At y 4500 the ball reaches down to 4660, past the bottom paddle's upper edge at 4560. It is
    // put back on each call because the contact itself does not move it.
    g.ballX = 2400;
    g.ballY = 4500;
    PaddleContacts(g);
    // The clamp must follow the contact, since it brings the newly remembered speed back into
    // range before the next hit uses it.
    ClampBallSpeeds(g);
  }
  // At y 200 the ball starts above the top paddle's lower edge at 240, so the two overlap by 40
  // units.
  void HitTop() {
    g.ballX = 2400;
    g.ballY = 200;
    PaddleContacts(g);
    ClampBallSpeeds(g);
  }
};

// Each hit adds 0.5 to the arriving speed, not to the remembered one: 2.0 becomes 2.5, then 3.0,
// then 3.5. The clamp cuts the remembered speed to 2.0 after each hit but lets ballVY go on
// growing.
TEST_F(PaddleReturnsTest, FasterReturnsGrowByOneHalfWhileTheRememberedSpeedStaysTwo) {
  Keys(Held({"UP", "X"}));
  g.ballVY = 2.0;
  g.ballSpeed = 2.0;

  HitBottom();
  EXPECT_DOUBLE_EQ(g.ballVY, -2.5);
  EXPECT_DOUBLE_EQ(g.ballSpeed, 2.0);
  HitTop();
  EXPECT_DOUBLE_EQ(g.ballVY, 3.0);
  EXPECT_DOUBLE_EQ(g.ballSpeed, 2.0);
  HitBottom();
  EXPECT_DOUBLE_EQ(g.ballVY, -3.5);
  EXPECT_DOUBLE_EQ(g.ballSpeed, 2.0);

  // Without a key the arriving 3.5 is dropped and the ball leaves at the remembered 2.0.
  Keys("");
  HitTop();
  EXPECT_DOUBLE_EQ(g.ballVY, 2.0);
}

// The first return makes 0.5 + 0.5 = 1.0 and stores it. The second has no key held and reads it
// back, so the gain lasts beyond the hit that made it.
TEST_F(PaddleReturnsTest, AFasterFirstReturnIsRememberedForTheNextReturn) {
  Keys(Held({"UP"}));
  g.ballVY = 0.5;
  g.ballSpeed = 0.5;
  HitBottom();
  EXPECT_DOUBLE_EQ(g.ballVY, -1.0);

  Keys("");
  HitTop();
  EXPECT_DOUBLE_EQ(g.ballVY, 1.0);
  EXPECT_DOUBLE_EQ(g.ballSpeed, 1.0);
}

// DOWN takes 0.5 from an arriving 0.5, which stops the ball and leaves 0 as the remembered speed.
// The clamp raises that to 0.5 but does not start the ball.
TEST_F(PaddleReturnsTest, AStoppedBallStillOverlappingIsSentUpAtOneHalfDespiteDown) {
  Keys(Held({"DOWN"}));
  g.ballVY = 0.5;
  g.ballSpeed = 0.5;

  HitBottom();
  EXPECT_DOUBLE_EQ(g.ballVY, 0.0);
  EXPECT_DOUBLE_EQ(g.ballSpeed, 0.5);
  // The ball is now stopped, so DOWN has no effect and the remembered 0.5 sends it up. Without the
  // clamp's lower bound it would stay at rest.
  HitBottom();
  EXPECT_DOUBLE_EQ(g.ballVY, -0.5);
  EXPECT_DOUBLE_EQ(g.ballSpeed, 0.5);
}

//------------------------------------------------------------------------------
// MovePaddles
//------------------------------------------------------------------------------

struct StepRow {
  std::string name;
  int frameMs;
  int playerSpeed;
  // The expected move in whole field units. It can be 0 when a frame is very short.
  std::int32_t step;
};

// Builds 37 rows: nine speeds for each of four frame lengths, plus one with no time passed. The
// expected steps are written out rather than computed, so the test does not repeat the formula it
// checks.
std::vector<StepRow> StepRows() {
  struct Table {
    int frameMs;
    std::int32_t steps[9];
  };
  // A step is not a multiple of the step at speed 1. At 16 ms, speed 1 moves 15 units but speed 5
  // moves 76, not 75, so the fraction must not be dropped before the speed is applied. At 1 ms,
  // speed 1 does not move at all, and speeds 5 and 6 both move 4.
  const Table tables[] = {
      {16, {15, 30, 45, 60, 76, 91, 106, 121, 136}},
      {17, {16, 32, 48, 64, 81, 97, 113, 129, 145}},
      {13, {12, 24, 37, 49, 62, 74, 86, 99, 111}},
      {1, {0, 1, 2, 3, 4, 4, 5, 6, 7}},
  };
  std::vector<StepRow> rows;
  for (const Table& table : tables) {
    for (int speed = 1; speed <= 9; ++speed) {
      const std::int32_t step = table.steps[speed - 1];
      // Frame length and speed together make the name unique, as GoogleTest requires within a
      // suite, for example FrameMs16Speed5Steps76.
      rows.push_back(StepRow{"FrameMs" + std::to_string(table.frameMs) + "Speed" +
                                 std::to_string(speed) + "Steps" + std::to_string(step),
                             table.frameMs, speed, step});
    }
  }
  rows.push_back(StepRow{"FrameMs0Speed9StandsStill", 0, 9, 0});
  return rows;
}

class MovePaddlesStepTest : public GameTestWithRows<StepRow> {
 protected:
  // Directions are given as -1, 0 or 1 and multiplied by the row's step. Y grows downward, so UP
  // is -1.
  struct Move {
    const char* keys;
    std::int32_t dBottomX, dBottomY, dTopX, dTopY;  // in steps
  };

  // Starts far enough from every limit for the largest step.
  void ExpectMove(const Move& move) {
    // Puts the key script into any failure message, because one test calls this helper many times.
    SCOPED_TRACE(move.keys);
    Keys(move.keys);
    // The places are set anew for each move, so the expected values do not build on earlier moves.
    // The largest step in the table is 145, which from 3500 or 1000 stays well inside either half.
    g.bottomX = 2000;
    g.bottomY = 3500;
    g.topX = 2000;
    g.topY = 1000;
    MovePaddles(g);
    const std::int32_t step = GetParam().step;
    EXPECT_EQ(g.bottomX, 2000 + move.dBottomX * step);
    EXPECT_EQ(g.bottomY, 3500 + move.dBottomY * step);
    EXPECT_EQ(g.topX, 2000 + move.dTopX * step);
    EXPECT_EQ(g.topY, 1000 + move.dTopY * step);
  }
};

// Tries the eight keys one at a time. Checking all four coordinates after each also shows that a
// key leaves the other axis and the other paddle alone.
TEST_P(MovePaddlesStepTest, EachKeyMovesItsPaddleOneStepEitherWay) {
  g.FrameMs = GetParam().frameMs;
  g.playerSpeed = GetParam().playerSpeed;
  ExpectMove({"0 RIGHT down\n", 1, 0, 0, 0});
  ExpectMove({"0 LEFT down\n", -1, 0, 0, 0});
  ExpectMove({"0 UP down\n", 0, -1, 0, 0});
  ExpectMove({"0 DOWN down\n", 0, 1, 0, 0});
  ExpectMove({"0 C down\n", 0, 0, 1, 0});
  ExpectMove({"0 Z down\n", 0, 0, -1, 0});
  ExpectMove({"0 S down\n", 0, 0, 0, -1});
  ExpectMove({"0 X down\n", 0, 0, 0, 1});
  // A diagonal move takes the full step on both axes; it is not shortened to keep the overall
  // distance the same.
  ExpectMove({"0 RIGHT down\n0 UP down\n0 Z down\n0 X down\n", 1, -1, -1, 1});
  // Moving the paddles neither draws nor plays a sound.
  EXPECT_TRUE(Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, MovePaddlesStepTest, ::testing::ValuesIn(StepRows()), RowName{});

// Places before and after one move. The ranges are 0 to 4320 for either paddle's x, 2400 to 4640
// for the bottom paddle's y and 0 to 2240 for the top paddle's y; y limits leave room for the
// paddle's height of 160.
struct LimitRow {
  const char* name;
  std::string keys;
  int frameMs, playerSpeed;
  std::int32_t bottomX, bottomY, topX, topY;
  std::int32_t wantBottomX, wantBottomY, wantTopX, wantTopY;
};

class MovePaddlesLimitTest : public GameTestWithRows<LimitRow> {};

TEST_P(MovePaddlesLimitTest, KeepsEachPaddleInItsHalf) {
  const LimitRow& row = GetParam();
  Keys(row.keys);
  g.FrameMs = row.frameMs;
  g.playerSpeed = row.playerSpeed;
  g.bottomX = row.bottomX;
  g.bottomY = row.bottomY;
  g.topX = row.topX;
  g.topY = row.topY;

  MovePaddles(g);

  EXPECT_EQ(g.bottomX, row.wantBottomX);
  EXPECT_EQ(g.bottomY, row.wantBottomY);
  EXPECT_EQ(g.topX, row.wantTopX);
  EXPECT_EQ(g.topY, row.wantTopY);
}

// At 16 ms and speed 5 the step is 76, so 4300 would become 4376 and is cut to 4320, while 4244
// lands on 4320 exactly. At 17 ms and speed 9 it is 145, so 4176 overshoots by a single unit. In
// the last row the opposite keys must cancel before the limit is applied: cutting off RIGHT first
// and then taking LEFT's 136 would leave 4184.
INSTANTIATE_TEST_SUITE_P(
    Limits, MovePaddlesLimitTest,
    ::testing::Values(
        LimitRow{"RightStopsAt4320", Held({"RIGHT", "C"}), 16, 5, 4300, 4000, 4300, 1000, 4320,
                 4000, 4320, 1000},
        LimitRow{"RightOntoTheWallExactlyStays", Held({"RIGHT", "C"}), 16, 5, 4244, 4000, 4244,
                 1000, 4320, 4000, 4320, 1000},
        LimitRow{"AtTheRightLimitStays", Held({"RIGHT", "C"}), 17, 9, 4320, 4000, 4320, 1000,
                 4320, 4000, 4320, 1000},
        LimitRow{"TheLargestStepStopsAt4320", Held({"RIGHT", "C"}), 17, 9, 4319, 4000, 4176,
                 1000, 4320, 4000, 4320, 1000},
        LimitRow{"LeftStopsAt0", Held({"LEFT", "Z"}), 16, 5, 50, 4000, 75, 1000, 0, 4000, 0,
                 1000},
        LimitRow{"LeftOntoTheWallExactlyStays", Held({"LEFT", "Z"}), 16, 5, 76, 4000, 76, 1000, 0,
                 4000, 0, 1000},
        LimitRow{"UpStopsTheBottomPaddleOnTheCentreLine", Held({"UP"}), 16, 5, 2000, 2430, 2000,
                 1000, 2000, 2400, 2000, 1000},
        LimitRow{"UpOntoTheCentreLineExactly", Held({"UP"}), 16, 5, 2000, 2476, 2000, 1000, 2000,
                 2400, 2000, 1000},
        LimitRow{"DownStopsTheBottomPaddleAt4640", Held({"DOWN"}), 16, 5, 2000, 4600, 2000, 1000,
                 2000, 4640, 2000, 1000},
        LimitRow{"XStopsTheTopPaddleAt2240", Held({"X"}), 16, 5, 2000, 4000, 2000, 2200, 2000,
                 4000, 2000, 2240},
        LimitRow{"XOntoTheCentreLineExactly", Held({"X"}), 16, 5, 2000, 4000, 2000, 2164, 2000,
                 4000, 2000, 2240},
        LimitRow{"SStopsTheTopPaddleAt0", Held({"S"}), 16, 5, 2000, 4000, 2000, 30, 2000, 4000,
                 2000, 0},
        LimitRow{"OppositeKeysCancel", Held({"RIGHT", "LEFT", "UP", "DOWN", "C", "Z", "S", "X"}),
                 16, 9, 1234, 3333, 1234, 1111, 1234, 3333, 1234, 1111},
        LimitRow{"OppositeKeysAtALimitStayThere",
                 Held({"RIGHT", "LEFT", "UP", "DOWN", "C", "Z", "S", "X"}), 16, 9, 4320, 4640, 0,
                 2240, 4320, 4640, 0, 2240}),
    RowName{});

}  // namespace
}  // namespace game_tests
