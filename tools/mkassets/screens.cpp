// The full-screen backgrounds: match, title, custom settings, stage selects.
#include <cmath>
#include <string>

#include "tools/mkassets/assets.h"
#include "tools/mkassets/palette.h"

namespace mkassets {

namespace {

constexpr int kW = 640, kH = 480;
const Outline kTitleOutline{kOutline, 3};

void FillRect(cairo_t* cr, double x, double y, double w, double h, Rgb c, double alpha = 1.0) {
  cairo_rectangle(cr, x, y, w, h);
  SetColour(cr, c, alpha);
  cairo_fill(cr);
}

// A glow fading away from one edge of a band.
void Glow(cairo_t* cr, double x, double y, double w, double h, Rgb c, double alpha, bool from_top) {
  cairo_pattern_t* fade =
      cairo_pattern_create_linear(0, from_top ? y : y + h, 0, from_top ? y + h : y);
  cairo_pattern_add_color_stop_rgba(fade, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
  cairo_pattern_add_color_stop_rgba(fade, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, fade);
  cairo_fill(cr);
  cairo_pattern_destroy(fade);
}

void Grid(cairo_t* cr, double x0, double y0, double x1, double y1, double step, Rgb c) {
  cairo_set_line_width(cr, 1);
  SetColour(cr, c);
  for (double x = x0 + step; x < x1; x += step) {
    cairo_move_to(cr, std::floor(x) + 0.5, y0);
    cairo_line_to(cr, std::floor(x) + 0.5, y1);
  }
  for (double y = y0 + step; y < y1; y += step) {
    cairo_move_to(cr, x0, std::floor(y) + 0.5);
    cairo_line_to(cr, x1, std::floor(y) + 0.5);
  }
  cairo_stroke(cr);
}

void Triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2,
              Rgb c) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_close_path(cr);
  SetColour(cr, c);
  cairo_fill(cr);
}

// A heading and its gloss, centred on x.
void Heading(cairo_t* cr, double x, double y, const char* japanese, double px, const char* english,
             double english_px) {
  DrawTextGradient(cr, japanese, Font{kJapaneseFace, px, true}, x, y, 0.5, 0.5,
                   Rgb{255, 255, 255}, Lighter(kStageNumber, 0.3), &kTitleOutline);
  DrawText(cr, english, Font{kLatinFace, english_px, true}, x, y + px * 0.5 + english_px * 0.9,
           0.5, 0.5, kInkDim);
}

//------------------------------------------------------------------------------
// The match: field, walls, centre line and score panel
//------------------------------------------------------------------------------
Image MatchBack() {
  Canvas canvas(kW, kH);
  cairo_t* cr = canvas.cr();
  FillRect(cr, 0, 0, 480, kH, kField);
  Grid(cr, 0, 0, 480, kH, 40, kFieldGrid);
  // Each side's goal glows in its player's colour: 1P defends the top.
  Glow(cr, 0, 0, 480, 48, kTop, 0.30, true);
  Glow(cr, 0, kH - 48, 480, 48, kBottom, 0.30, false);

  // The pause prompt's two white lines (x 200 on, y 230 and 270) stand inside
  // the centre circle, where the field is plain: no grid and no centre line
  // runs through them.
  for (double x = 6; x < 476; x += 26) FillRect(cr, x, 239, 16, 3, kCentreLine);
  constexpr double kCentreRadius = 80;
  cairo_arc(cr, 240, 240, kCentreRadius, 0, 2 * M_PI);
  SetColour(cr, kField);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColour(cr, Mix(kField, kCentreLine, 0.45));
  cairo_stroke(cr);

  // Walls: the left one at the field's first pixels, the right one in the
  // gap between field and panel.
  FillRect(cr, 0, 0, 4, kH, kWall);
  FillRect(cr, 3, 0, 1, kH, kWallDark);
  FillRect(cr, 480, 0, 5, kH, kWallDark);
  FillRect(cr, 480, 0, 3, kH, kWall);
  FillRect(cr, 480, 0, 1, kH, Lighter(kWall, 0.4));

  FillRect(cr, 485, 0, kW - 485, kH, kPanel);
  // Frames for each half's score, tinted in its player's colour; their
  // inside is the plain panel colour the digits are keyed over.
  for (int half = 0; half < 2; ++half) {
    const double y = half * 240.0;
    const Rgb accent = half == 0 ? kTop : kBottom;
    cairo_set_line_width(cr, 2);
    SetColour(cr, Mix(kPanel, accent, 0.55));
    RoundedRect(cr, 489, y + 84, 147, 150, 10);
    cairo_stroke(cr);
    Glow(cr, 485, half == 0 ? y : y + 160, kW - 485, 80, accent, 0.10, half == 0);
  }
  FillRect(cr, 485, 238, kW - 485, 4, kPanelEdge);
  return canvas.Opaque();
}

//------------------------------------------------------------------------------
// The title
//------------------------------------------------------------------------------
// A cluster of four keys laid out as on the keyboard: one on top, three below.
void KeyCluster(cairo_t* cr, double cx, double y, const char* const keys[4],
                const char* const arrows[4]) {
  constexpr double kCap = 34, kGap = 5;
  const double xs[4] = {cx - kCap / 2, cx - kCap * 1.5 - kGap, cx - kCap / 2, cx + kCap / 2 + kGap};
  const double ys[4] = {y, y + kCap + kGap, y + kCap + kGap, y + kCap + kGap};
  for (int i = 0; i < 4; ++i) {
    DrawKeyCap(cr, xs[i], ys[i], kCap, keys[i], kCap);
    if (arrows[i] != nullptr) {
      // The direction in the cap's corner, as printed on keyboards' second legends.
      DrawText(cr, arrows[i], Font{kLatinFace, 11, true}, xs[i] + kCap - 4, ys[i] + kCap - 5, 1,
               1, kGold);
    }
  }
}

void PlayerCard(cairo_t* cr, double x, double y, const char* name, const char* japanese,
                const char* english, Rgb accent, const char* const keys[4],
                const char* const arrows[4]) {
  DrawCard(cr, x, y, 270, 116, 14, Mix(kCard, accent, 0.16), Darker(kCard, 0.3),
           Mix(kCard, accent, 0.7), 2);
  DrawText(cr, name, Font{kLatinFace, 30, true}, x + 16, y + 34, 0, 0.5, accent, &kTitleOutline);
  DrawText(cr, japanese, Font{kJapaneseFace, 16, true}, x + 16, y + 70, 0, 0.5, kInk);
  DrawText(cr, english, Font{kLatinFace, 11, true}, x + 16, y + 92, 0, 0.5, kInkDim);
  KeyCluster(cr, x + 200, y + 17, keys, arrows);
}

Image Title() {
  Canvas canvas(kW, kH);
  cairo_t* cr = canvas.cr();
  FillBackground(cr, kW, kH, kMenuTop, kMenuBottom);
  Grid(cr, 0, 0, kW, kH, 32, Mix(kMenuTop, kFieldGrid, 0.6));

  const Outline logo_outline{kOutline, 6};
  // A soft shadow first, then the name.
  DrawText(cr, "Vellumba", Font{kLatinFace, 80, true}, 314, 76, 0.5, 0.5, Rgb{6, 8, 20});
  DrawTextGradient(cr, "Vellumba", Font{kLatinFace, 80, true}, 310, 70, 0.5, 0.5,
                   Rgb{255, 255, 255}, kStageNumber, &logo_outline);
  // The ball flying in from the top and meeting a paddle beside the name.
  for (int i = 0; i < 5; ++i) {
    const double t = i / 5.0;
    cairo_arc(cr, 560 + 40 * t, 22 + 80 * t, 3 + 4 * t, 0, 2 * M_PI);
    SetColour(cr, kGold, 0.15 + 0.5 * t);
    cairo_fill(cr);
  }
  cairo_arc(cr, 600, 104, 8, 0, 2 * M_PI);
  SetColour(cr, Rgb{255, 236, 170});
  cairo_fill(cr);
  DrawCard(cr, 572, 114, 56, 14, 7, Rgb{246, 248, 255}, Rgb{150, 160, 206}, Rgb{70, 80, 136}, 1.5);
  DrawText(cr, "ひとつのキーボードで、ふたりで対戦", Font{kJapaneseFace, 17, true}, 320, 138, 0.5,
           0.5, kInk);
  DrawText(cr, "two players, one keyboard, one ball", Font{kLatinFace, 12, false}, 320, 158, 0.5,
           0.5, kInkDim);

  const char* const top_keys[4] = {"S", "Z", "X", "C"};
  const char* const bottom_keys[4] = {"↑", "←", "↓", "→"};
  const char* const top_arrows[4] = {"↑", "←", "↓", "→"};
  const char* const no_arrows[4] = {nullptr, nullptr, nullptr, nullptr};
  PlayerCard(cr, 42, 174, "1P", "上のプレイヤー", "top player", kTop, top_keys, top_arrows);
  PlayerCard(cr, 328, 174, "2P", "下のプレイヤー", "bottom player", kBottom, bottom_keys,
             no_arrows);

  // (145, 300)-(495, 380) stays plain: the mode choice is drawn there.

  DrawHintLine(cr, 320, 404, {{"SPACE", "ポーズ", "pause"}, {"ESC", "おわる", "quit"}});
  DrawText(cr, "メニュー", Font{kJapaneseFace, 12, true}, 320, 442, 0.5, 0.5, kInkDim);
  DrawHintLine(cr, 320, 452,
               {{"↑↓", "えらぶ", "choose"}, {"ENTER", "けってい", "decide"},
                {"SPACE", "もどる", "back"}});
  return canvas.Opaque();
}

//------------------------------------------------------------------------------
// Custom settings
//------------------------------------------------------------------------------
Image CustomBack() {
  Canvas canvas(kW, kH);
  cairo_t* cr = canvas.cr();
  FillBackground(cr, kW, kH, kMenuTop, kMenuBottom);
  Grid(cr, 0, 0, kW, kH, 32, Mix(kMenuTop, kFieldGrid, 0.6));
  Heading(cr, 320, 62, "カスタム設定", 40, "Custom settings", 15);

  for (const int row : {155, 225, 295}) {
    // The track runs under cursor (x 160) and label (x 200); the value box
    // sits at 420..470 in the panel colour the shrunk digits are keyed over.
    DrawCard(cr, 146, row - 6, 342, 62, 16, Lighter(kTrack, 0.06), kTrack, kPanelEdge, 2);
    DrawCard(cr, 416, row - 4, 58, 58, 9, kPanel, kPanel, kCardEdge, 2);
  }
  FillRect(cr, 146, 372, 342, 1, kPanelEdge);
  DrawHintLine(cr, 320, 420,
               {{"↑↓", "行", "row"}, {"←→", "値", "value"}, {"ENTER", "つぎへ", "next"},
                {"SPACE", "もどる", "back"}});
  return canvas.Opaque();
}

//------------------------------------------------------------------------------
// Stage selects
//------------------------------------------------------------------------------
void StageSelectCommon(cairo_t* cr) {
  FillBackground(cr, kW, kH, kMenuTop, kMenuBottom);
  Grid(cr, 0, 0, kW, kH, 32, Mix(kMenuTop, kFieldGrid, 0.6));
  // The preview's frame, just outside (170, 20)-(470, 280).
  DrawCard(cr, 161, 11, 318, 278, 10, kWallDark, kWallDark, kCardEdge, 3);
  // Under "No." and the stage number: dark, so the game's blue stands out.
  DrawCard(cr, 506, 36, 126, 226, 14, Rgb{20, 26, 60}, Rgb{14, 18, 44}, kStageNumber, 2);
  // Under the game's white notes, centred on the longer one, stage 5's: in the
  // default font it inks x 123 to 454 and y 301 to 315 (the shorter note of
  // stages 6 to 8 inks x 243 to 382).
  DrawCard(cr, 104, 293, 370, 31, 10, Rgb{18, 22, 52}, Rgb{18, 22, 52}, kPanelEdge, 1);
}

Image StageSelect() {
  Canvas canvas(kW, kH);
  cairo_t* cr = canvas.cr();
  StageSelectCommon(cr);
  Heading(cr, 80, 34, "ステージ", 24, "Stage select", 11);
  DrawText(cr, "むずかしさ", Font{kJapaneseFace, 16, true}, 80, 104, 0.5, 0.5, kInk);
  DrawText(cr, "Difficulty", Font{kLatinFace, 11, true}, 80, 121, 0.5, 0.5, kInkDim);
  // The difficulty card is drawn at (0, 130)-(160, 190); up and down change it.
  Triangle(cr, 72, 206, 88, 206, 80, 197, kGold);
  Triangle(cr, 72, 211, 88, 211, 80, 220, kGold);
  DrawHintLine(cr, 320, 410,
               {{"←→", "ステージ", "stage"}, {"↑↓", "むずかしさ", "difficulty"}});
  DrawHintLine(cr, 320, 444, {{"ENTER", "スタート", "start"}, {"SPACE", "もどる", "back"}});
  return canvas.Opaque();
}

Image CustomStageSelect() {
  Canvas canvas(kW, kH);
  cairo_t* cr = canvas.cr();
  StageSelectCommon(cr);
  Heading(cr, 80, 34, "ステージ", 24, "Stage select", 11);
  DrawCard(cr, 8, 130, 144, 60, 13, Mix(kCard, kGold, 0.28), Darker(kCard, 0.25), kGold, 2.5);
  DrawText(cr, "カスタム", Font{kJapaneseFace, 22, true}, 80, 153, 0.5, 0.5, kInk,
           &kTitleOutline);
  DrawText(cr, "Custom", Font{kLatinFace, 12, true}, 80, 177, 0.5, 0.5, Lighter(kGold, 0.35));
  DrawHintLine(cr, 320, 410, {{"←→", "ステージ", "stage"}, {"ENTER", "スタート", "start"}});
  DrawHintLine(cr, 320, 444, {{"SPACE", "設定にもどる", "back to settings"}});
  return canvas.Opaque();
}

}  // namespace

bool MakeScreens(const std::string& out_dir) {
  bool ok = true;
  ok &= Save(out_dir, "e/back.bmp", MatchBack());
  ok &= Save(out_dir, "e/title.bmp", Title());
  ok &= Save(out_dir, "e/kasutamu.bmp", CustomBack());
  ok &= Save(out_dir, "e/stageselect.bmp", StageSelect());
  ok &= Save(out_dir, "e/stageselect2.bmp", CustomStageSelect());
  return ok;
}

}  // namespace mkassets
