// The default font: a fixed-pitch face with Japanese glyphs, found through
// fontconfig, opened through SDL2_ttf and drawn without smoothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/backbuffer.h"

namespace kit {

class DefaultFont {
 public:
  DefaultFont();
  ~DefaultFont();
  DefaultFont(const DefaultFont&) = delete;
  DefaultFont& operator=(const DefaultFont&) = delete;

  // Finds the face; false (with reason) when none is installed.
  bool Open(std::string* reason);
  void Close();

  // The size as the game passes it; it goes through a signed byte, so 128
  // becomes -128, which asks for a character height rather than a cell height.
  // size() is the value after that wrap, with 0 standing for the start size 16.
  void SetSize(int size);
  int size() const { return size_; }

  // Top-left corner of the first character cell at (x, y); only the glyphs'
  // own pixels are set, in colour (0x00RRGGBB).
  void Draw(BackBuffer& buffer, int x, int y, const std::string& utf8, std::uint32_t colour);

  const std::string& file() const { return file_; }

  // At the current size: the height of a line's cells and of its characters
  // (the cell less its internal leading), in pixels; 0 when no face is open.
  int CellHeight();
  int CharacterHeight();

 private:
  struct Face;
  Face* FaceFor(int size);

  bool open_ = false;
  std::string file_;
  int index_ = 0;  // the face within the file, for font collections
  int size_ = 16;
  std::map<int, std::unique_ptr<Face>> faces_;  // kept open: the menus change size every frame
};

}  // namespace kit
