// The match on screen: field, score panel, ball, paddles, blocks, banner.
#include "game/game.h"
#include "platform/kit.h"

namespace {

// Only the top-left corner is converted, by truncating division (so -15
// gives -1); the far corner is that pixel plus the object's size.
void DrawFieldObject(std::int32_t x, std::int32_t y, int widthPx, int heightPx, int picture) {
  const int px = x / 10;
  const int py = y / 10;
  DrawGraphStretched(px, py, px + widthPx, py + heightPx, picture, kTrans);
}

// The digits of value, units first at the right, the leading digit last at
// (x, y); digit k from the right is drawn by draw(left edge, digit).
template <typename DrawDigit>
void WalkDigits(int value, int x, DrawDigit draw) {
  int n = 0;
  int limit = 10;
  while (value >= limit) {
    limit = limit * 10;
    n = n + 1;
  }
  int px = x + 80 * n;
  for (int k = 0; k <= n; ++k) {
    draw(px, value % 10);
    value = value / 10;
    px = px - 80;
  }
}

}  // namespace

void DrawNumber(int value, int x, int y) {
  WalkDigits(value, x, [y](int px, int digit) { DrawGraphAt(px, y, ImgDigits[digit], kTrans); });
}

// Only the left edge moves with the digit's place; the other three stay
// those of the box. A second digit's box therefore starts 80 pixels right of
// the first's and, in a box narrower than 80, ends left of where it starts,
// which draws that digit mirrored. The settings screen never shows two digits.
void DrawNumberInBox(int value, int x1, int y1, int x2, int y2) {
  WalkDigits(value, x1, [=](int left, int digit) {
    DrawGraphStretched(left, y1, x2, y2, ImgDigits[digit], kTrans);
  });
}

void DrawMatchPicture(const MainState& g) {
  if (g.atTitle != 0) return;
  DrawGraphStretched(0, 0, 640, 480, ImgMatchBack, kTrans);
  DrawGraphStretched(490, 5, 640, 80, ImgLabel1P, kTrans);
  DrawGraphStretched(490, 245, 640, 320, ImgLabel2P, kTrans);
  if (g.pointsTop < 10) DrawGraphStretched(560, 160, 640, 235, ImgPointsSuffix, kTrans);
  if (g.pointsBottom < 10) DrawGraphStretched(560, 400, 640, 475, ImgPointsSuffix, kTrans);
  DrawNumber(g.pointsTop, 485, 80);
  DrawNumber(g.pointsBottom, 485, 320);
  DrawFieldObject(g.ballX, g.ballY, 16, 16, ImgBall);
  DrawFieldObject(g.bottomX, g.bottomY, 48, 16, ImgPaddleBottom);
  DrawFieldObject(g.topX, g.topY, 48, 16, ImgPaddleTop);
  // The blocks of every stage, parked ones too: they lie beyond the screen.
  for (const StageRecord& record : StageTable) {
    for (std::int32_t i = 1; i <= record.blockCount; ++i) {
      DrawFieldObject(record.blockX[i], record.blockY[i], 16, 16, record.blockImage);
    }
  }
  if (g.pointsTop == 10 || g.pointsBottom == 10) DrawGraphAt(0, 160, ImgOneMore, kTrans);
}
