// What a host supplies to the kit: a window, the keyboard, the clock, the
// vertical blank and a sound device. platform/kit.cpp builds every kit
// operation on this, once; the SDL2 host and the headless host differ only here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backbuffer.h"
#include "platform/sound.h"

namespace kit {

struct WindowSettings {
  bool windowed = true;
  std::string title;
  int width = kScreenWidth;
  int height = kScreenHeight;
  int bitsPerPixel = 16;
};

class Host {
 public:
  virtual ~Host() = default;

  // LibraryInit: the window, keyboard and sound device. False when no window
  // can be had, with everything shut down again. A host may end the process
  // here with 0 when another copy of the program is running.
  virtual bool Open(const WindowSettings& settings) = 0;
  // LibraryEnd.
  virtual void Close() = 0;

  // Handles every pending window message. A close by the user ends the
  // process with 255 here. Waits first while the window is inactive.
  virtual void PumpMessages() = 0;
  // Returns once the window is active, handling messages (and a close) meanwhile.
  virtual void WaitWhileInactive() = 0;
  // Returns after ms milliseconds on the clock, handling messages throughout.
  virtual void Wait(int ms) = 0;

  // Waits for the next vertical blank and shows the buffer.
  virtual void Present(const BackBuffer& buffer) = 0;
  // The key at this scan code, read afresh.
  virtual bool KeyHeld(int scanCode) = 0;
  // The millisecond clock.
  virtual std::uint32_t Milliseconds() = 0;

  // The sound device. SoundCreate gives an id of 0 or more, or -1.
  virtual bool HasSoundDevice() = 0;
  virtual int SoundCreate(const Sound& sound) = 0;
  virtual void SoundPlay(int id) = 0;  // from the start; stops that sound first if it plays

  // The call log: hosts that keep one return true and take each line.
  virtual bool Tracing() const { return false; }
  virtual void Trace(const std::string& /*line*/) {}

  // Ends the process with this code (a close, a fatal error).
  [[noreturn]] virtual void Exit(int code) = 0;
};

// The host the kit runs on; the program's main installs one before WinMain.
void InstallHost(Host* host);

// A fatal error of the kit: one line on standard error, then the host ends
// the process with 255.
[[noreturn]] void Fatal(const std::string& message);

}  // namespace kit
