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
};

void PrintTo(const BadSoundCase& c, std::ostream* out) { *out << c.name; }

class RefusesSound : public testing::TestWithParam<BadSoundCase> {};

Bytes ShortWave() { return kittest::WavBytes(16, 2, 44100, Bytes(400, 0x11)); }

TEST_P(RefusesSound, WithAReason) {
  kittest::TempDir dir;
  kit::Sound sound;
  sound.samples.assign(10, 1);
  std::string reason;
  EXPECT_FALSE(kit::DecodeSoundFile(dir.Write("s.wav", GetParam().file()), &sound, &reason));
  EXPECT_FALSE(reason.empty());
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

INSTANTIATE_TEST_SUITE_P(
    Files, RefusesSound,
    testing::Values(BadSoundCase{"empty", [] { return Bytes{}; }},
                    BadSoundCase{"text", [] { return Bytes{'R', 'I', 'F', 'F', ' ', 'n', 'o'}; }},
                    BadSoundCase{"riff_but_not_wave",
                                 [] {
                                   return Patched(8, {'A', 'V', 'I', ' '});
                                 }},
                    BadSoundCase{"header_only", [] { return FirstBytes(30); }},
                    BadSoundCase{"data_cut_short",
                                 [] { return FirstBytes(ShortWave().size() - 100); }},
                    BadSoundCase{"unknown_encoding",
                                 [] {
                                   return Patched(20, {0x55, 0});
                                 }},  // MPEG layer 3
                    BadSoundCase{"no_channels",
                                 [] {
                                   return Patched(22, {0, 0});
                                 }}),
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
