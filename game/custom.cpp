// The custom mode: the settings screen and its own stage select.
#include "game/game.h"
#include "platform/kit.h"

namespace {

int& RowValue(MainState& g) {
  if (g.customRow == 1) return g.playerSpeed;
  if (g.customRow == 2) return g.ballVFactor;
  return g.ballHFactor;
}

}  // namespace

// Two nested loops: the settings screen inside, one frame of the custom
// stage select after it. That frame is drawn however the settings loop ended,
// ESC included, so ESC on the settings screen shows it once before the end.
void CustomPath(MainState& g) {
  while (g.inMenus == 1 && g.atTitle == 0 && PumpMessages() == 0 && IsKeyDown(kKeyEsc) == 0) {
    while (PumpMessages() == 0 && IsKeyDown(kKeyEsc) == 0 && g.inCustomSettings == 1) {
      CustomSettingsScreen(g);
    }
    if (g.atTitle == 1) continue;
    CustomStageSelectScreen(g);
  }
}

void CustomSettingsScreen(MainState& g) {
  ClearDrawTarget();
  DrawGraphAt(0, 0, ImgCustomBack, kTrans);
  if (Held(kKeyUp)) {
    g.customRow = g.customRow - 1;
    PlaySoundHandle(g.SoundSelect, kPlayBackground);
    WaitMilliseconds(150);
  }
  if (Held(kKeyDown)) {
    g.customRow = g.customRow + 1;
    PlaySoundHandle(g.SoundSelect, kPlayBackground);
    WaitMilliseconds(150);
  }
  if (g.customRow > 3) {
    g.customRow = 1;
  } else if (g.customRow < 1) {
    g.customRow = 3;
  }

  int& value = RowValue(g);
  if (Held(kKeyRight)) {
    value = value + 1;
    PlaySoundHandle(g.SoundDecide, kPlayBackground);
    WaitMilliseconds(150);
  }
  if (Held(kKeyLeft)) {
    value = value - 1;
    PlaySoundHandle(g.SoundDecide, kPlayBackground);
    WaitMilliseconds(150);
  }
  if (value > 9) {
    value = 1;
  } else if (value < 1) {
    value = 9;
  }
  DrawGraphFile(160, 95 + 70 * g.customRow, "e/maru.bmp", kTrans);

  DrawGraphFile(200, 155, "e/playerhayasa.bmp", kTrans);
  DrawGraphFile(200, 225, "e/balltate.bmp", kTrans);
  DrawGraphFile(200, 295, "e/ballyoko.bmp", kTrans);
  DrawNumberInBox(g.playerSpeed, 420, 155, 470, 205);
  DrawNumberInBox(g.ballVFactor, 420, 225, 470, 275);
  DrawNumberInBox(g.ballHFactor, 420, 295, 470, 345);
  FlipScreen();

  if (Held(kKeyEnter)) {
    PlaySoundHandle(g.SoundDecide, kPlayBackground);
    g.inCustomSettings = 0;
    WaitMilliseconds(200);
  }
  if (Held(kKeySpace)) {
    PlaySoundHandle(g.SoundBack, kPlayBackground);
    g.atTitle = 1;
    g.inCustomSettings = 0;
  }
}

void CustomStageSelectScreen(MainState& g) {
  ClearDrawTarget();
  ChangeStageByKeys(g);
  DrawGraphStretched(0, 0, 640, 480, ImgStageSelect2, kTrans);
  DrawStageInfo();
  FlipScreen();
  if (Held(kKeyEnter)) {
    PlaySoundHandle(g.SoundDecide, kPlayBackground);
    g.inMenus = 0;
    WaitMilliseconds(200);
  }
  if (Held(kKeySpace)) {
    PlaySoundHandle(g.SoundBack, kPlayBackground);
    g.inCustomSettings = 1;
    WaitMilliseconds(200);
  }
}
