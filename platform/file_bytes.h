// Reading a whole media file into memory before any decoder sees it, so that
// "no such file" can be told apart from "a file we cannot use", and so that no
// decoder ever blocks on a pipe or walks into a directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

enum class FileReadStatus {
  kOk,
  kMissing,  // nothing at that path
  kBad,      // something is there but it cannot be read as a file of bytes
};

// Reads the regular file at path, refusing files larger than maxBytes.
// On kBad, reason says why in a few words.
FileReadStatus ReadWholeFile(const std::string& path, std::uint64_t maxBytes,
                             std::vector<std::uint8_t>* bytes, std::string* reason);

// True when there is nothing at path, the case ReadWholeFile calls kMissing.
bool NothingAt(const std::string& path);

}  // namespace kit
