// The stage table and the block layouts of the eight stages.
#include <cmath>

#include "game/game.h"

StageRecord StageTable[kStageCount];
std::int32_t CurrentStage;

namespace {

StageRecord& Current() { return StageTable[CurrentStage - 1]; }

void LayoutStage2() {
  PlaceBlockRun(StageTable, 960, 1600, 960, 0, 1, 4);
  PlaceBlockRun(StageTable, 960, 3200, 960, 0, 5, Current().blockCount);
}

void LayoutStage3() {
  PlaceBlockRun(StageTable, 960, 960, 2880, 0, 1, 2);
  PlaceBlockRun(StageTable, 1920, 1920, 960, 0, 3, 4);
  PlaceBlockRun(StageTable, 1920, 2880, 960, 0, 5, 6);
  PlaceBlockRun(StageTable, 960, 3840, 2880, 0, 7, Current().blockCount);
}

void LayoutStage4() {
  PlaceBlockRun(StageTable, 500, 1120, 0, 640, 1, 4);
  PlaceBlockRun(StageTable, 1400, 1280, 0, 640, 5, 8);
  PlaceBlockRun(StageTable, 3240, 1440, 0, 640, 9, 12);
  PlaceBlockRun(StageTable, 4140, 1600, 0, 640, 13, Current().blockCount);
}

// Four hollow squares of twelve, each written as top row, left side, right
// side, bottom row.
void LayoutStage5() {
  PlaceBlockRun(StageTable, 1040, 1790, 160, 0, 1, 4);
  PlaceBlockRun(StageTable, 1040, 1950, 0, 160, 5, 6);
  PlaceBlockRun(StageTable, 1520, 1950, 0, 160, 7, 8);
  PlaceBlockRun(StageTable, 1040, 2270, 160, 0, 9, 12);
  PlaceBlockRun(StageTable, 3440, 1790, 160, 0, 13, 16);
  PlaceBlockRun(StageTable, 3440, 1950, 0, 160, 17, 18);
  PlaceBlockRun(StageTable, 3920, 1950, 0, 160, 19, 20);
  PlaceBlockRun(StageTable, 3440, 2270, 160, 0, 21, 24);
  PlaceBlockRun(StageTable, 1040, 2690, 160, 0, 25, 28);
  PlaceBlockRun(StageTable, 1040, 2850, 0, 160, 29, 30);
  PlaceBlockRun(StageTable, 1520, 2850, 0, 160, 31, 32);
  PlaceBlockRun(StageTable, 1040, 3170, 160, 0, 33, 36);
  PlaceBlockRun(StageTable, 3440, 2690, 160, 0, 37, 40);
  PlaceBlockRun(StageTable, 3440, 2850, 0, 160, 41, 42);
  PlaceBlockRun(StageTable, 3920, 2850, 0, 160, 43, 44);
  PlaceBlockRun(StageTable, 3440, 3170, 160, 0, 45, Current().blockCount);
}

// Stage 2's rows drifting across and up and down at once. The first row's
// block 4 passes the right wall while c is near 1: that is how the stage
// has always moved, and the ball meets it beyond the wall only by a nudge.
void LayoutStage6(double phase) {
  const double s = std::sin(phase * 0.2);
  const double c = std::cos(phase * 0.25);
  PlaceBlockRun(StageTable, Trunc((c + 1.0) * 960.0), Trunc(s * 960.0 + 1600.0), 960, 0, 1, 4);
  PlaceBlockRun(StageTable, Trunc((s + 1.0) * 960.0), Trunc(c * 960.0 + 3200.0), 960, 0, 5,
                Current().blockCount);
}

// Two rings turning in opposite senses. 1.57 and 3.14 are not quite a
// quarter and a half turn: the blocks stand one unit off the axes at phase
// 0 and the ring's gap is not closed. Using pi would move every block.
void LayoutStage7(double phase) {
  const double a = phase * 0.25;
  const double q = std::pow(2.0, 0.5);
  const std::int32_t outer = Trunc(q * 1440.0);
  PlaceBlockOnCircle(StageTable, 2400, 2400, outer, a, 1);
  PlaceBlockOnCircle(StageTable, 2400, 2400, outer, a + 1.57, 2);
  PlaceBlockOnCircle(StageTable, 2400, 2400, outer, a + 3.14, 3);
  PlaceBlockOnCircle(StageTable, 2400, 2400, outer, a - 1.57, 4);
  const double b = phase * -0.25;
  const std::int32_t inner = Trunc(q * 480.0);
  PlaceBlockOnCircle(StageTable, 2400, 2400, inner, b, 5);
  PlaceBlockOnCircle(StageTable, 2400, 2400, inner, 1.57 - a, 6);
  PlaceBlockOnCircle(StageTable, 2400, 2400, inner, 3.14 - a, 7);
  PlaceBlockOnCircle(StageTable, 2400, 2400, inner, b - 1.57, 8);
}

// Stage 4's columns swinging sideways. The first column's angle adds n
// itself where the others add 1.57 n, and the second column starts at 1760,
// not at stage 4's 1280: both are the stage as it plays.
void LayoutStage8(double phase) {
  const double h = phase * 0.5;
  const double hq = h - 1.57;
  for (std::int32_t n = 1; n <= 4; ++n) {
    const std::int32_t base = 1760 + 640 * (n - 1);
    const double nd = n;
    const std::int32_t x1 = Trunc(std::sin(nd + hq) * 300.0 + 500.0);
    PlaceBlockRun(StageTable, x1, base - 640, 0, 0, n, n);
    const double t = nd * 1.57;
    const double v = std::sin(t + h) * 300.0;
    PlaceBlockRun(StageTable, Trunc(v + 1400.0), base, 0, 0, n + 4, n + 4);
    PlaceBlockRun(StageTable, Trunc(v + 3240.0), base - 320, 0, 0, n + 8, n + 8);
    const std::int32_t x4 = Trunc(std::sin(h - t) * 300.0 + 4140.0);
    PlaceBlockRun(StageTable, x4, base - 160, 0, 0, n + 12, n + 12);
  }
}

}  // namespace

void InitStageTable() {
  static const std::int32_t kCounts[kStageCount] = {0, 8, 8, 16, 48, 8, 8, 16};
  for (int s = 0; s < kStageCount; ++s) StageTable[s].blockCount = kCounts[s];
  ParkAllBlocks();
}

// Block i of every stage waits at (6400 i, 4800), beyond the right wall and
// below the screen, where it neither meets the ball nor shows.
void ParkAllBlocks() {
  for (StageRecord& record : StageTable) {
    for (std::int32_t i = 1; i <= record.blockCount; ++i) {
      record.blockX[i] = 6400 * i;
      record.blockY[i] = 4800;
    }
  }
}

void PlaceBlockRun(StageRecord* table, std::int32_t x0, std::int32_t y0, std::int32_t dx,
                   std::int32_t dy, std::int32_t first, std::int32_t last) {
  StageRecord& record = table[CurrentStage - 1];
  for (std::int32_t i = first; i <= last; ++i) {
    record.blockX[i] = x0 + (i - first) * dx;
    record.blockY[i] = y0 + (i - first) * dy;
  }
}

void PlaceBlockOnCircle(StageRecord* table, std::int32_t cx, std::int32_t cy, std::int32_t radius,
                        double angle, std::int32_t index) {
  StageRecord& record = table[CurrentStage - 1];
  record.blockX[index] = Trunc(std::cos(angle) * radius + cx);
  record.blockY[index] = Trunc(std::sin(angle) * radius + cy);
}

void LayoutStageBlocks(const MainState& g) {
  switch (CurrentStage) {
    case 2: LayoutStage2(); break;
    case 3: LayoutStage3(); break;
    case 4: LayoutStage4(); break;
    case 5: LayoutStage5(); break;
    case 6: LayoutStage6(g.phase); break;
    case 7: LayoutStage7(g.phase); break;
    case 8: LayoutStage8(g.phase); break;
    default: break;  // stage 1 has no blocks
  }
}
