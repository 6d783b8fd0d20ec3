#pragma once
// The bounds every picture is held to, whatever its format: far beyond any strip or background,
// small enough that a hostile header, an absurd size or a huge file cannot make us allocate
// gigabytes.

#include <cstdint>

namespace bc {

constexpr int64_t kMaxPictureSide = 32768;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;
// A picture file holds at most its pixels uncompressed at 32 bits, plus headers and palettes.
constexpr int64_t kMaxPictureFileBytes = kMaxPicturePixels * 4 + (int64_t{1} << 20);

constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

}  // namespace bc
