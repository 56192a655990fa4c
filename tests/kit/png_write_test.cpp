// PNG writing: what is written reads back pixel for pixel; what cannot be
// written says why and leaves no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/picture.h"
#include "platform/png_write.h"
#include "tests/kit/test_files.h"

namespace {

TEST(WritePng, ReadsBackExactly) {
  // Red ends at 36 * 7 = 252, so the high byte of every pixel stays zero and the decoded pixels
  // can be compared for plain equality. The unequal sides would expose a swapped width and height.
  const kit::Picture picture = kittest::MakePicture(37, 11, [](int x, int y) -> std::uint32_t {
    return static_cast<std::uint32_t>(x * 7) << 16 | static_cast<std::uint32_t>(y * 23) << 8 |
           static_cast<std::uint32_t>(x * y);
  });
  kittest::TempDir dir;
  const std::string path = dir.Path("frame.png");
  std::string reason;
  ASSERT_TRUE(
      kit::WritePngFile(path, picture.width, picture.height, picture.pixels.data(), &reason))
      << reason;
  const kit::DecodeResult back = kit::DecodePictureFile(path);
  ASSERT_EQ(back.status, kit::DecodeStatus::kOk) << back.reason;
  EXPECT_EQ(back.picture.width, 37);
  EXPECT_EQ(back.picture.height, 11);
  EXPECT_EQ(back.picture.pixels, picture.pixels);
}

TEST(WritePng, IgnoresTheUnusedHighByte) {
  // One pixel has a full high byte and the other a nearly empty one; both must lose it, so
  // 0xff102030 reads back as 0x102030.
  const std::uint32_t pixels[2] = {0xff102030, 0x01abcdef};
  kittest::TempDir dir;
  std::string reason;
  ASSERT_TRUE(kit::WritePngFile(dir.Path("p.png"), 2, 1, pixels, &reason)) << reason;
  const kit::DecodeResult back = kit::DecodePictureFile(dir.Path("p.png"));
  ASSERT_EQ(back.status, kit::DecodeStatus::kOk) << back.reason;
  EXPECT_EQ(back.picture.pixels, (std::vector<std::uint32_t>{0x102030, 0xabcdef}));
}

TEST(WritePng, FailsWithAReasonWhereNoFileCanBe) {
  kittest::TempDir dir;
  const std::uint32_t pixel = 0;
  for (const std::string& path : {dir.Path("no_such_dir/frame.png"), dir.Path("")}) {
    // Declared inside the loop, so the second path cannot pass on a message left by the first.
    // That second path is the directory itself, which cannot be opened as a file for writing.
    std::string reason;
    EXPECT_FALSE(kit::WritePngFile(path, 1, 1, &pixel, &reason)) << path;
    EXPECT_FALSE(reason.empty()) << path;
  }
}

TEST(WritePng, RefusesAnEmptyPictureWithoutCreatingAFile) {
  kittest::TempDir dir;
  const std::uint32_t pixel = 0;
  std::string reason;
  // Zero width and missing pixels both have to be noticed before the file is opened, or the
  // existence checks below would find an empty file.
  EXPECT_FALSE(kit::WritePngFile(dir.Path("a.png"), 0, 5, &pixel, &reason));
  EXPECT_FALSE(kit::WritePngFile(dir.Path("b.png"), 5, 5, nullptr, &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.Path("a.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("b.png")));
}

}  // namespace
