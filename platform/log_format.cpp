/*
 * Formats strings and colours as single words of the call log.
 */
#include "platform/log_format.h"

#include <cstdio>

namespace kit {

std::string QuoteForLog(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string ColourForLog(std::uint32_t colour) {
  // Exactly fits "#", six digits and the terminator; the mask prevents more digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xffffff));
  return text;
}

}  // namespace kit
