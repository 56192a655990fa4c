// Drawing surfaces for the generated pictures, their text, and the files
// they are written to.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mkassets {

struct Rgb {
  int r, g, b;
};

// The game draws every picture with exact black as the transparent colour.
// Opaque pictures use this instead wherever they want their darkest dark.
constexpr Rgb kNearBlack{8, 8, 12};

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
Rgb Lighter(Rgb c, double t);     // towards white
Rgb Darker(Rgb c, double t);      // towards near-black

// Pixels as the game stores them: 0x00RRGGBB, row by row from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // For pictures meant to cover everything beneath them. Anything left
  // uncovered, and any pixel that came out exact black, becomes kNearBlack so
  // the colour key never punches a hole.
  Image Opaque() const;

  // For pictures with see-through surroundings. A pixel less than half covered
  // becomes exact black; the rest are composited over `under`, the colour the
  // game will draw them over, so their soft edges blend the way they will
  // look on screen instead of fringing into black.
  Image Keyed(Rgb under) const;

 private:
  Image Flatten(Rgb under, int min_alpha) const;

  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

//------------------------------------------------------------------------------
// Text, laid out by pango
//------------------------------------------------------------------------------
// Japanese faces first: the game's own texts are Japanese; English glosses
// read better in the Latin face.
extern const char* const kJapaneseFace;
extern const char* const kLatinFace;

// False (with reason) unless both faces are installed: drawn with a
// stand-in face, the pictures would differ from one machine to the next.
bool CheckFaces(std::string* reason);

struct Font {
  const char* face;
  double px;  // em size in pixels
  bool bold = true;
};

struct Outline {
  Rgb colour;
  double width;  // how far it reaches outside the glyphs
};

struct TextSize {
  double width, height;  // of the inked glyphs
};

TextSize MeasureText(cairo_t* cr, const std::string& utf8, const Font& font);

// Draws utf8 with the point (x, y) at the fraction (ax, ay) of its inked box:
// (0, 0) puts the top-left of the ink there, (0.5, 0.5) centres it.
void DrawText(cairo_t* cr, const std::string& utf8, const Font& font, double x, double y,
              double ax, double ay, Rgb fill, const Outline* outline = nullptr);

// The same text filled with a vertical gradient from `top` to `bottom`.
void DrawTextGradient(cairo_t* cr, const std::string& utf8, const Font& font, double x, double y,
                      double ax, double ay, Rgb top, Rgb bottom, const Outline* outline = nullptr);

// Text standing on the line y = baseline, ink placed across as DrawText's ax.
void DrawTextOnBaseline(cairo_t* cr, const std::string& utf8, const Font& font, double x,
                        double baseline, double ax, Rgb fill, const Outline* outline = nullptr);

// The inked glyphs stretched to fill the box (x, y, w, h) exactly.
void DrawTextInBox(cairo_t* cr, const std::string& utf8, const Font& font, double x, double y,
                   double w, double h, Rgb top, Rgb bottom, const Outline* outline = nullptr);

//------------------------------------------------------------------------------
// Files
//------------------------------------------------------------------------------
// 24-bit BMP, bottom-up rows, no colour table. False on a write error.
bool WriteBmp(const std::string& path, const Image& image);
// 8-bit RGB PNG with no ancillary chunks, so no timestamp varies between runs.
bool WritePng(const std::string& path, const Image& image);

}  // namespace mkassets
