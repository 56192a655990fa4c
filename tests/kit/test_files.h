// Fixtures the kit's tests make for themselves: a scratch directory and small
// encoders for every file kind the decoders read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace kittest {

// Names parameterised cases after their table row's name field.
struct CaseName {
  template <typename Info>
  std::string operator()(const Info& row) const {
    return row.param.name;
  }
};

using Bytes = std::vector<std::uint8_t>;

// A fresh directory, removed with its contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  // Writes the bytes to a file of that name and returns its path.
  std::string Write(const std::string& name, const Bytes& bytes) const;

 private:
  std::string root_;
};

// A picture whose every pixel is colour(x, y).
template <typename ColourAt>
kit::Picture MakePicture(int width, int height, ColourAt colour) {
  kit::Picture picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.pixels.push_back(colour(x, y));
  }
  return picture;
}

// BMP of 8 (palette of the picture's colours, at most 256), 24 or 32 bits a
// pixel; rows bottom-up as usual, or top-down (negative height).
Bytes BmpBytes(const kit::Picture& picture, int bitsPerPixel, bool topDown = false);

// A PNG of raw rows: each row already packed as the colour type and depth ask.
struct PngImage {
  int width = 0;
  int height = 0;
  int colourType = 0;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<Bytes> rows;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB, for palette pictures
  Bytes transparency;                  // tRNS: alpha per palette entry
  int transparentGrey = -1;            // tRNS of a grey picture: the grey level shown as clear
};
Bytes PngBytes(const PngImage& image);

// A baseline (or progressive) JPEG, colour at full chroma resolution or grey.
Bytes JpegBytes(const kit::Picture& picture, int quality, bool grey, bool progressive);

// A RIFF WAVE file of PCM samples, already in the file's sample layout.
Bytes WavBytes(int bitsPerSample, int channels, int rate, const Bytes& samples);

}  // namespace kittest
