// Any bytes as a sound file: a sound in the device's format, within the
// conversion limit, or a refusal that says why. Crashes, leaks, hangs,
// undefined behaviour and large allocations are the sanitizers' and
// libFuzzer's to report.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kit::Sound sound;
  std::string reason;
  if (kit::DecodeSoundBytes(data, size, &sound, &reason)) {
    if (sound.samples.size() % kit::kSoundChannels != 0) std::abort();
    if (sound.samples.size() * sizeof(std::int16_t) > kit::kMaxSoundConversionBytes) std::abort();
  } else if (reason.empty() || !sound.samples.empty()) {
    std::abort();
  }
  return 0;
}
