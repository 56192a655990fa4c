// The title and the normal mode's stage select.
#include "game/game.h"
#include "platform/kit.h"

namespace {

struct Difficulty {
  const char* picture;
  int playerSpeed;
  int ballVFactor;
  int ballHFactor;
};

constexpr Difficulty kDifficulties[3] = {
    {"e/yasasii.bmp", 5, 2, 1},    // easy
    {"e/futuu.bmp", 5, 3, 2},      // normal
    {"e/muzukasii.bmp", 7, 4, 4},  // hard
};

}  // namespace

// Keys are held states: a key still down when the next screen looks acts
// there too, and the waits after accepted keys are the menus' key repeat.
void TitleScreen(MainState& g) {
  do {
    if (PumpMessages() != 0 || IsKeyDown(kKeyEsc) != 0) return;
    // Drawn over whatever the buffer holds: the title clears nothing.
    DrawGraphFile(0, 0, "e/title.bmp", kTrans);
    // Here the wait comes before the sound; on the selects it comes after.
    if (Held(kKeyUp)) {
      g.modeCursor = g.modeCursor - 1;
      WaitMilliseconds(150);
      PlaySoundHandle(g.SoundSelect, kPlayBackground);
    }
    if (Held(kKeyDown)) {
      g.modeCursor = g.modeCursor + 1;
      WaitMilliseconds(150);
      PlaySoundHandle(g.SoundSelect, kPlayBackground);
    }
    if (g.modeCursor > 2) {
      g.modeCursor = 1;
    } else if (g.modeCursor < 1) {
      g.modeCursor = 2;
    }
    DrawGraphFile(145, 300, g.modeCursor == 1 ? "e/no-marumo-do.bmp" : "e/kasutamumo-do.bmp",
                  kTrans);
    if (Held(kKeyEnter)) {
      g.atTitle = 0;
      PlaySoundHandle(g.SoundDecide, kPlayBackground);
      WaitMilliseconds(200);
      MatchReset(g);
    }
    FlipScreen();
  } while (g.atTitle == 1);
}

void StageSelectScreen(MainState& g) {
  while (g.inMenus == 1) {
    if (g.atTitle != 0) return;
    if (PumpMessages() != 0 || IsKeyDown(kKeyEsc) != 0) return;
    ClearDrawTarget();
    ChangeStageByKeys(g);
    if (Held(kKeyUp)) {
      g.difficultyCursor = g.difficultyCursor - 1;
      PlaySoundHandle(g.SoundSelect, kPlayBackground);
      WaitMilliseconds(200);
    }
    if (Held(kKeyDown)) {
      g.difficultyCursor = g.difficultyCursor + 1;
      PlaySoundHandle(g.SoundSelect, kPlayBackground);
      WaitMilliseconds(200);
    }
    if (g.difficultyCursor > 3) {
      g.difficultyCursor = 1;
    } else if (g.difficultyCursor < 1) {
      g.difficultyCursor = 3;
    }
    DrawGraphStretched(0, 0, 640, 480, ImgStageSelect, kTrans);
    DrawStageInfo();
    // Written on every frame: the custom mode's values do not survive a visit here.
    const Difficulty& d = kDifficulties[g.difficultyCursor - 1];
    g.playerSpeed = d.playerSpeed;
    g.ballVFactor = d.ballVFactor;
    g.ballHFactor = d.ballHFactor;
    DrawGraphFile(0, 130, d.picture, kTrans);
    FlipScreen();
    // After the present and without a wait; both may act in one frame.
    if (Held(kKeyEnter)) {
      g.inMenus = 0;
      PlaySoundHandle(g.SoundDecide, kPlayBackground);
    }
    if (Held(kKeySpace)) {
      g.atTitle = 1;
      PlaySoundHandle(g.SoundBack, kPlayBackground);
    }
  }
}

void ChangeStageByKeys(MainState& g) {
  if (Held(kKeyRight)) {
    CurrentStage = CurrentStage + 1;
    PlaySoundHandle(g.SoundSelect, kPlayBackground);
    WaitMilliseconds(200);
  }
  if (Held(kKeyLeft)) {
    CurrentStage = CurrentStage - 1;
    PlaySoundHandle(g.SoundSelect, kPlayBackground);
    WaitMilliseconds(200);
  }
  if (CurrentStage > 8) {
    CurrentStage = 1;
  } else if (CurrentStage < 1) {
    CurrentStage = 8;
  }
}

// Leaves the default font at 16, the size the pause prompt then writes with.
void DrawStageInfo() {
  DrawGraphStretched(170, 20, 470, 280, StageTable[CurrentStage - 1].previewImage, kTrans);
  SetDefaultFontSize(64);
  DrawStringDefaultFont(520, 50, "No.", PackColor(106, 182, 246), 0);
  // 128 passes the font's signed byte as -128: a character height, not a cell.
  SetDefaultFontSize(128);
  DrawIntegerDefaultFont(520, 120, CurrentStage, 10, PackColor(106, 182, 246), 0);
  SetDefaultFontSize(16);
  if (CurrentStage == 5) {
    DrawStringDefaultFont(120, 300, "ブロックにあたるとランダムにはねかえります",
                          PackColor(255, 255, 255), 0);
  }
  if (CurrentStage >= 6) {
    DrawStringDefaultFont(240, 300, "ブロックが動きます", PackColor(255, 255, 255), 0);
  }
}
