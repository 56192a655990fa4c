// A fresh game world for every test: the stage table as start-up leaves it,
// stage 1 chosen, picture and sound handles that name themselves in the call
// log, and a headless kit whose held keys the test picks.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/support/kit_session.h"

namespace game_tests {

// No picture is ever loaded in this process, so every handle is logged as its
// number; distinct numbers make each draw line say what it draws.
constexpr int kImgBack = 11;
constexpr int kImgLabel1P = 12;
constexpr int kImgLabel2P = 13;
constexpr int kImgSuffix = 14;
constexpr int kImgBall = 15;
constexpr int kImgPaddleBottom = 16;
constexpr int kImgPaddleTop = 17;
constexpr int kImgOneMore = 18;
constexpr int kImgDigit0 = 20;  // digit d is 20 + d
constexpr int kImgBlockBase = 30;  // stage s draws its blocks with 30 + s; stage 1 loads none

constexpr int kSoundShot = 4;
constexpr int kSoundWall = 5;
constexpr int kSoundGoal = 6;

inline const std::string kShot = "PlaySoundHandle 4 1";
inline const std::string kWall = "PlaySoundHandle 5 1";
inline const std::string kGoal = "PlaySoundHandle 6 1";

inline int BlockImage(int stage) { return stage == 1 ? 0 : kImgBlockBase + stage; }

inline StageRecord& Stage(int s) { return StageTable[s - 1]; }

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Earlier tests may have written any entry; start-up sees an all-zero table.
    for (StageRecord& record : StageTable) record = StageRecord{};
    InitStageTable();
    CurrentStage = 1;
    ImgMatchBack = kImgBack;
    ImgLabel1P = kImgLabel1P;
    ImgLabel2P = kImgLabel2P;
    ImgPointsSuffix = kImgSuffix;
    ImgBall = kImgBall;
    ImgPaddleBottom = kImgPaddleBottom;
    ImgPaddleTop = kImgPaddleTop;
    ImgOneMore = kImgOneMore;
    for (int d = 0; d < 10; ++d) ImgDigits[d] = kImgDigit0 + d;
    for (int s = 1; s <= kStageCount; ++s) Stage(s).blockImage = BlockImage(s);

    // Normal difficulty on a 60 Hz display, during a match.
    g.atTitle = 0;
    g.inMenus = 0;
    g.FrameMs = 16;
    g.ballVFactor = 3;
    g.ballHFactor = 2;
    g.playerSpeed = 5;
    g.SoundShot = kSoundShot;
    g.SoundWall = kSoundWall;
    g.SoundGoal = kSoundGoal;
    Keys("");
  }

  void TearDown() override { session_.reset(); }

  // Replaces the kit session, so a test can change the held keys midway.
  void Keys(const std::string& script) {
    session_.reset();
    session_ = std::make_unique<testing_support::KitSession>(script);
  }

  std::vector<std::string> Calls() const { return session_->Calls(); }
  void ClearLog() { session_->ClearLog(); }

  // The state beside the log when an expectation fails.
  std::string State() const {
    std::ostringstream out;
    PrintMainState(g, out);
    return out.str();
  }

  MainState g;
  std::unique_ptr<testing_support::KitSession> session_;
};

template <typename Row>
class GameTestWithRows : public GameTest, public ::testing::WithParamInterface<Row> {};

// Rows carry a CamelCase sentence as their name, so a failure reads as one.
struct RowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

// A script line that holds each named key from the start.
inline std::string Held(std::initializer_list<const char*> keys) {
  std::string script;
  for (const char* key : keys) script += std::string("0 ") + key + " down\n";
  return script;
}

inline std::string Stretched(int x1, int y1, int x2, int y2, int handle) {
  return "DrawGraphStretched " + std::to_string(x1) + " " + std::to_string(y1) + " " +
         std::to_string(x2) + " " + std::to_string(y2) + " " + std::to_string(handle) + " 1";
}

inline std::string At(int x, int y, int handle) {
  return "DrawGraphAt " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(handle) + " 1";
}

}  // namespace game_tests
