// Any bytes at all: a picture that keeps its promises, or a refusal that
// says why. Crashes, leaks, hangs and undefined behaviour are the sanitizers'
// to report.
#include <cstdint>
#include <cstdlib>

#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kit::DecodeResult result = kit::DecodePictureBytes(data, size);
  switch (result.status) {
    case kit::DecodeStatus::kOk: {
      const kit::Picture& p = result.picture;
      if (p.width <= 0 || p.height <= 0) std::abort();
      if (static_cast<std::uint64_t>(p.width) * static_cast<std::uint64_t>(p.height) >
          kit::kMaxPicturePixels) {
        std::abort();
      }
      if (p.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
        std::abort();
      for (std::uint32_t pixel : p.pixels) {
        if (pixel > 0xffffffu) std::abort();
      }
      break;
    }
    case kit::DecodeStatus::kBad:
      if (result.reason.empty() || !result.picture.pixels.empty()) std::abort();
      break;
    case kit::DecodeStatus::kMissing:
      std::abort();  // bytes in memory are never a missing file
  }
  return 0;
}
