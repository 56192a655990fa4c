// The real program: the game on the SDL2 host. Nothing else lives here; the
// window, keyboard and sound are platform/sdl_host.cpp's.
#include "platform/kit.h"
#include "platform/sdl_host.h"

int main() {
  kit::SdlHost host;
  kit::InstallHost(&host);
  // The game's -1 is the process's 255.
  return WinMain(nullptr, nullptr, nullptr, 0) & 0xFF;
}
