// The generator behind RandomUpTo.
#pragma once

#include <cstdint>
#include <random>

namespace kit {

class Random {
 public:
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  // floor(y * (max + 1) / 2^32) of the next 32-bit output y: every value
  // from 0 to max equally likely, with no rejection loop.
  int UpTo(int max) {
    const std::uint64_t y = engine_();
    if (max < 0) return 0;
    return static_cast<int>((y * (static_cast<std::uint64_t>(max) + 1)) >> 32);
  }

 private:
  std::mt19937 engine_;
};

}  // namespace kit
