// The generated pictures and sounds, as the game will find them in the build
// folder (the working directory of these tests).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/picture.h"
#include "platform/sound.h"

namespace {

// A file that cannot be opened gives an empty vector, not a failure, so callers that index into
// the result check its size first. The stream-buffer iterators take the bytes as they are, white
// space included.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian number of `count` bytes, at most four, built from the highest byte down: 44 AC 00
// 00 becomes 0x0000AC44, 44100. There is no bounds check, so at + count must not pass the end of
// `b`.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int count) {
  std::uint32_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed decode
// the caller still gets result.picture, so a test that depends on a size has to assert it itself.
kit::Picture Decode(const std::string& path) {
  kit::DecodeResult result = kit::DecodePictureFile(path);
  EXPECT_EQ(result.status, kit::DecodeStatus::kOk) << path << ": " << result.reason;
  return result.picture;
}

// Returned as int so that Near can subtract two channels and get a negative difference; unsigned
// values would wrap round.
int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

// Within `tolerance` on every channel.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  // The bound is inclusive: 0x102030 and 0x102040 differ by 16 in the lowest channel, which passes
  // at tolerance 16 and fails at 15. The top byte is not compared.
  for (int shift : {0, 8, 16}) {
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  }
  return true;
}

//------------------------------------------------------------------------------
// Every picture: present, decodable, the size its place on screen needs
//------------------------------------------------------------------------------
struct PictureCase {
  const char* file;
  int width, height;
  bool see_through;  // has colour-keyed surroundings; otherwise no exact black at all
};

// gtest finds this by argument-dependent lookup and prints the file name for a failing case, where
// it would otherwise dump the struct's bytes.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.file; }

class PictureFile : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureFile, DecodesAtItsSizeAndKeysOnlyWhereMeant) {
  const PictureCase& c = GetParam();
  const kit::Picture picture = Decode(c.file);
  // A wrong size ends the test here, before any pixel is looked at.
  ASSERT_EQ(picture.width, c.width);
  ASSERT_EQ(picture.height, c.height);

  const std::string name = c.file;
  if (name.ends_with(".bmp")) {
    const std::vector<std::uint8_t> bytes = ReadBytes(name);
    // The bit depth is a two-byte field at offset 28 of a BMP, so 30 bytes are the least that can
    // be read without running off the end.
    ASSERT_GE(bytes.size(), 30u);
    EXPECT_EQ(Le(bytes, 28, 2), 24u) << "bits per pixel";
  }

  // Counts exact zero alone, since that is the key colour: 0x000001 looks black as well but is
  // drawn.
  const auto black = std::count(picture.pixels.begin(), picture.pixels.end(), 0u);
  if (c.see_through) {
    EXPECT_EQ(picture.At(0, 0), 0u) << "the corner should let the screen show through";
    // At least a tenth must be drawn. For a 16 x 16 picture 256 * 9 / 10 is 230, so up to 229
    // black pixels pass. The cast keeps the comparison signed, like std::count's result.
    EXPECT_LT(black, static_cast<long>(picture.pixels.size()) * 9 / 10) << "hardly anything drawn";
  } else {
    EXPECT_EQ(black, 0) << "exact black would be a hole in an opaque picture";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Assets, PictureFile,
    testing::Values(
        PictureCase{"e/p1.bmp", 48, 16, true}, PictureCase{"e/tama.bmp", 16, 16, true},
        PictureCase{"e/1p.bmp", 150, 75, true}, PictureCase{"e/2p.bmp", 150, 75, true},
        PictureCase{"e/ten.bmp", 80, 75, true}, PictureCase{"e/number.bmp", 800, 160, true},
        PictureCase{"e/mouikkai.bmp", 480, 160, true}, PictureCase{"e/maru.bmp", 30, 30, true},
        PictureCase{"e/block.bmp", 16, 16, false}, PictureCase{"e/block2.bmp", 16, 16, false},
        PictureCase{"e/block3.bmp", 16, 16, false}, PictureCase{"e/block4.bmp", 16, 16, false},
        PictureCase{"e/back.bmp", 640, 480, false}, PictureCase{"e/title.bmp", 640, 480, false},
        PictureCase{"e/kasutamu.bmp", 640, 480, false},
        PictureCase{"e/stageselect.bmp", 640, 480, false},
        PictureCase{"e/stageselect2.bmp", 640, 480, false},
        PictureCase{"e/select1.png", 300, 260, false}, PictureCase{"e/select2.png", 300, 260, false},
        PictureCase{"e/select3.png", 300, 260, false}, PictureCase{"e/select4.png", 300, 260, false},
        PictureCase{"e/select5.png", 300, 260, false},
        PictureCase{"e/no-marumo-do.bmp", 350, 80, true},
        PictureCase{"e/kasutamumo-do.bmp", 350, 80, true},
        PictureCase{"e/yasasii.bmp", 160, 60, true}, PictureCase{"e/futuu.bmp", 160, 60, true},
        PictureCase{"e/muzukasii.bmp", 160, 60, true},
        PictureCase{"e/playerhayasa.bmp", 210, 50, true},
        PictureCase{"e/balltate.bmp", 210, 50, true}, PictureCase{"e/ballyoko.bmp", 210, 50, true}),
    [](const testing::TestParamInfo<PictureCase>& param) {
      // gtest allows just letters, digits and underscores in a test name and wants each name once
      // per suite. "e/no-marumo-do.bmp" becomes no_marumo_do; two files sharing a stem would
      // clash, since folder and extension are dropped.
      std::string name = std::filesystem::path(param.param.file).stem().string();
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// The game cuts number.bmp into ten 80 x 160 cells: each must hold its own
// glyph and nothing of its neighbours'.
TEST(Digits, TenDistinctGlyphsEachInsideItsCell) {
  const kit::Picture strip = Decode("e/number.bmp");
  // Ten cells of 80 columns need exactly this width; with less, the last crops would reach outside
  // the strip.
  ASSERT_EQ(strip.width, 800);
  std::vector<std::vector<std::uint32_t>> cells;
  for (int d = 0; d < 10; ++d) {
    const kit::Picture cell = kit::CropPicture(strip, d * 80, 0, 80, 160);
    int drawn = 0;
    for (int y = 0; y < 160; ++y) {
      for (int x = 0; x < 80; ++x) drawn += cell.At(x, y) != 0;
      // Columns 0 and 79 must both be blank in every row, so a glyph leaking across a border shows
      // up in one cell or the other, and neighbours stay at least two columns apart.
      EXPECT_EQ(cell.At(0, y), 0u) << "digit " << d << " touches its left edge";
      EXPECT_EQ(cell.At(79, y), 0u) << "digit " << d << " touches its right edge";
    }
    // More than 1280 of the cell's 12800 pixels, so a blank cell or a stray speck does not count
    // as a digit.
    EXPECT_GT(drawn, 80 * 160 / 10) << "digit " << d;
    for (const auto& earlier : cells) EXPECT_NE(earlier, cell.pixels) << "digit " << d;
    cells.push_back(cell.pixels);
  }
}

//------------------------------------------------------------------------------
// Stage previews against the game's own block layouts
//------------------------------------------------------------------------------
// The 4800-unit field scaled to the preview's 260 rows, centred in its 300 columns.
constexpr double kScale = 260.0 / kFieldSize;
// The 20 is the margin (300 - 260) / 2. The field's middle, 2400 units, lands at 20 + 130 = column
// 150; PreviewY has no margin and puts it at row 130. Fractions are cut off.
int PreviewX(double units) { return static_cast<int>(20 + units * kScale); }
int PreviewY(double units) { return static_cast<int>(units * kScale); }

// The face colour in the middle of each block look, block.bmp first.
std::vector<std::uint32_t> BlockColours() {
  std::vector<std::uint32_t> colours;
  for (const char* file : {"e/block.bmp", "e/block2.bmp", "e/block3.bmp", "e/block4.bmp"}) {
    // (8, 8) is the middle of a 16 x 16 block picture, away from its edges. The order of the list
    // matters: StagePreview picks a stage's colour by index.
    colours.push_back(Decode(file).At(8, 8));
  }
  return colours;
}

TEST(Blocks, FourDistinctLooks) {
  const std::vector<std::uint32_t> colours = BlockColours();
  for (std::size_t a = 0; a < colours.size(); ++a) {
    for (std::size_t b = a + 1; b < colours.size(); ++b) {
      // The 40 has to stay above twice the tolerance of 16 used on the previews. A pixel within 16
      // of two looks would put those looks within 32 of each other on every channel, so no preview
      // pixel can pass for two looks at once.
      EXPECT_FALSE(Near(colours[a], colours[b], 40)) << "block looks " << a + 1 << " and " << b + 1;
    }
  }
}

class StagePreview : public testing::TestWithParam<int> {};

TEST_P(StagePreview, BlocksStandWhereTheLayoutPutsThem) {
  const int stage = GetParam();
  const kit::Picture preview = Decode("e/select" + std::to_string(stage) + ".png");
  ASSERT_EQ(preview.width, 300);
  ASSERT_EQ(preview.height, 260);
  const std::vector<std::uint32_t> colours = BlockColours();

  // The stage is passed through the global CurrentStage, not as an argument, so it must be set
  // before the layout call. These globals outlive a test, hence the fresh setup for each stage.
  InitStageTable();
  CurrentStage = stage;
  LayoutStageBlocks(MainState{});
  const StageRecord& record = StageTable[stage - 1];
  // Stage 1 may have no blocks, but for the others an empty layout would let the loop below pass
  // without comparing anything.
  if (stage > 1) {
    ASSERT_GT(record.blockCount, 0);
  }

  constexpr int kTolerance = 16;
  // Blocks are numbered from 1, so the loop includes blockCount itself and leaves entry 0 alone.
  for (int i = 1; i <= record.blockCount; ++i) {
    const double cx = record.blockX[i] + kBlockSize / 2.0;
    const double cy = record.blockY[i] + kBlockSize / 2.0;
    // Looks follow the stages from 2 on: stage 2 takes colours[0], from block.bmp, and stage 5
    // takes colours[3], from block4.bmp. EXPECT lets one run report every misplaced block.
    EXPECT_TRUE(Near(preview.At(PreviewX(cx), PreviewY(cy)), colours[stage - 2], kTolerance))
        << "block " << i << " at (" << record.blockX[i] << ", " << record.blockY[i] << ")";
  }

  // Everywhere well clear of every block shows no block colour at all.
  constexpr int kClear = 120;
  int empty_spots = 0;
  // Samples the field at 100, 300, ... 4700 units each way, 24 x 24 = 576 spots on a field of
  // 4800.
  for (int uy = 100; uy < kFieldSize; uy += 200) {
    for (int ux = 100; ux < kFieldSize; ux += 200) {
      bool clear = true;
      for (int i = 1; i <= record.blockCount && clear; ++i) {
        // Lying beyond the margin on one side is enough to be clear of a block. The 120 units are
        // about 6.5 preview pixels, which absorbs rounding and soft block edges.
        clear = ux < record.blockX[i] - kClear || ux > record.blockX[i] + kBlockSize + kClear ||
                uy < record.blockY[i] - kClear || uy > record.blockY[i] + kBlockSize + kClear;
      }
      if (!clear) continue;
      ++empty_spots;
      const std::uint32_t seen = preview.At(PreviewX(ux), PreviewY(uy));
      for (std::size_t look = 0; look < colours.size(); ++look) {
        EXPECT_FALSE(Near(seen, colours[look], kTolerance))
            << "block look " << look + 1 << " at the empty spot (" << ux << ", " << uy << ")";
      }
    }
  }
  // Guards against a hollow pass: if the margin or the layout left few spots clear, the colour
  // checks above would hardly have run.
  EXPECT_GT(empty_spots, 300);
}

// testing::Range leaves out its end, so this runs stages 1 to 5, the ones with a select picture.
INSTANTIATE_TEST_SUITE_P(Assets, StagePreview, testing::Range(1, 6),
                         [](const testing::TestParamInfo<int>& param) {
                           return "stage" + std::to_string(param.param);
                         });

//------------------------------------------------------------------------------
// The game's own texts where it writes them over our pictures, on the frames
// of the headless host
//------------------------------------------------------------------------------
struct TextOnPicture {
  // Becomes both the test's name and part of a temporary folder's name, so it must suit gtest's
  // naming rules and be unique.
  const char* name;
  const char* script;
  const char* text;        // as the call that writes it stands in the log
  int x0, y0, x1, y1;      // around the text, x1 and y1 excluded
  bool centred;            // in the middle of the plain ground, across
};

void PrintTo(const TextOnPicture& c, std::ostream* out) { *out << c.name; }

// Plays the script in this folder and gives the first frame presented after
// the text was written.
kit::Picture FrameAfterText(const TextOnPicture& c) {
  // The process id and the case name keep tests running in parallel out of each other's folders.
  const std::filesystem::path work = std::filesystem::temp_directory_path() /
                                     ("assets-text-" + std::to_string(::getpid()) + "-" + c.name);
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  // The unnamed stream is destroyed at the end of this statement, which closes the file; the
  // script is therefore complete on disk before the host starts.
  std::ofstream(work / "run.script") << c.script;
  const std::string command = std::string("\"") + HEADLESS_PATH + "\" --frames \"" +
                              (work / "frames").string() + "\" --log \"" +
                              (work / "run.log").string() + "\" \"" +
                              (work / "run.script").string() + "\"";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream log(work / "run.log");
  int frame = 0;
  bool written = false;
  for (std::string line; std::getline(log, line);) {
    // Stays true once the text has been seen, because the FlipScreen that presents it comes on a
    // later line.
    written = written || line.find(c.text) != std::string::npos;
    // Each FlipScreen line counts a frame, and the comma then tests whether the text has come.
    // Text logged between the second and third flips stops the loop at frame 3, which is read from
    // 000003.png.
    if (line.ends_with(" FlipScreen") && (++frame, written)) break;
  }
  EXPECT_TRUE(written) << c.text << " never written";
  char name[16];
  std::snprintf(name, sizeof name, "%06d.png", frame);
  kit::Picture picture = Decode((work / "frames" / name).string());
  // The picture is already in memory, so the folder can go before it is returned.
  std::filesystem::remove_all(work);
  return picture;
}

class TextOnPictureFrame : public testing::TestWithParam<TextOnPicture> {};

// Nothing of the picture crosses the text: around it there is only the
// game's white and one plain colour.
TEST_P(TextOnPictureFrame, StandsOnPlainGround) {
  const TextOnPicture& c = GetParam();
  const kit::Picture frame = FrameAfterText(c);
  ASSERT_EQ(frame.width, 640);
  constexpr std::uint32_t kWhite = 0xffffff;
  // The area's top left corner sets the ground colour, so it must lie outside the text. A white
  // ground could not be told from the ink, hence the next check.
  const std::uint32_t ground = frame.At(c.x0, c.y0);
  ASSERT_NE(ground, kWhite);
  // The bounds start inside out, with left at x1 and right at -1. If no white pixel is found they
  // stay that way, and the "no text" check below catches it.
  int ink_left = c.x1, ink_right = -1, ink_top = c.y1, ink_bottom = -1;
  // Counts all stray pixels, though just the first five are reported one by one, so a badly placed
  // text does not flood the output.
  int foreign = 0;
  for (int y = c.y0; y < c.y1; ++y) {
    for (int x = c.x0; x < c.x1; ++x) {
      const std::uint32_t p = frame.At(x, y);
      if (p == kWhite) {
        ink_left = std::min(ink_left, x), ink_right = std::max(ink_right, x);
        ink_top = std::min(ink_top, y), ink_bottom = std::max(ink_bottom, y);
      } else if (p != ground && foreign++ < 5) {
        ADD_FAILURE() << "(" << x << ", " << y << ") is neither the text nor the ground";
      }
    }
  }
  EXPECT_EQ(foreign, 0);
  ASSERT_LE(ink_left, ink_right) << "no text";
  // The ink keeps clear of the area's edges, so the area holds it whole.
  EXPECT_GT(ink_left, c.x0);
  // x1 - 1 is the area's last column, so at least one column without ink has to remain there; the
  // other three sides work alike.
  EXPECT_LT(ink_right, c.x1 - 1);
  EXPECT_GT(ink_top, c.y0);
  EXPECT_LT(ink_bottom, c.y1 - 1);
  if (c.centred) {
    const int row = (ink_top + ink_bottom) / 2;
    // Counts ground pixels outwards from the ink, along the row through its middle, until another
    // colour or the screen's edge. This may go beyond the case's area, since the plain ground can
    // be wider.
    int left = 0, right = 0;
    while (ink_left - left - 1 >= 0 && frame.At(ink_left - left - 1, row) == ground) ++left;
    while (ink_right + right + 1 < 640 && frame.At(ink_right + right + 1, row) == ground) ++right;
    // An odd remainder cannot be halved: 101 spare pixels split into 50 and 51.
    EXPECT_LE(std::abs(left - right), 1) << "plain ground: " << left << " px left of the text, "
                                         << right << " px right of it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Assets, TextOnPictureFrame,
    testing::Values(
        // Over the match on stage 2, the ball far below.
        TextOnPicture{"pause_prompt",
                      "600 ENTER down\n650 ENTER up\n1000 RIGHT down\n1050 RIGHT up\n"
                      "1400 ENTER down\n1450 ENTER up\n2500 SPACE down\n2550 SPACE up\n"
                      "3500 ESC down\n",
                      "\"N：続ける\"", 196, 226, 292, 290, false},
        TextOnPicture{"stage5_note",
                      "600 ENTER down\n650 ENTER up\n1000 RIGHT down\n1050 RIGHT up\n"
                      "1400 RIGHT down\n1450 RIGHT up\n1800 RIGHT down\n1850 RIGHT up\n"
                      "2200 RIGHT down\n2250 RIGHT up\n3000 ESC down\n",
                      "ブロックにあたると", 116, 296, 460, 320, true},
        TextOnPicture{"stage6_note",
                      "600 ENTER down\n650 ENTER up\n1000 LEFT down\n1050 LEFT up\n"
                      "1400 LEFT down\n1450 LEFT up\n1800 LEFT down\n1850 LEFT up\n"
                      "3000 ESC down\n",
                      "ブロックが動きます", 236, 296, 390, 320, false}),
    [](const testing::TestParamInfo<TextOnPicture>& param) { return param.param.name; });

//------------------------------------------------------------------------------
// Sounds
//------------------------------------------------------------------------------
struct SoundCase {
  const char* file;
  double max_seconds;
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.file; }

class SoundFile : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, ShortPcmWithoutClicksOrClipping) {
  const SoundCase& c = GetParam();
  const std::vector<std::uint8_t> b = ReadBytes(c.file);
  ASSERT_GE(b.size(), 12u) << c.file;
  ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
  // The RIFF length leaves out its own 8-byte header: a file of 1000 bytes must say 992.
  EXPECT_EQ(Le(b, 4, 4), b.size() - 8) << "RIFF length";

  // The zeros make a file without a "fmt " chunk fail the format checks below.
  std::uint32_t channels = 0, rate = 0, bits = 0, format = 0;
  std::vector<std::int16_t> samples;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const std::uint32_t length = Le(b, at + 4, 4);
    // Checked before the chunk's body is read, as Le itself has no bounds check.
    ASSERT_LE(at + 8 + length, b.size()) << id << " chunk runs past the end";
    if (id == "fmt ") {
      format = Le(b, at + 8, 2);
      channels = Le(b, at + 10, 2);
      rate = Le(b, at + 12, 4);
      bits = Le(b, at + 22, 2);
    } else if (id == "data") {
      // Steps through whole 16-bit samples; an odd last byte is left out. The cast restores the
      // sign that Le drops: 0xFFFF is 65535 from Le and -1 as a sample.
      for (std::size_t k = 0; k + 1 < length; k += 2) {
        samples.push_back(static_cast<std::int16_t>(Le(b, at + 8 + k, 2)));
      }
    }
    // Chunks start at even offsets: one of length 5 at offset 12 is followed by the next at 12 + 8
    // + 5 + 1 = 26.
    at += 8 + length + (length & 1);
  }
  EXPECT_EQ(format, 1u) << "PCM";
  EXPECT_EQ(bits, 16u);
  EXPECT_EQ(rate, 44100u);
  // Has to stop the test, because the count divides the length below and steps through the first
  // and last frames.
  ASSERT_TRUE(channels == 1 || channels == 2) << channels;
  ASSERT_FALSE(samples.empty());

  // Stereo samples are interleaved, so dividing by the channels gives frames: 88200 stereo samples
  // at 44100 Hz last one second.
  const double seconds = static_cast<double>(samples.size()) / channels / rate;
  EXPECT_LT(seconds, c.max_seconds);
  int peak = 0;
  // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 32767 / 10) << "too quiet to hear";
  EXPECT_LT(peak, 32767 * 9 / 10) << "too close to clipping";
  // Starting and ending near zero: no click as the sound starts or is cut.
  for (std::size_t k = 0; k < channels; ++k) {
    // 328 is about one percent of full scale. The loop covers each channel of the first frame and,
    // counting back from the end, of the last.
    EXPECT_LT(std::abs(samples[k]), 328) << "first sample";
    EXPECT_LT(std::abs(samples[samples.size() - 1 - k]), 328) << "last sample";
  }

  // The checks above read the raw file; this one makes sure that the kit's own decoder accepts it
  // too.
  kit::Sound sound;
  std::string reason;
  EXPECT_TRUE(kit::DecodeSoundFile(c.file, &sound, &reason)) << reason;
}

INSTANTIATE_TEST_SUITE_P(
    Assets, SoundFile,
    testing::Values(SoundCase{"oto/sentaku.wav", 0.3}, SoundCase{"oto/kettei.wav", 0.5},
                    SoundCase{"oto/modoru.wav", 0.5},
                    // Replayed every frame the ball touches a paddle.
                    SoundCase{"oto/shot.wav", 0.06}, SoundCase{"oto/kabe.wav", 0.1},
                    // The game holds still for 1000 ms after a goal.
                    SoundCase{"oto/goal.wav", 1.0}, SoundCase{"oto/continue.wav", 1.5}),
    [](const testing::TestParamInfo<SoundCase>& param) {
      return std::filesystem::path(param.param.file).stem().string();
    });

// Each sound is its own: no two files alike.
TEST(Sounds, AllDistinct) {
  std::vector<std::vector<std::uint8_t>> seen;
  for (const char* file : {"oto/sentaku.wav", "oto/kettei.wav", "oto/modoru.wav", "oto/shot.wav",
                           "oto/kabe.wav", "oto/goal.wav", "oto/continue.wav"}) {
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    // Compared with all earlier files, so every pair is covered. Two missing files would both read
    // as empty and fail here as equal.
    for (const auto& other : seen) EXPECT_NE(other, bytes) << file;
    seen.push_back(bytes);
  }
}

//------------------------------------------------------------------------------
// Reproducible: running the tool again writes the very same bytes
//------------------------------------------------------------------------------
TEST(Generator, AnotherRunWritesIdenticalFiles) {
  const std::filesystem::path again =
      std::filesystem::temp_directory_path() / ("mkassets-again-" + std::to_string(::getpid()));
  // Leftovers in this folder would be counted and compared as if the tool had just written them.
  std::filesystem::remove_all(again);
  const std::string command = std::string("\"") + MKASSETS_PATH + "\" \"" + again.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(again)) {
    if (!entry.is_regular_file()) continue;
    // The path below the new folder, such as e/p1.bmp, also names the build's own copy when opened
    // from the working directory. If that copy is missing it reads as empty and differs.
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), again);
    EXPECT_EQ(ReadBytes(entry.path().string()), ReadBytes(relative.string())) << relative;
    ++files;
  }
  // The 30 pictures and 7 sounds listed in the tables above. A run that writes too few files would
  // otherwise pass, and a new asset means raising this number.
  EXPECT_EQ(files, 37);
  std::filesystem::remove_all(again);
}

}  // namespace
