/*
 * Builds test fixtures in memory: BMP and WAVE files are laid out byte by byte, while PNG and JPEG
 * go through libpng and libjpeg. The encoders share no state and return their bytes by value,
 * which a test hands straight to a decoder or saves through a scratch directory that lasts as long
 * as its object. The two hand-made formats share small little-endian writers, so the order of
 * those calls is the file layout. Failures that are checked here are thrown as std::runtime_error.
 */
#include "tests/kit/test_files.h"

#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include <jpeglib.h>

namespace kittest {
namespace {

// Low byte first, and bits above the sixteenth are dropped: 0x1234 becomes 34 12.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

void PutTag(Bytes& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

// mkdtemp overwrites the X's in place with a unique suffix, so the pattern must be a writable
// string and holds the real path afterwards.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kit_tests.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TempDir::Write(const std::string& name, const Bytes& bytes) const {
  const std::string path = Path(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Catches a failed open too, since the stream then stays in its failed state through the write.
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

Bytes BmpBytes(const kit::Picture& picture, int bitsPerPixel, bool topDown) {
  std::map<std::uint32_t, int> paletteIndex;
  std::vector<std::uint32_t> palette;
  if (bitsPerPixel == 8) {
    for (std::uint32_t p : picture.pixels) {
      // emplace succeeds for the first sight of a value, so palette and index grow together:
      // pixels A, B, A give indices 0, 1, 0. The whole 32-bit value is the key, so pixels
      // differing just in the top byte take separate entries.
      if (paletteIndex.emplace(p, static_cast<int>(palette.size())).second) palette.push_back(p);
    }
    if (palette.size() > 256) throw std::runtime_error("too many colours for an 8-bit BMP");
  }
  const int bytesPerPixel = bitsPerPixel / 8;
  // BMP rows are padded to a multiple of four bytes: three pixels at 24 bits are 9 bytes, stored
  // as 12.
  const std::uint32_t rowBytes = (picture.width * bytesPerPixel + 3) / 4 * 4;
  const std::uint32_t pixelOffset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
  const std::uint32_t fileSize = pixelOffset + rowBytes * picture.height;

  Bytes out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, fileSize);
  Put32(out, 0);
  Put32(out, pixelOffset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(picture.width));
  // A negative height, stored in two's complement, marks the rows as top-down; the row loop below
  // must use the same order.
  Put32(out, static_cast<std::uint32_t>(topDown ? -picture.height : picture.height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
  Put32(out, 0);  // no compression
  Put32(out, rowBytes * picture.height);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, static_cast<std::uint32_t>(palette.size()));
  Put32(out, 0);
  for (std::uint32_t colour : palette) Put32(out, colour);  // B, G, R, 0 in file order
  for (int row = 0; row < picture.height; ++row) {
    // Bottom-up, a picture of height 3 is written as y = 2, 1, 0.
    const int y = topDown ? row : picture.height - 1 - row;
    const std::size_t start = out.size();
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.At(x, y);
      if (bitsPerPixel == 8) {
        out.push_back(static_cast<std::uint8_t>(paletteIndex[p]));
      } else {
        out.push_back(static_cast<std::uint8_t>(p));
        out.push_back(static_cast<std::uint8_t>(p >> 8));
        out.push_back(static_cast<std::uint8_t>(p >> 16));
        if (bitsPerPixel == 32) out.push_back(0xff);
      }
    }
    out.resize(start + rowBytes, 0);
  }
  return out;
}

namespace {

// libpng delivers the file in pieces; the io pointer is the Bytes object registered with
// png_set_write_fn.
void CollectPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Passing null instead would make libpng fall back to a flush that treats the io pointer as a
// FILE.
void NoFlush(png_structp) {}

}  // namespace

Bytes PngBytes(const PngImage& image) {
  // Everything with a destructor exists before setjmp: a longjmp back to it
  // must not skip one.
  Bytes out;
  std::vector<png_color> palette;
  for (std::uint32_t c : image.palette) {
    palette.push_back(png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                                static_cast<png_byte>(c)});
  }
  std::vector<png_bytep> rows;
  // libpng wants non-const row pointers even for writing. They point into the caller's image,
  // which must stay alive until the write ends.
  for (const Bytes& row : image.rows) rows.push_back(const_cast<png_bytep>(row.data()));

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so the cleanup and the throw cover the libpng
  // calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the fixture");
  }
  png_set_write_fn(png, &out, CollectPng, NoFlush);
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!image.transparency.empty()) {
    png_set_tRNS(png, info, image.transparency.data(), static_cast<int>(image.transparency.size()),
                 nullptr);
  }
  // Zero is a valid key, making black transparent, so -1 has to stand for none.
  if (image.transparentGrey >= 0) {
    png_color_16 key{};
    key.gray = static_cast<png_uint_16>(image.transparentGrey);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes JpegBytes(const kit::Picture& picture, int quality, bool grey, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; quality, sampling and progression
  // come after, or they would be overwritten.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (!grey) {
    for (int c = 0; c < 3; ++c) {
      // By default libjpeg halves the chroma resolution; factors of 1 for all three components
      // keep it full.
      info.comp_info[c].h_samp_factor = 1;
      info.comp_info[c].v_samp_factor = 1;
    }
  }
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // Sized for RGB; a grey row fills just the first third.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.At(x, y);
      if (grey) {
        row[x] = static_cast<JSAMPLE>(p & 0xff);
      } else {
        row[3 * x + 0] = static_cast<JSAMPLE>(p >> 16);
        row[3 * x + 1] = static_cast<JSAMPLE>(p >> 8);
        row[3 * x + 2] = static_cast<JSAMPLE>(p);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // Buffer and size are final only after jpeg_finish_compress, as the library may reallocate while
  // it grows. Destroying the compressor doesn't free the buffer, so that is done by hand.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// The header is a fixed 44 bytes, and tests patch it by offset: WAVE at 8, the encoding at 20, the
// channel count at 22. Arguments aren't checked, so impossible rates and channel counts can be
// written on purpose.
Bytes WavBytes(int bitsPerSample, int channels, int rate, const Bytes& samples) {
  Bytes out;
  const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels * bitsPerSample / 8);
  PutTag(out, "RIFF");
  // Counts what follows this field: 400 sample bytes give 436 here and a file of 444.
  Put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + samples.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<std::uint32_t>(channels));
  Put32(out, static_cast<std::uint32_t>(rate));
  // Bytes a second: 16-bit stereo at 44100 Hz gives 44100 * 4 = 176400. The arithmetic is
  // unsigned, so a rate of -1 wraps instead of overflowing.
  Put32(out, static_cast<std::uint32_t>(rate) * blockAlign);
  Put16(out, blockAlign);
  Put16(out, static_cast<std::uint32_t>(bitsPerSample));
  PutTag(out, "data");
  Put32(out, static_cast<std::uint32_t>(samples.size()));
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

}  // namespace kittest
