// vellumba-probe: the kit on the SDL host, driven the way the game drives it,
// so that the scripts beside this file can watch the real window under Xvfb
// before (and apart from) the game itself. Everything it finds out goes to
// standard output, one line each:
//   Refresh N      the rate the host paces presents at
//   FrameMs N      the game's start-up measurement of 30 presents
//   Waited N       what WaitMilliseconds(100) took on timeGetTime
//   ready          the main loop has begun
//   key NAME 0|1   IsKeyDown of one of the game's keys changed
//   frames N       every 30 presents of the main loop
// ESC held ends it with 0. VELLUMBA_PROBE_MODE changes what the main loop is:
//   wait   sits in WaitMilliseconds(60000) instead
//   hold   the same, with new drawing in the back buffer (prints "holding")
//   keys   reads keys without handling messages until ENTER is held
//   sound  plays two sounds through the host's device (see PlaySounds), then ends
// The kit can only draw pictures and text, and the decoders and the font are
// not the SDL host's; so the probe paints its own test card into each
// presented frame (see TestCard) rather than depend on them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/kit.h"
#include "platform/sdl_host.h"

namespace {

// Exact colours at known places, for the scripts to find in a screenshot:
// a corner square of each primary and white, and an orange block in the
// middle whose three channels all differ.
struct Block {
  int x, y, width, height;
  std::uint32_t colour;
};
constexpr Block kTestCard[] = {
    {0, 0, 16, 16, 0xFF0000},     {624, 0, 16, 16, 0x00FF00}, {0, 464, 16, 16, 0x0000FF},
    {624, 464, 16, 16, 0xFFFFFF}, {240, 200, 160, 80, 0xFFA040},
};

void PaintTestCard(kit::BackBuffer& buffer) {
  for (const Block& block : kTestCard) {
    for (int y = block.y; y < block.y + block.height; ++y) {
      for (int x = block.x; x < block.x + block.width; ++x) {
        buffer.pixels[static_cast<std::size_t>(y) * kit::kScreenWidth + x] = block.colour;
      }
    }
  }
}

class ProbeHost : public kit::SdlHost {
 public:
  void Present(const kit::BackBuffer& buffer) override {
    kit::BackBuffer card = buffer;
    PaintTestCard(card);
    SdlHost::Present(card);
  }
};

ProbeHost* g_host = nullptr;

struct GameKey {
  const char* name;
  int code;
};
constexpr GameKey kGameKeys[] = {
    {"ESC", kKeyEsc},   {"ENTER", kKeyEnter}, {"SPACE", kKeySpace}, {"UP", kKeyUp},
    {"DOWN", kKeyDown}, {"LEFT", kKeyLeft},   {"RIGHT", kKeyRight}, {"S", kKeyS},
    {"X", kKeyX},       {"Z", kKeyZ},         {"C", kKeyC},         {"Y", kKeyY},
    {"N", kKeyN},
};

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string Mode() {
  const char* mode = std::getenv("VELLUMBA_PROBE_MODE");
  return mode != nullptr ? mode : "";
}

// Two steady levels, 0.3 s each, that the script finds again in the device's
// output: A alone is 1000, A twice at once (a restart that mixed instead of
// starting over) would be 2000, A with B is 1300, B alone 300.
int PlaySounds() {
  if (!g_host->HasSoundDevice()) {
    Say("no sound device");
    return 4;
  }
  kit::Sound a;
  kit::Sound b;
  a.samples.assign(13230 * kit::kSoundChannels, 1000);
  b.samples.assign(13230 * kit::kSoundChannels, 300);
  const int idA = g_host->SoundCreate(a);
  const int idB = g_host->SoundCreate(b);
  Say("sounds " + std::to_string(idA) + " " + std::to_string(idB));
  g_host->SoundPlay(idA);
  WaitMilliseconds(100);
  g_host->SoundPlay(idA);  // from the start again
  WaitMilliseconds(100);
  g_host->SoundPlay(idB);
  WaitMilliseconds(500);
  Say("played");
  LibraryEnd();
  return 0;
}

}  // namespace

int WinMain(void*, void*, char*, int) {
  ChangeWindowMode(1);
  SetWindowTitle("Vellumba  Ver.1.03");
  SetScreenMode(640, 480, 16);
  if (LibraryInit() == -1) return -1;
  SetDrawTarget(kDrawTargetBack);
  Say("Refresh " + std::to_string(g_host->RefreshRate()));

  // As the game measures its frame time at start-up.
  int sum = 0;
  std::uint32_t t0 = timeGetTime();
  for (int i = 0; i < 30; ++i) {
    FlipScreen();
    const std::uint32_t t = timeGetTime();
    sum += static_cast<int>(t - t0);
    t0 = t;
  }
  Say("FrameMs " + std::to_string(sum / 30));

  const std::uint32_t waitBegin = timeGetTime();
  WaitMilliseconds(100);
  Say("Waited " + std::to_string(timeGetTime() - waitBegin));

  const std::string mode = Mode();
  if (mode == "sound") return PlaySounds();
  if (mode == "hold") {
    // As a goal holds its picture: the next frame's drawing has begun in the
    // back buffer, and the window must keep showing the frame presented last.
    DrawStringDefaultFont(200, 230, "drawn after the present", PackColor(255, 255, 255), 0);
    Say("holding");
    WaitMilliseconds(60000);
    return 3;
  }
  if (mode == "wait") {
    Say("ready");
    WaitMilliseconds(60000);
    return 3;  // a close should have ended us long before
  }
  if (mode == "keys") {
    Say("ready");
    while (IsKeyDown(kKeyEnter) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Say("key ENTER 1");
  } else {
    Say("ready");
  }

  bool held[sizeof kGameKeys / sizeof kGameKeys[0]] = {};
  for (int frame = 1;; ++frame) {
    PumpMessages();
    ClearDrawTarget();
    FlipScreen();
    for (std::size_t i = 0; i < sizeof kGameKeys / sizeof kGameKeys[0]; ++i) {
      const bool now = IsKeyDown(kGameKeys[i].code) != 0;
      if (now != held[i]) {
        held[i] = now;
        Say(std::string("key ") + kGameKeys[i].name + (now ? " 1" : " 0"));
      }
    }
    if (held[0]) {
      LibraryEnd();
      return 0;
    }
    if (frame % 30 == 0) Say("frames " + std::to_string(frame));
  }
}

int main() {
  ProbeHost host;
  g_host = &host;
  kit::InstallHost(&host);
  return WinMain(nullptr, nullptr, nullptr, 0) & 0xFF;
}
