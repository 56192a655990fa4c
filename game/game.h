// The game: one main routine, its screens and the match, written against the
// kit. The main routine's variables live in MainState, which WinMain owns and
// hands to every operation that reads or writes them; the stage table, the
// current stage and the picture handles are globals, as the game has always
// had them.
#pragma once

#include <cstdint>
#include <ostream>

#include "platform/kit.h"

//------------------------------------------------------------------------------
// Geometry, in units of a tenth of a pixel
//------------------------------------------------------------------------------
constexpr int kFieldSize = 4800;     // the field is 4800 x 4800 units
constexpr int kBallSize = 160;       // ball and block: 160 x 160
constexpr int kBlockSize = 160;
constexpr int kPaddleWidth = 480;    // paddle: 480 x 160
constexpr int kPaddleHeight = 160;
constexpr int kStageCount = 8;
constexpr int kBlockSlots = 50;      // block i at entry i; entry 0 is never used

// Every picture is drawn with its black pixels left out.
constexpr int kTrans = 1;

// A key counts as held only when the kit says exactly 1.
inline bool Held(int key) { return IsKeyDown(key) == 1; }

// A conversion of a double to a position, truncating toward zero: 2.9 gives
// 2 and -0.7 gives 0, so one step can move the ball by different amounts.
inline std::int32_t Trunc(double value) { return static_cast<std::int32_t>(value); }

//------------------------------------------------------------------------------
// The stage table
//------------------------------------------------------------------------------
struct StageRecord {
  std::int32_t blockX[kBlockSlots];
  std::int32_t blockY[kBlockSlots];
  std::int32_t blockCount;
  std::int32_t blockImage;    // picture drawn for every block of the stage
  std::int32_t previewImage;  // picture on both stage selects
};

extern StageRecord StageTable[kStageCount];  // stage s is entry s - 1
extern std::int32_t CurrentStage;            // 1..8 once the start-up has set it

//------------------------------------------------------------------------------
// Picture handles, written once by LoadGameImages
//------------------------------------------------------------------------------
extern int ImgPaddleBottom;
extern int ImgPaddleTop;
extern int ImgLabel1P;
extern int ImgLabel2P;
extern int ImgPointsSuffix;
extern int ImgBall;
extern int ImgMatchBack;
extern int ImgOneMore;
extern int ImgCustomBack;
extern int ImgStageSelect;
extern int ImgStageSelect2;
extern int ImgDigits[10];

//------------------------------------------------------------------------------
// The main routine's variables
//------------------------------------------------------------------------------
struct MainState {
  // Screens.
  int atTitle = 1;
  int inMenus = 1;
  int inCustomSettings = 0;  // the start-up gives it no value of its own; the main loop sets it
  int modeCursor = 1;        // 1 normal mode, 2 custom mode
  int difficultyCursor = 2;  // 1 easy, 2 normal, 3 hard
  int customRow = 1;

  // Speed factors, shared by both modes.
  int playerSpeed = 5;
  int ballVFactor = 5;
  int ballHFactor = 5;

  int FrameMs = 0;  // measured once at start-up

  // Sound handles.
  int SoundSelect = -1;
  int SoundDecide = -1;
  int SoundBack = -1;
  int SoundShot = -1;
  int SoundWall = -1;
  int SoundGoal = -1;
  int SoundContinue = -1;

  // The match.
  std::int32_t ballX = 2400;
  std::int32_t ballY = 2400;
  double ballVX = 0.0;
  double ballVY = 0.5;
  double ballSpeed = 0.5;
  std::int32_t bottomX = 2400;
  std::int32_t bottomY = 4560;
  std::int32_t topX = 2400;
  std::int32_t topY = 80;
  std::int32_t pointsTop = 0;
  std::int32_t pointsBottom = 0;
  std::int32_t blockLatch = 0;
  double phase = 0.0;
};

// One variable a line, "name value", for a failing test to show beside its log.
void PrintMainState(const MainState& g, std::ostream& out);

//------------------------------------------------------------------------------
// Start-up and main loop
//------------------------------------------------------------------------------
void LoadGameImages();
void MainLoop(MainState& g);

//------------------------------------------------------------------------------
// Stage table and block layouts
//------------------------------------------------------------------------------
void InitStageTable();
void ParkAllBlocks();
void LayoutStageBlocks(const MainState& g);
void PlaceBlockRun(StageRecord* table, std::int32_t x0, std::int32_t y0, std::int32_t dx,
                   std::int32_t dy, std::int32_t first, std::int32_t last);
void PlaceBlockOnCircle(StageRecord* table, std::int32_t cx, std::int32_t cy,
                        std::int32_t radius, double angle, std::int32_t index);

//------------------------------------------------------------------------------
// The match
//------------------------------------------------------------------------------
void MatchReset(MainState& g);
void MatchFrame(MainState& g);
void GoalCheck(MainState& g);
void PaddleContacts(MainState& g);
void ClampBallSpeeds(MainState& g);
void BounceOffSideWalls(MainState& g);
void BlockContacts(MainState& g);
void MoveBall(MainState& g);
void MovePaddles(MainState& g);

//------------------------------------------------------------------------------
// Pictures of the match and numbers
//------------------------------------------------------------------------------
void DrawMatchPicture(const MainState& g);
void DrawNumber(int value, int x, int y);
void DrawNumberInBox(int value, int x1, int y1, int x2, int y2);

//------------------------------------------------------------------------------
// Menus
//------------------------------------------------------------------------------
void TitleScreen(MainState& g);
void StageSelectScreen(MainState& g);
void ChangeStageByKeys(MainState& g);
void DrawStageInfo();
void CustomPath(MainState& g);
void CustomSettingsScreen(MainState& g);
void CustomStageSelectScreen(MainState& g);

//------------------------------------------------------------------------------
// Match end and pause prompt
//------------------------------------------------------------------------------
// Where MatchOverWait sends the pass on.
enum class AfterMatchOver {
  kPromptFromStart,  // no side has 10: PausePrompt from its first step
  kPromptAfterPump,  // the wait was left by ESC or the pump: PausePrompt from its pump test
  kEndOfPass,        // straight to the main loop's end test
};
AfterMatchOver MatchOverWait(MainState& g);
void PausePrompt(MainState& g, AfterMatchOver entry);
