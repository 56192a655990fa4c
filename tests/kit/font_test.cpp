// The default font: which face, which sizes, and that text sets only its own
// pixels, in its own colour, where the game asked.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backbuffer.h"
#include "platform/font.h"
#include "tests/kit/test_files.h"

namespace {

using kit::BackBuffer;
using kit::kScreenHeight;
using kit::kScreenWidth;

constexpr std::uint32_t kBackground = 0x123456;
constexpr std::uint32_t kInk = 0xabcdef;

struct GameText {
  std::string name;
  std::string text;
  std::u32string characters;  // the same, one element a character
};

void PrintTo(const GameText& c, std::ostream* out) { *out << c.name; }

// The game's own Japanese texts.
const GameText kGameTexts[] = {
    {"bouncing_blocks_note", "ブロックにあたるとランダムにはねかえります",
     U"ブロックにあたるとランダムにはねかえります"},
    {"moving_blocks_note", "ブロックが動きます", U"ブロックが動きます"},
    {"abort_choice", "Y：中断する", U"Y：中断する"},
    {"continue_choice", "N：続ける", U"N：続ける"},
};

// "│", a box-drawing vertical line: in the face it runs from the bottom of the
// descent to the top of the ascent, the whole character height.
const char* const kFullHeightBar = "│";

BackBuffer Filled(std::uint32_t colour) {
  BackBuffer buffer;
  buffer.pixels.assign(buffer.pixels.size(), colour);
  return buffer;
}

struct InkBounds {
  int count = 0;
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
  int Height() const { return count == 0 ? 0 : bottom - top + 1; }
};

// Every changed pixel; a pixel of any colour but the text's fails the test.
InkBounds Ink(const BackBuffer& buffer, std::uint32_t colour) {
  InkBounds ink;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t p = buffer.pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
      if (p == kBackground) continue;
      EXPECT_EQ(p, colour) << "at " << x << "," << y;
      if (p != colour) return ink;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

class FontTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    font_ = new kit::DefaultFont();
    std::string reason;
    opened_ = font_->Open(&reason);
    reason_ = reason;
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(opened_) << reason_; }

  BackBuffer Drawn(int size, int x, int y, const std::string& text) {
    BackBuffer buffer = Filled(kBackground);
    font_->SetSize(size);
    font_->Draw(buffer, x, y, text, kInk);
    return buffer;
  }

  static kit::DefaultFont* font_;
  static bool opened_;
  static std::string reason_;
};

kit::DefaultFont* FontTest::font_ = nullptr;
bool FontTest::opened_ = false;
std::string FontTest::reason_;

TEST_F(FontTest, FindsAFaceFile) { EXPECT_FALSE(font_->file().empty()); }

TEST_F(FontTest, StartsAtSixteen) {
  kit::DefaultFont fresh;
  std::string reason;
  ASSERT_TRUE(fresh.Open(&reason)) << reason;
  EXPECT_EQ(fresh.size(), 16);
  EXPECT_EQ(fresh.CellHeight(), 16);
}

struct SizeCase {
  std::string name;
  int requested;
  int wrapped;          // after the signed byte, 0 standing for the start size
  int cellHeight;       // for a positive size: exactly the request
  int characterHeight;  // for a negative one: exactly its magnitude
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class FontSizes : public FontTest, public testing::WithParamInterface<SizeCase> {};

// IPAGothic's cell is its em, so here both heights agree; what each request
// pins down is the one it names.
TEST_P(FontSizes, PassThroughASignedByte) {
  const SizeCase& c = GetParam();
  font_->SetSize(c.requested);
  EXPECT_EQ(font_->size(), c.wrapped);
  if (c.wrapped > 0) {
    EXPECT_EQ(font_->CellHeight(), c.cellHeight);
  } else {
    EXPECT_EQ(font_->CharacterHeight(), c.characterHeight);
  }

  // The bar's ink is the character height, its top where the cell starts.
  const InkBounds bar = Ink(Drawn(c.requested, 100, 200, kFullHeightBar), kInk);
  EXPECT_EQ(bar.Height(), font_->CharacterHeight());
  EXPECT_GE(bar.top, 200);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontSizes,
                         testing::Values(SizeCase{"cell_16", 16, 16, 16, 16},
                                         SizeCase{"cell_64", 64, 64, 64, 64},
                                         SizeCase{"character_128", 128, -128, 128, 128},
                                         SizeCase{"zero_is_start_size", 0, 16, 16, 16},
                                         SizeCase{"wraps_256_to_start_size", 256, 16, 16, 16},
                                         SizeCase{"character_56_from_200", 200, -56, 56, 56},
                                         SizeCase{"cell_20", 20, 20, 20, 20}),
                         kittest::CaseName());

TEST_F(FontTest, TheCharacterHeight128StartsAtTheCellTop) {
  const InkBounds bar = Ink(Drawn(128, 50, 100, kFullHeightBar), kInk);
  EXPECT_EQ(bar.top, 100);
  EXPECT_EQ(bar.bottom, 227);
}

TEST_F(FontTest, SixteenPixelCellsHoldTheirText) {
  // Capitals, descenders and full-width kana together stay within the cell,
  // give or take the one row by which hinted strokes reach below it.
  const InkBounds ink = Ink(Drawn(16, 30, 40, "Agyブ動"), kInk);
  EXPECT_GE(ink.top, 40);
  EXPECT_LE(ink.bottom, 40 + 16);
  EXPECT_GE(ink.left, 30);
}

class GameTexts : public FontTest, public testing::WithParamInterface<GameText> {};

TEST_P(GameTexts, HaveEveryGlyphInTheFace) {
  // Pixels alone would not tell: a face without the characters draws boxes.
  TTF_Font* face = TTF_OpenFont(font_->file().c_str(), 16);
  ASSERT_NE(face, nullptr) << TTF_GetError();
  for (char32_t c : GetParam().characters) {
    EXPECT_NE(TTF_GlyphIsProvided32(face, c), 0) << "U+" << std::hex << static_cast<int>(c);
  }
  TTF_CloseFont(face);
}

TEST_P(GameTexts, DrawVisiblePixelsInTheTextColourOnly) {
  for (int size : {16, 64, 128}) {
    const InkBounds ink = Ink(Drawn(size, 4, 4, GetParam().text), kInk);
    EXPECT_GT(ink.count, 0) << "size " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(Japanese, GameTexts, testing::ValuesIn(kGameTexts), kittest::CaseName());

TEST_F(FontTest, PositionMovesTheTextAndNothingElse) {
  const BackBuffer atOrigin = Drawn(64, 0, 0, "No.1");
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{10, 20}, {-7, -9}, {600, 440}}) {
    const BackBuffer moved = Drawn(64, dx, dy, "No.1");
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const int sx = x - dx;
        const int sy = y - dy;
        const bool fromOrigin = sx >= 0 && sy >= 0 && sx < kScreenWidth && sy < kScreenHeight;
        const std::uint32_t want =
            fromOrigin ? atOrigin.pixels[static_cast<std::size_t>(sy) * kScreenWidth + sx]
                       : kBackground;
        ASSERT_EQ(moved.pixels[static_cast<std::size_t>(y) * kScreenWidth + x], want)
            << "moved by " << dx << "," << dy << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(FontTest, OnlyTheGlyphsPixelsChange) {
  // Drawn over a picture, the background between the strokes survives.
  BackBuffer buffer = Filled(kBackground);
  font_->SetSize(64);
  font_->Draw(buffer, 0, 0, "O", kInk);
  const InkBounds ink = Ink(buffer, kInk);
  ASSERT_GT(ink.count, 0);
  const std::size_t centre = static_cast<std::size_t>((ink.top + ink.bottom) / 2) * kScreenWidth +
                             static_cast<std::size_t>((ink.left + ink.right) / 2);
  EXPECT_EQ(buffer.pixels[centre], kBackground);
}

struct OddTextCase {
  std::string name;
  std::string text;
  int x, y;
};

void PrintTo(const OddTextCase& c, std::ostream* out) { *out << c.name; }

class OddTexts : public FontTest, public testing::WithParamInterface<OddTextCase> {};

TEST_P(OddTexts, DrawSafelyInTheTextColourOnly) {
  const OddTextCase& c = GetParam();
  for (int size : {16, 128}) Ink(Drawn(size, c.x, c.y, c.text), kInk);
}

INSTANTIATE_TEST_SUITE_P(Texts, OddTexts,
                         testing::Values(OddTextCase{"lone_continuation_byte", "\x80", 10, 10},
                                         OddTextCase{"cut_off_sequence", "\xe3\x83", 10, 10},
                                         OddTextCase{"bytes_never_in_utf8",
                                                     "A\xff\xfe"
                                                     "B",
                                                     10, 10},
                                         OddTextCase{"far_off_left", "No.", INT_MIN, 10},
                                         OddTextCase{"far_off_bottom", "No.", 10, INT_MAX},
                                         OddTextCase{"across_bottom_right", "No.", 630, 470},
                                         OddTextCase{"long_line", std::string(2000, 'W'), -5000,
                                                     100}),
                         kittest::CaseName());

TEST_F(FontTest, EmptyTextDrawsNothing) { EXPECT_EQ(Ink(Drawn(16, 10, 10, ""), kInk).count, 0); }

TEST_F(FontTest, DrawingBeforeOpenOrAfterCloseDoesNothing) {
  kit::DefaultFont unopened;
  BackBuffer buffer = Filled(kBackground);
  unopened.Draw(buffer, 10, 10, "No.", kInk);
  EXPECT_EQ(Ink(buffer, kInk).count, 0);
  std::string reason;
  ASSERT_TRUE(unopened.Open(&reason)) << reason;
  unopened.Close();
  unopened.Draw(buffer, 10, 10, "No.", kInk);
  EXPECT_EQ(Ink(buffer, kInk).count, 0);
}

// Without any font installed Open says so instead of pretending.
TEST(FontOpen, FailsWithAReasonWhenNoFaceIsInstalled) {
  kittest::TempDir dir;
  const std::string config = dir.Write("fonts.conf", [] {
    const std::string text = "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
    return kittest::Bytes(text.begin(), text.end());
  }());
  const char* previous = getenv("FONTCONFIG_FILE");
  const std::string saved = previous ? previous : "";
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  kit::DefaultFont font;
  std::string reason;
  const bool opened = font.Open(&reason);
  if (previous) {
    setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  } else {
    unsetenv("FONTCONFIG_FILE");
  }
  EXPECT_FALSE(opened);
  EXPECT_FALSE(reason.empty());
}

}  // namespace
