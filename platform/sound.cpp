// Sound files through SDL's WAVE reader and audio converter. Neither needs an
// initialised SDL or an audio device, so both hosts decode alike.
//
// SDL's audio streams would convert in bounded pieces, but the SDL we build
// on drops the end of a sound when a stream is flushed and clicks where the
// pieces meet, so the whole sound goes through one SDL_AudioCVT instead, its
// buffer checked against our limits before it is allocated.
#include "platform/sound.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <new>

#include "platform/file_bytes.h"

namespace kit {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// SDL accepts a data chunk shorter than its header claims and plays whatever
// samples are there. A file cut short is a broken file to us, so the chunk
// layout is walked first.
bool CheckRiffLayout(const std::uint8_t* data, std::size_t size, std::string* reason) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    *reason = "not a RIFF WAVE file";
    return false;
  }
  std::size_t position = 12;
  bool sawFormat = false;
  while (position + 8 <= size) {
    const std::uint8_t* chunk = data + position;
    const std::uint64_t length = Le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) sawFormat = true;
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (!sawFormat) break;
      if (length > size - position - 8) {
        *reason = "truncated WAVE data";
        return false;
      }
      return true;
    }
    position += 8 + length + (length & 1);  // chunks are padded to even length
  }
  *reason = sawFormat ? "truncated WAVE file (no sound data)" : "WAVE file without a format";
  return false;
}

struct FreeWave {
  void operator()(Uint8* wave) const { SDL_FreeWAV(wave); }
};

std::string Megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20); }

// The samples SDL read, in the device's format. Every size is checked in 64
// bits before anything of that size exists: SDL's own lengths are ints.
bool Convert(const SDL_AudioSpec& spec, const Uint8* wave, Uint32 waveBytes, Sound* sound,
             std::string* reason) {
  if (spec.freq < kMinSoundFileRate || spec.freq > kMaxSoundFileRate) {
    *reason = "sample rate " + std::to_string(spec.freq) + " Hz (" +
              std::to_string(kMinSoundFileRate) + " to " + std::to_string(kMaxSoundFileRate) +
              " Hz)";
    return false;
  }
  SDL_AudioCVT convert;
  const int built = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                      kSoundChannels, kSoundRate);
  if (built < 0) {  // among others, a channel count SDL cannot mix down
    *reason = std::string("WAVE: ") + SDL_GetError();
    return false;
  }
  // Whole frames only: the converter and the mixer step a frame at a time.
  const std::uint64_t frameBytes =
      static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  const std::uint64_t frames = waveBytes / frameBytes;
  if (frames > std::uint64_t{kMaxSoundSeconds} * static_cast<std::uint64_t>(spec.freq)) {
    *reason = "sound too long (" + std::to_string(frames / static_cast<std::uint64_t>(spec.freq)) +
              " s, at most " + std::to_string(kMaxSoundSeconds) + " s)";
    return false;
  }
  const std::uint64_t inBytes = frames * frameBytes;
  const std::uint64_t workBytes =
      inBytes * static_cast<std::uint64_t>(built > 0 ? convert.len_mult : 1);
  if (workBytes > kMaxSoundConversionBytes) {
    *reason = "sound too large to convert (" + Megabytes(workBytes) + " MB, at most " +
              Megabytes(kMaxSoundConversionBytes) + " MB)";
    return false;
  }
  if (frames == 0) return true;  // plays nothing

  // The conversion runs in place in the samples' own storage.
  std::vector<std::int16_t>& samples = sound->samples;
  samples.resize(static_cast<std::size_t>((workBytes + 1) / 2));
  std::memcpy(samples.data(), wave, static_cast<std::size_t>(inBytes));
  std::uint64_t outBytes = inBytes;
  if (built > 0) {
    convert.buf = reinterpret_cast<Uint8*>(samples.data());
    convert.len = static_cast<int>(inBytes);
    if (SDL_ConvertAudio(&convert) != 0) {
      *reason = std::string("WAVE: ") + SDL_GetError();
      samples.clear();
      return false;
    }
    outBytes = static_cast<std::uint64_t>(convert.len_cvt);
  }
  samples.resize(static_cast<std::size_t>(outBytes / (sizeof(std::int16_t) * kSoundChannels)) *
                 kSoundChannels);
  samples.shrink_to_fit();
  return true;
}

}  // namespace

bool DecodeSoundBytes(const std::uint8_t* data, std::size_t size, Sound* sound,
                      std::string* reason) {
  sound->samples.clear();
  if (data == nullptr || size == 0) {
    *reason = "empty file";
    return false;
  }
  if (size > kMaxSoundFileBytes) {
    *reason = "sound file too large";
    return false;
  }
  if (!CheckRiffLayout(data, size, reason)) return false;

  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (stream == nullptr) {
    *reason = SDL_GetError();
    return false;
  }
  SDL_AudioSpec spec{};
  Uint8* wave = nullptr;
  Uint32 waveBytes = 0;
  if (SDL_LoadWAV_RW(stream, 1, &spec, &wave, &waveBytes) == nullptr) {
    *reason = std::string("WAVE: ") + SDL_GetError();
    return false;
  }
  const std::unique_ptr<Uint8, FreeWave> owned(wave);
  try {
    return Convert(spec, wave, waveBytes, sound, reason);
  } catch (const std::bad_alloc&) {
    sound->samples.clear();
    *reason = "out of memory";
    return false;
  }
}

bool DecodeSoundFile(const std::string& path, Sound* sound, std::string* reason) {
  sound->samples.clear();
  std::vector<std::uint8_t> bytes;
  switch (ReadWholeFile(path, kMaxSoundFileBytes, &bytes, reason)) {
    case FileReadStatus::kMissing:
      *reason = "no such file";
      return false;
    case FileReadStatus::kBad:
      return false;
    case FileReadStatus::kOk:
      break;
  }
  return DecodeSoundBytes(bytes.data(), bytes.size(), sound, reason);
}

}  // namespace kit
