// The stage previews, drawn from the game's own block layouts so the picture
// on the stage select always matches the stage that is played.
#include <string>

#include "game/game.h"
#include "tools/mkassets/assets.h"
#include "tools/mkassets/palette.h"

namespace mkassets {

namespace {

constexpr int kPreviewW = 300, kPreviewH = 260;
// The 4800-unit field, scaled to the preview's height and centred across.
constexpr double kScale = static_cast<double>(kPreviewH) / kFieldSize;
constexpr double kFieldLeft = (kPreviewW - kPreviewH) / 2.0;

double PxX(double units) { return kFieldLeft + units * kScale; }
double PxY(double units) { return units * kScale; }

void FillRect(cairo_t* cr, double x, double y, double w, double h, Rgb c, double alpha = 1.0) {
  cairo_rectangle(cr, x, y, w, h);
  SetColour(cr, c, alpha);
  cairo_fill(cr);
}

void DrawField(cairo_t* cr) {
  FillRect(cr, 0, 0, kPreviewW, kPreviewH, kWallDark);
  FillRect(cr, kFieldLeft, 0, kPreviewH, kPreviewH, kField);
  cairo_set_line_width(cr, 1);
  SetColour(cr, kFieldGrid);
  for (int u = 400; u < kFieldSize; u += 400) {
    cairo_move_to(cr, PxX(u), 0);
    cairo_line_to(cr, PxX(u), kPreviewH);
    cairo_move_to(cr, kFieldLeft, PxY(u));
    cairo_line_to(cr, kFieldLeft + kPreviewH, PxY(u));
  }
  cairo_stroke(cr);
  FillRect(cr, kFieldLeft, PxY(kFieldSize / 2) - 1, kPreviewH, 2, kCentreLine);
  FillRect(cr, kFieldLeft - 2, 0, 2, kPreviewH, kWall);
  FillRect(cr, kFieldLeft + kPreviewH, 0, 2, kPreviewH, kWall);
  // The paddles where a match starts, centred at each end.
  for (const int y : {80, kFieldSize - 80 - kPaddleHeight}) {
    const double x = PxX((kFieldSize - kPaddleWidth) / 2.0);
    DrawCard(cr, x, PxY(y), kPaddleWidth * kScale, kPaddleHeight * kScale, 3,
             Rgb{246, 248, 255}, Rgb{150, 160, 206}, Rgb{150, 160, 206}, 0);
  }
}

void DrawBlock(cairo_t* cr, cairo_surface_t* block, double ux, double uy) {
  cairo_save(cr);
  cairo_translate(cr, PxX(ux), PxY(uy));
  cairo_scale(cr, kBlockSize * kScale / 16.0, kBlockSize * kScale / 16.0);
  cairo_set_source_surface(cr, block, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_rectangle(cr, 0, 0, 16, 16);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The block look as a cairo surface to draw small.
cairo_surface_t* BlockSurface(int look) {
  const Image image = BlockImage(look);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < 16; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < 16; ++x) row[x] = image.pixels[static_cast<std::size_t>(y) * 16 + x];
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

Image Preview(int stage) {
  Canvas canvas(kPreviewW, kPreviewH);
  cairo_t* cr = canvas.cr();
  DrawField(cr);
  InitStageTable();
  CurrentStage = stage;
  LayoutStageBlocks(MainState{});
  const StageRecord& record = StageTable[stage - 1];
  if (record.blockCount > 0) {
    // Stage 2 shows block.bmp, stage 3 block2.bmp, and so on.
    cairo_surface_t* block = BlockSurface(stage - 1);
    for (int i = 1; i <= record.blockCount; ++i) {
      DrawBlock(cr, block, record.blockX[i], record.blockY[i]);
    }
    cairo_surface_destroy(block);
  }
  return canvas.Opaque();
}

}  // namespace

bool MakePreviews(const std::string& out_dir) {
  bool ok = true;
  for (int stage = 1; stage <= 5; ++stage) {
    ok &= Save(out_dir, "e/select" + std::to_string(stage) + ".png", Preview(stage));
  }
  return ok;
}

}  // namespace mkassets
