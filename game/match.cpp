// The match state's frame: goals, paddles, walls, blocks, the ball's motion.
#include "game/game.h"
#include "platform/kit.h"

namespace {

// Boxes whose edges only touch do not overlap.
bool Overlap(std::int32_t ax, std::int32_t ay, std::int32_t aw, std::int32_t ah,
             std::int32_t bx, std::int32_t by, std::int32_t bw, std::int32_t bh) {
  return bx < ax + aw && ax < bx + bw && by < ay + ah && ay < by + bh;
}

void Serve(MainState& g) {
  g.ballX = 2400;
  g.ballY = 2400;
  g.ballVX = 0.0;
  g.ballSpeed = 0.5;
  g.bottomX = 2400;
  g.bottomY = 4560;
  g.topX = 2400;
  g.topY = 80;
}

// Stage 5's blocks send the ball back at random: each component against the
// sign it had when the hit began, the horizontal one drawn first.
void RandomBounce(MainState& g) {
  const int r1 = RandomUpTo(g.ballHFactor);
  g.ballVX = g.ballVX > 0 ? -static_cast<double>(r1) : static_cast<double>(r1);
  const int r2 = RandomUpTo(g.ballVFactor - 1);
  g.ballVY = g.ballVY > 0 ? -(r2 + 0.5) : (r2 + 0.5);
}

// The first rule that holds turns one component. The horizontal rules come
// first, so a ball that lands on a block's top with the block's left edge
// already inside its width goes back sideways, not up.
void EdgeBounce(MainState& g, std::int32_t x, std::int32_t y) {
  if (g.ballVX > 0 && g.ballX < x && x < g.ballX + kBallSize) {
    g.ballVX = -g.ballVX;
  } else if (g.ballVX < 0 && g.ballX < x + kBlockSize && x + kBlockSize < g.ballX + kBallSize) {
    g.ballVX = -g.ballVX;
  } else if (g.ballVY > 0 && g.ballY < y && y < g.ballY + kBallSize) {
    g.ballVY = -g.ballVY;
  } else if (g.ballVY < 0 && g.ballY < y + kBlockSize && y + kBlockSize < g.ballY + kBallSize) {
    g.ballVY = -g.ballVY;
  }
}

void LimitX(std::int32_t& x) {
  if (x + kPaddleWidth > kFieldSize) {
    x = kFieldSize - kPaddleWidth;
  } else if (x < 0) {
    x = 0;
  }
}

}  // namespace

void MatchReset(MainState& g) {
  ParkAllBlocks();
  g.pointsTop = 0;
  g.pointsBottom = 0;
  g.ballX = 2400;
  g.ballY = 2400;
  g.ballVX = 0.0;
  g.ballVY = 0.5;
  g.bottomX = 2400;
  g.bottomY = 4560;
  g.topX = 2400;
  g.topY = 80;
}

void MatchFrame(MainState& g) {
  ClearDrawTarget();
  GoalCheck(g);
  PaddleContacts(g);
  ClampBallSpeeds(g);
  BounceOffSideWalls(g);
  BlockContacts(g);
  MoveBall(g);
  LayoutStageBlocks(g);
  MovePaddles(g);
  DrawMatchPicture(g);
  FlipScreen();
}

// A goal needs the ball wholly out of the field: -160 and 4800 still touch it.
void GoalCheck(MainState& g) {
  if (g.ballY < -160) {
    g.pointsBottom = g.pointsBottom + 1;
    g.ballVY = 0.5;
  } else if (g.ballY > 4800) {
    g.pointsTop = g.pointsTop + 1;
    g.ballVY = -0.5;
  } else {
    return;
  }
  Serve(g);
  PlaySoundHandle(g.SoundGoal, kPlayBackground);
  WaitMilliseconds(1000);
}

void PaddleContacts(MainState& g) {
  if (Overlap(g.bottomX, g.bottomY, kPaddleWidth, kPaddleHeight, g.ballX, g.ballY, kBallSize,
              kBallSize)) {
    PlaySoundHandle(g.SoundShot, kPlayBackground);
    if (Held(kKeyRight)) {
      g.ballVX += 0.5;
    } else if (Held(kKeyLeft)) {
      g.ballVX -= 0.5;
    }
    // The speed keys act only on a ball coming at this paddle.
    if (Held(kKeyUp) && g.ballVY > 0) {
      g.ballSpeed = g.ballVY + 0.5;
    } else if (Held(kKeyDown) && g.ballVY > 0) {
      g.ballSpeed = g.ballVY - 0.5;
    }
    g.ballVY = -g.ballSpeed;
  }
  if (Overlap(g.topX, g.topY, kPaddleWidth, kPaddleHeight, g.ballX, g.ballY, kBallSize,
              kBallSize)) {
    PlaySoundHandle(g.SoundShot, kPlayBackground);
    if (Held(kKeyC)) {
      g.ballVX += 0.5;
    } else if (Held(kKeyZ)) {
      g.ballVX -= 0.5;
    }
    if (Held(kKeyX) && g.ballVY < 0) {
      g.ballSpeed = 0.5 - g.ballVY;
    } else if (Held(kKeyS) && g.ballVY < 0) {
      g.ballSpeed = -g.ballVY - 0.5;
    }
    g.ballVY = g.ballSpeed;
  }
}

// Only the remembered speed is clamped, after a paddle has already sent the
// ball off with it: a faster return keeps its speed beyond 2 until the next
// paddle, block or goal.
void ClampBallSpeeds(MainState& g) {
  if (g.ballVX > 5.0) {
    g.ballVX = 5.0;
  } else if (g.ballVX < -5.0) {
    g.ballVX = -5.0;
  }
  if (g.ballSpeed > 2.0) {
    g.ballSpeed = 2.0;
  } else if (g.ballSpeed < 0.5) {
    g.ballSpeed = 0.5;
  }
}

// The walls turn the ball without moving it back: a ball past a wall comes
// back by its reversed motion, and is left alone while it already moves in.
void BounceOffSideWalls(MainState& g) {
  if (g.ballX < 0 && g.ballVX < 0) {
    g.ballVX = -g.ballVX;
    PlaySoundHandle(g.SoundWall, kPlayBackground);
  }
  if (g.ballX + kBallSize > kFieldSize && g.ballVX > 0) {
    g.ballVX = -g.ballVX;
    PlaySoundHandle(g.SoundWall, kPlayBackground);
  }
}

// Every record is scanned, parked blocks too: each block that misses the ball
// clears the latch, so the latch only spares an overlapping block that comes
// right after a hit one in scan order. Nothing else resets it.
void BlockContacts(MainState& g) {
  for (const StageRecord& record : StageTable) {
    for (std::int32_t i = 1; i <= record.blockCount; ++i) {
      const std::int32_t x = record.blockX[i];
      const std::int32_t y = record.blockY[i];
      if (!Overlap(x, y, kBlockSize, kBlockSize, g.ballX, g.ballY, kBallSize, kBallSize)) {
        g.blockLatch = 0;
        continue;
      }
      if (g.blockLatch != 0) continue;
      PlaySoundHandle(g.SoundWall, kPlayBackground);
      if (CurrentStage == 5) {
        RandomBounce(g);
      } else {
        EdgeBounce(g, x, y);
      }
      g.blockLatch = 1;
    }
  }
}

// The products in this order, the position added last and the sum truncated:
// the truncation of the new position, not of the step, is what the game's
// motion has always been.
void MoveBall(MainState& g) {
  const double frameMs = g.FrameMs;
  g.ballY = Trunc(((g.ballVFactor * frameMs) * g.ballVY) * 0.48 + g.ballY);
  g.ballX = Trunc(((g.ballHFactor * frameMs) * g.ballVX) * 0.48 + g.ballX);
  g.phase = g.FrameMs * 0.00628 + g.phase;
}

void MovePaddles(MainState& g) {
  // Both divisions truncate: at FrameMs 16 and speed 3 the step is 45, where
  // one division of the whole product would give 46.
  const std::int32_t step = (g.playerSpeed * ((g.FrameMs * 4800) / 1000)) / 5;

  if (Held(kKeyRight)) g.bottomX += step;
  if (Held(kKeyLeft)) g.bottomX -= step;
  if (Held(kKeyUp)) g.bottomY -= step;
  if (Held(kKeyDown)) g.bottomY += step;
  LimitX(g.bottomX);
  if (g.bottomY + kPaddleHeight > kFieldSize) {
    g.bottomY = kFieldSize - kPaddleHeight;
  } else if (g.bottomY < kFieldSize / 2) {
    g.bottomY = kFieldSize / 2;
  }

  if (Held(kKeyC)) g.topX += step;
  if (Held(kKeyZ)) g.topX -= step;
  if (Held(kKeyS)) g.topY -= step;
  if (Held(kKeyX)) g.topY += step;
  LimitX(g.topX);
  if (g.topY + kPaddleHeight > kFieldSize / 2) {
    g.topY = kFieldSize / 2 - kPaddleHeight;
  } else if (g.topY < 0) {
    g.topY = 0;
  }
}
