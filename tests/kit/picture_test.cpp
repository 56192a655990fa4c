// The picture decoders on files the tests write: every kind and depth the
// game may be given decodes to its own size and colours, and every broken
// file is refused with a reason, never a crash.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture.h"
#include "tests/kit/test_files.h"

namespace {

using kit::DecodeStatus;
using kit::Picture;
using kittest::Bytes;

// 9 x 7, so that rows need padding in BMP and every interlace pass of a PNG
// holds pixels; one pixel is exact black.
Picture Sample() {
  // The factors keep each channel inside its own byte: red ends at 8 * 28 = 224, green at 6 * 40 =
  // 240 and blue at 14 * 13 = 182. A larger factor or size could spill one channel into the next.
  // The 63 pixels also stay within the 256 colours that the 8-bit BMP case can hold.
  return kittest::MakePicture(9, 7, [](int x, int y) -> std::uint32_t {
    return static_cast<std::uint32_t>(x * 28) << 16 | static_cast<std::uint32_t>(y * 40) << 8 |
           static_cast<std::uint32_t>((x + y) * 13);
  });
}

// The mask matters at the far corner, where 8 * 29 + 6 * 7 = 274 wraps to 18. GreyPng stores this
// value as one byte and GreySample expects the same one, so both must go through this function.
std::uint32_t GreyOf(int x, int y) { return static_cast<std::uint32_t>((x * 29 + y * 7) & 0xff); }
Picture GreySample() {
  // Multiplying by 0x010101 copies the grey into red, green and blue: 0x24 becomes 0x242424.
  return kittest::MakePicture(9, 7, [](int x, int y) { return GreyOf(x, y) * 0x010101u; });
}

// Flat 8 x 8 blocks: what JPEG keeps nearly exactly.
Picture Blocks() {
  // Listed left to right, then top to bottom: pixel (9, 3) takes entry 0 * 2 + 1 = 1, and pixel
  // (3, 9) takes entry 1 * 2 + 0 = 2.
  const std::uint32_t colours[4] = {0xd02010, 0x20c040, 0x3050e0, 0x808080};
  return kittest::MakePicture(16, 16, [=](int x, int y) { return colours[(y / 8) * 2 + x / 8]; });
}

// The cast keeps only the low eight bits after the shift, so no separate mask is needed:
// Channel(0xd02010, 8) is 0x20.
std::uint8_t Channel(std::uint32_t pixel, int shift) {
  return static_cast<std::uint8_t>(pixel >> shift);
}

// PNG rows of the sample in the chosen layout.
kittest::PngImage SamplePng(int colourType, int bitDepth) {
  const Picture sample = Sample();
  kittest::PngImage image;
  image.width = sample.width;
  image.height = sample.height;
  image.colourType = colourType;
  image.bitDepth = bitDepth;
  for (int y = 0; y < sample.height; ++y) {
    Bytes row;
    for (int x = 0; x < sample.width; ++x) {
      const std::uint32_t p = sample.At(x, y);
      // PNG stores red first, so the shifts run from the highest channel of the pixel down to the
      // lowest.
      for (int shift : {16, 8, 0}) {
        row.push_back(Channel(p, shift));
        // 16 bits: the high byte is the colour, the low one must be dropped.
        if (bitDepth == 16) row.push_back(0x5a);
      }
      // Alpha climbs from 0 in the left column to 8 * 31 = 248 in the right one. A decoder that
      // blended or premultiplied by it would change the colours, while the tests expect the plain
      // sample.
      if (colourType == PNG_COLOR_TYPE_RGB_ALPHA) {
        row.push_back(static_cast<std::uint8_t>(x * 31));
        if (bitDepth == 16) row.push_back(0x77);
      }
    }
    image.rows.push_back(row);
  }
  return image;
}

// The grey rows of GreySample, optionally with alpha. Alpha is written as a single byte, so
// withAlpha goes together with a depth of 8 only.
kittest::PngImage GreyPng(int bitDepth, bool withAlpha) {
  kittest::PngImage image;
  image.width = 9;
  image.height = 7;
  image.colourType = withAlpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
  image.bitDepth = bitDepth;
  for (int y = 0; y < 7; ++y) {
    Bytes row;
    for (int x = 0; x < 9; ++x) {
      row.push_back(static_cast<std::uint8_t>(GreyOf(x, y)));
      // The low byte of a 16-bit sample, which has to vanish for the result to equal GreySample.
      if (bitDepth == 16) row.push_back(0x33);
      if (withAlpha) row.push_back(static_cast<std::uint8_t>(y * 40));
    }
    image.rows.push_back(row);
  }
  return image;
}

// One bit a pixel: a checkerboard of black and white.
kittest::PngImage OneBitPng() {
  kittest::PngImage image;
  image.width = 9;
  image.height = 7;
  image.colourType = PNG_COLOR_TYPE_GRAY;
  image.bitDepth = 1;
  for (int y = 0; y < 7; ++y) {
    // Nine pixels at one bit each need two bytes; the second holds just the ninth pixel, and its
    // other seven bits stay zero as padding.
    Bytes row(2, 0);
    for (int x = 0; x < 9; ++x) {
      // The leftmost pixel sits in the highest bit. At (8, 1) the sum is odd, so row[1] gets 0x80
      // >> 0 and that pixel is white.
      if ((x + y) % 2 == 1) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    image.rows.push_back(row);
  }
  return image;
}

// Palette entries from the sample's colours, with a tRNS that must be ignored.
kittest::PngImage PalettePng(int bitDepth) {
  // Only the size is taken from the sample. The colours come from the palette formula below, which
  // PalettePicture repeats to work out the expected picture.
  const Picture sample = Sample();
  kittest::PngImage image;
  image.width = sample.width;
  image.height = sample.height;
  image.colourType = PNG_COLOR_TYPE_PALETTE;
  image.bitDepth = bitDepth;
  const int entries = 1 << bitDepth;
  for (int i = 0; i < std::min(entries, 256); ++i) {
    // The mask is needed from entry 85 on, where the product passes 0xffffff. Multiples of an odd
    // number stay distinct within 24 bits, so a wrong index always shows up as a wrong colour.
    image.palette.push_back(static_cast<std::uint32_t>(i * 0x030507) & 0xffffff);
  }
  // Four alphas fit even the smallest palette used here, the four entries at 2 bits. Pixels of the
  // first row use all four of these entries, so a decoder that applied the transparency would be
  // noticed.
  image.transparency = {0, 128, 255, 0};
  for (int y = 0; y < sample.height; ++y) {
    // Rounded up to whole bytes: nine pixels at 2 bits are 18 bits and take 3 bytes, at 4 bits
    // they take 5, and at 8 bits they take 9.
    Bytes row((sample.width * bitDepth + 7) / 8, 0);
    for (int x = 0; x < sample.width; ++x) {
      // The factor 3 shifts the pattern from row to row. The sum ends at 8 + 3 * 6 = 26, so it
      // wraps at 4 and 16 entries but not at 256.
      const int index = (x + 3 * y) % entries;
      const int bit = x * bitDepth;
      // Pixels fill each byte from its high end. At 2 bits, pixel 5 starts at bit 10, which is
      // byte 1, and is shifted left by 8 - 2 - 2 = 4. The row starts zeroed because the indices
      // are merged in with OR.
      row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bitDepth - bit % 8));
    }
    image.rows.push_back(row);
  }
  return image;
}

// The picture that PalettePng(bitDepth) must decode to. The index and colour formulas are the same
// as there, and a change to one has to be made in both.
Picture PalettePicture(int bitDepth) {
  const int entries = 1 << bitDepth;
  return kittest::MakePicture(9, 7, [=](int x, int y) {
    return static_cast<std::uint32_t>(((x + 3 * y) % entries) * 0x030507) & 0xffffff;
  });
}

// Works on its own copy, so the caller's bytes stay whole. The count must not exceed the size: the
// subtraction is unsigned and would wrap to a huge length.
Bytes WithoutLast(Bytes bytes, std::size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}

//------------------------------------------------------------------------------
// Files that decode
//------------------------------------------------------------------------------

struct GoodCase {
  std::string name;
  // Both the file and the expected picture are functions, so nothing is encoded until the test
  // body of that one case calls them.
  std::function<Bytes()> file;
  std::function<Picture()> expected;
  int tolerance;  // per channel; lossy JPEG only
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.name; }

class DecodesPicture : public testing::TestWithParam<GoodCase> {};

// The file name is the same for every kind, so it gives the decoder no hint. Status, width, height
// and pixel count are asserted before the loops, because At is only meaningful once both pictures
// are known to have the same shape.
TEST_P(DecodesPicture, ToItsOwnSizeAndColours) {
  const GoodCase& c = GetParam();
  kittest::TempDir dir;
  const kit::DecodeResult result = kit::DecodePictureFile(dir.Write("picture.bin", c.file()));
  ASSERT_EQ(result.status, DecodeStatus::kOk) << result.reason;
  const Picture expected = c.expected();
  ASSERT_EQ(result.picture.width, expected.width);
  ASSERT_EQ(result.picture.height, expected.height);
  ASSERT_EQ(result.picture.pixels.size(), expected.pixels.size());
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const std::uint32_t got = result.picture.At(x, y);
      const std::uint32_t want = expected.At(x, y);
      // The top byte of a decoded pixel must be zero. Alpha left there would slip past the channel
      // comparison below, which looks at the low 24 bits only.
      ASSERT_EQ(got >> 24, 0u) << "at " << x << "," << y;
      for (int shift : {16, 8, 0}) {
        // Both bytes are promoted to int before the subtraction, so a negative difference is
        // handled properly by abs. With tolerance 12, 196 passes for an expected 208 but 195 does
        // not; with tolerance 0 the channel must match exactly.
        ASSERT_LE(std::abs(Channel(got, shift) - Channel(want, shift)), c.tolerance)
            << "at " << x << "," << y << ": " << std::hex << got << " vs " << want;
      }
    }
  }
}

// Many encodings share one expected picture, so a failure points at the handling of that encoding.
// Names such as Sample are passed as functions and called later by the test.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DecodesPicture,
    testing::Values(
        GoodCase{"bmp_8bit_palette", [] { return kittest::BmpBytes(Sample(), 8); }, Sample, 0},
        GoodCase{"bmp_24bit", [] { return kittest::BmpBytes(Sample(), 24); }, Sample, 0},
        GoodCase{"bmp_32bit", [] { return kittest::BmpBytes(Sample(), 32); }, Sample, 0},
        GoodCase{"bmp_24bit_top_down", [] { return kittest::BmpBytes(Sample(), 24, true); }, Sample,
                 0},
        GoodCase{"png_rgb", [] { return kittest::PngBytes(SamplePng(PNG_COLOR_TYPE_RGB, 8)); },
                 Sample, 0},
        GoodCase{"png_rgb_alpha_dropped",
                 [] { return kittest::PngBytes(SamplePng(PNG_COLOR_TYPE_RGB_ALPHA, 8)); }, Sample,
                 0},
        GoodCase{"png_rgb_16bit",
                 [] { return kittest::PngBytes(SamplePng(PNG_COLOR_TYPE_RGB, 16)); }, Sample, 0},
        GoodCase{"png_rgb_alpha_16bit",
                 [] { return kittest::PngBytes(SamplePng(PNG_COLOR_TYPE_RGB_ALPHA, 16)); }, Sample,
                 0},
        GoodCase{"png_rgb_interlaced",
                 [] {
                   kittest::PngImage image = SamplePng(PNG_COLOR_TYPE_RGB, 8);
                   // The rows are those of png_rgb and only this flag differs, so both files must
                   // decode to the same picture.
                   image.interlaced = true;
                   return kittest::PngBytes(image);
                 },
                 Sample, 0},
        GoodCase{"png_grey", [] { return kittest::PngBytes(GreyPng(8, false)); }, GreySample, 0},
        GoodCase{"png_grey_16bit", [] { return kittest::PngBytes(GreyPng(16, false)); }, GreySample,
                 0},
        GoodCase{"png_grey_alpha", [] { return kittest::PngBytes(GreyPng(8, true)); }, GreySample,
                 0},
        GoodCase{"png_grey_tRNS_ignored",
                 [] {
                   kittest::PngImage image = GreyPng(8, false);
                   // The transparent grey is 29 + 7 = 36, the value of pixel (1, 1), so at least
                   // one pixel really matches it and must still come out as plain grey.
                   image.transparentGrey = static_cast<int>(GreyOf(1, 1));
                   return kittest::PngBytes(image);
                 },
                 GreySample, 0},
        GoodCase{"png_grey_1bit", [] { return kittest::PngBytes(OneBitPng()); },
                 [] {
                   // A set bit has to become full white, 0xffffff, and not the bare sample value
                   // 1.
                   return kittest::MakePicture(
                       9, 7, [](int x, int y) { return (x + y) % 2 == 1 ? 0xffffffu : 0u; });
                 },
                 0},
        GoodCase{"png_palette_8bit_with_tRNS", [] { return kittest::PngBytes(PalettePng(8)); },
                 [] { return PalettePicture(8); }, 0},
        GoodCase{"png_palette_4bit_with_tRNS", [] { return kittest::PngBytes(PalettePng(4)); },
                 [] { return PalettePicture(4); }, 0},
        GoodCase{"png_palette_2bit_with_tRNS", [] { return kittest::PngBytes(PalettePng(2)); },
                 [] { return PalettePicture(2); }, 0},
        GoodCase{"jpeg_colour", [] { return kittest::JpegBytes(Blocks(), 95, false, false); },
                 Blocks, 12},
        GoodCase{"jpeg_progressive", [] { return kittest::JpegBytes(Blocks(), 95, false, true); },
                 Blocks, 12},
        GoodCase{"jpeg_grey", [] { return kittest::JpegBytes(GreySample(), 95, true, false); },
                 GreySample, 12},
        // Only the end-of-image marker missing: every pixel is there.
        GoodCase{"jpeg_without_end_marker",
                 [] { return WithoutLast(kittest::JpegBytes(Blocks(), 95, false, false), 2); },
                 Blocks, 12}),
    kittest::CaseName());

// The name says BMP while the bytes are PNG. A decoder that chose by extension would fail here,
// although it could pass when name and content agree.
TEST(DecodePicture, KindIsTakenFromTheContentNotTheName) {
  kittest::TempDir dir;
  const std::string path =
      dir.Write("really_a_png.bmp", kittest::PngBytes(SamplePng(PNG_COLOR_TYPE_RGB, 8)));
  const kit::DecodeResult result = kit::DecodePictureFile(path);
  ASSERT_EQ(result.status, DecodeStatus::kOk) << result.reason;
  EXPECT_EQ(result.picture.pixels, Sample().pixels);
}

//------------------------------------------------------------------------------
// Files that do not
//------------------------------------------------------------------------------

void PutBig32(Bytes& out, std::uint32_t v) {
  // Highest byte first, as PNG stores its numbers: 100000 becomes 00 01 86 a0.
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk is its length, its name, its data and a checksum. The length counts the data alone,
// while the checksum covers name and data, which is why the two are joined in typed first. The
// type must have four characters.
void AppendPngChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBig32(out,
           static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG whose header, with a valid checksum, claims this size; no pixels follow.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  // Width comes before height, and five more bytes bring the header to the 13 that PNG demands.
  // AppendPngChunk adds the checksum that belongs to it, so the checksum gives no cause for
  // refusal and the claimed size is what gets tested.
  PutBig32(header, width);
  PutBig32(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  AppendPngChunk(out, "IHDR", header);
  AppendPngChunk(out, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  AppendPngChunk(out, "IEND", {});
  return out;
}

Bytes WithByteFlipped(Bytes bytes, std::size_t at) {
  // XOR with a non-zero value changes the byte whatever it held before, so the file is certain to
  // differ. The position must lie inside the bytes.
  bytes[at] ^= 0x5a;
  return bytes;
}

// Where the marker or chunk name first appears; the fixture always holds it.
std::size_t FindTag(const Bytes& bytes, const Bytes& tag) {
  const auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
  // Throwing makes the test fail outright if the fixture changes, where an offset past the end
  // would lead the callers to write or cut in the wrong place.
  if (at == bytes.end()) throw std::runtime_error("fixture without its tag");
  return static_cast<std::size_t>(at - bytes.begin());
}

// The JPEG's frame header rewritten to claim another size.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
  Bytes bytes = kittest::JpegBytes(Blocks(), 90, false, false);
  // 0xff 0xc0 opens a baseline frame, which is why the fixture is not progressive. After the
  // marker come two length bytes and one precision byte, so height starts at offset 5 and width at
  // 7, each high byte first: 60000 is written as ea 60.
  const std::size_t frame = FindTag(bytes, {0xff, 0xc0});
  bytes[frame + 5] = static_cast<std::uint8_t>(height >> 8);
  bytes[frame + 6] = static_cast<std::uint8_t>(height);
  bytes[frame + 7] = static_cast<std::uint8_t>(width >> 8);
  bytes[frame + 8] = static_cast<std::uint8_t>(width);
  return bytes;
}

Bytes BmpClaiming(std::uint32_t width, std::uint32_t height) {
  Bytes bytes = kittest::BmpBytes(Sample(), 24);
  for (int i = 0; i < 4; ++i) {
    // A BMP keeps its width at byte 18 and its height at byte 22, both lowest byte first, so
    // 100000 becomes a0 86 01 00. The pixel data keeps its old length.
    bytes[18 + i] = static_cast<std::uint8_t>(width >> (8 * i));
    bytes[22 + i] = static_cast<std::uint8_t>(height >> (8 * i));
  }
  return bytes;
}

// The bytes are copied into the call, not moved, so bytes.size() is right in whatever order the
// arguments are evaluated. An odd size keeps the larger half.
Bytes Half(Bytes bytes) { return WithoutLast(bytes, bytes.size() / 2); }

// A JPEG cut halfway through the coded pixels, after every table.
Bytes JpegCutInPixelData(bool progressive) {
  const Picture gradient = kittest::MakePicture(64, 64, [](int x, int y) -> std::uint32_t {
    return static_cast<std::uint32_t>(x * 4) << 16 | static_cast<std::uint32_t>(y * 4) << 8 |
           static_cast<std::uint32_t>((x + y) * 2);
  });
  Bytes bytes = kittest::JpegBytes(gradient, 95, false, progressive);
  // The cut is measured from the start-of-scan marker, not from the start of the file: with the
  // marker at 600 in 2600 bytes, 1600 bytes remain. Everything ahead of the first scan is
  // therefore kept.
  const std::size_t scan = FindTag(bytes, {0xff, 0xda});
  bytes.resize(scan + (bytes.size() - scan) / 2);
  return bytes;
}

struct BadCase {
  std::string name;
  std::function<Bytes()> file;
  std::string reasonMentions;  // a word the reason must hold; empty: any reason
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class RefusesPicture : public testing::TestWithParam<BadCase> {};

// These are EXPECT checks, so one run reports every broken promise of a case. The last one makes
// sure that a file failing midway hands back no partly decoded pixels.
TEST_P(RefusesPicture, AsBadWithAReason) {
  const BadCase& c = GetParam();
  kittest::TempDir dir;
  const kit::DecodeResult result = kit::DecodePictureFile(dir.Write("picture.bin", c.file()));
  EXPECT_EQ(result.status, DecodeStatus::kBad);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_NE(result.reason.find(c.reasonMentions), std::string::npos) << result.reason;
  EXPECT_TRUE(result.picture.pixels.empty());
}

// The two BMP cuts land in different places. Seven rows of 27 bytes, padded to 28, make 196 bytes
// of pixels, so dropping 200 reaches into the headers while dropping 10 only shortens the pixel
// data.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusesPicture,
    testing::Values(
        BadCase{"empty", [] { return Bytes{}; }, "empty"},
        BadCase{"text_file", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; },
                "not a BMP, PNG or JPEG"},
        BadCase{"one_byte", [] { return Bytes{'x'}; }, "not a BMP, PNG or JPEG"},
        BadCase{"png_signature_cut",
                [] {
                  return Bytes{0x89, 'P', 'N'};
                },
                "truncated"},
        BadCase{"png_truncated",
                [] { return Half(kittest::PngBytes(SamplePng(PNG_COLOR_TYPE_RGB, 8))); },
                "truncated"},
        BadCase{"png_corrupt_pixel_data",
                [] {
                  Bytes png = kittest::PngBytes(SamplePng(PNG_COLOR_TYPE_RGB, 8));
                  // Four bytes skip the chunk name, so offset 10 is the seventh byte of the
                  // compressed data. The damage may be noticed by the checksum or by the
                  // decompressor, so the reason need only mention PNG.
                  return WithByteFlipped(png, FindTag(png, {'I', 'D', 'A', 'T'}) + 10);
                },
                "PNG"},
        // Only the fuzz target's build lets a wrong checksum pass.
        BadCase{"png_header_checksum_wrong",
                [] {
                  Bytes png = kittest::PngBytes(SamplePng(PNG_COLOR_TYPE_RGB, 8));
                  // Past the 4-byte name and the 13 header bytes lies the first byte of the
                  // checksum. The header itself stays intact, so only the checksum can give the
                  // file away.
                  return WithByteFlipped(png, FindTag(png, {'I', 'H', 'D', 'R'}) + 4 + 13);
                },
                "CRC"},
        BadCase{"png_claiming_100000_square", [] { return PngClaiming(100000, 100000); },
                "too large"},
        BadCase{"png_zero_width", [] { return PngClaiming(0, 10); }, ""},
        BadCase{"jpeg_cut_in_tables",
                [] { return Half(kittest::JpegBytes(Blocks(), 95, false, false)); }, "truncated"},
        BadCase{"jpeg_cut_in_pixel_data", [] { return JpegCutInPixelData(false); }, "truncated"},
        BadCase{"jpeg_progressive_cut_in_pixel_data", [] { return JpegCutInPixelData(true); },
                "truncated"},
        BadCase{"jpeg_header_only",
                [] {
                  return Bytes{0xff, 0xd8};
                },
                "truncated"},
        BadCase{"jpeg_corrupt",
                [] {
                  Bytes bytes = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x03};
                  // Arbitrary but fixed bytes, cut to eight bits by the cast, so every run sees
                  // the same broken file.
                  for (int i = 0; i < 200; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 37));
                  return bytes;
                },
                "JPEG"},
        BadCase{"jpeg_claiming_60000_square", [] { return JpegClaiming(60000, 60000); },
                "too large"},
        BadCase{"jpeg_zero_height", [] { return JpegClaiming(16, 0); }, ""},
        BadCase{"bmp_header_cut", [] { return WithoutLast(kittest::BmpBytes(Sample(), 24), 200); },
                "truncated"},
        BadCase{"bmp_truncated", [] { return WithoutLast(kittest::BmpBytes(Sample(), 24), 10); },
                "truncated"},
        BadCase{"bmp_claiming_100000_square", [] { return BmpClaiming(100000, 100000); },
                "too large"},
        BadCase{"bmp_zero_width", [] { return BmpClaiming(0, 7); }, ""}),
    kittest::CaseName());

TEST(DecodePicture, MissingFileIsMissingNotBad) {
  kittest::TempDir dir;
  EXPECT_EQ(kit::DecodePictureFile(dir.Path("absent.png")).status, DecodeStatus::kMissing);
  EXPECT_EQ(kit::DecodePictureFile(dir.Path("absent_dir/picture.png")).status,
            DecodeStatus::kMissing);
  EXPECT_EQ(kit::DecodePictureFile("").status, DecodeStatus::kMissing);
  // Beneath a plain file nothing can exist either.
  const std::string file = dir.Write("plain", {'x'});
  // Here the system reports that a path component is not a directory, a different error from a
  // plain missing file, and both have to end as kMissing.
  EXPECT_EQ(kit::DecodePictureFile(file + "/picture.png").status, DecodeStatus::kMissing);
}

// POSIX systems let a directory be opened for reading and fail only at the read, so a successful
// open does not yet prove that there is a file.
TEST(DecodePicture, DirectoryIsBad) {
  kittest::TempDir dir;
  const kit::DecodeResult result = kit::DecodePictureFile(dir.Path(""));
  EXPECT_EQ(result.status, DecodeStatus::kBad);
  EXPECT_NE(result.reason.find("directory"), std::string::npos) << result.reason;
}

TEST(DecodePicture, PipeIsBadWithoutWaitingForAWriter) {
  kittest::TempDir dir;
  const std::string path = dir.Path("pipe");
  // Opening a pipe for reading normally blocks until something opens it for writing. Nothing does
  // so here, so a decoder that simply opened the path would hang this test.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const kit::DecodeResult result = kit::DecodePictureFile(path);
  EXPECT_EQ(result.status, DecodeStatus::kBad);
  EXPECT_FALSE(result.reason.empty());
}

// Cutting a picture into pieces, as the digit strip is cut: the layout and the
// top-left corner in the picture of each piece, in order.
struct CutCase {
  std::string name;
  int pictureWidth, pictureHeight;
  // In the order CutPicture takes them: how many pieces, the grid's columns and rows, then the
  // size of one piece. The count may be lower than the number of places, as in rows_from_the_top
  // with 5 of 6.
  int count, across, down, width, height;
  std::vector<std::pair<int, int>> corners;  // none: the layout is refused
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class CutsPicture : public testing::TestWithParam<CutCase> {};

TEST_P(CutsPicture, IntoItsPiecesInOrder) {
  const CutCase& c = GetParam();
  // Each pixel holds its own coordinates, x in the green byte and y in the blue one, so a piece
  // taken from the wrong place cannot match by chance.
  const Picture whole = kittest::MakePicture(c.pictureWidth, c.pictureHeight, [](int x, int y) {
    return static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
  });
  const std::vector<Picture> pieces =
      kit::CutPicture(whole, c.count, c.across, c.down, c.width, c.height);
  // For a refused layout the corners are empty, and this line is the whole check. For the others
  // it also keeps corners[i] in range below.
  ASSERT_EQ(pieces.size(), c.corners.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Picture& piece = pieces[i];
    ASSERT_EQ(piece.width, c.width) << i;
    ASSERT_EQ(piece.height, c.height) << i;
    ASSERT_EQ(piece.pixels.size(), static_cast<std::size_t>(c.width * c.height)) << i;
    const auto [left, top] = c.corners[i];
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // In rows_from_the_top, piece 4 falls in column 1 of row 1, so its corner is (1 * 2, 1 *
        // 3) = (2, 3), and its pixel (1, 2) must equal pixel (3, 5) of the whole.
        ASSERT_EQ(piece.At(x, y), whole.At(left + x, top + y)) << i << ": " << x << "," << y;
      }
    }
  }
}

constexpr int kIntMax = std::numeric_limits<int>::max();

// Refusal depends on the whole grid, not just on the pieces asked for: four columns of 3 need 12
// of 8 pixels. Space left over is fine, as in in_a_larger_picture, which uses 6 x 4 of 7 x 5. In
// the last two cases, 32-bit products would wrap to -2 and 0, both below 8.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CutsPicture,
    testing::Values(
        CutCase{"one_row", 8, 3, 4, 4, 1, 2, 3, {{0, 0}, {2, 0}, {4, 0}, {6, 0}}},
        CutCase{"rows_from_the_top", 6, 6, 5, 3, 2, 2, 3, {{0, 0}, {2, 0}, {4, 0}, {0, 3}, {2, 3}}},
        CutCase{"the_whole_picture", 5, 4, 1, 1, 1, 5, 4, {{0, 0}}},
        CutCase{"in_a_larger_picture", 7, 5, 3, 2, 2, 3, 2, {{0, 0}, {3, 0}, {0, 2}}},
        CutCase{"no_pieces", 8, 8, 0, 2, 2, 2, 2, {}},
        CutCase{"negative_count", 8, 8, -1, 2, 2, 2, 2, {}},
        CutCase{"no_columns", 8, 8, 1, 0, 2, 2, 2, {}},
        CutCase{"no_rows", 8, 8, 1, 2, 0, 2, 2, {}},
        CutCase{"no_width", 8, 8, 1, 2, 2, 0, 2, {}},
        CutCase{"negative_height", 8, 8, 1, 2, 2, 2, -2, {}},
        CutCase{"more_pieces_than_places", 8, 8, 5, 2, 2, 2, 2, {}},
        CutCase{"a_column_too_wide", 8, 8, 4, 4, 1, 3, 2, {}},
        CutCase{"a_row_too_tall", 8, 8, 2, 1, 2, 2, 5, {}},
        CutCase{"of_an_empty_picture", 0, 0, 1, 1, 1, 1, 1, {}},
        // Products that would wrap in 32 bits to a size that fits.
        CutCase{"width_product_past_int_max", 8, 8, 1, kIntMax, 1, 2, 1, {}},
        CutCase{"height_product_past_int_max", 8, 8, 1, 1, 65536, 1, 65536, {}}),
    kittest::CaseName());

}  // namespace
