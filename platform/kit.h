// The kit: every service the game asks of the platform, behind one header.
//
// The game sees nothing but these operations. Each one is implemented once on
// top of a small host interface (platform/host.h); the SDL2 host drives a real
// window and sound device, the headless host a scripted keyboard and a virtual
// clock for tests. Names and arguments are the ones the game calls.
//
// Handles are ints of 0 or more; a handle that names nothing (-1 from a failed
// load, say) makes a draw or a play do nothing. Every picture draw takes a
// transparency flag: with 1, pixels of exact black are not drawn. While the
// window is inactive every draw, clear, present, picture load and key test
// waits until it is active again.
#pragma once

#include <cstdint>

//------------------------------------------------------------------------------
// Window and lifecycle
//------------------------------------------------------------------------------
int ChangeWindowMode(int windowed);                      // 1 windowed; must precede LibraryInit
int SetWindowTitle(const char* text);                    // window caption; must precede LibraryInit
int SetScreenMode(int width, int height, int bitsPerPixel);  // drawing area; must precede LibraryInit
int LibraryInit();                                       // 0 ready; -1 no window (already shut down again)
int LibraryEnd();                                        // closes the window, frees everything; 0
int PumpMessages();                                      // 0 go on, non-zero end; a close ends the process (255)

//------------------------------------------------------------------------------
// Back buffer and pictures
//------------------------------------------------------------------------------
constexpr int kDrawTargetBack = -2;                      // the back buffer
constexpr int kDrawTargetFront = -4;                     // the visible screen
int SetDrawTarget(int target);                           // where clears, pictures and text go
int ClearDrawTarget();                                   // fills the draw target with black
int FlipScreen();                                        // waits for the vertical blank, shows the back buffer
int LoadGraphFile(const char* fileName);                 // BMP, PNG or JPEG; -1 if missing; fatal if not a picture
int LoadDivGraph(const char* fileName, int count, int across, int down,
                 int width, int height, int* handles);   // 0 done; -1 (no element written) on failure
int DrawGraphAt(int x, int y, int handle, int transparent);  // natural size, clipped
int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle,
                       int transparent);                 // fills x1<=x<x2, y1<=y<y2; mirrored if reversed
int DrawGraphFile(int x, int y, const char* fileName, int transparent);  // load, draw, free; missing: nothing

//------------------------------------------------------------------------------
// Text
//------------------------------------------------------------------------------
int PackColor(int red, int green, int blue);             // colour value for the text operations
int SetDefaultFontSize(int size);                        // same face at another size; size passes a signed byte
int DrawStringDefaultFont(int x, int y, const char* text, int colour,
                          int edgeColour);               // UTF-8 text, top-left of the first cell at (x, y)
int DrawIntegerDefaultFont(int x, int y, int value, int radix, int colour,
                           int edgeColour);              // the value's digits, as DrawStringDefaultFont

//------------------------------------------------------------------------------
// Sound
//------------------------------------------------------------------------------
constexpr int kPlayBackground = 1;                       // play once, return at once
int LoadSoundFile(const char* fileName);                 // RIFF WAVE; -1 if missing, unreadable or no device
int PlaySoundHandle(int handle, int playType);           // restarts the sound if it is still playing

//------------------------------------------------------------------------------
// Keys and messages
//------------------------------------------------------------------------------
// Keys are named by the scan codes of the keyboard's physical positions.
constexpr int kKeyEsc = 1;
constexpr int kKeyEnter = 28;
constexpr int kKeySpace = 57;
constexpr int kKeyUp = 200;
constexpr int kKeyDown = 208;
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
constexpr int kKeyS = 31;
constexpr int kKeyX = 45;
constexpr int kKeyZ = 44;
constexpr int kKeyC = 46;
constexpr int kKeyY = 21;
constexpr int kKeyN = 49;
int IsKeyDown(int scanCode);                             // 1 while held, else 0 (unknown codes: 0)

//------------------------------------------------------------------------------
// Time
//------------------------------------------------------------------------------
int WaitMilliseconds(int ms);                            // returns after ms on the clock, handling messages; 0
std::uint32_t timeGetTime();                             // millisecond clock, wraps at 2^32

//------------------------------------------------------------------------------
// Random numbers
//------------------------------------------------------------------------------
int RandomUpTo(int max);                                 // 0..max, each equally likely (MT19937); max < 0: 0

//------------------------------------------------------------------------------
// The game's entry. The platform's main() calls it; its result is the exit
// code. The four arguments of the original entry point are never used.
//------------------------------------------------------------------------------
int WinMain(void* instance, void* previousInstance, char* commandLine, int showState);
