// Pictures in memory and the file decoders that make them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// One pixel per element, 0x00RRGGBB. Exact black (0) is the transparent colour.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // row by row from the top, width * height

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

enum class DecodeStatus {
  kOk,
  kMissing,  // no such file: the caller gives -1
  kBad,      // the file exists but holds no picture we can read: a fatal error
};

struct DecodeResult {
  DecodeStatus status = DecodeStatus::kBad;
  Picture picture;
  std::string reason;  // for kBad: why, in a few words ("truncated PNG data", ...)
};

// Reads a BMP, PNG or JPEG file. Never aborts, whatever the file holds.
DecodeResult DecodePictureFile(const std::string& path);

// The same decoders on bytes already in memory (used by the fuzz target).
DecodeResult DecodePictureBytes(const std::uint8_t* data, std::size_t size);

// The largest picture we agree to hold; bigger ones are refused as kBad
// rather than risking an allocation failure.
constexpr std::uint64_t kMaxPicturePixels = 64ull * 1024 * 1024;

// A piece of a picture: columns x..x+width-1, rows y..y+height-1.
Picture CropPicture(const Picture& source, int x, int y, int width, int height);

// count pieces of width x height, taken left to right along each row of
// across pieces, the down rows from the top. None at all when a number is
// below 1, when across x down pieces are fewer than count, or when
// across x width by down x height is larger than the picture.
std::vector<Picture> CutPicture(const Picture& whole, int count, int across, int down, int width,
                                int height);

}  // namespace kit
