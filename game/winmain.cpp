// Start-up, the main loop and the way out.
#include <cstdint>

#include "game/game.h"
#include "platform/kit.h"

int ImgPaddleBottom;
int ImgPaddleTop;
int ImgLabel1P;
int ImgLabel2P;
int ImgPointsSuffix;
int ImgBall;
int ImgMatchBack;
int ImgOneMore;
int ImgCustomBack;
int ImgStageSelect;
int ImgStageSelect2;
int ImgDigits[10];

namespace {

// The frame period: the average of 30 presents, each waiting for the
// vertical blank. Measured once; every motion of the run is scaled by it.
int MeasureFrameMs() {
  std::int32_t sum = 0;
  std::uint32_t t0 = timeGetTime();
  for (int i = 0; i < 30; ++i) {
    FlipScreen();
    const std::uint32_t t = timeGetTime();
    // On the unsigned clock, so that a wrap between two readings still
    // gives the true difference.
    sum = sum + static_cast<std::int32_t>(t - t0);
    t0 = t;
  }
  return sum / 30;
}

}  // namespace

void LoadGameImages() {
  // The same file named twice is loaded twice: each use owns its picture.
  ImgPaddleBottom = LoadGraphFile("e/p1.bmp");
  ImgPaddleTop = LoadGraphFile("e/p1.bmp");
  ImgLabel1P = LoadGraphFile("e/1p.bmp");
  ImgLabel2P = LoadGraphFile("e/2p.bmp");
  ImgPointsSuffix = LoadGraphFile("e/ten.bmp");
  ImgBall = LoadGraphFile("e/tama.bmp");
  ImgMatchBack = LoadGraphFile("e/back.bmp");
  ImgOneMore = LoadGraphFile("e/mouikkai.bmp");
  ImgCustomBack = LoadGraphFile("e/kasutamu.bmp");

  static const char* const kBlockFiles[] = {"e/block.bmp",  "e/block2.bmp", "e/block3.bmp",
                                            "e/block4.bmp", "e/block.bmp",  "e/block2.bmp",
                                            "e/block3.bmp"};
  for (int stage = 2; stage <= 8; ++stage) {
    StageTable[stage - 1].blockImage = LoadGraphFile(kBlockFiles[stage - 2]);
  }
  static const char* const kPreviewFiles[] = {"e/select1.png", "e/select2.png", "e/select3.png",
                                              "e/select4.png", "e/select5.png", "e/select2.png",
                                              "e/select3.png", "e/select4.png"};
  for (int stage = 1; stage <= 8; ++stage) {
    StageTable[stage - 1].previewImage = LoadGraphFile(kPreviewFiles[stage - 1]);
  }

  ImgStageSelect = LoadGraphFile("e/stageselect.bmp");
  ImgStageSelect2 = LoadGraphFile("e/stageselect2.bmp");
  LoadDivGraph("e/number.bmp", 10, 10, 1, 80, 160, ImgDigits);
}

// One pass is one frame of a match, or a whole run of a menu screen followed
// by one match frame. Only the ESC test at the top of a pass and the pump
// test after it end the program: a screen that sees ESC just ends itself.
void MainLoop(MainState& g) {
  do {
    if (IsKeyDown(kKeyEsc) != 0) return;
    if (g.atTitle == 1) TitleScreen(g);
    if (g.modeCursor == 1) {
      if (g.inMenus == 1) StageSelectScreen(g);
    } else if (g.modeCursor == 2) {
      // Set on every pass, so a custom match always ends on the settings screen.
      g.inCustomSettings = 1;
      if (g.inMenus == 1) CustomPath(g);
    }
    MatchFrame(g);
    PausePrompt(g, MatchOverWait(g));
  } while (PumpMessages() == 0);
}

int WinMain(void* /*instance*/, void* /*previousInstance*/, char* /*commandLine*/,
            int /*showState*/) {
  InitStageTable();
  MainState g;  // the start values of every variable of the main routine
  CurrentStage = 1;

  ChangeWindowMode(1);
  SetWindowTitle("Vellumba  Ver.1.03");
  SetScreenMode(640, 480, 16);
  if (LibraryInit() == -1) return -1;
  SetDrawTarget(kDrawTargetBack);

  g.SoundSelect = LoadSoundFile("oto/sentaku.wav");
  g.SoundDecide = LoadSoundFile("oto/kettei.wav");
  g.SoundBack = LoadSoundFile("oto/modoru.wav");
  g.SoundShot = LoadSoundFile("oto/shot.wav");
  g.SoundWall = LoadSoundFile("oto/kabe.wav");
  g.SoundGoal = LoadSoundFile("oto/goal.wav");
  g.SoundContinue = LoadSoundFile("oto/continue.wav");

  g.FrameMs = MeasureFrameMs();
  g.phase = 0.0;

  LoadGameImages();
  if (PumpMessages() == 0) MainLoop(g);

  LibraryEnd();
  return 0;
}

void PrintMainState(const MainState& g, std::ostream& out) {
#define VELLUMBA_PRINT(field) out << #field << ' ' << g.field << '\n'
  VELLUMBA_PRINT(atTitle);
  VELLUMBA_PRINT(inMenus);
  VELLUMBA_PRINT(inCustomSettings);
  VELLUMBA_PRINT(modeCursor);
  VELLUMBA_PRINT(difficultyCursor);
  VELLUMBA_PRINT(customRow);
  VELLUMBA_PRINT(playerSpeed);
  VELLUMBA_PRINT(ballVFactor);
  VELLUMBA_PRINT(ballHFactor);
  VELLUMBA_PRINT(FrameMs);
  VELLUMBA_PRINT(ballX);
  VELLUMBA_PRINT(ballY);
  VELLUMBA_PRINT(ballVX);
  VELLUMBA_PRINT(ballVY);
  VELLUMBA_PRINT(ballSpeed);
  VELLUMBA_PRINT(bottomX);
  VELLUMBA_PRINT(bottomY);
  VELLUMBA_PRINT(topX);
  VELLUMBA_PRINT(topY);
  VELLUMBA_PRINT(pointsTop);
  VELLUMBA_PRINT(pointsBottom);
  VELLUMBA_PRINT(blockLatch);
  VELLUMBA_PRINT(phase);
#undef VELLUMBA_PRINT
  out << "CurrentStage " << CurrentStage << '\n';
}
