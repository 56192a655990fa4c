// How values appear in the call log.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

// A string in double quotes, with " and \ escaped by a backslash.
std::string QuoteForLog(const std::string& text);
// A colour value as #rrggbb.
std::string ColourForLog(std::uint32_t colour);

}  // namespace kit
