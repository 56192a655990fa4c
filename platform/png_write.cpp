#include "platform/png_write.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace kit {
namespace {

// What libpng's callbacks touch; trivially destructible because libpng
// leaves through longjmp.
struct PngWriteJob {
  char message[200];
};

[[noreturn]] void WriteError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngWriteJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", message ? message : "error");
  png_longjmp(png, 1);
}

void WriteWarning(png_structp, png_const_charp) {}

bool WriteRows(png_structp png, png_infop info, std::FILE* file, int width, int height,
               const std::uint32_t* pixels, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The headless host writes many frames of flat colour: fast compression
  // already makes them small.
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* from = pixels + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      row[3 * x + 0] = static_cast<png_byte>(from[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(from[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(from[x]);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool WritePngFile(const std::string& path, int width, int height, const std::uint32_t* pixels,
                  std::string* reason) {
  // PNG's own limit on a side is 2^31 - 1; ours is what a row buffer can hold.
  if (width <= 0 || height <= 0 || pixels == nullptr || width > (1 << 24)) {
    *reason = "no picture to write";
    return false;
  }
  std::vector<png_byte> row;
  try {
    row.resize(static_cast<std::size_t>(width) * 3);
  } catch (const std::bad_alloc&) {
    *reason = "out of memory";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *reason = std::strerror(errno);
    return false;
  }
  PngWriteJob job{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, WriteError, WriteWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png == nullptr || info == nullptr) {
    *reason = "out of memory";
  } else if (WriteRows(png, info, file, width, height, pixels, row.data())) {
    ok = true;
  } else {
    *reason = std::string("PNG: ") + job.message;
  }
  png_destroy_write_struct(&png, &info);
  // Buffered bytes reach the disk only here: a full disk shows up now.
  if (std::fclose(file) != 0 && ok) {
    *reason = std::strerror(errno);
    ok = false;
  }
  // A half-written frame must not pass for a whole one; but only a plain file
  // of ours is removed, never a device or whatever else the path named.
  struct stat written {};
  if (!ok && ::stat(path.c_str(), &written) == 0 && S_ISREG(written.st_mode))
    std::remove(path.c_str());
  return ok;
}

}  // namespace kit
