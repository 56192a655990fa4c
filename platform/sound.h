// Sound files: decoded once here, for both hosts; played by the host's device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// 16-bit signed stereo at kSoundRate, the format of every sound device we open.
constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;

struct Sound {
  std::vector<std::int16_t> samples;  // interleaved, kSoundChannels per frame
};

// Reads a RIFF WAVE file and converts it to the device format. False (with
// reason) for a missing, unreadable or malformed file.
bool DecodeSoundFile(const std::string& path, Sound* sound, std::string* reason);

}  // namespace kit
