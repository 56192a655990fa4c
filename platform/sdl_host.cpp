// The SDL2 host: one window with a 640 x 480 drawing area, the keyboard read
// by physical key position, presents paced at the refresh rate of the
// display it opened on, and a 44.1 kHz stereo sound device with one mixer
// channel per sound. It cannot go full screen, has no mouse, and never runs
// without a real display (SDL's offscreen and dummy video stand-ins count as
// none unless asked for by name). Depends on SDL2, SDL2_mixer and the single-instance
// lock; the clock is std::chrono's and works before and after SDL.
#include "platform/sdl_host.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit.h"
#include "platform/present_pacing.h"
#include "platform/process_end.h"
#include "platform/single_instance.h"

namespace kit {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long an inactive window or a wait sleeps between looks at the events.
constexpr auto kLookInterval = 1ms;
constexpr int kFallbackRefreshHz = 60;
// No screen pumps the messages more often than this between two presents or
// waits: a match pass pumps twice after its present, the way from a match
// frame to the title or from a custom match's end to the settings screen
// three times. More pumps with nothing presented or waited for between them
// are the game polling the keys (the pause prompt, the match-over wait).
constexpr int kPumpsPerFrame = 3;
// The longest a polling pump waits for the next event: under a frame, so
// that even an event that failed to wake it would go unnoticed. Waking a
// thousand times a second would cost a few per cent of a core by itself.
constexpr int kPollWaitMs = 10;
constexpr int kMixerChunkFrames = 1024;

struct KeyPosition {
  int scanCode;
  SDL_Scancode sdl;
};

// Both numberings name physical positions, so a key keeps its place on any layout.
constexpr KeyPosition kKeyPositions[] = {
    {kKeyEsc, SDL_SCANCODE_ESCAPE}, {kKeyEnter, SDL_SCANCODE_RETURN},
    {kKeySpace, SDL_SCANCODE_SPACE}, {kKeyUp, SDL_SCANCODE_UP},
    {kKeyDown, SDL_SCANCODE_DOWN},   {kKeyLeft, SDL_SCANCODE_LEFT},
    {kKeyRight, SDL_SCANCODE_RIGHT}, {kKeyS, SDL_SCANCODE_S},
    {kKeyX, SDL_SCANCODE_X},         {kKeyZ, SDL_SCANCODE_Z},
    {kKeyC, SDL_SCANCODE_C},         {kKeyY, SDL_SCANCODE_Y},
    {kKeyN, SDL_SCANCODE_N},
};

SDL_Scancode SdlScancode(int scanCode) {
  for (const KeyPosition& key : kKeyPositions) {
    if (key.scanCode == scanCode) return key.sdl;
  }
  return SDL_SCANCODE_UNKNOWN;
}

std::int64_t MillisecondCount() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}

// SDL falls back on its offscreen driver when no display answers, which
// would give us a window nobody can see; only a driver asked for by name may
// be one of those.
bool IsRealDisplay() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked != nullptr && *asked != '\0') return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  for (const char* standIn : {"offscreen", "dummy", "evdev"}) {
    if (SDL_strcasecmp(driver, standIn) == 0) return false;
  }
  return true;
}

// For the tests of the real window, off unless VELLUMBA_TIMING_LOG names a
// file: every reading of the millisecond clock and every present, in order,
// until the 31st present begins, so that a test can redo the game's start-up
// measurement of 30 presents. Kept in memory and written out at once then:
// the recording must not cost the timing it records.
class TimingLog {
 public:
  TimingLog() {
    const char* file = std::getenv("VELLUMBA_TIMING_LOG");
    if (file != nullptr) file_ = file;
  }

  void Reading(std::uint32_t ms) {
    if (!file_.empty()) lines_ += "clock " + std::to_string(ms) + "\n";
  }

  void PresentBegins() {
    if (file_.empty() || presents_ < kPresents) return;
    lines_ += "end\n";
    std::FILE* out = std::fopen(file_.c_str(), "w");
    bool written = out != nullptr && std::fputs(lines_.c_str(), out) >= 0;
    if (out != nullptr && std::fclose(out) != 0) written = false;
    if (!written) {
      std::fprintf(stderr, "vellumba: could not write the timing log %s: %s\n", file_.c_str(),
                   std::strerror(errno));
    }
    file_.clear();
  }

  void PresentEnded() {
    if (file_.empty()) return;
    lines_ += "present\n";
    ++presents_;
  }

 private:
  static constexpr int kPresents = 30;
  std::string file_;  // empty: not recording
  std::string lines_;
  int presents_ = 0;
};

}  // namespace

struct SdlHost::State {
  SingleInstanceLock lock;
  bool open = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;

  // Set by the event watch as SDL queues each event, so that nothing is
  // lost whoever pumps (KeyHeld does, and leaves the queue alone).
  std::atomic<bool> closeRequested{false};
  std::atomic<bool> focusLost{false};
  std::atomic<bool> minimised{false};
  // The window was uncovered, shown or restored and has lost its picture.
  std::atomic<bool> exposed{false};

  // Pumps since the last present or wait, counted up to kPumpsPerFrame.
  int quietPumps = 0;

  int refreshHz = kFallbackRefreshHz;
  PresentPacing pacing;
  TimingLog timing;

  struct LoadedSound {
    std::vector<std::int16_t> samples;  // the chunk plays from these, in place
    Mix_Chunk* chunk = nullptr;
  };
  bool soundOpen = false;
  std::vector<std::unique_ptr<LoadedSound>> sounds;  // index = id = mixer channel

  bool Active() const { return !focusLost && !minimised; }

  void Show(const BackBuffer& buffer) {
    SDL_UpdateTexture(texture, nullptr, buffer.pixels.data(),
                      kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
    ShowAgain();
  }

  // The texture keeps the frame presented last; the back buffer may already
  // hold the next one's drawing, which must not show before its present.
  void ShowAgain() {
    exposed = false;
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }

  static int SDLCALL Watch(void* data, SDL_Event* event) {
    State& s = *static_cast<State*>(data);
    if (event->type == SDL_QUIT) {
      s.closeRequested = true;
    } else if (event->type == SDL_WINDOWEVENT) {
      switch (event->window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          s.closeRequested = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          s.focusLost = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          s.focusLost = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          s.minimised = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          s.minimised = false;
          s.exposed = true;
          break;
        case SDL_WINDOWEVENT_SHOWN: {
          SDL_Window* window = SDL_GetWindowFromID(event->window.windowID);
          if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0) {
            s.focusLost = false;
            s.minimised = false;
          }
          s.exposed = true;
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
          s.exposed = true;
          break;
        default:
          break;
      }
    }
    return 1;
  }

  void OpenSound() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "vellumba: no sound device: %s\n", SDL_GetError());
      return;
    }
    // No changes allowed: the mixer converts to whatever the device wants, so
    // our chunks always are in the format we open with.
    if (Mix_OpenAudioDevice(kSoundRate, AUDIO_S16SYS, kSoundChannels, kMixerChunkFrames, nullptr,
                            0) != 0) {
      std::fprintf(stderr, "vellumba: no sound device: %s\n", Mix_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    soundOpen = true;
  }

  void CloseSound() {
    if (!soundOpen) return;
    Mix_HaltChannel(-1);
    for (const auto& sound : sounds) {
      if (sound->chunk != nullptr) Mix_FreeChunk(sound->chunk);
    }
    sounds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    soundOpen = false;
  }

  // Everything Open made, in reverse; safe on a half-made state.
  void Shutdown() {
    CloseSound();
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_DelEventWatch(Watch, this);
    SDL_Quit();
    lock.Release();
    open = false;
    closeRequested = false;
    focusLost = false;
    minimised = false;
    exposed = false;
    quietPumps = 0;
  }
};

SdlHost::SdlHost() : s_(std::make_unique<State>()) {}

SdlHost::~SdlHost() {
  if (s_->open) Close();
}

bool SdlHost::Open(const WindowSettings& settings) {
  State& s = *s_;
  if (s.open) return true;

  std::string why;
  const InstanceCheck check = s.lock.Acquire(&why);
  if (check == InstanceCheck::kAnotherRunning) {
    std::fputs("vellumba: another copy is already running\n", stderr);
    Exit(0);
  }
  if (check == InstanceCheck::kUnchecked) {
    std::fprintf(stderr, "vellumba: running without the single-instance check: %s\n",
                 why.c_str());
  }

  // A window on the desktop, not a full-screen game: the compositor stays on.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Vellumba");
  // The picture is made in memory already; a 640 x 480 copy to the window is
  // all that is left. A GL renderer brings nothing for that, and where GL is
  // done in software (Xvfb, no driver) it costs four times the CPU and a
  // hundred megabytes of memory. The presents are paced by our own timeline
  // then. The environment's SDL_RENDER_DRIVER still wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "vellumba: no window: %s\n", SDL_GetError());
    s.Shutdown();
    return false;
  }
  if (!IsRealDisplay()) {
    std::fprintf(stderr, "vellumba: no window: no display (SDL found only \"%s\")\n",
                 SDL_GetCurrentVideoDriver());
    s.Shutdown();
    return false;
  }
  // Before the window, so that its first focus and state events are seen too.
  SDL_AddEventWatch(State::Watch, &s);

  // The back buffer is always 640 x 480, whatever the settings ask; windowed
  // or not, the game gets a window.
  (void)settings.windowed;
  s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight,
                              SDL_WINDOW_SHOWN);
  if (s.window != nullptr) {
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (s.renderer == nullptr) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  }
  if (s.renderer != nullptr) {
    // Should a window manager impose another size, the picture keeps its shape.
    SDL_RenderSetLogicalSize(s.renderer, kScreenWidth, kScreenHeight);
    // XRGB and no blending: the top byte of our pixels is unused (0), and no
    // renderer may read it as alpha.
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888,
                                  SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  }
  if (s.texture == nullptr) {
    std::fprintf(stderr, "vellumba: no window: %s\n", SDL_GetError());
    s.Shutdown();
    return false;
  }
  SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);
  // Keys only: no input method may take them over for composing text.
  SDL_StopTextInput();

  // The first present pays for setting up the renderer (tens of ms on a
  // busy machine); paid here, it stays out of the game's frame measurement,
  // and the window starts black rather than with whatever was there. The
  // second waits for a blank where presents do: the timeline's phase.
  const BackBuffer black;
  s.Show(black);
  s.Show(black);
  const Clock::time_point firstBlank = Clock::now();

  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(s.window);
  s.refreshHz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                        mode.refresh_rate > 0
                    ? mode.refresh_rate
                    : kFallbackRefreshHz;
  s.pacing = PresentPacing(
      std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1s) / s.refreshHz),
      firstBlank);

  s.OpenSound();
  s.open = true;
  return true;
}

void SdlHost::Close() {
  if (s_->open) s_->Shutdown();
}

// Drains the queue (the watch has seen every event already), acts on a
// close and puts the picture back on a window that lost it. Runs on the
// thread that pumps, where the renderer lives.
void SdlHost::HandleMessages() {
  State& s = *s_;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
  }
  if (s.closeRequested) Exit(255);
  if (s.exposed) s.ShowAgain();
}

void SdlHost::PumpMessages() {
  State& s = *s_;
  if (!s.open) return;
  WaitWhileInactive();
  // The pause prompt and the match-over wait pump and read keys in a loop.
  // Waiting here for the next event makes that loop cost next to nothing; a
  // key or any other message ends the wait at once. A frame never pumps
  // often enough between its presents to wait here.
  if (s.quietPumps < kPumpsPerFrame) {
    ++s.quietPumps;
  } else {
    SDL_WaitEventTimeout(nullptr, kPollWaitMs);
  }
  HandleMessages();
}

void SdlHost::WaitWhileInactive() {
  State& s = *s_;
  if (!s.open) return;
  while (!s.Active()) {
    HandleMessages();
    if (!s.Active()) std::this_thread::sleep_for(kLookInterval);
  }
}

void SdlHost::Wait(int ms) {
  State& s = *s_;
  s.quietPumps = 0;
  const std::int64_t end = MillisecondCount() + std::max(ms, 0);
  const Clock::time_point endTime{std::chrono::milliseconds(end)};
  for (;;) {
    if (s.open) HandleMessages();
    if (MillisecondCount() >= end) break;
    std::this_thread::sleep_until(std::min(Clock::now() + kLookInterval, endTime));
  }
  WaitWhileInactive();
}

void SdlHost::Present(const BackBuffer& buffer) {
  State& s = *s_;
  if (!s.open) return;
  s.quietPumps = 0;
  s.timing.PresentBegins();
  const Clock::time_point begin = Clock::now();
  s.Show(buffer);
  std::this_thread::sleep_until(s.pacing.Presented(begin, Clock::now()));
  s.timing.PresentEnded();
}

bool SdlHost::KeyHeld(int scanCode) {
  const SDL_Scancode key = SdlScancode(scanCode);
  if (!s_->open || key == SDL_SCANCODE_UNKNOWN) return false;
  SDL_PumpEvents();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  const bool held = key < count && state[key] != 0;
  // A key the game finds held is acted on next (N at the pause prompt resumes
  // the match): the pumps that follow lead to a frame and must not wait.
  if (held) s_->quietPumps = 0;
  return held;
}

std::uint32_t SdlHost::Milliseconds() {
  const auto ms = static_cast<std::uint32_t>(MillisecondCount());
  s_->timing.Reading(ms);
  return ms;
}

bool SdlHost::HasSoundDevice() { return s_->soundOpen; }

int SdlHost::SoundCreate(const Sound& sound) {
  State& s = *s_;
  if (!s.soundOpen) return -1;
  auto loaded = std::make_unique<State::LoadedSound>();
  loaded->samples = sound.samples;
  // Whole frames only: the mixer steps through the chunk a frame at a time.
  const std::size_t bytes =
      loaded->samples.size() / kSoundChannels * kSoundChannels * sizeof(std::int16_t);
  if (bytes > std::numeric_limits<Uint32>::max()) return -1;
  if (bytes > 0) {
    loaded->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(loaded->samples.data()),
                                      static_cast<Uint32>(bytes));
    if (loaded->chunk == nullptr) return -1;
  }
  const int id = static_cast<int>(s.sounds.size());
  // A channel of its own, so that a restart stops only this sound.
  if (Mix_AllocateChannels(-1) < id + 1 && Mix_AllocateChannels(id + 1) < id + 1) {
    if (loaded->chunk != nullptr) Mix_FreeChunk(loaded->chunk);
    return -1;
  }
  s.sounds.push_back(std::move(loaded));
  return id;
}

void SdlHost::SoundPlay(int id) {
  State& s = *s_;
  if (!s.soundOpen || id < 0 || static_cast<std::size_t>(id) >= s.sounds.size()) return;
  // Playing on a busy channel halts what it played: the sound starts over.
  if (Mix_Chunk* chunk = s.sounds[id]->chunk) Mix_PlayChannel(id, chunk, 0);
}

void SdlHost::Exit(int code) {
  Close();
  EndProcess(code);
}

int SdlHost::RefreshRate() const { return s_->refreshHz; }

}  // namespace kit
