#include "platform/font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace kit {
namespace {

constexpr int kStartSize = 16;

// Rendered strings kept per size. The game draws a few dozen distinct texts;
// changing numbers (scores, clocks) must not grow the cache without end.
constexpr std::size_t kMaxCachedTexts = 512;

// Longer texts are measured before they are rendered, so that a runaway
// string cannot ask for a surface of gigabytes.
constexpr std::size_t kMeasureFirstBytes = 256;
constexpr std::int64_t kMaxTextPixels = 16 << 20;

// Characters from the game's own texts: a face that lacks any of them would
// draw boxes where the game shows words.
constexpr const char* kRequiredText =
    "0123456789No.YN ブロックにあたるとランダムはねかえりますが動き：中断続け";

// One code point from UTF-8; a malformed byte counts as one replacement
// character, as SDL_ttf renders it.
char32_t NextCodePoint(const std::string& text, std::size_t* at) {
  const auto lead = static_cast<unsigned char>(text[*at]);
  int extra = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    ++*at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    ++*at;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    if (*at + i >= text.size() || (static_cast<unsigned char>(text[*at + i]) & 0xC0) != 0x80) {
      ++*at;
      return 0xFFFD;
    }
    code = code << 6 | (static_cast<unsigned char>(text[*at + i]) & 0x3F);
  }
  *at += 1 + extra;
  return code;
}

// The face: fixed pitch (fontconfig's "dual" spacing counts: full-width
// Japanese, half-width Latin), scalable, with every character the game shows.
bool FindFace(std::string* file, int* index, std::string* reason) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) {
    *reason = "fontconfig could not load its configuration";
    return false;
  }
  FcCharSet* required = FcCharSetCreate();
  const std::string sample = kRequiredText;
  for (std::size_t at = 0; at < sample.size();)
    FcCharSetAddChar(required, NextCodePoint(sample, &at));

  bool found = false;
  for (const char* query : {"IPAGothic:lang=ja", "monospace:lang=ja"}) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    if (pattern == nullptr) continue;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    for (int i = 0; fonts != nullptr && i < fonts->nfont && !found; ++i) {
      FcPattern* font = fonts->fonts[i];
      int spacing = 0;
      FcCharSet* coverage = nullptr;
      FcBool outline = FcFalse;
      FcChar8* path = nullptr;
      if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) != FcResultMatch || spacing < FC_DUAL)
        continue;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &coverage) != FcResultMatch ||
          !FcCharSetIsSubset(required, coverage)) {
        continue;
      }
      if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) continue;
      if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) continue;
      int faceIndex = 0;
      FcPatternGetInteger(font, FC_INDEX, 0, &faceIndex);
      *file = reinterpret_cast<const char*>(path);
      *index = faceIndex;
      found = true;
    }
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcPatternDestroy(pattern);
    if (found) break;
  }
  FcCharSetDestroy(required);
  FcConfigDestroy(config);
  if (!found)
    *reason = "no fixed-pitch font with Japanese glyphs (fonts-ipafont-gothic provides one)";
  return found;
}

}  // namespace

// One size of the face, with the strings already rendered at that size.
struct DefaultFont::Face {
  struct Text {
    int width = 0;
    int height = 0;
    int left = 0;  // how far the ink reaches left of the first cell's corner
    int up = 0;    // and above it
    // The ink as horizontal runs, row by row: drawing fills runs rather than
    // testing every pixel of a 128-pixel glyph's box.
    struct Run {
      int begin;
      int end;
    };
    std::vector<Run> runs;
    // height + 1 entries: row y's runs are [rowStart[y], rowStart[y + 1]).
    std::vector<std::uint32_t> rowStart;
  };

  TTF_Font* font = nullptr;
  int cellHeight = 0;
  int characterHeight = 0;
  std::unordered_map<std::string, Text> texts;

  Face() = default;
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  ~Face() {
    if (font != nullptr) TTF_CloseFont(font);
  }

  const Text& TextFor(const std::string& utf8);
};

const DefaultFont::Face::Text& DefaultFont::Face::TextFor(const std::string& utf8) {
  auto cached = texts.find(utf8);
  if (cached != texts.end()) return cached->second;
  if (texts.size() >= kMaxCachedTexts) texts.clear();
  Text& text = texts[utf8];

  if (utf8.size() > kMeasureFirstBytes) {
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0 ||
        static_cast<std::int64_t>(w) * h > kMaxTextPixels) {
      return text;  // drawn as nothing
    }
  }
  // Solid rendering: one bit per pixel, no smoothing; the colour is ours to set.
  SDL_Surface* surface = TTF_RenderUTF8_Solid(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return text;
  // The solid surface is 8-bit: index 0 is the background, anything else ink.
  if (SDL_LockSurface(surface) == 0) {
    text.width = surface->w;
    text.height = surface->h;
    text.rowStart.reserve(static_cast<std::size_t>(text.height) + 1);
    for (int y = 0; y < text.height; ++y) {
      text.rowStart.push_back(static_cast<std::uint32_t>(text.runs.size()));
      const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                        static_cast<std::size_t>(y) * surface->pitch;
      for (int x = 0; x < text.width;) {
        if (row[x] == 0) {
          ++x;
          continue;
        }
        const int begin = x;
        while (x < text.width && row[x] != 0) ++x;
        text.runs.push_back(Text::Run{begin, x});
      }
    }
    text.rowStart.push_back(static_cast<std::uint32_t>(text.runs.size()));
    SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);

  // SDL_ttf widens the surface for a glyph that reaches left of the pen or
  // above the ascent, moving the line right or down within it; where the ink
  // would stick out of the line's cells, it must stick out on screen too.
  const int ascent = TTF_FontAscent(font);
  int pen = 0;
  int leftmost = 0;
  int top = ascent;
  for (std::size_t at = 0; at < utf8.size();) {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font, NextCodePoint(utf8, &at), &minX, &maxX, &minY, &maxY, &advance) !=
        0) {
      continue;
    }
    leftmost = std::min(leftmost, pen + minX);
    top = std::max(top, maxY);
    pen += advance;
  }
  text.left = -leftmost;
  text.up = top - ascent;
  return text;
}

DefaultFont::DefaultFont() = default;

DefaultFont::~DefaultFont() { Close(); }

bool DefaultFont::Open(std::string* reason) {
  if (open_) return true;
  std::string file;
  int index = 0;
  if (!FindFace(&file, &index, reason)) return false;
  if (TTF_Init() != 0) {
    *reason = std::string("SDL_ttf: ") + TTF_GetError();
    return false;
  }
  file_ = file;
  index_ = index;
  open_ = true;
  size_ = kStartSize;
  const Face* start = FaceFor(size_);
  if (start == nullptr || start->font == nullptr) {
    *reason = "cannot open " + file_ + ": " + TTF_GetError();
    Close();
    return false;
  }
  return true;
}

void DefaultFont::Close() {
  if (!open_) return;
  faces_.clear();  // every TTF_Font closes before the library does
  TTF_Quit();
  open_ = false;
}

void DefaultFont::SetSize(int size) {
  // The game's size travels through a signed byte (C++20 defines the wrap).
  const int wrapped = static_cast<std::int8_t>(size);
  size_ = wrapped == 0 ? kStartSize : wrapped;
}

int DefaultFont::CellHeight() {
  const Face* face = FaceFor(size_);
  return face != nullptr ? face->cellHeight : 0;
}

int DefaultFont::CharacterHeight() {
  const Face* face = FaceFor(size_);
  return face != nullptr ? face->characterHeight : 0;
}

void DefaultFont::Draw(BackBuffer& buffer, int x, int y, const std::string& utf8,
                       std::uint32_t colour) {
  if (utf8.empty()) return;
  Face* face = FaceFor(size_);
  if (face == nullptr) return;
  const Face::Text& text = face->TextFor(utf8);
  const std::int64_t originX = std::int64_t{x} - text.left;
  const std::int64_t originY = std::int64_t{y} - text.up;
  const std::int64_t y0 = std::max<std::int64_t>(originY, 0);
  const std::int64_t y1 = std::min<std::int64_t>(originY + text.height, kScreenHeight);
  for (std::int64_t line = y0; line < y1; ++line) {
    std::uint32_t* target = buffer.pixels.data() + static_cast<std::size_t>(line) * kScreenWidth;
    const std::size_t row = static_cast<std::size_t>(line - originY);
    for (std::uint32_t r = text.rowStart[row]; r < text.rowStart[row + 1]; ++r) {
      const std::int64_t begin = std::max<std::int64_t>(originX + text.runs[r].begin, 0);
      const std::int64_t end = std::min<std::int64_t>(originX + text.runs[r].end, kScreenWidth);
      if (begin < end) std::fill(target + begin, target + end, colour);
    }
  }
}

DefaultFont::Face* DefaultFont::FaceFor(int size) {
  if (!open_) return nullptr;
  auto known = faces_.find(size);
  if (known != faces_.end()) return known->second->font != nullptr ? known->second.get() : nullptr;

  // A face that fails to open is remembered too, so a bad size costs one try.
  auto face = std::make_unique<Face>();
  Face* result = face.get();
  faces_.emplace(size, std::move(face));

  // A negative size asks for the character height: the em, which at 72 dpi
  // is the point size in pixels. A positive one asks for the cell (ascent
  // plus descent), which the face reaches at some nearby point size.
  const int wanted = size < 0 ? -size : size;
  int points = wanted;
  TTF_Font* font = TTF_OpenFontIndexDPI(file_.c_str(), points, index_, 72, 72);
  if (font == nullptr) return nullptr;
  if (size > 0) {
    // The point size whose cell is exactly as tall as asked, wherever the face
    // has one; else the nearest below.
    const auto cellAt = [&](int p) {
      TTF_SetFontSizeDPI(font, p, 72, 72);
      return TTF_FontHeight(font);
    };
    int cell = TTF_FontHeight(font);
    while (cell < wanted && points < 4 * wanted) cell = cellAt(++points);
    while (cell > wanted && points > 1) cell = cellAt(--points);
  }
  // Weight 600: the face has one weight only, so it is emboldened.
  TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  result->font = font;
  result->cellHeight = TTF_FontHeight(font);
  result->characterHeight = points;
  return result;
}

}  // namespace kit
