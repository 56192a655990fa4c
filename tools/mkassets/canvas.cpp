/*
 * Draws shapes and text into an in-memory Cairo surface and writes the finished picture to a BMP
 * or PNG file. Text is laid out by Pango and turned into glyph outlines, placed by its visible ink
 * or by its baseline; an optional outline is stroked first and the fill painted over it. Canvas
 * then flattens the surface to an Image of 0x00RRGGBB pixels, rows from the top, and that is the
 * form both writers read. CheckFaces tells whether the two fonts are really there, since Pango
 * would otherwise substitute another without complaint.
 */
#include "tools/mkassets/canvas.h"

#include <pango/pangocairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace mkassets {

// CheckFaces compares these with the family names Pango reports, so they must match the installed
// families letter for letter.
const char* const kJapaneseFace = "IPAGothic";
const char* const kLatinFace = "DejaVu Sans";

namespace {

// Rounds to nearest before clamping: 12.5 gives 13, 255.4 gives 255 and -3 gives 0.
int Clamp255(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

std::uint32_t Pack(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}

std::uint32_t Pack(Rgb c) { return Pack(c.r, c.g, c.b); }

}  // namespace

void SetColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Goes from a at t = 0 to b at t = 1, channel by channel: 100 towards 200 at 0.25 is 125. A t
// outside that range runs on past the end colour until the channel hits 0 or 255.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {Clamp255(a.r + (b.r - a.r) * t), Clamp255(a.g + (b.g - a.g) * t),
          Clamp255(a.b + (b.b - a.b) * t)};
}

Rgb Lighter(Rgb c, double t) { return Mix(c, Rgb{255, 255, 255}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, kNearBlack, t); }

// The context is made from surface_, so surface_ has to be initialised before cr_. Members
// initialise in the order the class declares them, whatever this list says.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// With a minimum alpha of 0 every pixel passes the test in Flatten, so untouched areas come out as
// kNearBlack.
Image Canvas::Opaque() const { return Flatten(kNearBlack, 0); }

// Pixels less than half covered (alpha 127 or lower) become 0, the rest are made solid. The soft
// edges that stay are blended with `under`, so it should be the colour the picture will be shown
// on, or a fringe appears.
Image Canvas::Keyed(Rgb under) const { return Flatten(under, 128); }

Image Canvas::Flatten(Rgb under, int min_alpha) const {
  // Cairo may still hold drawing back; the pixel memory may be read directly only after a flush.
  cairo_surface_flush(surface_);
  Image out;
  out.width = width_;
  out.height = height_;
  out.pixels.resize(static_cast<std::size_t>(width_) * height_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // The stride is in bytes and may be more than width * 4, so rows are found through it and not by
  // counting pixels.
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      // ARGB32 is stored as a 32-bit word in the machine's own byte order, so shifts pick out the
      // channels on either endianness.
      const std::uint32_t argb = row[x];
      const int a = static_cast<int>(argb >> 24);
      std::uint32_t p = 0;
      if (a >= min_alpha) {
        // Premultiplied: the colour channels already carry their coverage.
        const double rest = (255 - a) / 255.0;
        // White at alpha 128 is stored as 128; over a white `under` the rest adds 255 * 127 / 255
        // = 127, giving 255 again.
        p = Pack(Clamp255(((argb >> 16) & 0xff) + under.r * rest),
                 Clamp255(((argb >> 8) & 0xff) + under.g * rest),
                 Clamp255((argb & 0xff) + under.b * rest));
        // 0 is the value of a pixel below min_alpha, so a drawn pixel that comes out pure black is
        // moved to kNearBlack to stay distinct from it.
        if (p == 0) p = Pack(kNearBlack);
      }
      out.pixels[static_cast<std::size_t>(y) * width_ + x] = p;
    }
  }
  return out;
}

// Adds the outline to the current path and leaves filling or stroking to the caller. The arcs run
// clockwise from the top right corner, and Cairo joins each to the next with a straight side. r
// should be at most half the shorter side, or the corners cross.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double k = M_PI / 2.0;
  // Without this, Cairo would draw a line from any current point to the start of the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -k, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, k);
  cairo_arc(cr, x + r, y + h - r, r, k, 2 * k);
  cairo_arc(cr, x + r, y + r, r, 2 * k, 3 * k);
  cairo_close_path(cr);
}

namespace {

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Both measuring and drawing build their layout here, so a measured size agrees with what is drawn
// in the same font.
LayoutPtr MakeLayout(cairo_t* cr, const std::string& utf8, const Font& font) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  // Unhinted outlines and metrics: glyphs are placed the same whatever the
  // desktop's font settings say, and scale smoothly at the large sizes used.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  PangoContext* context = pango_layout_get_context(layout.get());
  pango_cairo_context_set_font_options(context, options);
  pango_cairo_context_set_resolution(context, 96.0);
  // Han characters take their Japanese forms whatever the locale says.
  pango_context_set_language(context, pango_language_from_string("ja"));
  cairo_font_options_destroy(options);
  // The context was altered after the layout was made from it; the layout must be told, or it may
  // keep results worked out under the old settings.
  pango_layout_context_changed(layout.get());

  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font.face);
  pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // An absolute size is in device units, so font.px means pixels and is not converted from points
  // by the resolution.
  pango_font_description_set_absolute_size(desc, font.px * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout.get(), utf8.c_str(), -1);
  return layout;
}

// Gives the box of the visible marks in pixels, relative to the layout's origin. x and y are
// seldom 0, as glyphs have bearings and the line has room above them, so callers subtract them to
// place the ink itself.
void InkBox(PangoLayout* layout, double* x, double* y, double* w, double* h) {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  *x = static_cast<double>(ink.x) / PANGO_SCALE;
  *y = static_cast<double>(ink.y) / PANGO_SCALE;
  *w = static_cast<double>(ink.width) / PANGO_SCALE;
  *h = static_cast<double>(ink.height) / PANGO_SCALE;
}

// Leaves the glyph outlines as the current path, the ink box's (ax, ay)
// point at (x, y) and the ink scaled by (sx, sy); returns the ink's top and
// bottom. The path is kept in device space, so an outline stroked afterwards
// keeps an even width however the glyphs were scaled.
void PathText(cairo_t* cr, const std::string& utf8, const Font& font, double x, double y,
              double ax, double ay, double sx, double sy, double* top, double* bottom) {
  LayoutPtr layout = MakeLayout(cr, utf8, font);
  double ix, iy, iw, ih;
  InkBox(layout.get(), &ix, &iy, &iw, &ih);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, sx, sy);
  // Cancels the ink's own offset, then shifts by the anchor. With ix = 2, iw = 40 and ax = 0.5 the
  // origin goes to -22, so the ink spans -20 to 20 around x. These are unscaled units, as the
  // scale is already in force.
  cairo_move_to(cr, -ax * iw - ix, -ay * ih - iy);
  pango_cairo_layout_path(cr, layout.get());
  // Brings back the caller's transform, which the gradient and the outline width rely on; the path
  // is not part of the saved state and survives.
  cairo_restore(cr);
  *top = y - ay * ih * sy;
  *bottom = *top + ih * sy;
}

// Fills the current path and uses it up, so any outline must be stroked before. Above `top` and
// below `bottom` the end colours simply continue.
void FillGradient(cairo_t* cr, double top, double bottom, Rgb top_colour, Rgb bottom_colour) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(gradient, 0, top_colour.r / 255.0, top_colour.g / 255.0,
                                   top_colour.b / 255.0);
  cairo_pattern_add_color_stop_rgb(gradient, 1, bottom_colour.r / 255.0, bottom_colour.g / 255.0,
                                   bottom_colour.b / 255.0);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  // Drops only this function's reference; the context keeps its own while the gradient is its
  // source.
  cairo_pattern_destroy(gradient);
}

void StrokeOutline(cairo_t* cr, const Outline* outline) {
  if (outline == nullptr) return;
  cairo_save(cr);
  SetColour(cr, outline->colour);
  // A stroke is centred on the path and the later fill hides its inner half, so a width of 3 is
  // stroked at 6 to leave 3 showing.
  cairo_set_line_width(cr, outline->width * 2.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Keeps the path, which the caller still has to fill.
  cairo_stroke_preserve(cr);
  cairo_restore(cr);
}

}  // namespace

// Asks Pango to load each face and compares the family it got with the one wanted, because a
// missing font yields a fallback rather than an error. Stops at the first mismatch; *reason is
// written only then.
bool CheckFaces(std::string* reason) {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  bool ok = true;
  for (const char* face : {kJapaneseFace, kLatinFace}) {
    PangoFontDescription* desc = pango_font_description_from_string(face);
    PangoFont* font = pango_font_map_load_font(map, context, desc);
    std::string found;
    if (font != nullptr) {
      PangoFontDescription* got = pango_font_describe(font);
      found = pango_font_description_get_family(got);
      pango_font_description_free(got);
      g_object_unref(font);
    }
    pango_font_description_free(desc);
    if (found != face) {
      *reason = std::string("font \"") + face + "\" is not installed (got \"" + found + "\")";
      ok = false;
      break;
    }
  }
  g_object_unref(context);
  return ok;
}

// The size is that of the ink, so leading and trailing spaces add nothing to the width.
TextSize MeasureText(cairo_t* cr, const std::string& utf8, const Font& font) {
  LayoutPtr layout = MakeLayout(cr, utf8, font);
  double ix, iy, iw, ih;
  InkBox(layout.get(), &ix, &iy, &iw, &ih);
  return {iw, ih};
}

void DrawText(cairo_t* cr, const std::string& utf8, const Font& font, double x, double y,
              double ax, double ay, Rgb fill, const Outline* outline) {
  DrawTextGradient(cr, utf8, font, x, y, ax, ay, fill, fill, outline);
}

void DrawTextGradient(cairo_t* cr, const std::string& utf8, const Font& font, double x, double y,
                      double ax, double ay, Rgb top_colour, Rgb bottom_colour,
                      const Outline* outline) {
  double top, bottom;
  PathText(cr, utf8, font, x, y, ax, ay, 1.0, 1.0, &top, &bottom);
  StrokeOutline(cr, outline);
  FillGradient(cr, top, bottom, top_colour, bottom_colour);
}

// Anchors sideways by the ink but vertically by the baseline, so strings with and without
// descenders line up when given the same `baseline`.
void DrawTextOnBaseline(cairo_t* cr, const std::string& utf8, const Font& font, double x,
                        double baseline, double ax, Rgb fill, const Outline* outline) {
  LayoutPtr layout = MakeLayout(cr, utf8, font);
  double ix, iy, iw, ih;
  InkBox(layout.get(), &ix, &iy, &iw, &ih);
  const double base = static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
  cairo_new_path(cr);
  // Pango puts the layout's top at the current point: with its baseline 30 below the top, a target
  // of 100 starts the layout at 70.
  cairo_move_to(cr, x - ax * iw - ix, baseline - base);
  pango_cairo_layout_path(cr, layout.get());
  StrokeOutline(cr, outline);
  SetColour(cr, fill);
  cairo_fill(cr);
}

// Stretches the ink to fill the box exactly, each axis on its own: ink of 50 by 20 in a box of 100
// by 60 is scaled by 2 and 3, so proportions are not kept.
void DrawTextInBox(cairo_t* cr, const std::string& utf8, const Font& font, double x, double y,
                   double w, double h, Rgb top_colour, Rgb bottom_colour,
                   const Outline* outline) {
  const TextSize size = MeasureText(cr, utf8, font);
  double top, bottom;
  PathText(cr, utf8, font, x + w / 2, y + h / 2, 0.5, 0.5, w / size.width, h / size.height, &top,
           &bottom);
  StrokeOutline(cr, outline);
  FillGradient(cr, top, bottom, top_colour, bottom_colour);
}

//------------------------------------------------------------------------------
// Files
//------------------------------------------------------------------------------
namespace {

// Closes the file on early returns and drops the result of fclose; the success paths close by hand
// to see it.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

void Put16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xff));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

// Low byte first, as BMP requires: 0x12345678 is written 78 56 34 12.
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

bool WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
  // Buffered data may reach the disk only now, so a full disk can show up first in this result.
  // release() keeps FilePtr from closing the file a second time.
  return std::fclose(file.release()) == 0;
}

}  // namespace

bool WriteBmp(const std::string& path, const Image& image) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16, a width of
  // 16 needs 48 and takes 48.
  const std::uint32_t row_bytes = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
  const std::uint32_t data_bytes = row_bytes * static_cast<std::uint32_t>(image.height);
  const std::uint32_t header_bytes = 14 + 40;
  std::vector<unsigned char> out;
  out.reserve(header_bytes + data_bytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, header_bytes + data_bytes);
  Put32(out, 0);
  Put32(out, header_bytes);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(image.width));
  Put32(out, static_cast<std::uint32_t>(image.height));  // positive: bottom-up
  Put16(out, 1);                                          // planes
  Put16(out, 24);
  Put32(out, 0);  // uncompressed
  Put32(out, data_bytes);
  Put32(out, 2835);  // 72 dpi, as most tools write
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // Rows go out last first to suit the positive height, and each pixel as blue, green, red.
  for (int y = image.height - 1; y >= 0; --y) {
    const std::uint32_t* row = &image.pixels[static_cast<std::size_t>(y) * image.width];
    for (int x = 0; x < image.width; ++x) {
      out.push_back(static_cast<unsigned char>(row[x] & 0xff));
      out.push_back(static_cast<unsigned char>((row[x] >> 8) & 0xff));
      out.push_back(static_cast<unsigned char>((row[x] >> 16) & 0xff));
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(image.width) * 3; pad < row_bytes; ++pad) {
      out.push_back(0);
    }
  }
  return WriteAll(path, out);
}

bool WritePng(const std::string& path, const Image& image) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Made before setjmp so that a jump back from libpng does not skip its construction, and it is
  // still freed on the way out.
  std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * 3);
  // libpng reports errors by jumping back here, with a nonzero result, from any png_ call below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      // Red comes first here, the reverse of the BMP order. No alpha is written, so a pixel cut
      // out by Keyed is stored as plain black.
      row[x * 3 + 0] = static_cast<unsigned char>((p >> 16) & 0xff);
      row[x * 3 + 1] = static_cast<unsigned char>((p >> 8) & 0xff);
      row[x * 3 + 2] = static_cast<unsigned char>(p & 0xff);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // libpng never closes the file it was given; as in WriteAll, the result of closing decides
  // success.
  return std::fclose(file.release()) == 0;
}

}  // namespace mkassets
