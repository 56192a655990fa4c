// The kit's operations, built once on the host interface. Everything that is
// not the window, the keyboard, the clock or the sound device lives here or in
// the shared pieces it calls (decoders, back buffer, font, generator), so both
// hosts behave alike call for call.
#include "platform/kit.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/backbuffer.h"
#include "platform/file_bytes.h"
#include "platform/font.h"
#include "platform/host.h"
#include "platform/log_format.h"
#include "platform/picture.h"
#include "platform/process_end.h"
#include "platform/random.h"
#include "platform/sound.h"

namespace kit {
namespace {

struct PictureEntry {
  Picture picture;
  std::string name;  // what the call log shows: the file, or file#piece
};

struct SoundEntry {
  int deviceId = -1;
  std::string name;
};

struct KitState {
  Host* host = nullptr;
  WindowSettings settings;
  bool ready = false;
  BackBuffer buffer;
  // Handle h is entry h - 1, so that 0, the value of a handle no load has
  // written, names no picture or sound.
  std::vector<PictureEntry> pictures;
  std::vector<SoundEntry> sounds;
  DefaultFont font;
  Random random;
  std::set<std::string> missingNamed;  // the files already named as missing
};

KitState& State() {
  static KitState state;
  return state;
}

Host& TheHost() {
  KitState& s = State();
  if (s.host == nullptr) {
    std::fputs("vellumba: the kit was used before a host was installed\n", stderr);
    EndProcess(255);
  }
  return *s.host;
}

std::uint32_t NowMs() { return TheHost().Milliseconds(); }

std::string Num(int value) { return std::to_string(value); }

const PictureEntry* FindPicture(int handle) {
  KitState& s = State();
  if (handle < 1 || static_cast<std::size_t>(handle) > s.pictures.size()) return nullptr;
  return &s.pictures[handle - 1];
}

const SoundEntry* FindSound(int handle) {
  KitState& s = State();
  if (handle < 1 || static_cast<std::size_t>(handle) > s.sounds.size()) return nullptr;
  return &s.sounds[handle - 1];
}

std::string PictureName(int handle) {
  const PictureEntry* entry = FindPicture(handle);
  return entry ? entry->name : Num(handle);
}

std::string SoundName(int handle) {
  const SoundEntry* entry = FindSound(handle);
  return entry ? entry->name : Num(handle);
}

// The words of a call log line. They are only formatted when the host keeps
// a log: the real window's host does not, and a frame makes some 130 calls.
struct PictureArg {
  int handle;
};
struct SoundArg {
  int handle;
};
struct QuotedArg {
  const std::string& text;
};
struct ColourArg {
  int colour;
};

void Append(std::string& line, int value) { line += std::to_string(value); }
void Append(std::string& line, const char* word) { line += word; }
void Append(std::string& line, PictureArg picture) { line += PictureName(picture.handle); }
void Append(std::string& line, SoundArg sound) { line += SoundName(sound.handle); }
void Append(std::string& line, QuotedArg quoted) { line += QuoteForLog(quoted.text); }
void Append(std::string& line, ColourArg colour) {
  line += ColourForLog(static_cast<std::uint32_t>(colour.colour));
}

// One line of the call log, stamped with the clock when the call began.
template <typename... Words>
void TraceAt(std::uint32_t begin, const char* name, const Words&... words) {
  Host& host = TheHost();
  if (!host.Tracing()) return;
  std::string line = std::to_string(begin) + " " + name;
  ((line += ' ', Append(line, words)), ...);
  host.Trace(line);
}

template <typename... Words>
void Trace(const char* name, const Words&... words) {
  if (TheHost().Tracing()) TraceAt(NowMs(), name, words...);
}

int AddPicture(Picture picture, std::string name) {
  KitState& s = State();
  s.pictures.push_back(PictureEntry{std::move(picture), std::move(name)});
  return static_cast<int>(s.pictures.size());
}

std::string FileArg(const char* fileName) { return fileName ? fileName : ""; }

// A missing file is no error to the game, which draws or plays nothing in its
// place; but started from the wrong folder it would show a black window and
// say nothing. So each missing name gets one line, however often it is asked
// for: the title reads its pictures from their files in every frame.
void SayMissing(const std::string& file) {
  KitState& s = State();
  if (file.empty() || !s.missingNamed.insert(file).second) return;
  std::string line = "vellumba: " + file + ": not found";
  if (file.front() != '/') {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    line += " in " + (error ? std::string("the current folder") : folder.string());
  }
  // The first line says where the files belong; the rest only name theirs.
  if (s.missingNamed.size() == 1) {
    line += "; pictures are read from e/ and sounds from oto/ under the current folder";
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

// A file that exists but holds no picture ends the program: the game has no
// way to go on without knowing what it meant to draw.
DecodeResult DecodeOrDie(const std::string& file) {
  DecodeResult result = DecodePictureFile(file);
  if (result.status == DecodeStatus::kBad) {
    Fatal("cannot load picture \"" + file + "\": " + result.reason);
  }
  if (result.status == DecodeStatus::kMissing) SayMissing(file);
  return result;
}

std::string DigitsInRadix(int value, int radix) {
  if (radix < 2 || radix > 36) radix = 10;
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  const bool negative = value < 0;
  // Through 64 bits, so that the most negative int has a magnitude too.
  std::uint64_t magnitude = negative ? -static_cast<std::int64_t>(value) : value;
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[magnitude % radix]);
    magnitude /= radix;
  } while (magnitude != 0);
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

}  // namespace

void InstallHost(Host* host) { State().host = host; }

void Fatal(const std::string& message) {
  std::fprintf(stderr, "vellumba: %s\n", message.c_str());
  std::fflush(stderr);
  TheHost().Exit(255);
  EndProcess(255);  // a host's Exit never returns; this only tells the compiler so
}

}  // namespace kit

using kit::State;
using kit::Trace;
using kit::TraceAt;

//------------------------------------------------------------------------------
// Window and lifecycle
//------------------------------------------------------------------------------

int ChangeWindowMode(int windowed) {
  Trace("ChangeWindowMode", windowed);
  State().settings.windowed = windowed != 0;
  return 0;
}

int SetWindowTitle(const char* text) {
  const std::string title = kit::FileArg(text);
  Trace("SetWindowTitle", kit::QuotedArg{title});
  State().settings.title = title;
  return 0;
}

int SetScreenMode(int width, int height, int bitsPerPixel) {
  Trace("SetScreenMode", width, height, bitsPerPixel);
  // The drawing area is always 640 x 480; the depth is the host's business.
  State().settings.bitsPerPixel = bitsPerPixel;
  return 0;
}

int LibraryInit() {
  kit::KitState& s = State();
  const std::uint32_t begin = kit::NowMs();
  if (s.ready) {
    TraceAt(begin, "LibraryInit", "->", 0);
    return 0;
  }
  bool ok = kit::TheHost().Open(s.settings);
  if (ok) {
    std::string reason;
    if (!s.font.Open(&reason)) {
      std::fprintf(stderr, "vellumba: no default font: %s\n", reason.c_str());
      kit::TheHost().Close();
      ok = false;
    }
  }
  if (ok) {
    // The menus read and decode pictures from their files in every frame, a
    // few megabytes that are freed again at once. Left to its defaults the
    // allocator hands such blocks back to the system and faults them in anew
    // each time, which costs four times the decoding itself.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    s.ready = true;
    kit::ClearBuffer(s.buffer);
    s.random.Seed(kit::NowMs());
  }
  TraceAt(begin, "LibraryInit", "->", ok ? 0 : -1);
  return ok ? 0 : -1;
}

int LibraryEnd() {
  kit::KitState& s = State();
  Trace("LibraryEnd");
  if (!s.ready) return 0;
  s.pictures.clear();
  s.pictures.shrink_to_fit();
  s.sounds.clear();
  s.font.Close();
  kit::TheHost().Close();
  s.ready = false;
  return 0;
}

int PumpMessages() {
  kit::KitState& s = State();
  // The end is only ever reported once our own shutdown has begun.
  if (!s.ready) return -1;
  kit::TheHost().PumpMessages();
  return 0;
}

//------------------------------------------------------------------------------
// Back buffer and pictures
//------------------------------------------------------------------------------

int SetDrawTarget(int target) {
  Trace("SetDrawTarget", target);
  // One picture serves both targets: the game only ever draws to the back
  // buffer, and what it draws is shown at the next present either way.
  (void)target;
  return 0;
}

int ClearDrawTarget() {
  Trace("ClearDrawTarget");
  kit::TheHost().WaitWhileInactive();
  kit::ClearBuffer(State().buffer);
  return 0;
}

int FlipScreen() {
  Trace("FlipScreen");
  kit::Host& host = kit::TheHost();
  host.WaitWhileInactive();
  host.Present(State().buffer);
  return 0;
}

int LoadGraphFile(const char* fileName) {
  const std::uint32_t begin = kit::NowMs();
  const std::string file = kit::FileArg(fileName);
  kit::TheHost().WaitWhileInactive();
  kit::DecodeResult result = kit::DecodeOrDie(file);
  int handle = -1;
  if (result.status == kit::DecodeStatus::kOk) handle = kit::AddPicture(std::move(result.picture), file);
  TraceAt(begin, "LoadGraphFile", kit::QuotedArg{file}, "->", kit::PictureArg{handle});
  return handle;
}

int LoadDivGraph(const char* fileName, int count, int across, int down, int width, int height,
                 int* handles) {
  const std::uint32_t begin = kit::NowMs();
  const std::string file = kit::FileArg(fileName);
  kit::TheHost().WaitWhileInactive();
  int result = -1;
  const kit::DecodeResult decoded =
      handles != nullptr ? kit::DecodePictureFile(file) : kit::DecodeResult{};
  if (decoded.status == kit::DecodeStatus::kMissing) kit::SayMissing(file);
  if (decoded.status == kit::DecodeStatus::kOk) {
    std::vector<kit::Picture> pieces =
        kit::CutPicture(decoded.picture, count, across, down, width, height);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const std::string name = file + "#" + kit::Num(static_cast<int>(i));
      handles[i] = kit::AddPicture(std::move(pieces[i]), name);
    }
    if (!pieces.empty()) result = 0;
  }
  TraceAt(begin, "LoadDivGraph", kit::QuotedArg{file}, count, across, down, width, height, "->",
          result);
  return result;
}

int DrawGraphAt(int x, int y, int handle, int transparent) {
  Trace("DrawGraphAt", x, y, kit::PictureArg{handle}, transparent);
  kit::TheHost().WaitWhileInactive();
  if (const kit::PictureEntry* entry = kit::FindPicture(handle)) {
    kit::DrawPictureAt(State().buffer, entry->picture, x, y, transparent != 0);
  }
  return 0;
}

int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
  Trace("DrawGraphStretched", x1, y1, x2, y2, kit::PictureArg{handle}, transparent);
  kit::TheHost().WaitWhileInactive();
  if (const kit::PictureEntry* entry = kit::FindPicture(handle)) {
    kit::DrawPictureStretched(State().buffer, entry->picture, x1, y1, x2, y2, transparent != 0);
  }
  return 0;
}

int DrawGraphFile(int x, int y, const char* fileName, int transparent) {
  const std::string file = kit::FileArg(fileName);
  Trace("DrawGraphFile", x, y, kit::QuotedArg{file}, transparent);
  kit::TheHost().WaitWhileInactive();
  const kit::DecodeResult result = kit::DecodeOrDie(file);
  if (result.status == kit::DecodeStatus::kOk) {
    kit::DrawPictureAt(State().buffer, result.picture, x, y, transparent != 0);
  }
  return 0;
}

//------------------------------------------------------------------------------
// Text
//------------------------------------------------------------------------------

int PackColor(int red, int green, int blue) {
  auto channel = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return static_cast<int>(channel(red) << 16 | channel(green) << 8 | channel(blue));
}

int SetDefaultFontSize(int size) {
  Trace("SetDefaultFontSize", size);
  State().font.SetSize(size);
  return 0;
}

int DrawStringDefaultFont(int x, int y, const char* text, int colour, int edgeColour) {
  const std::string utf8 = kit::FileArg(text);
  Trace("DrawStringDefaultFont", x, y, kit::QuotedArg{utf8}, kit::ColourArg{colour}, edgeColour);
  kit::TheHost().WaitWhileInactive();
  // The game passes edge colour 0 everywhere: no edge is drawn.
  State().font.Draw(State().buffer, x, y, utf8, static_cast<std::uint32_t>(colour) & 0xffffff);
  return 0;
}

int DrawIntegerDefaultFont(int x, int y, int value, int radix, int colour, int edgeColour) {
  Trace("DrawIntegerDefaultFont", x, y, value, radix, kit::ColourArg{colour}, edgeColour);
  kit::TheHost().WaitWhileInactive();
  State().font.Draw(State().buffer, x, y, kit::DigitsInRadix(value, radix),
                    static_cast<std::uint32_t>(colour) & 0xffffff);
  return 0;
}

//------------------------------------------------------------------------------
// Sound
//------------------------------------------------------------------------------

int LoadSoundFile(const char* fileName) {
  kit::KitState& s = State();
  const std::uint32_t begin = kit::NowMs();
  const std::string file = kit::FileArg(fileName);
  int handle = -1;
  kit::Host& host = kit::TheHost();
  if (s.ready && host.HasSoundDevice()) {
    kit::Sound sound;
    std::string reason;
    if (kit::DecodeSoundFile(file, &sound, &reason)) {
      const int id = host.SoundCreate(sound);
      if (id >= 0) {
        s.sounds.push_back(kit::SoundEntry{id, file});
        handle = static_cast<int>(s.sounds.size());
      }
    }
  }
  // Without a sound device the file is not read, but a missing one is still
  // worth a word: it would stay silent on a machine that has one.
  if (handle == -1 && kit::NothingAt(file)) kit::SayMissing(file);
  TraceAt(begin, "LoadSoundFile", kit::QuotedArg{file}, "->", kit::SoundArg{handle});
  return handle;
}

int PlaySoundHandle(int handle, int playType) {
  Trace("PlaySoundHandle", kit::SoundArg{handle}, playType);
  // Every play type plays once in the background; the game only uses that one.
  if (const kit::SoundEntry* entry = kit::FindSound(handle)) kit::TheHost().SoundPlay(entry->deviceId);
  return 0;
}

//------------------------------------------------------------------------------
// Keys, time, random numbers
//------------------------------------------------------------------------------

int IsKeyDown(int scanCode) {
  kit::Host& host = kit::TheHost();
  host.WaitWhileInactive();
  return host.KeyHeld(scanCode) ? 1 : 0;
}

int WaitMilliseconds(int ms) {
  Trace("WaitMilliseconds", ms);
  kit::TheHost().Wait(ms < 0 ? 0 : ms);
  return 0;
}

std::uint32_t timeGetTime() { return kit::NowMs(); }

int RandomUpTo(int max) {
  const std::uint32_t begin = kit::NowMs();
  const int value = State().random.UpTo(max);
  TraceAt(begin, "RandomUpTo", max, "->", value);
  return value;
}
