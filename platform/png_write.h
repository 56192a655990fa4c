// Writes a picture as a PNG file (the headless host's frames, test fixtures).
#pragma once

#include <cstdint>
#include <string>

namespace kit {

// pixels: width * height values of 0x00RRGGBB, row by row from the top.
bool WritePngFile(const std::string& path, int width, int height, const std::uint32_t* pixels,
                  std::string* reason);

}  // namespace kit
