// The SDL2 host: a real window, the keyboard, the vertical blank and the
// sound device, for the kit (platform/kit.cpp) to build the game's platform
// on. One window per process; not full screen. Depends on SDL2, SDL2_mixer
// and the single-instance lock.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host.h"

namespace kit {

class SdlHost : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool Open(const WindowSettings& settings) override;
  void Close() override;
  void PumpMessages() override;
  void WaitWhileInactive() override;
  void Wait(int ms) override;
  void Present(const BackBuffer& buffer) override;
  bool KeyHeld(int scanCode) override;
  std::uint32_t Milliseconds() override;
  bool HasSoundDevice() override;
  int SoundCreate(const Sound& sound) override;
  void SoundPlay(int id) override;
  [[noreturn]] void Exit(int code) override;

  // The rate presents are paced at, in Hz, once open: the display's, or 60
  // when it does not say.
  int RefreshRate() const;

 private:
  struct State;
  void HandleMessages();
  std::unique_ptr<State> s_;
};

}  // namespace kit
