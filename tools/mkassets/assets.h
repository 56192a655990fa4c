// The makers of the game's pictures and sounds, and the pieces they share.
#pragma once

#include <string>
#include <vector>

#include "tools/mkassets/canvas.h"

namespace mkassets {

// Each writes its files under out_dir ("e/..." or "oto/...") and returns false,
// having said why on stderr, if one could not be written.
bool MakeSprites(const std::string& out_dir);
bool MakeScreens(const std::string& out_dir);
bool MakePreviews(const std::string& out_dir);
bool MakeSounds(const std::string& out_dir);

// Writes out_dir/name as BMP or PNG, by the name's ending.
bool Save(const std::string& out_dir, const std::string& name, const Image& image);

// The block looks, 1..4 (block.bmp .. block4.bmp); the previews draw them small.
Image BlockImage(int look);

// A label card: rounded, filled top to bottom from `top` to `bottom`, edged.
void DrawCard(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb top,
              Rgb bottom, Rgb edge, double edge_width);

// A key as printed in the key guides; returns its width.
double DrawKeyCap(cairo_t* cr, double x, double y, double h, const std::string& key,
                  double min_width = 0);

// One key guide line centred on x = centre: each key cap, then its Japanese
// word, then its English gloss.
struct Hint {
  std::string key, japanese, english;
};
void DrawHintLine(cairo_t* cr, double centre, double y, const std::vector<Hint>& hints);

// A vertical fade filling the whole canvas; BackgroundAt gives its colour on a row.
void FillBackground(cairo_t* cr, int width, int height, Rgb top, Rgb bottom);
Rgb BackgroundAt(Rgb top, Rgb bottom, int height, double y);
// The fade of the title and the menus, 480 rows from kMenuTop to kMenuBottom.
Rgb MenuBackgroundAt(double y);

}  // namespace mkassets
