// mkassets OUTDIR: writes the game's pictures to OUTDIR/e and its sounds to
// OUTDIR/oto. The same bytes on every run: nothing in the files depends on
// the time, the user or the machine's font settings.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/mkassets/assets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkassets OUTDIR\n");
    return 2;
  }
  std::string reason;
  if (!mkassets::CheckFaces(&reason)) {
    std::fprintf(stderr, "mkassets: %s\n", reason.c_str());
    return 1;
  }
  const std::string out_dir = argv[1];
  for (const char* sub : {"e", "oto"}) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(out_dir) / sub, error);
    if (error) {
      std::fprintf(stderr, "mkassets: cannot make %s/%s: %s\n", out_dir.c_str(), sub,
                   error.message().c_str());
      return 1;
    }
  }
  bool ok = mkassets::MakeSprites(out_dir);
  ok &= mkassets::MakeScreens(out_dir);
  ok &= mkassets::MakePreviews(out_dir);
  ok &= mkassets::MakeSounds(out_dir);
  return ok ? 0 : 1;
}
