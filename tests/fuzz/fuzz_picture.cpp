// Any bytes at all as a picture file: a picture that keeps its promises, or a
// refusal that says why; and a picture that decodes is cut into pieces as the
// digit strip is. The input opens with the cut's layout, five signed 16-bit
// little-endian numbers (count, across, down, width, height); the picture
// file's bytes follow. Crashes, leaks, hangs and undefined behaviour are the
// sanitizers' to report.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/picture.h"

namespace {

constexpr std::size_t kLayoutBytes = 10;

int Signed16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

void CheckPicture(const kit::DecodeResult& result) {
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
}

// Either every piece, each the pixels of its place in the picture, or none
// when the layout does not fit. The numbers are 16-bit, so no product here
// can overflow.
void CheckCut(const kit::Picture& whole, const std::uint8_t* layout) {
  const int count = Signed16(layout);
  const int across = Signed16(layout + 2);
  const int down = Signed16(layout + 4);
  const int width = Signed16(layout + 6);
  const int height = Signed16(layout + 8);
  const std::vector<kit::Picture> pieces =
      kit::CutPicture(whole, count, across, down, width, height);
  const bool fits = count > 0 && across > 0 && down > 0 && width > 0 && height > 0 &&
                    across * down >= count && across * width <= whole.width &&
                    down * height <= whole.height;
  if (pieces.size() != (fits ? static_cast<std::size_t>(count) : 0)) std::abort();
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    const kit::Picture& piece = pieces[static_cast<std::size_t>(i)];
    if (piece.width != width || piece.height != height ||
        piece.pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
      std::abort();
    const int left = i % across * width;
    const int top = i / across * height;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (piece.At(x, y) != whole.At(left + x, top + y)) std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kLayoutBytes) return 0;
  const kit::DecodeResult result =
      kit::DecodePictureBytes(data + kLayoutBytes, size - kLayoutBytes);
  CheckPicture(result);
  if (result.status == kit::DecodeStatus::kOk) CheckCut(result.picture, data);
  return 0;
}
