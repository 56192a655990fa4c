// One palette for every screen, so the pictures read as one game: a night
// blue ground, steel walls, warm coral for the top player (1P) and cool aqua
// for the bottom player (2P).
#pragma once

#include "tools/mkassets/canvas.h"

namespace mkassets {

constexpr Rgb kField{16, 20, 44};       // the playing field's ground
constexpr Rgb kFieldGrid{24, 30, 62};   // its faint grid
constexpr Rgb kCentreLine{86, 104, 170};
constexpr Rgb kWall{132, 150, 204};
constexpr Rgb kWallDark{58, 68, 112};
constexpr Rgb kPanel{24, 28, 56};       // behind digits and value boxes: digits are keyed over it
constexpr Rgb kPanelEdge{70, 82, 140};
constexpr Rgb kMenuTop{20, 26, 62};     // menu backgrounds fade from top to bottom
constexpr Rgb kMenuBottom{10, 12, 30};
constexpr Rgb kTrack{32, 38, 80};       // the custom settings' rows, under cursor and labels
constexpr Rgb kCard{34, 40, 82};        // label cards
constexpr Rgb kCardEdge{104, 120, 196};
constexpr Rgb kInk{238, 242, 255};      // text
constexpr Rgb kInkDim{150, 160, 200};   // glosses and hints
constexpr Rgb kOutline{12, 14, 30};
constexpr Rgb kTop{255, 122, 92};       // 1P
constexpr Rgb kBottom{72, 204, 255};    // 2P
constexpr Rgb kGold{255, 206, 84};
constexpr Rgb kStageNumber{106, 182, 246};  // the game's own colour for the stage number

// The faces of the four block looks, in order block, block2, block3, block4.
constexpr Rgb kBlockFace[4] = {{226, 92, 62}, {56, 188, 118}, {150, 104, 232}, {232, 172, 44}};

}  // namespace mkassets
