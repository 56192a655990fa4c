#include "platform/font.h"
namespace kit {
struct DefaultFont::Face {};
DefaultFont::DefaultFont() = default;
DefaultFont::~DefaultFont() = default;
bool DefaultFont::Open(std::string*) { return true; }
void DefaultFont::Close() {}
void DefaultFont::SetSize(int size) { size_ = size; }
void DefaultFont::Draw(BackBuffer&, int, int, const std::string&, std::uint32_t) {}
DefaultFont::Face* DefaultFont::FaceFor(int) { return nullptr; }
}  // namespace kit
