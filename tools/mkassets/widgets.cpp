/*
 * Shared drawing helpers for the asset pictures, plus the step that writes an image to disk.
 * DrawCard is the base shape: a key cap is two cards and a letter, and a hint line is a row of key
 * caps with text. Widths are measured with the same fonts that draw, so rows can be centred before
 * anything is painted. The background functions come as a pair, one painting a vertical gradient
 * and the other giving its colour at a height.
 */
#include <cstdio>

#include "tools/mkassets/assets.h"
#include "tools/mkassets/palette.h"

namespace mkassets {

bool Save(const std::string& out_dir, const std::string& name, const Image& image) {
  const std::string path = out_dir + "/" + name;
  // The ending is matched exactly, in lower case, and any other name is written as BMP. The size
  // test comes first so that size() - 4 can't wrap round on a short name.
  const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
  const bool ok = png ? WritePng(path, image) : WriteBmp(path, image);
  if (!ok) std::fprintf(stderr, "mkassets: cannot write %s\n", path.c_str());
  return ok;
}

void DrawCard(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb top,
              Rgb bottom, Rgb edge, double edge_width) {
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(fill, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
  cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
  // The edge is stroked inside the box so the card never spills past (x, y, w, h).
  const double inset = edge_width / 2;
  // A stroke lies half on each side of its path. With an edge of 3 the path moves in by 1.5 and is
  // 3 narrower, so the stroke's outer side meets the box.
  RoundedRect(cr, x + inset, y + inset, w - edge_width, h - edge_width, radius - inset);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  if (edge_width > 0) {
    SetColour(cr, edge);
    cairo_set_line_width(cr, edge_width);
    cairo_stroke(cr);
  }
  // With no edge there is no stroke to clear the path that cairo_fill_preserve kept, and it would
  // join the next shape.
  cairo_new_path(cr);
}

namespace {

const Font kHintJapanese{kJapaneseFace, 14, true};
const Font kHintEnglish{kLatinFace, 11, false};
constexpr double kKeyPad = 7;
constexpr double kKeyHeight = 22;

Font KeyFont(double h) { return Font{kLatinFace, h * 0.55, true}; }

// Used for both measuring and drawing, so the two agree. A letter 5 wide needs 5 + 14 = 19 and is
// widened to a minimum of 22.
double KeyCapWidth(cairo_t* cr, const std::string& key, double h, double min_width) {
  const double w = MeasureText(cr, key, KeyFont(h)).width + 2 * kKeyPad;
  return w < min_width ? min_width : w;
}

}  // namespace

double DrawKeyCap(cairo_t* cr, double x, double y, double h, const std::string& key,
                  double min_width) {
  const double w = KeyCapWidth(cr, key, h, min_width);
  // A darker lip under the cap makes it read as a key, not a button.
  DrawCard(cr, x, y + 2, w, h, 5, kWallDark, kWallDark, kWallDark, 0);
  DrawCard(cr, x, y, w, h - 1, 5, Rgb{92, 106, 168}, Rgb{64, 76, 132}, Rgb{164, 178, 232}, 1.5);
  DrawText(cr, key, KeyFont(h), x + w / 2, y + (h - 1) / 2, 0.5, 0.5, kInk);
  return w;
}

void DrawHintLine(cairo_t* cr, double centre, double y, const std::vector<Hint>& hints) {
  constexpr double kAfterKey = 7, kAfterJapanese = 5, kBetween = 20;
  double total = 0;
  for (const Hint& hint : hints) {
    total += KeyCapWidth(cr, hint.key, kKeyHeight, kKeyHeight) + kAfterKey +
             MeasureText(cr, hint.japanese, kHintJapanese).width + kAfterJapanese +
             MeasureText(cr, hint.english, kHintEnglish).width;
  }
  // Gaps lie only between hints: three hints have two, adding 40.
  total += kBetween * static_cast<double>(hints.size() - 1);
  double x = centre - total / 2;
  const double baseline = y + kKeyHeight / 2 + 5;
  for (const Hint& hint : hints) {
    // This pass must advance by the same widths and gaps as the sum above, or the line is no
    // longer centred.
    x += DrawKeyCap(cr, x, y, kKeyHeight, hint.key, kKeyHeight) + kAfterKey;
    DrawTextOnBaseline(cr, hint.japanese, kHintJapanese, x, baseline, 0, kInk);
    x += MeasureText(cr, hint.japanese, kHintJapanese).width + kAfterJapanese;
    DrawTextOnBaseline(cr, hint.english, kHintEnglish, x, baseline, 0, kInkDim);
    x += MeasureText(cr, hint.english, kHintEnglish).width + kBetween;
  }
}

void FillBackground(cairo_t* cr, int width, int height, Rgb top, Rgb bottom) {
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(fill, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
  cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

// Uses the same top-to-bottom fraction as FillBackground, so a key colour can match the painted
// row; y = 160 of 480 gives a third.
Rgb BackgroundAt(Rgb top, Rgb bottom, int height, double y) { return Mix(top, bottom, y / height); }

Rgb MenuBackgroundAt(double y) { return BackgroundAt(kMenuTop, kMenuBottom, 480, y); }

}  // namespace mkassets
