// The picture decoders. Every way out of a decoder is a DecodeResult: the
// libraries' own error paths (libpng's and libjpeg's longjmp, SDL's error
// string) are caught here, and every picture's size is checked against
// kMaxPicturePixels before anything of that size is allocated.
#include "platform/picture.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/file_bytes.h"

namespace kit {
namespace {

// A 32-bit BMP at the largest size we accept is 256 MiB; nothing we could
// decode is larger than this.
constexpr std::uint64_t kMaxPictureFileBytes = 1ull << 30;

DecodeResult Bad(std::string reason) {
  DecodeResult result;
  result.status = DecodeStatus::kBad;
  result.reason = std::move(reason);
  return result;
}

std::string TooLargeReason(std::uint64_t width, std::uint64_t height) {
  return "picture too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
}

// Width and height as the file claims them, before anything is allocated.
// Both are below 2^32, so the product cannot wrap.
bool ExceedsLimit(std::uint64_t width, std::uint64_t height) {
  return width * height > kMaxPicturePixels;
}

// Sizes the picture; an allocation failure becomes a reason, not an exception.
bool Allocate(Picture* picture, int width, int height, std::string* reason) {
  try {
    picture->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    *reason = "out of memory";
    return false;
  }
  picture->width = width;
  picture->height = height;
  return true;
}

void DropHighByte(Picture* picture) {
  for (std::uint32_t& p : picture->pixels) p &= 0xffffffu;
}

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

//------------------------------------------------------------------------------
// BMP, through SDL's reader
//------------------------------------------------------------------------------

// SDL allocates its surface from the header's size before it reads a single
// pixel, so the header is checked here first: the size against our limit and,
// for uncompressed pixels, against the bytes actually present.
bool CheckBmpHeader(const std::uint8_t* data, std::size_t size, std::string* reason) {
  constexpr std::size_t kFileHeader = 14;
  if (size < kFileHeader + 12) {
    *reason = "truncated BMP header";
    return false;
  }
  const std::uint32_t infoSize = Le32(data + kFileHeader);
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  if (infoSize == 12) {
    width = Le16(data + 18);
    height = Le16(data + 20);
    bitsPerPixel = Le16(data + 24);
  } else if (infoSize >= 40) {
    if (size < kFileHeader + 40) {
      *reason = "truncated BMP header";
      return false;
    }
    width = static_cast<std::int32_t>(Le32(data + 18));
    height = static_cast<std::int32_t>(Le32(data + 22));  // negative: rows stored top-down
    bitsPerPixel = Le16(data + 28);
    compression = Le32(data + 30);
  } else {
    *reason = "unsupported BMP header";
    return false;
  }
  if (height < 0) height = -height;
  if (width <= 0 || height == 0) {
    *reason = "BMP has no width or height";
    return false;
  }
  if (ExceedsLimit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
    *reason = TooLargeReason(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    return false;
  }
  // Run-length pixels may be far fewer bytes than the picture; only plain rows
  // have a size known in advance.
  const bool plainRows =
      compression == 0 && (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ||
                           bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32);
  if (plainRows) {
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    const std::uint64_t offset = Le32(data + 10);
    if (offset > size || size - offset < rowBytes * static_cast<std::uint64_t>(height)) {
      *reason = "truncated BMP data";
      return false;
    }
  }
  return true;
}

DecodeResult DecodeBmp(const std::uint8_t* data, std::size_t size) {
  std::string reason;
  if (!CheckBmpHeader(data, size, &reason)) return Bad(reason);
  if (size > static_cast<std::size_t>(INT_MAX)) return Bad("file too large");

  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (stream == nullptr) return Bad(std::string("BMP: ") + SDL_GetError());
  SDL_Surface* loaded = SDL_LoadBMP_RW(stream, 1);
  if (loaded == nullptr) return Bad(std::string("BMP: ") + SDL_GetError());

  DecodeResult result;
  const int width = loaded->w;
  const int height = loaded->h;
  if (width <= 0 || height <= 0 ||
      ExceedsLimit(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
    SDL_FreeSurface(loaded);
    return Bad("BMP has an unusable size");
  }
  if (!Allocate(&result.picture, width, height, &reason)) {
    SDL_FreeSurface(loaded);
    return Bad(reason);
  }
  // One blit converts any depth SDL read (palettes, 16-bit masks, 32-bit with
  // alpha) straight into our pixels. No blending: alpha is dropped, not
  // composited, as for PNG.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(
      result.picture.pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
  bool converted = false;
  if (target != nullptr) {
    SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_NONE);
    SDL_SetColorKey(loaded, SDL_FALSE, 0);
    converted = SDL_BlitSurface(loaded, nullptr, target, nullptr) == 0;
  }
  if (!converted) reason = std::string("BMP: ") + SDL_GetError();
  SDL_FreeSurface(target);
  SDL_FreeSurface(loaded);
  if (!converted) return Bad(reason);
  DropHighByte(&result.picture);
  result.status = DecodeStatus::kOk;
  return result;
}

//------------------------------------------------------------------------------
// PNG, through libpng
//------------------------------------------------------------------------------

// Everything libpng's callbacks touch. Trivially destructible: libpng leaves
// through longjmp, which must not skip a destructor.
struct PngJob {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
  bool truncated;
  char message[200];
};

[[noreturn]] void PngError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", message ? message : "error");
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}  // a picture that decodes is good enough

void PngRead(png_structp png, png_bytep out, std::size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (length > job->size - job->position) {
    job->truncated = true;
    png_error(png, "truncated PNG data");
  }
  std::memcpy(out, job->data + job->position, length);
  job->position += length;
}

bool PngReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  return true;
}

bool PngReadPixels(png_structp png, png_infop info, std::uint32_t* pixels, png_uint_32 width,
                   png_uint_32 height) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Every colour type to 8-bit RGB; transparency (alpha, or tRNS which the
  // palette expansion turns into alpha) is dropped rather than composited.
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_gray_to_rgb(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  // A zero fourth byte makes each row exactly our 0x00RRGGBB words in memory,
  // so rows (and interlace passes) decode in place.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
    png_error(png, "unexpected PNG row layout");
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width),
                   nullptr);
    }
  }
  return true;
}

std::string PngReason(const PngJob& job) {
  if (job.truncated) return "truncated PNG data";
  return std::string("PNG: ") + job.message;
}

DecodeResult DecodePng(const std::uint8_t* data, std::size_t size) {
  PngJob job{data, size, 0, false, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, PngError, PngWarning);
  if (png == nullptr) return Bad("out of memory");
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Bad("out of memory");
  }
  png_set_read_fn(png, &job, PngRead);
#ifdef VELLUMBA_FUZZ_PNG_WITHOUT_CHECKSUMS
  // The fuzz target's build only: a changed header would stop at its
  // checksum, and no size or pixel format but the seeds' would ever be tried.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif

  DecodeResult result;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::string reason;
  if (!PngReadHeader(png, info, &width, &height)) {
    reason = PngReason(job);
  } else if (width == 0 || height == 0) {
    reason = "PNG has no width or height";
  } else if (ExceedsLimit(width, height)) {
    reason = TooLargeReason(width, height);
  } else if (Allocate(&result.picture, static_cast<int>(width), static_cast<int>(height),
                      &reason)) {
    if (PngReadPixels(png, info, result.picture.pixels.data(), width, height)) {
      result.status = DecodeStatus::kOk;
    } else {
      reason = PngReason(job);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (result.status != DecodeStatus::kOk) return Bad(reason);
  DropHighByte(&result.picture);
  return result;
}

//------------------------------------------------------------------------------
// JPEG, through libjpeg
//------------------------------------------------------------------------------

// A progressive file may hold any number of scans, each a pass over the whole
// picture; this many is far beyond any real encoder and still quick.
constexpr int kMaxJpegScans = 500;

struct JpegErrors {
  jpeg_error_mgr manager;  // first: libjpeg hands us a pointer to it
  std::jmp_buf jump;
  bool reachedEnd;   // the decoder asked for bytes beyond the file
  bool damagedData;  // the entropy-coded data ran short or held garbage
  char message[JMSG_LENGTH_MAX];
};

struct JpegSource {
  jpeg_source_mgr manager;  // first, as above
  JpegErrors* errors;
};

JpegErrors* ErrorsOf(j_common_ptr info) { return reinterpret_cast<JpegErrors*>(info->err); }

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
  JpegErrors* errors = ErrorsOf(info);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Nothing is ever printed; warnings that mean missing or garbled pixel data
// are remembered so that such a file is refused.
void JpegEmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  JpegErrors* errors = ErrorsOf(info);
  ++errors->manager.num_warnings;
  switch (errors->manager.msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      errors->damagedData = true;
      break;
    default:
      break;
  }
}

void JpegOutputMessage(j_common_ptr) {}

void JpegInitSource(j_decompress_ptr) {}
void JpegTermSource(j_decompress_ptr) {}

// The whole file is in the buffer from the start, so being asked for more
// means the file has ended. Like libjpeg's own memory source we then supply an
// end-of-image marker: a file missing only its last marker still decodes,
// while one cut short in its pixel data shows up as damaged data.
boolean JpegFillInput(j_decompress_ptr info) {
  static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
  reinterpret_cast<JpegSource*>(info->src)->errors->reachedEnd = true;
  info->src->next_input_byte = kEndOfImage;
  info->src->bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

void JpegSkipInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = info->src;
  if (static_cast<unsigned long>(count) > source->bytes_in_buffer) {
    JpegFillInput(info);  // skipping past the end leaves only the end marker
    return;
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void JpegProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans) {
    JpegErrors* errors = ErrorsOf(info);
    std::snprintf(errors->message, sizeof errors->message, "too many JPEG scans");
    std::longjmp(errors->jump, 1);
  }
}

bool JpegReadHeader(jpeg_decompress_struct* info, JpegErrors* errors, JpegSource* source,
                    jpeg_progress_mgr* progress) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(info);
  info->src = &source->manager;
  info->progress = progress;
  jpeg_read_header(info, TRUE);
  return true;
}

bool JpegReadPixels(jpeg_decompress_struct* info, JpegErrors* errors, std::uint32_t* pixels) {
  if (setjmp(errors->jump)) return false;
  // Four bytes a pixel in the order of our words in memory, so scanlines
  // decode in place; libjpeg converts grey and YCbCr alike.
  info->out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
  jpeg_start_decompress(info);
  if (info->output_components != 4) {
    std::snprintf(errors->message, sizeof errors->message, "unexpected JPEG pixel layout");
    return false;
  }
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(
        pixels + static_cast<std::size_t>(info->output_scanline) * info->output_width);
    jpeg_read_scanlines(info, &row, 1);
  }
  return true;
}

DecodeResult DecodeJpeg(const std::uint8_t* data, std::size_t size) {
  JpegErrors errors{};
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegErrorExit;
  errors.manager.emit_message = JpegEmitMessage;
  errors.manager.output_message = JpegOutputMessage;

  JpegSource source{};
  source.errors = &errors;
  source.manager.next_input_byte = data;
  source.manager.bytes_in_buffer = size;
  source.manager.init_source = JpegInitSource;
  source.manager.fill_input_buffer = JpegFillInput;
  source.manager.skip_input_data = JpegSkipInput;
  source.manager.resync_to_restart = jpeg_resync_to_restart;
  source.manager.term_source = JpegTermSource;

  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegProgress;

  DecodeResult result;
  std::string reason;
  bool failed = !JpegReadHeader(&info, &errors, &source, &progress);
  if (!failed) {
    const std::uint64_t width = info.image_width;
    const std::uint64_t height = info.image_height;
    if (width == 0 || height == 0) {
      reason = "JPEG has no width or height";
    } else if (ExceedsLimit(width, height)) {
      reason = TooLargeReason(width, height);
    } else if (Allocate(&result.picture, static_cast<int>(width), static_cast<int>(height),
                        &reason)) {
      failed = !JpegReadPixels(&info, &errors, result.picture.pixels.data());
      if (!failed && errors.damagedData) {
        reason = errors.reachedEnd ? "truncated JPEG data" : "corrupt JPEG data";
      } else if (!failed) {
        result.status = DecodeStatus::kOk;
      }
    }
  }
  if (failed) {
    if (errors.manager.msg_code == JERR_NO_SOI) {
      // Neither BMP nor PNG and not JPEG either: a file of some other kind.
      reason = "not a BMP, PNG or JPEG picture";
    } else if (errors.reachedEnd) {
      reason = "truncated JPEG data";
    } else {
      reason = std::string("JPEG: ") + errors.message;
    }
  }
  jpeg_destroy_decompress(&info);
  if (result.status != DecodeStatus::kOk) return Bad(reason);
  DropHighByte(&result.picture);
  return result;
}

bool LooksLikePng(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A file shorter than the signature but starting like it is a cut-off PNG.
  return std::memcmp(data, kSignature, std::min<std::size_t>(size, sizeof kSignature)) == 0;
}

}  // namespace

DecodeResult DecodePictureBytes(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0) return Bad("empty file");
  try {
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size);
    if (LooksLikePng(data, size)) return DecodePng(data, size);
    return DecodeJpeg(data, size);
  } catch (const std::bad_alloc&) {
    return Bad("out of memory");
  }
}

DecodeResult DecodePictureFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string reason;
  switch (ReadWholeFile(path, kMaxPictureFileBytes, &bytes, &reason)) {
    case FileReadStatus::kMissing: {
      DecodeResult result;
      result.status = DecodeStatus::kMissing;
      result.reason = "no such file";
      return result;
    }
    case FileReadStatus::kBad:
      return Bad(reason);
    case FileReadStatus::kOk:
      break;
  }
  return DecodePictureBytes(bytes.data(), bytes.size());
}

Picture CropPicture(const Picture& source, int x, int y, int width, int height) {
  Picture piece;
  if (width <= 0 || height <= 0) return piece;
  piece.width = width;
  piece.height = height;
  piece.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // Callers keep the piece inside the source; anything outside stays black
  // rather than being read from beyond the picture.
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + width, source.width));
  const int y1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + height, source.height));
  for (int row = y0; row < y1; ++row) {
    if (x0 >= x1) break;
    const std::uint32_t* from = source.pixels.data() + static_cast<std::size_t>(row) * source.width;
    std::uint32_t* to = piece.pixels.data() + static_cast<std::size_t>(row - y) * width;
    std::copy(from + x0, from + x1, to + (x0 - x));
  }
  return piece;
}

std::vector<Picture> CutPicture(const Picture& whole, int count, int across, int down, int width,
                                int height) {
  std::vector<Picture> pieces;
  // In 64 bits: the products of ints may pass INT_MAX.
  const bool fits = count > 0 && across > 0 && down > 0 && width > 0 && height > 0 &&
                    std::int64_t{across} * down >= count &&
                    std::int64_t{across} * width <= whole.width &&
                    std::int64_t{down} * height <= whole.height;
  if (!fits) return pieces;
  pieces.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    pieces.push_back(
        CropPicture(whole, (i % across) * width, (i / across) * height, width, height));
  }
  return pieces;
}

}  // namespace kit
