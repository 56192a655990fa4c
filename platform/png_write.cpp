#include "platform/png_write.h"
namespace kit {
bool WritePngFile(const std::string&, int, int, const std::uint32_t*, std::string* reason) { *reason = "not built yet"; return false; }
}  // namespace kit
