// The blocks bouncing the ball: the edge rules, the latch over one scan, and
// stage 5's random bounce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "tests/game/game_fixture.h"

namespace game_tests {
namespace {

// Stage 2's block 1 stands at (960, 1600).
class BlockContactsFixture : public GameTest {
 protected:
  void Play(int stage) {
    CurrentStage = stage;
    LayoutStageBlocks(g);
  }
  // The rest of a match frame that concerns the ball and the blocks.
  void EndFrame() {
    MoveBall(g);
    LayoutStageBlocks(g);
  }
};

//------------------------------------------------------------------------------
// One scan, edge rules
//------------------------------------------------------------------------------

struct Block {
  int index;
  std::int32_t x, y;
};

struct ScanRow {
  const char* name;
  int stage;
  std::vector<Block> moved;  // blocks of the current stage put elsewhere after the layout
  std::int32_t ballX, ballY;
  double vx, vy;
  int latchBefore;
  double wantVX, wantVY;
  int hits;
  int latchAfter;
};

class BlockScanTest : public BlockContactsFixture, public ::testing::WithParamInterface<ScanRow> {};

TEST_P(BlockScanTest, HitsOverlappingBlocksOncePerRunAndReflects) {
  const ScanRow& row = GetParam();
  Play(row.stage);
  for (const Block& block : row.moved) {
    Stage(row.stage).blockX[block.index] = block.x;
    Stage(row.stage).blockY[block.index] = block.y;
  }
  g.ballX = row.ballX;
  g.ballY = row.ballY;
  g.ballVX = row.vx;
  g.ballVY = row.vy;
  g.ballSpeed = 1.5;
  g.blockLatch = row.latchBefore;

  BlockContacts(g);

  EXPECT_DOUBLE_EQ(g.ballVX, row.wantVX) << State();
  EXPECT_DOUBLE_EQ(g.ballVY, row.wantVY) << State();
  EXPECT_EQ(g.blockLatch, row.latchAfter);
  EXPECT_EQ(Calls(), std::vector<std::string>(row.hits, kWall));
  EXPECT_EQ(g.ballX, row.ballX);
  EXPECT_EQ(g.ballY, row.ballY);
  EXPECT_DOUBLE_EQ(g.ballSpeed, 1.5);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeRules, BlockScanTest,
    ::testing::Values(
        ScanRow{"RightEdgeOnTheBlocksLeftEdgeIsNoHitAndClearsTheLatch", 2, {}, 960 - 160, 1600,
                1.0, 0.5, 1, 1.0, 0.5, 0, 0},
        ScanRow{"LowerEdgeOnTheBlocksTopIsNoHitAndClearsTheLatch", 2, {}, 960, 1600 - 160, 1.0,
                0.5, 1, 1.0, 0.5, 0, 0},
        ScanRow{"StraightOntoTheTopTurnsItUp", 2, {}, 960, 1600 + 6 - 160, 0.0, 0.5, 0, 0.0,
                -0.5, 1, 0},
        ScanRow{"MovingLeftIntoTheRightEdgeTurnsItRight", 2, {}, 1050, 1600, -1.0, 0.5, 0, 1.0,
                0.5, 1, 0},
        ScanRow{"MovingUpIntoTheBottomTurnsItDown", 2, {}, 960, 1700, 0.0, -0.5, 0, 0.0, 0.5, 1,
                0},
        ScanRow{"DownRightOntoTheCornerTurnsItSidewaysFirst", 2, {}, 960 + 115 - 160,
                1600 + 6 - 160, 1.0, 0.5, 0, -1.0, 0.5, 1, 0},
        ScanRow{"ExactCoverIsAHitThatChangesNothing", 2, {}, 960, 1600, 1.0, 0.5, 0, 1.0, 0.5, 1,
                0},
        ScanRow{"ExactCoverMovingUpLeftChangesNothingEither", 2, {}, 960, 1600, -1.0, -0.5, 0,
                -1.0, -0.5, 1, 0},
        // A component of 0 meets no rule, so the vertical rules still act.
        ScanRow{"NoSidewaysMotionLeftOfTheBlockStillLandsOnItsTop", 2, {}, 900, 1600 + 6 - 160,
                0.0, 0.5, 0, 0.0, -0.5, 1, 0},
        ScanRow{"NoSidewaysMotionRightOfTheBlockStillBouncesOffItsBottom", 2, {}, 1000, 1700, 0.0,
                -0.5, 0, 0.0, 0.5, 1, 0},
        ScanRow{"StandingStillInsideIsAHitThatChangesNothing", 2, {}, 1000, 1500, 0.0, 0.0, 0,
                0.0, 0.0, 1, 0},
        ScanRow{"Stage1HitsNothingAndOnlyClearsTheLatch", 1, {}, 960, 1500, 1.0, 0.5, 1, 1.0, 0.5,
                0, 0},
        ScanRow{"TheLastBlockOfStage8LeavesTheLatchSet", 8, {}, 4140, 3520 + 60 - 160, 0.0, 0.5,
                0, 0.0, -0.5, 1, 1}),
    RowName{});

// Block 1 turns the ball sideways; a second block at (1000, 1600) would
// turn it up.
INSTANTIATE_TEST_SUITE_P(
    TwoBlocksInOneScan, BlockScanTest,
    ::testing::Values(
        ScanRow{"TheDirectlyFollowingOverlappingBlockIsNotHit", 2, {{2, 1000, 1600}}, 900,
                1600 + 6 - 160, 1.0, 0.5, 0, -1.0, 0.5, 1, 0},
        ScanRow{"WithAMissedBlockBetweenBothAreHit", 2, {{3, 1000, 1600}}, 900, 1600 + 6 - 160,
                1.0, 0.5, 0, -1.0, -0.5, 2, 0}),
    RowName{});

//------------------------------------------------------------------------------
// Frame after frame, the ball moving between the scans
//------------------------------------------------------------------------------

struct Frame {
  std::int32_t ballX, ballY;  // where the frame finds the ball
  double vx, vy;              // after the scan
  bool hit;
};

struct SequenceRow {
  const char* name;
  double vx, vy;  // at the start
  std::vector<Frame> frames;
};

class BlockSequenceTest : public BlockContactsFixture,
                          public ::testing::WithParamInterface<SequenceRow> {};

TEST_P(BlockSequenceTest, EachFrameOfOverlapIsANewHit) {
  const SequenceRow& row = GetParam();
  Play(2);
  g.ballX = row.frames.front().ballX;
  g.ballY = row.frames.front().ballY;
  g.ballVX = row.vx;
  g.ballVY = row.vy;

  for (std::size_t f = 0; f < row.frames.size(); ++f) {
    const Frame& frame = row.frames[f];
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    ClearLog();
    EXPECT_EQ(g.ballX, frame.ballX);
    EXPECT_EQ(g.ballY, frame.ballY);
    BlockContacts(g);
    EXPECT_DOUBLE_EQ(g.ballVX, frame.vx);
    EXPECT_DOUBLE_EQ(g.ballVY, frame.vy);
    EXPECT_EQ(Calls(), std::vector<std::string>(frame.hit ? 1 : 0, kWall));
    EndFrame();
  }
}

// Positions as block edge plus or minus the depth of overlap: 2 x 16 x 0.48
// is 15.36 across per unit of velocity and 3 x 16 x 0.5 x 0.48 is 11.52 down.
INSTANTIATE_TEST_SUITE_P(
    Stage2Block1, BlockSequenceTest,
    ::testing::Values(
        SequenceRow{"StraightOntoTheTopThenClear",
                    0.0,
                    0.5,
                    {{960, 1600 + 6 - 160, 0.0, -0.5, true},
                     {960, 1600 - 6 - 160, 0.0, -0.5, false}}},
        SequenceRow{"IntoTheTopLeftCornerSidewaysThenUpThenThrough",
                    1.0,
                    0.5,
                    {{960 + 115 - 160, 1600 + 6 - 160, -1.0, 0.5, true},
                     {960 + 99 - 160, 1600 + 17 - 160, -1.0, -0.5, true},
                     {960 + 83 - 160, 1600 + 5 - 160, -1.0, -0.5, true},
                     {960 + 67 - 160, 1600 - 7 - 160, -1.0, -0.5, false}}}),
    RowName{});

//------------------------------------------------------------------------------
// Stage 5's random bounce
//------------------------------------------------------------------------------

struct RandomRow {
  const char* name;
  int hFactor, vFactor;
  std::int32_t ballX, ballY;
  double vx, vy;
  int hits;
  int finalVerticalSign;  // +1 down, -1 up
};

class RandomBounceTest : public BlockContactsFixture,
                         public ::testing::WithParamInterface<RandomRow> {};

TEST_P(RandomBounceTest, ReversesEachComponentWithADrawnMagnitude) {
  const RandomRow& row = GetParam();
  Play(5);
  g.ballHFactor = row.hFactor;
  g.ballVFactor = row.vFactor;
  g.ballX = row.ballX;
  g.ballY = row.ballY;
  g.ballVX = row.vx;
  g.ballVY = row.vy;

  BlockContacts(g);

  // Per hit: the sound, then the horizontal draw, then the vertical one.
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 3u * row.hits) << ::testing::PrintToString(calls);
  const std::string hPrefix = "RandomUpTo " + std::to_string(row.hFactor) + " -> ";
  const std::string vPrefix = "RandomUpTo " + std::to_string(row.vFactor - 1) + " -> ";
  double vx = row.vx;
  double vy = row.vy;
  for (int h = 0; h < row.hits; ++h) {
    EXPECT_EQ(calls[3 * h], kWall);
    ASSERT_EQ(calls[3 * h + 1].rfind(hPrefix, 0), 0u) << calls[3 * h + 1];
    ASSERT_EQ(calls[3 * h + 2].rfind(vPrefix, 0), 0u) << calls[3 * h + 2];
    const int r1 = std::stoi(calls[3 * h + 1].substr(hPrefix.size()));
    const int r2 = std::stoi(calls[3 * h + 2].substr(vPrefix.size()));
    EXPECT_GE(r1, 0);
    EXPECT_LE(r1, row.hFactor);
    EXPECT_GE(r2, 0);
    EXPECT_LE(r2, row.vFactor - 1);
    // Against the sign each component has when this hit begins; 0 counts as
    // not above 0.
    vx = vx > 0 ? -r1 : r1;
    vy = vy > 0 ? -(r2 + 0.5) : r2 + 0.5;
  }
  EXPECT_DOUBLE_EQ(g.ballVX, vx) << ::testing::PrintToString(calls);
  EXPECT_DOUBLE_EQ(g.ballVY, vy) << ::testing::PrintToString(calls);
  EXPECT_EQ(g.ballVY > 0 ? 1 : -1, row.finalVerticalSign);
  EXPECT_EQ(g.ballX, row.ballX);
  EXPECT_EQ(g.ballY, row.ballY);
}

// Blocks 1 (1040, 1790) and 5 (1040, 1950) both overlap a ball at (890, 1900);
// blocks 2 to 4 between them do not. Blocks 1 and 2 touch edge to edge.
INSTANTIATE_TEST_SUITE_P(
    Stage5, RandomBounceTest,
    ::testing::Values(
        RandomRow{"TwoBlocksSendABallComingDownOnDownward", 2, 3, 890, 1900, 1.0, 0.5, 2, 1},
        RandomRow{"TwoBlocksDrawHorizontalThenVerticalEachHit", 7, 4, 890, 1900, 1.0, 0.5, 2, 1},
        RandomRow{"TwoBlocksSendABallComingUpOnUpward", 2, 3, 890, 1900, -1.0, -0.5, 2, -1},
        RandomRow{"OneBlockTurnsADownRightBallUpLeft", 2, 3, 940, 1700, 1.0, 0.5, 1, -1},
        RandomRow{"OneBlockTurnsAnUpLeftBallDownRight", 2, 3, 940, 1700, -1.0, -1.5, 1, 1},
        RandomRow{"NoHorizontalVelocityGoesOnStraightOrRight", 2, 3, 940, 1700, 0.0, 0.5, 1, -1},
        RandomRow{"NoVerticalVelocityGoesDown", 2, 3, 940, 1700, 1.0, 0.0, 1, 1},
        RandomRow{"VFactor1GivesAVerticalSpeedOfOneHalf", 2, 1, 940, 1700, 1.0, 0.5, 1, -1},
        RandomRow{"TheTouchingNeighbourDirectlyAfterIsNotHit", 2, 3, 1100, 1700, 1.0, 0.5, 1,
                  -1}),
    RowName{});

}  // namespace
}  // namespace game_tests
