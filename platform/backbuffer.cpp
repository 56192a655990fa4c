#include "platform/backbuffer.h"
#include <algorithm>
namespace kit {
void ClearBuffer(BackBuffer& b) { std::fill(b.pixels.begin(), b.pixels.end(), 0u); }
void DrawPictureAt(BackBuffer&, const Picture&, int, int, bool) {}
void DrawPictureStretched(BackBuffer&, const Picture&, int, int, int, int, bool) {}
}  // namespace kit
