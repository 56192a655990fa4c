// The software back buffer and the picture draws into it. Both hosts draw
// through this code, so the headless host's frames are what the window shows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture.h"

namespace kit {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct BackBuffer {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight, 0);
};

void ClearBuffer(BackBuffer& buffer);

// The whole picture at its own size, its top-left pixel at (x, y), clipped.
void DrawPictureAt(BackBuffer& buffer, const Picture& picture, int x, int y, bool transparent);

// The whole picture scaled to fill exactly x1 <= x < x2, y1 <= y < y2, one
// source pixel per target pixel; a reversed edge pair mirrors that axis.
void DrawPictureStretched(BackBuffer& buffer, const Picture& picture, int x1, int y1, int x2,
                          int y2, bool transparent);

}  // namespace kit
