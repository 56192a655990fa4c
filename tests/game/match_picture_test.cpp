// The match picture: what is drawn, where, and in which stacking order.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/game.h"
#include "tests/game/game_fixture.h"

namespace game_tests {
namespace {

using Lines = std::vector<std::string>;

// Every block of every record, in table order, all parked: block i at pixel
// (640 i, 480), wholly off the screen.
Lines ParkedBlockDraws() {
  Lines lines;
  // Blocks per stage, indexed by stage number minus one. They add up to 112, the number the tests
  // below count on, so a changed count in the stage table must be changed here too.
  const int counts[kStageCount] = {0, 8, 8, 16, 48, 8, 8, 16};
  for (int s = 1; s <= kStageCount; ++s) {
    for (int i = 1; i <= counts[s - 1]; ++i) {
      // Field units are tenths of a pixel, so a block parked at (6400 i, 4800) is drawn from pixel
      // (640 i, 480) and is 16 pixels wide and high.
      lines.push_back(Stretched(640 * i, 480, 640 * i + 16, 496, BlockImage(s)));
    }
  }
  return lines;
}

//------------------------------------------------------------------------------
// The score panel and the whole picture's order
//------------------------------------------------------------------------------

struct ScoreRow {
  std::string name;
  int top, bottom;
  Lines panel;  // the suffix pictures and the digits, in drawing order
};

// The panel while both scores have one digit: a suffix picture beside each score, then the top
// digit, then the bottom one. Adding the score to kImgDigit0 works because the ten digit pictures
// have consecutive numbers.
ScoreRow OneDigitScores(int top, int bottom) {
  return ScoreRow{"Top" + std::to_string(top) + "Bottom" + std::to_string(bottom),
                  top,
                  bottom,
                  {Stretched(560, 160, 640, 235, kImgSuffix),
                   Stretched(560, 400, 640, 475, kImgSuffix), At(485, 80, kImgDigit0 + top),
                   At(485, 320, kImgDigit0 + bottom)}};
}

// Pairing d with 9 - d shows each digit once on either side in ten rows. The two rows after them
// cover a score of 10 on each side.
std::vector<ScoreRow> ScoreRows() {
  std::vector<ScoreRow> rows;
  for (int d = 0; d <= 9; ++d) rows.push_back(OneDigitScores(d, 9 - d));
  // A side with 10 points loses its suffix picture, and its number is drawn units first: the 0 at
  // x 565, then the 1 at 485, 80 pixels to the left. The other side is drawn as before.
  rows.push_back(ScoreRow{"Top10WinsBottom6",
                          10,
                          6,
                          {Stretched(560, 400, 640, 475, kImgSuffix), At(565, 80, kImgDigit0 + 0),
                           At(485, 80, kImgDigit0 + 1), At(485, 320, kImgDigit0 + 6)}});
  rows.push_back(ScoreRow{"Top2Bottom10Wins",
                          2,
                          10,
                          {Stretched(560, 160, 640, 235, kImgSuffix), At(485, 80, kImgDigit0 + 2),
                           At(565, 320, kImgDigit0 + 0), At(485, 320, kImgDigit0 + 1)}});
  return rows;
}

class MatchPictureScoreTest : public GameTestWithRows<ScoreRow> {};

TEST_P(MatchPictureScoreTest, DrawsPanelFieldAllBlocksAndTheBannerInStackingOrder) {
  const ScoreRow& row = GetParam();
  g.pointsTop = row.top;
  g.pointsBottom = row.bottom;

  DrawMatchPicture(g);

  // The list is in drawing order, and what is drawn later covers what was drawn earlier. The ball
  // and paddles are at their starting places, for example the bottom paddle at (2400, 4560), which
  // gives pixel (240, 456).
  Lines want = {Stretched(0, 0, 640, 480, kImgBack), Stretched(490, 5, 640, 80, kImgLabel1P),
                Stretched(490, 245, 640, 320, kImgLabel2P)};
  want.insert(want.end(), row.panel.begin(), row.panel.end());
  want.push_back(Stretched(240, 240, 256, 256, kImgBall));
  want.push_back(Stretched(240, 456, 288, 472, kImgPaddleBottom));
  want.push_back(Stretched(240, 8, 288, 24, kImgPaddleTop));
  const Lines blocks = ParkedBlockDraws();
  ASSERT_EQ(blocks.size(), 112u);
  want.insert(want.end(), blocks.begin(), blocks.end());
  // The banner comes last so that it lies over the field and blocks, and it appears as soon as
  // either side has 10 points.
  if (row.top == 10 || row.bottom == 10) want.push_back(At(0, 160, kImgOneMore));

  EXPECT_EQ(Calls(), want);
}

INSTANTIATE_TEST_SUITE_P(Scores, MatchPictureScoreTest, ::testing::ValuesIn(ScoreRows()),
                         RowName{});

//------------------------------------------------------------------------------
// Where field objects land on the screen
//------------------------------------------------------------------------------

struct BallRow {
  const char* name;
  std::int32_t x, y;
  // The size is added after the corner is truncated. A ball at y -15 covers rows -1 to 14;
  // truncating its lower edge separately, 145 / 10 = 14, would make it one row shorter.
  int px, py;  // the top-left pixel of the 16 x 16 ball
};

class MatchPictureBallTest : public GameTestWithRows<BallRow> {};

TEST_P(MatchPictureBallTest, DrawsTheBallFromItsTruncatedCornerAtItsFullSize) {
  const BallRow& row = GetParam();
  g.ballX = row.x;
  g.ballY = row.y;

  DrawMatchPicture(g);

  const Lines calls = Calls();
  // Stops the test before index 7 is read from a list that is too short.
  ASSERT_GT(calls.size(), 7u);
  // After background, two labels, two suffixes and two digits.
  EXPECT_EQ(calls[7], Stretched(row.px, row.py, row.px + 16, row.py + 16, kImgBall));
}

// Division by ten truncates toward zero, so -9 and 9 both give pixel 0 while -15 gives -1.
// Rounding down would put -9 on row -1. The negative corners also show that the ball is passed on
// uncut.
INSTANTIATE_TEST_SUITE_P(
    Positions, MatchPictureBallTest,
    ::testing::Values(BallRow{"Minus15StartsAtRowMinus1", 2400, -15, 240, -1},
                      BallRow{"Minus9StartsAtRow0", 2400, -9, 240, 0},
                      BallRow{"Plus9StartsAtRow0", 2400, 9, 240, 0},
                      BallRow{"Minus160CoversRowsMinus16ToMinus1", 2400, -160, 240, -16},
                      BallRow{"SlightlyPastTheLeftWallIsCutAtColumnMinus1", -15, 1000, -1, 100},
                      BallRow{"PastTheRightWallLandsOnThePanel", 4799, 4799, 479, 479}),
    RowName{});

using MatchPictureTest = GameTest;

TEST_F(MatchPictureTest, DrawsNothingAtTheTitle) {
  g.atTitle = 1;
  // A score of 10 would bring up the banner as well, so an empty list shows that the title
  // suppresses that too.
  g.pointsTop = 10;
  DrawMatchPicture(g);
  EXPECT_TRUE(Calls().empty());
}

// The paddles are put at the ends of their ranges: the bottom one against the right wall (432 + 48
// = 480) and the top one ending at row 240, exactly where the bottom one begins.
TEST_F(MatchPictureTest, DrawsTheCurrentStagesLaidOutBlocksAmongTheParkedOnes) {
  CurrentStage = 5;
  LayoutStageBlocks(g);
  g.bottomX = 4320;
  g.bottomY = 2400;
  g.topX = 0;
  g.topY = 2240;

  DrawMatchPicture(g);

  const Lines calls = Calls();
  // Ten pictures precede the blocks: background, two labels, two suffixes, two digits, the ball
  // and two paddles.
  ASSERT_EQ(calls.size(), 10u + 112u);
  EXPECT_EQ(calls[8], Stretched(432, 240, 480, 256, kImgPaddleBottom));
  EXPECT_EQ(calls[9], Stretched(0, 224, 48, 240, kImgPaddleTop));
  // Stage 5's record comes after 8 + 8 + 16 blocks of stages 2 to 4.
  const std::size_t stage5 = 10 + 8 + 8 + 16;
  // The draws on either side of stage 5's 48 blocks are still parked, so laying out one stage
  // leaves its neighbours in place. Within the record, block i is at stage5 + i - 1.
  EXPECT_EQ(calls[stage5 - 1], Stretched(640 * 16, 480, 640 * 16 + 16, 496, BlockImage(4)));
  EXPECT_EQ(calls[stage5 + 0], Stretched(104, 179, 120, 195, BlockImage(5)));
  EXPECT_EQ(calls[stage5 + 11], Stretched(152, 227, 168, 243, BlockImage(5)));
  EXPECT_EQ(calls[stage5 + 47], Stretched(392, 317, 408, 333, BlockImage(5)));
  EXPECT_EQ(calls[stage5 + 48], Stretched(640, 480, 656, 496, BlockImage(6)));
}

TEST_F(MatchPictureTest, DrawsNoBlockWhileNoStageHasAny) {
  // With the counts at zero the block loop has nothing to draw, and the ten pictures before it
  // remain.
  for (StageRecord& record : StageTable) record.blockCount = 0;
  DrawMatchPicture(g);
  EXPECT_EQ(Calls().size(), 10u);
}

//------------------------------------------------------------------------------
// DrawNumberInBox
//------------------------------------------------------------------------------

struct BoxRow {
  const char* name;
  int value;
  Lines want;
};

class NumberInBoxTest : public GameTestWithRows<BoxRow> {};

// Digits are taken from the units upward. The last one drawn fills the box; a digit before it gets
// a left edge 80 further right while the right edge stays. For 12 the 2 runs from 500 back to 470,
// which mirrors it, and the 1 runs from 420 to 470.
TEST_P(NumberInBoxTest, DrawsUnitsFirstEachDigitKeepingTheBoxsOtherEdges) {
  const BoxRow& row = GetParam();
  DrawNumberInBox(row.value, 420, 155, 470, 205);
  EXPECT_EQ(Calls(), row.want);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberInBoxTest,
    ::testing::Values(
        BoxRow{"SevenFillsTheBox", 7, {Stretched(420, 155, 470, 205, kImgDigit0 + 7)}},
        BoxRow{"TwelveDrawsTheTwoMirroredThenTheOneInTheBox",
               12,
               {Stretched(500, 155, 470, 205, kImgDigit0 + 2),
                Stretched(420, 155, 470, 205, kImgDigit0 + 1)}},
        BoxRow{"TenDrawsTheZeroMirroredThenTheOne",
               10,
               {Stretched(500, 155, 470, 205, kImgDigit0 + 0),
                Stretched(420, 155, 470, 205, kImgDigit0 + 1)}}),
    RowName{});

}  // namespace
}  // namespace game_tests
