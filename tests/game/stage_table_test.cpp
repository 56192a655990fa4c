// The stage table as start-up prepares it, and where each stage's blocks
// stand at a given animation clock.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "game/game.h"
#include "tests/game/game_fixture.h"

namespace game_tests {
namespace {

constexpr std::int32_t kUntouched = 123456789;  // no position any stage can take

// Writes the value into every slot of every record, including entry 0 and the entries past a
// stage's count, so that a later write to any of them can be seen.
void FillPositions(std::int32_t value) {
  for (StageRecord& record : StageTable) {
    for (int i = 0; i < kBlockSlots; ++i) {
      record.blockX[i] = value;
      record.blockY[i] = value;
    }
  }
}

//------------------------------------------------------------------------------
// InitStageTable and ParkAllBlocks
//------------------------------------------------------------------------------

struct CountRow {
  const char* name;
  int stage;
  int count;
};

class StageTableStartTest : public GameTestWithRows<CountRow> {};

TEST_P(StageTableStartTest, CountsAreSetAndOnlyTheStagesOwnBlocksAreParked) {
  const CountRow& row = GetParam();
  // StageTable is shared by the whole program, so it is cleared first. What the checks find
  // afterwards was then put there by InitStageTable.
  for (StageRecord& record : StageTable) record = StageRecord{};  // as at program start

  InitStageTable();

  const StageRecord& record = Stage(row.stage);
  EXPECT_EQ(record.blockCount, row.count);
  // Blocks are numbered from 1; entry 0 belongs to no block and must stay as it was.
  EXPECT_EQ(record.blockX[0], 0);
  EXPECT_EQ(record.blockY[0], 0);
  for (int i = 1; i <= row.count; ++i) {
    // Parked blocks start 6400 units apart, and y 4800 is the field's lower edge, so they lie
    // clear of the field and of one another.
    EXPECT_EQ(record.blockX[i], 6400 * i) << "block " << i;
    EXPECT_EQ(record.blockY[i], 4800) << "block " << i;
  }
  // Entries past the count belong to no block either, and parking must not reach them.
  for (int i = row.count + 1; i < kBlockSlots; ++i) {
    EXPECT_EQ(record.blockX[i], 0) << "entry " << i;
    EXPECT_EQ(record.blockY[i], 0) << "entry " << i;
  }
  // The pictures are not this function's business; both numbers stay 0 here.
  EXPECT_EQ(record.blockImage, 0);
  EXPECT_EQ(record.previewImage, 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageTableStartTest,
                         ::testing::Values(CountRow{"Stage1IsEmpty", 1, 0},
                                           CountRow{"Stage2Has8", 2, 8},
                                           CountRow{"Stage3Has8", 3, 8},
                                           CountRow{"Stage4Has16", 4, 16},
                                           CountRow{"Stage5Has48", 5, 48},
                                           CountRow{"Stage6Has8", 6, 8},
                                           CountRow{"Stage7Has8", 7, 8},
                                           CountRow{"Stage8Has16", 8, 16}),
                         RowName{});

using StageTableParkTest = GameTest;

// The test body calls nothing, so the blocks must already be parked when a test begins. The other
// tests rely on this.
TEST_F(StageTableParkTest, NamedBlocksStandInTheirParkingPlaces) {
  EXPECT_EQ(Stage(2).blockX[1], 6400);
  EXPECT_EQ(Stage(2).blockY[1], 4800);
  // This is 307200, far more than 16 bits can hold, so the positions need a wider type.
  EXPECT_EQ(Stage(5).blockX[48], 6400 * 48);
  EXPECT_EQ(Stage(5).blockY[48], 4800);
}

// Parking twice over marked slots shows that it computes places from the block number and does not
// add to what is already there. Stage 1 has a count of 0, so its record must keep the marker
// throughout.
TEST_F(StageTableParkTest, ParkingWritesOnlyTheCountedEntriesTheSameEachTime) {
  FillPositions(kUntouched);
  ParkAllBlocks();
  ParkAllBlocks();
  for (int s = 1; s <= kStageCount; ++s) {
    const StageRecord& record = Stage(s);
    for (int i = 0; i < kBlockSlots; ++i) {
      const bool counted = i >= 1 && i <= record.blockCount;
      EXPECT_EQ(record.blockX[i], counted ? 6400 * i : kUntouched)
          << "stage " << s << " entry " << i;
      EXPECT_EQ(record.blockY[i], counted ? 4800 : kUntouched) << "stage " << s << " entry " << i;
    }
  }
}

//------------------------------------------------------------------------------
// LayoutStageBlocks at a given phase
//------------------------------------------------------------------------------

struct Place {
  // The block's number, counted from 1, which is also its index in blockX and blockY.
  int block;
  std::int32_t x, y;
};

// A row may name just a few blocks, often the corners of a pattern; blocks it leaves out are not
// checked.
struct LayoutRow {
  const char* name;
  int stage;
  double phase;
  std::vector<Place> places;
};

class LayoutTest : public GameTestWithRows<LayoutRow> {};

// CurrentStage selects the record and g.phase the moment of the animation. The places depend on
// these two alone, so one call per row is enough.
TEST_P(LayoutTest, PutsTheBlocksInTheirPlaces) {
  const LayoutRow& row = GetParam();
  CurrentStage = row.stage;
  g.phase = row.phase;

  LayoutStageBlocks(g);

  for (const Place& place : row.places) {
    EXPECT_EQ(Stage(row.stage).blockX[place.block], place.x) << "block " << place.block;
    EXPECT_EQ(Stage(row.stage).blockY[place.block], place.y) << "block " << place.block;
  }
  EXPECT_TRUE(Calls().empty());
}

// The outer and inner radius of stage 7: the square root of two times 1440
// and 480, each truncated to whole units.
const std::int32_t R = static_cast<std::int32_t>(std::sqrt(2.0) * 1440.0);
// The products are 2036.47 and 678.82, so R is 2036 and this one is 678; rounding to the nearest
// unit would give 679.
const std::int32_t r = 678;

// Stage 2 has columns 960 apart and rows at a third and two thirds of 4800. Stage 5 has four
// hollow squares of 12 blocks, so block 13 begins the second, 2400 to the right. In stage 6 the
// first row moves on a circle of radius 960: block 1 has x 960 + 960 = 1920 at phase 0 and 960 -
// 960 = 0 at 4 pi, where its y is 1600 + 564 = 2164. Stage 8 swings its blocks sideways by up to
// 300 around x 500, 1400, 3240 and 4140.
INSTANTIATE_TEST_SUITE_P(
    Stages, LayoutTest,
    ::testing::Values(
        LayoutRow{"Stage2TwoRowsOfFour", 2, 0.0,
                  {{1, 960, 1600}, {2, 1920, 1600}, {3, 2880, 1600}, {4, 3840, 1600},
                   {5, 960, 3200}, {6, 1920, 3200}, {7, 2880, 3200}, {8, 3840, 3200}}},
        LayoutRow{"Stage3CornersOfTwoSquares", 3, 0.0,
                  {{1, 960, 960}, {2, 3840, 960}, {3, 1920, 1920}, {4, 2880, 1920},
                   {5, 1920, 2880}, {6, 2880, 2880}, {7, 960, 3840}, {8, 3840, 3840}}},
        LayoutRow{"Stage4FourColumnsOfFour", 4, 0.0,
                  {{1, 500, 1120}, {4, 500, 3040}, {5, 1400, 1280}, {8, 1400, 3200},
                   {9, 3240, 1440}, {12, 3240, 3360}, {13, 4140, 1600}, {16, 4140, 3520}}},
        LayoutRow{"Stage5HollowSquares", 5, 0.0,
                  {{1, 1040, 1790}, {4, 1520, 1790}, {5, 1040, 1950}, {8, 1520, 2110},
                   {12, 1520, 2270}, {13, 3440, 1790}, {25, 1040, 2690}, {48, 3920, 3170}}},
        LayoutRow{"Stage5IsTheSameAtAnyPhase", 5, 37.3, {{12, 1520, 2270}, {13, 3440, 1790}}},
        LayoutRow{"Stage6AtPhase0Block4BeyondTheWall", 6, 0.0,
                  {{1, 1920, 1600}, {2, 2880, 1600}, {3, 3840, 1600}, {4, 4800, 1600},
                   {5, 960, 4160}, {6, 1920, 4160}, {7, 2880, 4160}, {8, 3840, 4160}}},
        // At 4 pi the first row's cosine is -1 and the second row's sine is sin(0.8 pi).
        LayoutRow{"Stage6AtPhase4PiFirstRowReachesTheLeftWall", 6, 4 * std::numbers::pi,
                  {{1, 0, 2164}, {4, 2880, 2164}, {5, 1524, 2240}, {8, 4404, 2240}}},
        LayoutRow{"Stage7AtPhase0OneUnitOffTheAxes", 7, 0.0,
                  {{1, 2400 + R, 2400},
                   {2, 2400 + 1, 2400 + R - 1},
                   {3, 2400 - R, 2400 + 3},
                   {4, 2400 + 1, 2400 - R},
                   {5, 2400 + r, 2400},
                   {6, 2400, 2400 + r - 1},
                   {7, 2400 - r, 2400 + 1},
                   {8, 2400, 2400 - r}}},
        // A quarter turn: the outer ring from the right to the bottom (clockwise on
        // screen), the inner one from the right to the top.
        LayoutRow{"Stage7AtPhase2PiTheRingsTurnOppositeWays", 7, 2 * std::numbers::pi,
                  {{1, 2400, 2400 + R}, {5, 2400, 2400 - r}}},
        LayoutRow{"Stage8AtPhase0SwingOffsets", 8, 0.0,
                  {{1, 500 - 162, 1120}, {2, 500 + 125, 1760}, {3, 500 + 297, 2400},
                   {4, 500 + 195, 3040},
                   {5, 1400 + 299, 1760}, {6, 1400 + 0, 2400}, {7, 1400 - 300, 3040},
                   {8, 1400 - 1, 3680},
                   {9, 3240 + 299, 1440}, {10, 3240 + 0, 2080}, {11, 3240 - 300, 2720},
                   {12, 3240 - 1, 3360},
                   {13, 4140 - 300, 1600}, {14, 4140 - 1, 2240}, {15, 4140 + 299, 2880},
                   {16, 4140 + 0, 3520}}}),
    RowName{});

//------------------------------------------------------------------------------
// LayoutStageBlocks writes only the current stage's record
//------------------------------------------------------------------------------

struct OwnRecordRow {
  const char* name;
  int stage;
};

class LayoutWritesTest : public GameTestWithRows<OwnRecordRow> {};

// Other stages' blocks must remain parked during play, because the picture draws all records and
// not just the current one.
TEST_P(LayoutWritesTest, WritesOnlyTheCountedEntriesOfTheCurrentStage) {
  const int current = GetParam().stage;
  CurrentStage = current;
  g.phase = 3.3;
  FillPositions(kUntouched);

  LayoutStageBlocks(g);

  for (int s = 1; s <= kStageCount; ++s) {
    const StageRecord& record = Stage(s);
    for (int i = 0; i < kBlockSlots; ++i) {
      // Expects a change exactly where the stage is current and the entry is counted. For stage 1
      // this holds nowhere, so its layout must write nothing.
      const bool written = s == current && i >= 1 && i <= record.blockCount;
      EXPECT_EQ(record.blockX[i] != kUntouched, written) << "stage " << s << " entry " << i;
      EXPECT_EQ(record.blockY[i] != kUntouched, written) << "stage " << s << " entry " << i;
    }
  }
  // The layout reads the stage number and must leave it unchanged.
  EXPECT_EQ(CurrentStage, current);
}

INSTANTIATE_TEST_SUITE_P(Stages, LayoutWritesTest,
                         ::testing::Values(OwnRecordRow{"Stage1WritesNothing", 1},
                                           OwnRecordRow{"Stage2", 2}, OwnRecordRow{"Stage3", 3},
                                           OwnRecordRow{"Stage4", 4}, OwnRecordRow{"Stage5", 5},
                                           OwnRecordRow{"Stage6", 6}, OwnRecordRow{"Stage7", 7},
                                           OwnRecordRow{"Stage8", 8}),
                         RowName{});

//------------------------------------------------------------------------------
// A long run of the clock: no overlaps, and the walls passed only where known
//------------------------------------------------------------------------------

struct SweepRow {
  const char* name;
  int stage;
  std::set<int> beyondAWall;  // the blocks that do stand beyond a wall at some phase
};

class LayoutSweepTest : public GameTestWithRows<SweepRow> {};

// Collects the blocks seen beyond a side wall, reporting unexpected ones at once, and compares the
// whole set at the end.
TEST_P(LayoutSweepTest, NoTwoBlocksOverlapAndOnlyTheKnownOnesPassAWall) {
  const SweepRow& row = GetParam();
  CurrentStage = row.stage;
  const StageRecord& record = Stage(row.stage);
  std::set<int> seenBeyond;
  // Ends the sweep after about ten reports; a layout that is wrong at one phase would otherwise
  // fail in hundreds of frames.
  int failures = 0;

  // The clock as 16 ms frames advance it, for about 33 seconds of play.
  for (g.phase = 0.0; g.phase <= 200.0 && failures < 10; g.phase = 16 * 0.00628 + g.phase) {
    // The clock moves on by 16 * 0.00628 = 0.10048 per pass, so this runs nearly 2000 times for
    // each stage.
    LayoutStageBlocks(g);
    for (int i = 1; i <= record.blockCount; ++i) {
      const std::int32_t x = record.blockX[i];
      const std::int32_t y = record.blockY[i];
      // Only x is tested, and a block that exactly touches a wall still counts as inside.
      if (x < 0 || x + kBlockSize > kFieldSize) {
        seenBeyond.insert(i);
        if (!row.beyondAWall.contains(i)) {
          ADD_FAILURE() << "block " << i << " at (" << x << ", " << y << ") beyond a wall at phase "
                        << g.phase;
          ++failures;
        }
      }
      // Starting at i + 1 looks at each pair once and keeps a block from being compared with
      // itself.
      for (int j = i + 1; j <= record.blockCount; ++j) {
        const std::int32_t u = record.blockX[j];
        const std::int32_t v = record.blockY[j];
        // The comparisons are strict, so blocks that share an edge do not overlap. Stage 5 needs
        // this: its squares are built from blocks standing edge to edge.
        if (u < x + kBlockSize && x < u + kBlockSize && v < y + kBlockSize && y < v + kBlockSize) {
          ADD_FAILURE() << "blocks " << i << " and " << j << " overlap at phase " << g.phase;
          ++failures;
        }
      }
    }
  }
  // Equality works both ways: a block listed in the row that never passes a wall fails the test as
  // well.
  EXPECT_EQ(seenBeyond, row.beyondAWall);
}

// In stage 6 the fourth block of a row is centred on x 3840 and swings 960 either way, reaching
// 4800, where it is wholly past the right wall. The third reaches 3840 at most and the first goes
// no lower than 0, so just blocks 4 and 8 are listed.
INSTANTIATE_TEST_SUITE_P(Stages, LayoutSweepTest,
                         ::testing::Values(SweepRow{"Stage2", 2, {}}, SweepRow{"Stage3", 3, {}},
                                           SweepRow{"Stage4", 4, {}}, SweepRow{"Stage5", 5, {}},
                                           SweepRow{"Stage6Blocks4And8PassTheRightWall", 6, {4, 8}},
                                           SweepRow{"Stage7", 7, {}}, SweepRow{"Stage8", 8, {}}),
                         RowName{});

}  // namespace
}  // namespace game_tests
