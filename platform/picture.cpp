#include "platform/picture.h"
namespace kit {
DecodeResult DecodePictureFile(const std::string&) { DecodeResult r; r.status = DecodeStatus::kMissing; return r; }
DecodeResult DecodePictureBytes(const std::uint8_t*, std::size_t) { return {}; }
Picture CropPicture(const Picture& s, int, int, int w, int h) { Picture p; p.width = w; p.height = h; p.pixels.assign(static_cast<std::size_t>(w) * h, 0); (void)s; return p; }
}  // namespace kit
