// The end of a match at 10 points, and the pause prompt.
#include "game/game.h"
#include "platform/kit.h"

AfterMatchOver MatchOverWait(MainState& g) {
  if (g.pointsTop != 10 && g.pointsBottom != 10) return AfterMatchOver::kPromptFromStart;
  PlaySoundHandle(g.SoundContinue, kPlayBackground);
  if (g.inMenus != 0) return AfterMatchOver::kEndOfPass;
  // Nothing is drawn: the window keeps the final score and the banner while
  // the points are already reset on every pass.
  for (;;) {
    if (PumpMessages() != 0 || IsKeyDown(kKeyEsc) != 0) return AfterMatchOver::kPromptAfterPump;
    MatchReset(g);
    if (IsKeyDown(kKeyEnter) == 1) {
      g.inMenus = 1;
      WaitMilliseconds(200);
      return AfterMatchOver::kEndOfPass;
    }
  }
}

void PausePrompt(MainState& g, AfterMatchOver entry) {
  if (entry == AfterMatchOver::kEndOfPass) return;
  if (entry == AfterMatchOver::kPromptFromStart && g.inMenus != 0) return;
  if (PumpMessages() != 0) return;
  if (IsKeyDown(kKeySpace) != 1) return;
  PlaySoundHandle(g.SoundContinue, kPlayBackground);
  WaitMilliseconds(200);
  // Over the match picture just presented: the back buffer keeps it.
  DrawStringDefaultFont(200, 230, "Y：中断する", PackColor(255, 255, 255), 0);
  DrawStringDefaultFont(200, 270, "N：続ける", PackColor(255, 255, 255), 0);
  FlipScreen();
  // Y before N: both held abort the match.
  for (;;) {
    if (PumpMessages() != 0 || IsKeyDown(kKeyEsc) != 0) return;
    if (IsKeyDown(kKeyY) == 1) {
      MatchReset(g);
      g.inMenus = 1;
      WaitMilliseconds(200);
      return;
    }
    if (IsKeyDown(kKeyN) == 1) return;
  }
}
