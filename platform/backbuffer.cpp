#include "platform/backbuffer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kit {
namespace {

constexpr std::size_t kRowPixels = kScreenWidth;

// memcpy in pieces of at most 2 KiB. For larger copies glibc uses `rep
// movsb`, which AMD Zen processors run up to ten times slower when the target
// lies a few bytes ahead of the source within a page (as a picture's rows and
// the back buffer's may); for smaller ones it uses vector moves, fast at any
// alignment. A 640-pixel row is thus two calls.
void CopyPixels(std::uint32_t* target, const std::uint32_t* source, int count) {
  constexpr int kPiece = 512;
  for (int done = 0; done < count; done += kPiece) {
    std::memcpy(target + done, source + done,
                static_cast<std::size_t>(std::min(kPiece, count - done)) * sizeof *target);
  }
}

// Four pixels at a time (SSE2, NEON or whatever the compiler has): the
// compiler does not vectorise the plain loop at -O2, and its branch costs a
// misprediction at every edge between key and picture.
using FourPixels = std::uint32_t __attribute__((vector_size(16)));

// The copy with the colour key: exact black leaves the target as it was.
void CopyPixelsKeyed(std::uint32_t* target, const std::uint32_t* source, int count) {
  const FourPixels colour = {0xffffffu, 0xffffffu, 0xffffffu, 0xffffffu};
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    FourPixels from;
    FourPixels to;
    std::memcpy(&from, source + i, sizeof from);
    std::memcpy(&to, target + i, sizeof to);
    const auto black = reinterpret_cast<FourPixels>((from & colour) == 0);
    to = (to & black) | (from & ~black);
    std::memcpy(target + i, &to, sizeof to);
  }
  for (; i < count; ++i) {
    if ((source[i] & 0xffffffu) != 0) target[i] = source[i];
  }
}

// One draw, natural-size or stretched. Box edges are 64-bit: the game's
// coordinates are ints, and a picture's far edge (x + width) or a box's size
// (x2 - x1) can lie outside the int range.
//
// Each target pixel at offset o from the box's start edge takes source pixel
// floor(o * sourceSize / boxSize). For a reversed edge pair the start edge is
// the one given first, so the offsets run the other way and the picture comes
// out mirrored. Only the box's visible pixels are ever visited.
void Draw(BackBuffer& buffer, const Picture& picture, std::int64_t x1, std::int64_t y1,
          std::int64_t x2, std::int64_t y2, bool transparent) {
  const std::int64_t sourceWidth = picture.width;
  const std::int64_t sourceHeight = picture.height;
  if (sourceWidth <= 0 || sourceHeight <= 0 ||
      picture.pixels.size() < static_cast<std::size_t>(sourceWidth * sourceHeight)) {
    return;
  }
  const bool mirrorX = x2 < x1;
  const bool mirrorY = y2 < y1;
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t boxWidth = std::max(x1, x2) - left;
  const std::int64_t boxHeight = std::max(y1, y2) - top;
  if (boxWidth == 0 || boxHeight == 0) return;

  const std::int64_t visibleLeft = std::max<std::int64_t>(left, 0);
  const std::int64_t visibleRight = std::min<std::int64_t>(left + boxWidth, kScreenWidth);
  const std::int64_t visibleTop = std::max<std::int64_t>(top, 0);
  const std::int64_t visibleBottom = std::min<std::int64_t>(top + boxHeight, kScreenHeight);
  if (visibleLeft >= visibleRight || visibleTop >= visibleBottom) return;
  const int visibleWidth = static_cast<int>(visibleRight - visibleLeft);

  // Offsets stay below 2^33 and a source side below 2^27 (kMaxPicturePixels;
  // a hand-made picture would need gigabytes to come near 2^30), so the
  // products fit in 64 bits.
  std::array<std::uint32_t, kScreenWidth> columns;
  for (int i = 0; i < visibleWidth; ++i) {
    std::int64_t offset = visibleLeft + i - left;
    if (mirrorX) offset = boxWidth - 1 - offset;
    columns[i] = static_cast<std::uint32_t>(offset * sourceWidth / boxWidth);
  }
  // A box of the picture's own width maps columns one to one: plain copies.
  const bool sameColumns = !mirrorX && boxWidth == sourceWidth;

  // For keyed stretches: the current source row, already stretched, so that
  // the rows an enlargement repeats are gathered only once.
  std::array<std::uint32_t, kScreenWidth> stretchedRow;
  std::int64_t previousSourceRow = -1;
  for (std::int64_t y = visibleTop; y < visibleBottom; ++y) {
    std::int64_t offset = y - top;
    if (mirrorY) offset = boxHeight - 1 - offset;
    const std::int64_t sourceRow = offset * sourceHeight / boxHeight;
    std::uint32_t* target = buffer.pixels.data() + static_cast<std::size_t>(y) * kRowPixels +
                            static_cast<std::size_t>(visibleLeft);
    const std::uint32_t* source =
        picture.pixels.data() + static_cast<std::size_t>(sourceRow * sourceWidth);
    const bool repeatedRow = sourceRow == previousSourceRow;
    previousSourceRow = sourceRow;

    if (sameColumns) {
      if (transparent) {
        CopyPixelsKeyed(target, source + columns[0], visibleWidth);
      } else {
        CopyPixels(target, source + columns[0], visibleWidth);
      }
    } else if (!transparent) {
      if (repeatedRow) {
        CopyPixels(target, target - kRowPixels, visibleWidth);  // the row just drawn
      } else {
        for (int i = 0; i < visibleWidth; ++i) target[i] = source[columns[i]];
      }
    } else {
      if (!repeatedRow) {
        for (int i = 0; i < visibleWidth; ++i) stretchedRow[i] = source[columns[i]];
      }
      CopyPixelsKeyed(target, stretchedRow.data(), visibleWidth);
    }
  }
}

}  // namespace

void ClearBuffer(BackBuffer& buffer) { std::fill(buffer.pixels.begin(), buffer.pixels.end(), 0u); }

void DrawPictureAt(BackBuffer& buffer, const Picture& picture, int x, int y, bool transparent) {
  Draw(buffer, picture, x, y, std::int64_t{x} + picture.width, std::int64_t{y} + picture.height,
       transparent);
}

void DrawPictureStretched(BackBuffer& buffer, const Picture& picture, int x1, int y1, int x2,
                          int y2, bool transparent) {
  Draw(buffer, picture, x1, y1, x2, y2, transparent);
}

}  // namespace kit
