#include "platform/sound.h"
namespace kit {
bool DecodeSoundFile(const std::string&, Sound*, std::string* reason) { *reason = "not built yet"; return false; }
}  // namespace kit
