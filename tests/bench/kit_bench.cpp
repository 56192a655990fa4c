// The kit's per-frame work. The full-screen stretch is measured next to a
// plain copy of the same bytes in the same run, so the two compare on one
// machine at one moment.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backbuffer.h"
#include "platform/font.h"
#include "platform/picture.h"

namespace {

// The stage-select screen's note.
const char* const kLongNote = "ブロックにあたるとランダムにはねかえります";

kit::Picture Gradient(int width, int height) {
  kit::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Every sixth pixel black, so a keyed draw has something to skip.
      picture.pixels[static_cast<std::size_t>(y) * width + x] =
          (x + y) % 6 == 0
              ? 0
              : (static_cast<std::uint32_t>(x) << 12 ^ static_cast<std::uint32_t>(y) * 977) &
                    0xffffff;
    }
  }
  return picture;
}

void PlainCopy(benchmark::State& state) {
  const std::vector<std::uint32_t> source(kit::kScreenWidth * kit::kScreenHeight, 0x203040);
  kit::BackBuffer buffer;
  for (auto _ : state) {
    std::memcpy(buffer.pixels.data(), source.data(), source.size() * sizeof source[0]);
    benchmark::DoNotOptimize(buffer.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size() * 4));
}
BENCHMARK(PlainCopy);

// Full screen from a picture of range(0) x range(1); range(2): colour key.
void FullScreenStretch(benchmark::State& state) {
  const kit::Picture picture =
      Gradient(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const bool transparent = state.range(2) != 0;
  kit::BackBuffer buffer;
  for (auto _ : state) {
    kit::DrawPictureStretched(buffer, picture, 0, 0, kit::kScreenWidth, kit::kScreenHeight,
                              transparent);
    benchmark::DoNotOptimize(buffer.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kit::kScreenWidth * kit::kScreenHeight * 4);
}
BENCHMARK(FullScreenStretch)
    ->ArgNames({"w", "h", "key"})
    ->Args({320, 240, 0})
    ->Args({400, 300, 0})
    ->Args({640, 480, 0})
    ->Args({800, 600, 0})
    ->Args({320, 240, 1})
    ->Args({640, 480, 1});

void FullScreenMirrored(benchmark::State& state) {
  const kit::Picture picture = Gradient(400, 300);
  kit::BackBuffer buffer;
  for (auto _ : state) {
    kit::DrawPictureStretched(buffer, picture, kit::kScreenWidth, kit::kScreenHeight, 0, 0, false);
    benchmark::DoNotOptimize(buffer.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FullScreenMirrored);

void Small16x16(benchmark::State& state) {
  const kit::Picture picture = Gradient(16, 16);
  const bool transparent = state.range(0) != 0;
  kit::BackBuffer buffer;
  int x = 0;
  for (auto _ : state) {
    kit::DrawPictureAt(buffer, picture, 100 + (x++ & 255), 200, transparent);
    benchmark::DoNotOptimize(buffer.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Small16x16)->ArgName("key")->Arg(0)->Arg(1);

// The font, opened once for all the text benchmarks.
kit::DefaultFont& Font() {
  static kit::DefaultFont* font = [] {
    auto* opened = new kit::DefaultFont();
    std::string reason;
    if (!opened->Open(&reason)) std::fprintf(stderr, "kit_bench: no font: %s\n", reason.c_str());
    return opened;
  }();
  return *font;
}

// One text at one size, switching the size there and back each time as the
// menus do.
void TextAtSize(benchmark::State& state) {
  kit::DefaultFont& font = Font();
  const int size = static_cast<int>(state.range(0));
  kit::BackBuffer buffer;
  for (auto _ : state) {
    font.SetSize(size);
    font.Draw(buffer, 20, 100, "No.12", 0xffffff);
    font.SetSize(0);
    benchmark::DoNotOptimize(buffer.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(TextAtSize)->ArgName("size")->Arg(16)->Arg(64)->Arg(128);

// A whole stage-select frame's text: the title number, the stage digit and
// the note beneath.
void StageSelectText(benchmark::State& state) {
  kit::DefaultFont& font = Font();
  kit::BackBuffer buffer;
  for (auto _ : state) {
    font.SetSize(64);
    font.Draw(buffer, 120, 60, "No.", 0xffffff);
    font.SetSize(128);
    font.Draw(buffer, 300, 20, "1", 0xffffff);
    font.SetSize(16);
    font.Draw(buffer, 40, 400, kLongNote, 0xffffff);
    benchmark::DoNotOptimize(buffer.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(StageSelectText);

// A number that changes every frame (a score, a clock): each text is new to
// the cache, so this is the cost of rendering from the face.
void ChangingNumber(benchmark::State& state) {
  kit::DefaultFont& font = Font();
  font.SetSize(static_cast<int>(state.range(0)));
  kit::BackBuffer buffer;
  int value = 0;
  for (auto _ : state) {
    font.Draw(buffer, 20, 100, std::to_string(100000 + value++ % 100000), 0xffffff);
    benchmark::DoNotOptimize(buffer.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ChangingNumber)->ArgName("size")->Arg(16)->Arg(128);

}  // namespace
