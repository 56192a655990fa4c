// Picture draws into the back buffer: which source pixel lands where, what is
// clipped, what the colour key leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backbuffer.h"
#include "tests/kit/test_files.h"

namespace {

using kit::BackBuffer;
using kit::kScreenHeight;
using kit::kScreenWidth;
using kit::Picture;

constexpr std::uint32_t kBackground = 0x123456;

BackBuffer Filled(std::uint32_t colour) {
  BackBuffer buffer;
  buffer.pixels.assign(buffer.pixels.size(), colour);
  return buffer;
}

// A background that differs from pixel to pixel, so that a draw copying
// pixels from the wrong place shows even where the picture leaves it alone.
BackBuffer Patterned() {
  BackBuffer buffer;
  for (std::size_t i = 0; i < buffer.pixels.size(); ++i) {
    buffer.pixels[i] = 0x400000u | static_cast<std::uint32_t>((i * 2654435761u) >> 16 & 0xffff);
  }
  return buffer;
}

std::uint32_t At(const BackBuffer& buffer, int x, int y) {
  return buffer.pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
}

// Every pixel names its own source position; a few are exact black, the
// colour the key leaves out.
Picture Numbered(int width, int height) {
  return kittest::MakePicture(width, height, [](int x, int y) -> std::uint32_t {
    if ((x * 7 + y * 3) % 5 == 0) return 0;
    return 0x800000u | static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
  });
}

// The draw as the game relies on it, pixel by pixel over the whole screen:
// a target pixel inside the box, at offset o from the box's first-named edge
// (for a reversed pair that edge is the right or bottom one, and offsets count
// from the pixel just inside it), takes source pixel floor(o * size / boxSize).
BackBuffer Expected(BackBuffer buffer, const Picture& picture, std::int64_t x1, std::int64_t y1,
                    std::int64_t x2, std::int64_t y2, bool transparent) {
  const std::int64_t boxWidth = x2 > x1 ? x2 - x1 : x1 - x2;
  const std::int64_t boxHeight = y2 > y1 ? y2 - y1 : y1 - y2;
  for (std::int64_t y = 0; y < kScreenHeight; ++y) {
    for (std::int64_t x = 0; x < kScreenWidth; ++x) {
      const bool insideX = x1 <= x2 ? (x1 <= x && x < x2) : (x2 <= x && x < x1);
      const bool insideY = y1 <= y2 ? (y1 <= y && y < y2) : (y2 <= y && y < y1);
      if (!insideX || !insideY) continue;
      const std::int64_t offsetX = x1 <= x2 ? x - x1 : x1 - 1 - x;
      const std::int64_t offsetY = y1 <= y2 ? y - y1 : y1 - 1 - y;
      const std::uint32_t pixel =
          picture.At(static_cast<int>(offsetX * picture.width / boxWidth),
                     static_cast<int>(offsetY * picture.height / boxHeight));
      if (transparent && pixel == 0) continue;
      buffer.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] = pixel;
    }
  }
  return buffer;
}

// Where the buffers differ first, for a readable failure.
std::string FirstDifference(const BackBuffer& actual, const BackBuffer& expected) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (At(actual, x, y) != At(expected, x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "at (%d, %d): %06x, expected %06x", x, y, At(actual, x, y),
                      At(expected, x, y));
        return text;
      }
    }
  }
  return "";
}

//------------------------------------------------------------------------------
// Which source pixel each target pixel takes, along one axis
//------------------------------------------------------------------------------

struct MappingCase {
  std::string name;
  int sourceSize;
  int boxStart;  // the box runs from boxStart to boxEnd (reversed: mirrored)
  int boxEnd;
  std::vector<int> sourceIndices;  // for target pixels min(start, end) onwards
};

void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

class StretchMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(StretchMapping, TakesExactlyTheNearestSourcePixelAlongEachAxis) {
  const MappingCase& c = GetParam();
  const int low = std::min(c.boxStart, c.boxEnd);
  const int high = std::max(c.boxStart, c.boxEnd);
  ASSERT_EQ(static_cast<int>(c.sourceIndices.size()), high - low);

  // Across: a one-row picture, so only columns vary.
  const Picture row =
      kittest::MakePicture(c.sourceSize, 1, [](int x, int) { return 0x700000u + x; });
  BackBuffer across = Filled(kBackground);
  kit::DrawPictureStretched(across, row, c.boxStart, 10, c.boxEnd, 11, false);
  // Down: the same along a one-column picture.
  const Picture column =
      kittest::MakePicture(1, c.sourceSize, [](int, int y) { return 0x700000u + y; });
  BackBuffer down = Filled(kBackground);
  kit::DrawPictureStretched(down, column, 10, c.boxStart, 11, c.boxEnd, false);

  for (int i = 0; i < high - low; ++i) {
    EXPECT_EQ(At(across, low + i, 10), 0x700000u + c.sourceIndices[i]) << "column " << low + i;
    EXPECT_EQ(At(down, 10, low + i), 0x700000u + c.sourceIndices[i]) << "row " << low + i;
  }
  // Exactly the box: nothing before its first or at its far edge.
  EXPECT_EQ(At(across, low - 1, 10), kBackground);
  EXPECT_EQ(At(across, high, 10), kBackground);
  EXPECT_EQ(At(down, 10, low - 1), kBackground);
  EXPECT_EQ(At(down, 10, high), kBackground);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, StretchMapping,
    testing::Values(MappingCase{"one_pixel_box_of_one", 1, 20, 21, {0}},
                    MappingCase{"one_pixel_box_of_three", 3, 20, 21, {0}},
                    MappingCase{"own_size", 4, 20, 24, {0, 1, 2, 3}},
                    MappingCase{"double", 2, 20, 24, {0, 0, 1, 1}},
                    MappingCase{"enlarge_three_to_five", 3, 20, 25, {0, 0, 1, 1, 2}},
                    MappingCase{"one_pixel_to_four", 1, 20, 24, {0, 0, 0, 0}},
                    MappingCase{"halve", 4, 20, 22, {0, 2}},
                    MappingCase{"reduce_five_to_three", 5, 20, 23, {0, 1, 3}},
                    MappingCase{"reduce_seven_to_one", 7, 20, 21, {0}},
                    MappingCase{"mirrored_own_size", 4, 24, 20, {3, 2, 1, 0}},
                    MappingCase{"mirrored_enlargement", 3, 25, 20, {2, 1, 1, 0, 0}},
                    MappingCase{"mirrored_reduction", 5, 23, 20, {3, 1, 0}},
                    MappingCase{"mirrored_one_pixel_box", 3, 21, 20, {0}}),
    kittest::CaseName());

//------------------------------------------------------------------------------
// Whole draws against the pixel-by-pixel definition: clipping at every edge
//------------------------------------------------------------------------------

struct BoxCase {
  std::string name;
  int pictureWidth;
  int pictureHeight;
  int x1, y1, x2, y2;
  bool transparent;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class StretchedDraw : public testing::TestWithParam<BoxCase> {};

TEST_P(StretchedDraw, MatchesTheDefinitionOnEveryScreenPixel) {
  const BoxCase& c = GetParam();
  const Picture picture = Numbered(c.pictureWidth, c.pictureHeight);
  BackBuffer actual = Patterned();
  kit::DrawPictureStretched(actual, picture, c.x1, c.y1, c.x2, c.y2, c.transparent);
  const BackBuffer expected = Expected(Patterned(), picture, c.x1, c.y1, c.x2, c.y2, c.transparent);
  EXPECT_EQ(FirstDifference(actual, expected), "");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, StretchedDraw,
    testing::Values(BoxCase{"inside", 7, 5, 100, 100, 107, 105, false},
                    BoxCase{"inside_keyed", 7, 5, 100, 100, 107, 105, true},
                    BoxCase{"across_left_edge", 7, 5, -3, 10, 4, 15, false},
                    BoxCase{"across_right_edge", 7, 5, 636, 10, 643, 15, false},
                    BoxCase{"across_top_edge", 7, 5, 10, -2, 17, 3, false},
                    BoxCase{"across_bottom_edge", 7, 5, 10, 477, 17, 482, true},
                    BoxCase{"enlarged_past_every_edge", 7, 5, -10, -10, 650, 490, false},
                    BoxCase{"enlarged_past_every_edge_keyed", 7, 5, -10, -10, 650, 490, true},
                    BoxCase{"reduced_across_corner", 50, 40, 600, 460, 620, 490, false},
                    BoxCase{"mirrored_across_top_left_corner", 9, 6, 5, 4, -20, -30, false},
                    BoxCase{"far_left", 7, 5, -1000000, 10, -999993, 15, false},
                    BoxCase{"far_below", 7, 5, 10, 1000000, 17, 1000005, false},
                    BoxCase{"at_int_max", 7, 5, INT_MAX - 7, INT_MAX - 5, INT_MAX, INT_MAX, false},
                    BoxCase{"whole_int_range", 7, 5, INT_MIN, INT_MIN, INT_MAX, INT_MAX, false},
                    BoxCase{"whole_int_range_mirrored", 7, 5, INT_MAX, INT_MAX, INT_MIN, INT_MIN,
                            true},
                    BoxCase{"zero_width_box", 7, 5, 10, 10, 10, 50, false},
                    BoxCase{"zero_height_box", 7, 5, 10, 10, 50, 10, false},
                    // The game's mirrored digit: drawn between x 470 and 500 only.
                    BoxCase{"game_mirrored_digit", 80, 160, 500, 155, 470, 205, true}),
    kittest::CaseName());

TEST(StretchedDraw, GameMirroredDigitStaysBetweenItsEdges) {
  const Picture digit = kittest::MakePicture(80, 160, [](int x, int) { return 0x010000u + x; });
  BackBuffer buffer = Filled(kBackground);
  kit::DrawPictureStretched(buffer, digit, 500, 155, 470, 205, true);
  EXPECT_EQ(At(buffer, 469, 180), kBackground);
  // 80 columns into 30: the leftmost target pixel is offset 29 from the
  // first-named edge, so it takes column floor(29 * 80 / 30) = 77.
  EXPECT_EQ(At(buffer, 470, 180), 0x010000u + 77);
  EXPECT_EQ(At(buffer, 499, 180), 0x010000u + 0);
  EXPECT_EQ(At(buffer, 500, 180), kBackground);
  EXPECT_EQ(At(buffer, 480, 154), kBackground);
  EXPECT_NE(At(buffer, 480, 155), kBackground);
  EXPECT_NE(At(buffer, 480, 204), kBackground);
  EXPECT_EQ(At(buffer, 480, 205), kBackground);
}

//------------------------------------------------------------------------------
// Natural size: the stretch of the picture's own size, wherever it lands
//------------------------------------------------------------------------------

struct PlaceCase {
  std::string name;
  int x, y;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class NaturalSizeDraw : public testing::TestWithParam<PlaceCase> {};

TEST_P(NaturalSizeDraw, EqualsTheStretchOfItsOwnSize) {
  const PlaceCase& c = GetParam();
  const Picture picture = Numbered(9, 6);
  for (bool transparent : {false, true}) {
    BackBuffer actual = Patterned();
    kit::DrawPictureAt(actual, picture, c.x, c.y, transparent);
    // Through 64 bits: near INT_MAX the far edge is beyond what the stretch's
    // int arguments could name.
    const BackBuffer expected = Expected(Patterned(), picture, c.x, c.y, std::int64_t{c.x} + 9,
                                         std::int64_t{c.y} + 6, transparent);
    EXPECT_EQ(FirstDifference(actual, expected), "") << "transparent " << transparent;
    if (c.x <= INT_MAX - 9 && c.y <= INT_MAX - 6) {
      BackBuffer stretched = Patterned();
      kit::DrawPictureStretched(stretched, picture, c.x, c.y, c.x + 9, c.y + 6, transparent);
      EXPECT_EQ(FirstDifference(actual, stretched), "") << "transparent " << transparent;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Places, NaturalSizeDraw,
                         testing::Values(PlaceCase{"top_left", 0, 0}, PlaceCase{"inside", 100, 50},
                                         PlaceCase{"across_top_left", -3, -2},
                                         PlaceCase{"across_bottom_right", 636, 477},
                                         PlaceCase{"just_outside_left", -9, 10},
                                         PlaceCase{"just_outside_bottom", 10, 480},
                                         PlaceCase{"near_int_max", INT_MAX - 2, INT_MAX - 1},
                                         PlaceCase{"int_min", INT_MIN, INT_MIN}),
                         kittest::CaseName());

//------------------------------------------------------------------------------

TEST(ColourKey, LeavesOutExactBlackOnly) {
  const std::vector<std::uint32_t> colours = {0x000000, 0x000001, 0x010000, 0xffffff};
  const Picture picture = kittest::MakePicture(4, 1, [&](int x, int) { return colours[x]; });
  BackBuffer keyed = Filled(kBackground);
  kit::DrawPictureAt(keyed, picture, 0, 0, true);
  BackBuffer plain = Filled(kBackground);
  kit::DrawPictureAt(plain, picture, 0, 0, false);
  EXPECT_EQ(At(keyed, 0, 0), kBackground);
  EXPECT_EQ(At(plain, 0, 0), 0x000000u);
  for (int x = 1; x < 4; ++x) {
    EXPECT_EQ(At(keyed, x, 0), colours[x]);
    EXPECT_EQ(At(plain, x, 0), colours[x]);
  }
}

TEST(Draws, PicturesWithoutPixelsDrawNothing) {
  Picture malformed;
  malformed.width = 4;
  malformed.height = 4;
  malformed.pixels.assign(3, 0xffffff);  // fewer than width * height
  for (const Picture& picture : {Picture{}, malformed}) {
    BackBuffer buffer = Filled(kBackground);
    kit::DrawPictureAt(buffer, picture, 0, 0, false);
    kit::DrawPictureStretched(buffer, picture, 0, 0, 640, 480, false);
    EXPECT_EQ(FirstDifference(buffer, Filled(kBackground)), "");
  }
}

TEST(Draws, ClearMakesEveryPixelBlack) {
  BackBuffer buffer = Filled(kBackground);
  kit::ClearBuffer(buffer);
  EXPECT_EQ(FirstDifference(buffer, Filled(0)), "");
}

TEST(CropPicture, TakesTheNamedColumnsAndRows) {
  const Picture source = Numbered(6, 5);
  const Picture piece = kit::CropPicture(source, 2, 1, 3, 4);
  ASSERT_EQ(piece.width, 3);
  ASSERT_EQ(piece.height, 4);
  ASSERT_EQ(piece.pixels.size(), 12u);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(piece.At(x, y), source.At(2 + x, 1 + y)) << x << "," << y;
  }
}

}  // namespace
