// Sound files: decoded once here, for both hosts; played by the host's device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// 16-bit signed stereo at kSoundRate, the format of every sound device we open.
constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;

// What a sound file may hold. The game's sounds last under 2 s; these limits
// keep any file's decoding within a few hundred megabytes, whatever its
// header claims.
constexpr int kMinSoundFileRate = 1000;    // Hz
constexpr int kMaxSoundFileRate = 384000;  // Hz
constexpr int kMaxSoundSeconds = 300;
constexpr std::uint64_t kMaxSoundFileBytes = 64ull << 20;
// SDL converts a sound in one buffer of its length times a factor that grows
// as the rate falls (720 for 8-bit mono at 1 kHz); no conversion may need more.
constexpr std::uint64_t kMaxSoundConversionBytes = 256ull << 20;

struct Sound {
  std::vector<std::int16_t> samples;  // interleaved, kSoundChannels per frame
};

// Reads a RIFF WAVE file and converts it to the device format. False (with
// reason) for a missing, unreadable or malformed file, or one beyond the
// limits above. A file without samples is a sound without samples.
bool DecodeSoundFile(const std::string& path, Sound* sound, std::string* reason);

// The same on the file's bytes already in memory (used by the fuzz target).
bool DecodeSoundBytes(const std::uint8_t* data, std::size_t size, Sound* sound,
                      std::string* reason);

}  // namespace kit
