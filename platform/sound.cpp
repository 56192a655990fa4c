// Sound files through SDL's WAVE reader and audio converter. Neither needs an
// initialised SDL or an audio device, so both hosts decode alike.
#include "platform/sound.h"

#include <SDL.h>

#include <cstring>
#include <new>

#include "platform/file_bytes.h"

namespace kit {
namespace {

// Far beyond any sound the game plays, and small enough that a converted copy
// (up to several times larger) still fits in memory.
constexpr std::uint64_t kMaxSoundFileBytes = 256ull << 20;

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

}  // namespace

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
  if (bytes.empty()) {
    *reason = "empty file";
    return false;
  }
  if (!CheckRiffLayout(bytes.data(), bytes.size(), reason)) return false;

  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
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

  SDL_AudioCVT convert;
  const int built = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                      kSoundChannels, kSoundRate);
  bool ok = built >= 0;
  if (!ok) *reason = std::string("WAVE: ") + SDL_GetError();
  const std::size_t frameBytes = sizeof(std::int16_t) * kSoundChannels;
  if (ok) {
    try {
      std::vector<Uint8> work(static_cast<std::size_t>(waveBytes) *
                              static_cast<std::size_t>(built == 0 ? 1 : convert.len_mult));
      if (waveBytes > 0) std::memcpy(work.data(), wave, waveBytes);
      std::size_t outBytes = waveBytes;
      if (built > 0 && waveBytes > 0) {
        convert.buf = work.data();
        convert.len = static_cast<int>(waveBytes);
        if (SDL_ConvertAudio(&convert) != 0) {
          *reason = std::string("WAVE: ") + SDL_GetError();
          ok = false;
        }
        outBytes = static_cast<std::size_t>(convert.len_cvt);
      }
      if (ok) {
        outBytes -= outBytes % frameBytes;
        sound->samples.resize(outBytes / sizeof(std::int16_t));
        std::memcpy(sound->samples.data(), work.data(), outBytes);
      }
    } catch (const std::bad_alloc&) {
      *reason = "out of memory";
      ok = false;
    }
  }
  SDL_FreeWAV(wave);
  if (!ok) sound->samples.clear();
  return ok;
}

}  // namespace kit
