// Sound decoding: WAVE files of the layouts the game ships become 16-bit
// stereo at 44100 Hz; anything else is refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "platform/sound.h"
#include "tests/kit/test_files.h"

namespace {

using kittest::Bytes;

std::size_t Frames(const kit::Sound& sound) { return sound.samples.size() / kit::kSoundChannels; }

TEST(DecodeSound, SixteenBitStereoAt44100IsTakenAsItIs) {
  Bytes samples;
  for (int i = 0; i < 1000; ++i) {
    const auto left = static_cast<std::int16_t>(i * 37 - 16000);
    const auto right = static_cast<std::int16_t>(12000 - i * 23);
    for (std::int16_t v : {left, right}) {
      samples.push_back(static_cast<std::uint8_t>(v));
      samples.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
    }
  }
  kittest::TempDir dir;
  kit::Sound sound;
  std::string reason;
  ASSERT_TRUE(kit::DecodeSoundFile(dir.Write("s.wav", kittest::WavBytes(16, 2, 44100, samples)),
                                   &sound, &reason))
      << reason;
  ASSERT_EQ(Frames(sound), 1000u);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(sound.samples[2 * i], static_cast<std::int16_t>(i * 37 - 16000)) << i;
    ASSERT_EQ(sound.samples[2 * i + 1], static_cast<std::int16_t>(12000 - i * 23)) << i;
  }
}

TEST(DecodeSound, EightBitMonoAt22050BecomesStereoAt44100) {
  // A steady level: unsigned 8-bit 0xC0 is a quarter of full scale up.
  const Bytes samples(2205, 0xc0);
  kittest::TempDir dir;
  kit::Sound sound;
  std::string reason;
  ASSERT_TRUE(kit::DecodeSoundFile(dir.Write("s.wav", kittest::WavBytes(8, 1, 22050, samples)),
                                   &sound, &reason))
      << reason;
  EXPECT_EQ(Frames(sound), 4410u);  // a tenth of a second either way
  // Away from the ends, where resampling may ease in and out: the same level
  // in both channels.
  for (std::size_t frame = 100; frame + 100 < Frames(sound); ++frame) {
    ASSERT_EQ(sound.samples[2 * frame], sound.samples[2 * frame + 1]) << frame;
    ASSERT_NEAR(sound.samples[2 * frame], 0x40 << 8, 256) << frame;
  }
}

struct BadSoundCase {
  std::string name;
  std::function<Bytes()> file;
  std::string why = "";  // words of the reason, where it matters which check refused
};

void PrintTo(const BadSoundCase& c, std::ostream* out) { *out << c.name; }

class RefusesSound : public testing::TestWithParam<BadSoundCase> {};

Bytes ShortWave() { return kittest::WavBytes(16, 2, 44100, Bytes(400, 0x11)); }

TEST_P(RefusesSound, WithAReason) {
  const Bytes file = GetParam().file();
  kit::Sound sound;
  sound.samples.assign(10, 1);
  std::string reason;
  EXPECT_FALSE(kit::DecodeSoundBytes(file.data(), file.size(), &sound, &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_NE(reason.find(GetParam().why), std::string::npos) << reason;
  EXPECT_TRUE(sound.samples.empty());
}

// The short file with some bytes replaced, or only its first bytes.
Bytes Patched(std::size_t at, const Bytes& with) {
  Bytes bytes = ShortWave();
  std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}
Bytes FirstBytes(std::size_t count) {
  const Bytes bytes = ShortWave();
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

// 8-bit mono: one byte a frame, the cheapest file of a given length.
Bytes EightBitMono(int rate, std::size_t frames) {
  return kittest::WavBytes(8, 1, rate, Bytes(frames, 0x80));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusesSound,
    testing::Values(
        BadSoundCase{"empty", [] { return Bytes{}; }},
        BadSoundCase{"text", [] { return Bytes{'R', 'I', 'F', 'F', ' ', 'n', 'o'}; }},
        BadSoundCase{"riff_but_not_wave",
                     [] {
                       return Patched(8, {'A', 'V', 'I', ' '});
                     }},
        BadSoundCase{"header_only", [] { return FirstBytes(30); }},
        BadSoundCase{"data_cut_short", [] { return FirstBytes(ShortWave().size() - 100); }},
        BadSoundCase{"unknown_encoding",
                     [] {
                       return Patched(20, {0x55, 0});
                     }},  // MPEG layer 3
        BadSoundCase{"no_channels",
                     [] {
                       return Patched(22, {0, 0});
                     }},
        BadSoundCase{"nine_channels",
                     [] { return kittest::WavBytes(16, 9, 44100, Bytes(18 * 10, 0)); }},
        BadSoundCase{"255_channels",
                     [] { return kittest::WavBytes(8, 255, 44100, Bytes(255 * 4, 0x80)); }},
        BadSoundCase{"rate_0", [] { return EightBitMono(0, 100); }},
        // 3,144 bytes that once asked for a 2 GB conversion buffer.
        BadSoundCase{"rate_1", [] { return EightBitMono(1, 3100); }, "sample rate"},
        BadSoundCase{"rate_999", [] { return EightBitMono(999, 100); }, "sample rate"},
        BadSoundCase{"rate_384001", [] { return EightBitMono(384001, 100); }, "sample rate"},
        BadSoundCase{"rate_2147483647", [] { return EightBitMono(2147483647, 100); },
                     "sample rate"},
        BadSoundCase{"rate_4294967295", [] { return EightBitMono(-1, 100); }},
        // One frame beyond five minutes.
        BadSoundCase{"longer_than_300_s", [] { return EightBitMono(44100, 13230001); }, "too long"},
        // Under three minutes, but SDL would convert it in 16 bytes a sample:
        // one sample more than 256 MB of work.
        BadSoundCase{"conversion_beyond_256_mb", [] { return EightBitMono(96000, 16777217); },
                     "too large to convert"}),
    kittest::CaseName());

// What lies within the limits is taken, at its full length.
struct GoodSoundCase {
  std::string name;
  std::function<Bytes()> file;
  std::size_t frames;  // after conversion to 44100 Hz
};

void PrintTo(const GoodSoundCase& c, std::ostream* out) { *out << c.name; }

class TakesSound : public testing::TestWithParam<GoodSoundCase> {};

TEST_P(TakesSound, AtItsLength) {
  const Bytes file = GetParam().file();
  kit::Sound sound;
  std::string reason;
  ASSERT_TRUE(kit::DecodeSoundBytes(file.data(), file.size(), &sound, &reason)) << reason;
  EXPECT_EQ(sound.samples.size(), GetParam().frames * kit::kSoundChannels);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TakesSound,
    testing::Values(
        // Loads, and plays nothing.
        GoodSoundCase{"empty_data", [] { return kittest::WavBytes(16, 2, 44100, Bytes{}); }, 0},
        GoodSoundCase{"rate_1000", [] { return EightBitMono(1000, 100); }, 4410},
        GoodSoundCase{"rate_384000", [] { return EightBitMono(384000, 38400); }, 4410},
        GoodSoundCase{"eight_channels",
                      [] { return kittest::WavBytes(16, 8, 44100, Bytes(16 * 441, 0)); }, 441},
        GoodSoundCase{"exactly_300_s", [] { return EightBitMono(44100, 13230000); }, 13230000}),
    kittest::CaseName());

TEST(DecodeSound, MissingOrUnreadablePathsAreRefused) {
  kittest::TempDir dir;
  kit::Sound sound;
  for (const std::string& path : {dir.Path("absent.wav"), dir.Path("")}) {
    std::string reason;
    EXPECT_FALSE(kit::DecodeSoundFile(path, &sound, &reason)) << path;
    EXPECT_FALSE(reason.empty()) << path;
  }
}

}  // namespace
