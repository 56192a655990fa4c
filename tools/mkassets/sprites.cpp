// The small pictures: paddle, ball, blocks, digits and the labels drawn over
// the screens.
#include <cmath>
#include <string>

#include "tools/mkassets/assets.h"
#include "tools/mkassets/palette.h"

namespace mkassets {

namespace {

// Shared by the two texts of PointsSuffix; the other outlined texts here build their own, with
// widths from 2 to 5.
const Outline kTextOutline{kOutline, 3};

// cairo_fill empties the path, so calls can follow one another directly. Later rectangles paint
// over earlier ones, and Block builds its bevels from that overlap.
void FillRect(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
  cairo_rectangle(cr, x, y, w, h);
  SetColour(cr, c);
  cairo_fill(cr);
}

// The grip is centred on the canvas: 18 + 12 / 2 = 24 across and 5 + 6 / 2 = 8 down, half of 48
// and 16. A change of size has to move the grip and the highlight too.
Image Paddle() {
  Canvas canvas(48, 16);
  cairo_t* cr = canvas.cr();
  DrawCard(cr, 0, 0, 48, 16, 7, Rgb{246, 248, 255}, Rgb{150, 160, 206}, Rgb{70, 80, 136}, 1.5);
  // A gold grip marks the middle, where the ball leaves straightest.
  DrawCard(cr, 18, 5, 12, 6, 3, Lighter(kGold, 0.3), Darker(kGold, 0.15), Darker(kGold, 0.4), 1);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Rgb{255, 255, 255}, 0.8);
  // At y = 2.5 a stroke one pixel wide fills exactly row 2; on a whole number it would smear over
  // two rows. The ends, 7 and 41, are where the card's corners of radius 7 begin.
  cairo_move_to(cr, 7, 2.5);
  cairo_line_to(cr, 41, 2.5);
  cairo_stroke(cr);
  return canvas.Keyed(kField);
}

Image Ball() {
  Canvas canvas(16, 16);
  cairo_t* cr = canvas.cr();
  // The inner circle lies up and left of the ball's centre, which puts the highlight there. The
  // outer radius of 8 exceeds the ball's 7.4, so the rim stops just short of the last, darkest
  // stop.
  cairo_pattern_t* shade = cairo_pattern_create_radial(6, 5.5, 0.5, 8, 8, 8);
  cairo_pattern_add_color_stop_rgb(shade, 0.0, 1.0, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgb(shade, 0.35, 1.0, 0.93, 0.62);
  cairo_pattern_add_color_stop_rgb(shade, 1.0, 0.86, 0.56, 0.18);
  cairo_arc(cr, 8, 8, 7.4, 0, 2 * M_PI);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  // The context took its own reference in cairo_set_source; this gives up the one from creation.
  cairo_pattern_destroy(shade);
  return canvas.Keyed(kField);
}

// Each look keeps a plain face around its middle (at least pixels 5..10 both
// ways): that is the colour the previews show at a block's centre when they
// draw it small.
Image Block(int look) {
  // Looks count from 1, and this index is read before the switch, so the default case is no guard
  // against a bad number. MakeSprites passes 1 to 4, and 4 is what reaches the default.
  const Rgb face = kBlockFace[look - 1];
  const Rgb light = Lighter(face, 0.45);
  const Rgb dark = Darker(face, 0.45);
  const Rgb rim = Darker(face, 0.7);
  Canvas canvas(16, 16);
  cairo_t* cr = canvas.cr();
  // Without antialiasing a pixel gets one colour or the other, which keeps the gem's slanted facet
  // edges hard at this tiny size.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  FillRect(cr, 0, 0, 16, 16, rim);
  switch (look) {
    case 1:  // a brick: bevelled, lit from the top left
      // The bevel comes from overlap: the light square is one pixel smaller than the dark one, so
      // dark survives only at the right and bottom. The second pair repeats this inside, leaving
      // the face on pixels 3 to 12.
      FillRect(cr, 1, 1, 14, 14, dark);
      FillRect(cr, 1, 1, 13, 13, light);
      FillRect(cr, 3, 3, 11, 11, dark);
      FillRect(cr, 3, 3, 10, 10, face);
      break;
    case 2: {  // a cut gem: facets on every side and a glint
      FillRect(cr, 1, 1, 14, 14, face);
      // Four corners per facet as x, y pairs, in the order top, left, right, bottom, which
      // `shades` must follow. The facets' inner edges enclose the square from 4 to 12, so the
      // plain face there stays untouched.
      const double facets[4][8] = {{1, 1, 15, 1, 12, 4, 4, 4},
                                   {1, 1, 4, 4, 4, 12, 1, 15},
                                   {15, 1, 15, 15, 12, 12, 12, 4},
                                   {1, 15, 4, 12, 12, 12, 15, 15}};
      const Rgb shades[4] = {Lighter(face, 0.55), Lighter(face, 0.25), Darker(face, 0.3),
                             Darker(face, 0.5)};
      for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, facets[i][0], facets[i][1]);
        for (int k = 2; k < 8; k += 2) cairo_line_to(cr, facets[i][k], facets[i][k + 1]);
        cairo_close_path(cr);
        SetColour(cr, shades[i]);
        cairo_fill(cr);
      }
      // Two strips sharing a corner make an L of three white pixels; they come after the facets,
      // which would otherwise cover them.
      FillRect(cr, 2, 2, 2, 1, Rgb{255, 255, 255});
      FillRect(cr, 2, 2, 1, 2, Rgb{255, 255, 255});
      break;
    }
    case 3:  // a raised frame around a sunken face
      FillRect(cr, 1, 1, 14, 14, dark);
      FillRect(cr, 1, 1, 13, 13, light);
      FillRect(cr, 2, 2, 12, 12, Lighter(face, 0.2));
      // Here the bevel is reversed, dark at the top and left and light at the bottom and right, so
      // the middle looks sunken. The face is left with exactly pixels 5 to 10, the least the
      // previews need.
      FillRect(cr, 4, 4, 8, 8, light);
      FillRect(cr, 4, 4, 7, 7, rim);
      FillRect(cr, 5, 5, 6, 6, face);
      break;
    default:  // a riveted plate
      FillRect(cr, 1, 1, 14, 14, dark);
      FillRect(cr, 1, 1, 13, 13, light);
      FillRect(cr, 2, 2, 12, 12, face);
      // Rivets take pixels 3 to 4 and 11 to 12 both ways, just clear of the plain middle. The
      // single lighter pixel is the top left of the four.
      for (const double x : {3.0, 11.0}) {
        for (const double y : {3.0, 11.0}) {
          FillRect(cr, x, y, 2, 2, dark);
          FillRect(cr, x, y, 1, 1, Lighter(face, 0.7));
        }
      }
      break;
  }
  // The first rectangle covered the whole canvas, so no background shows and no key colour is
  // needed.
  return canvas.Opaque();
}

// Ten digits of 80 x 160, bright on see-through, for the score panel (where
// they stand over the panel colour) and shrunk into the value boxes.
Image Digits() {
  Canvas canvas(800, 160);
  cairo_t* cr = canvas.cr();
  const Font font{kLatinFace, 160, true};
  const Outline outline{kOutline, 5};
  for (int d = 0; d < 10; ++d) {
    // Digit d starts at 80 * d, and its box keeps 12 pixels free on either side and 18 above and
    // below, which leaves room for the outline. For 3 the cell starts at 240 and the box runs from
    // 252 to 308.
    const double x = d * 80.0;
    DrawTextInBox(cr, std::to_string(d), font, x + 12, 18, 56, 124, Rgb{255, 255, 255},
                  Rgb{150, 200, 255}, &outline);
  }
  return canvas.Keyed(kPanel);
}

Image PlayerLabel(const char* name, const char* japanese, const char* english, Rgb accent) {
  Canvas canvas(150, 75);
  cairo_t* cr = canvas.cr();
  DrawCard(cr, 1, 1, 148, 73, 14, Mix(kCard, accent, 0.18), kCard, accent, 3);
  const Outline outline{kOutline, 2.5};
  DrawTextGradient(cr, name, Font{kLatinFace, 44, true}, 56, 38, 0.5, 0.5, Lighter(accent, 0.55),
                   accent, &outline);
  // Both small lines are centred on x = 118, beside the large name centred on 56.
  DrawText(cr, japanese, Font{kJapaneseFace, 22, true}, 118, 30, 0.5, 0.5, kInk);
  DrawText(cr, english, Font{kLatinFace, 10, true}, 118, 54, 0.5, 0.5, Lighter(accent, 0.3));
  return canvas.Keyed(kPanel);
}

Image PointsSuffix() {
  Canvas canvas(80, 75);
  cairo_t* cr = canvas.cr();
  DrawText(cr, "点", Font{kJapaneseFace, 40, true}, 40, 30, 0.5, 0.5, kInk, &kTextOutline);
  DrawText(cr, "pts", Font{kLatinFace, 15, true}, 40, 63, 0.5, 0.5, kInkDim, &kTextOutline);
  return canvas.Keyed(kPanel);
}

Image OneMore() {
  Canvas canvas(480, 160);
  cairo_t* cr = canvas.cr();
  DrawCard(cr, 14, 14, 452, 132, 22, Rgb{54, 62, 124}, Rgb{28, 32, 72}, kGold, 4);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, Lighter(kGold, 0.4), 0.5);
  // Ten pixels inside the card on all sides: 14 + 10 = 24, 452 - 20 = 432 and 132 - 20 = 112.
  RoundedRect(cr, 24, 24, 432, 112, 15);
  cairo_stroke(cr);
  const Outline outline{kOutline, 4};
  DrawTextGradient(cr, "もういっかい？", Font{kJapaneseFace, 50, true}, 240, 66, 0.5, 0.5,
                   Rgb{255, 255, 255}, kGold, &outline);
  const Font gloss{kLatinFace, 19, true};
  const double text_w = MeasureText(cr, "One more?", gloss).width;
  const double gap = 12, key_w = 70;
  // Caption, gap and key are centred as one group on 240, half the canvas. With a caption 90 wide
  // the group is 172, so it runs from 154 to 326. This holds while ENTER fits in `key_w`, because
  // DrawKeyCap takes that as a minimum and may draw wider.
  const double left = 240 - (text_w + gap + key_w) / 2;
  DrawText(cr, "One more?", gloss, left, 117, 0, 0.5, kInk);
  DrawKeyCap(cr, left + text_w + gap, 106, 24, "ENTER", key_w);
  return canvas.Keyed(kField);
}

Image Cursor() {
  Canvas canvas(30, 30);
  cairo_t* cr = canvas.cr();
  cairo_arc(cr, 15, 15, 13.5, 0, 2 * M_PI);
  SetColour(cr, kOutline);
  cairo_fill(cr);
  cairo_pattern_t* shade = cairo_pattern_create_radial(11, 10, 1, 15, 15, 13);
  cairo_pattern_add_color_stop_rgb(shade, 0, 1.0, 0.98, 0.86);
  cairo_pattern_add_color_stop_rgb(shade, 0.5, kGold.r / 255.0, kGold.g / 255.0, kGold.b / 255.0);
  cairo_pattern_add_color_stop_rgb(shade, 1, 0.78, 0.5, 0.12);
  // Two pixels less than the disc beneath, which remains visible as a dark ring.
  cairo_arc(cr, 15, 15, 11.5, 0, 2 * M_PI);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  // Pointing at the label on its right.
  cairo_move_to(cr, 12, 9);
  cairo_line_to(cr, 21, 15);
  cairo_line_to(cr, 12, 21);
  cairo_close_path(cr);
  SetColour(cr, Rgb{92, 52, 10});
  cairo_fill(cr);
  return canvas.Keyed(kTrack);
}

// A card with a Japanese line and its English gloss beneath, over `under`.
Image LabelCard(int w, int h, const char* japanese, double japanese_px, const char* english,
                double english_px, Rgb accent, Rgb under, bool centred) {
  Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  DrawCard(cr, 0, 0, w, h, h * 0.22, Mix(kCard, accent, 0.22), Darker(kCard, 0.2), accent, 2.5);
  // The x position and the anchor fraction change together: 0.5 centres the text on the middle of
  // the card, 0 starts it 12 pixels from the left edge.
  const double x = centred ? w / 2.0 : 12.0;
  const double ax = centred ? 0.5 : 0.0;
  const Outline outline{kOutline, 2};
  DrawText(cr, japanese, Font{kJapaneseFace, japanese_px, true}, x, h * 0.40, ax, 0.5, kInk,
           &outline);
  DrawText(cr, english, Font{kLatinFace, english_px, true}, x, h * 0.78, ax, 0.5,
           Lighter(accent, 0.35));
  return canvas.Keyed(under);
}

Image ModeCard(const char* japanese, const char* english, Rgb accent) {
  Canvas canvas(350, 80);
  cairo_t* cr = canvas.cr();
  DrawCard(cr, 0, 0, 350, 80, 18, Mix(kCard, accent, 0.28), Darker(kCard, 0.25), accent, 3);
  const Outline outline{kOutline, 2.5};
  DrawTextGradient(cr, japanese, Font{kJapaneseFace, 32, true}, 175, 32, 0.5, 0.5,
                   Rgb{255, 255, 255}, Lighter(accent, 0.4), &outline);
  DrawText(cr, english, Font{kLatinFace, 15, true}, 175, 63, 0.5, 0.5, Lighter(accent, 0.35));
  // Up and down choose between the two modes.
  for (const double dir : {-1.0, 1.0}) {
    // `dir` mirrors one triangle about the middle row, 40. For -1 the centre is 27, the tip 21 and
    // the base 31; for 1 they are 53, 59 and 49.
    const double cy = 40 + dir * 13;
    cairo_move_to(cr, 322, cy + dir * 6);
    cairo_line_to(cr, 331, cy - dir * 4);
    cairo_line_to(cr, 313, cy - dir * 4);
    cairo_close_path(cr);
    SetColour(cr, Lighter(accent, 0.2));
    cairo_fill(cr);
  }
  // The menu background is a gradient, so the key is its colour at one chosen height.
  return canvas.Keyed(MenuBackgroundAt(340));
}

Image DifficultyCard(const char* japanese, const char* english, Rgb accent, int level) {
  Canvas canvas(160, 60);
  cairo_t* cr = canvas.cr();
  DrawCard(cr, 0, 0, 160, 60, 13, Mix(kCard, accent, 0.28), Darker(kCard, 0.25), accent, 2.5);
  const Outline outline{kOutline, 2};
  DrawText(cr, japanese, Font{kJapaneseFace, 24, true}, 80, 24, 0.5, 0.5, kInk, &outline);
  const Font gloss{kLatinFace, 12, true};
  const double text_w = MeasureText(cr, english, gloss).width;
  // Three pips 7 wide at a pitch of 9, less the gap of 2 after the last: 25. The loop's 3.5 and 9
  // must agree with this or the row drifts off centre.
  const double pips_w = 3 * 9 - 2;
  const double left = 80 - (text_w + 8 + pips_w) / 2;
  DrawText(cr, english, gloss, left, 47, 0, 0.5, Lighter(accent, 0.35));
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, left + text_w + 8 + 3.5 + i * 9, 47, 3.5, 0, 2 * M_PI);
    // Level 2 fills the first two pips and leaves the third as a ring.
    if (i < level) {
      SetColour(cr, accent);
      cairo_fill(cr);
    } else {
      SetColour(cr, Darker(accent, 0.3));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  }
  return canvas.Keyed(MenuBackgroundAt(160));
}

}  // namespace

// Block is private to this file; this gives other code the same picture that MakeSprites saves.
Image BlockImage(int look) { return Block(look); }

bool MakeSprites(const std::string& out_dir) {
  // `&=` still calls Save after a failure, where `&&` would skip it, so one bad file doesn't stop
  // the rest and the result is true only if all were written.
  bool ok = true;
  ok &= Save(out_dir, "e/p1.bmp", Paddle());
  ok &= Save(out_dir, "e/tama.bmp", Ball());
  const char* const block_names[4] = {"e/block.bmp", "e/block2.bmp", "e/block3.bmp",
                                      "e/block4.bmp"};
  // The names are in order of look, with look 1 at index 0.
  for (int look = 1; look <= 4; ++look) ok &= Save(out_dir, block_names[look - 1], Block(look));
  ok &= Save(out_dir, "e/number.bmp", Digits());
  ok &= Save(out_dir, "e/1p.bmp", PlayerLabel("1P", "上", "TOP", kTop));
  ok &= Save(out_dir, "e/2p.bmp", PlayerLabel("2P", "下", "BOTTOM", kBottom));
  ok &= Save(out_dir, "e/ten.bmp", PointsSuffix());
  ok &= Save(out_dir, "e/mouikkai.bmp", OneMore());
  ok &= Save(out_dir, "e/maru.bmp", Cursor());

  ok &= Save(out_dir, "e/no-marumo-do.bmp", ModeCard("ノーマルモード", "Normal mode", kStageNumber));
  ok &= Save(out_dir, "e/kasutamumo-do.bmp", ModeCard("カスタムモード", "Custom mode", kGold));

  const Rgb easy{112, 220, 132}, normal{106, 182, 246}, hard{255, 106, 106};
  ok &= Save(out_dir, "e/yasasii.bmp", DifficultyCard("やさしい", "Easy", easy, 1));
  ok &= Save(out_dir, "e/futuu.bmp", DifficultyCard("ふつう", "Normal", normal, 2));
  ok &= Save(out_dir, "e/muzukasii.bmp", DifficultyCard("むずかしい", "Hard", hard, 3));

  // These three labels share size, type sizes and colours, so they differ only in their words.
  ok &= Save(out_dir, "e/playerhayasa.bmp",
             LabelCard(210, 50, "プレイヤーの速さ", 20, "Player speed", 11, kCardEdge, kTrack, false));
  ok &= Save(out_dir, "e/balltate.bmp",
             LabelCard(210, 50, "ボールの縦の速さ", 20, "Ball vertical", 11, kCardEdge, kTrack, false));
  ok &= Save(out_dir, "e/ballyoko.bmp",
             LabelCard(210, 50, "ボールの横の速さ", 20, "Ball horizontal", 11, kCardEdge, kTrack, false));
  return ok;
}

}  // namespace mkassets
