/*
 * Works out which drawing of a picture suits a scale, whether a drawing fits its picture, and
 * where it lies on disk and in pixels. Nothing is held here: a drawing is chosen by density first,
 * then parts of the picture are mapped into it.
 */
#include <BitmapControls/PictureVariant.h>

#include <cmath>
#include <cstdint>

#include <BitmapControls/Bitmap.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

TBitmap* TPictureVariant::Bitmap() const {
  return dynamic_cast<TBitmap*>(Graphic);
}

TRect TPictureVariant::Part(const TRect& r) const {
  if (!Graphic) return {};
  // A part far outside the picture (a frame past the strip's last) must not overflow.
  const auto at = [this](int32_t v) {
    // The product is taken in 64 bits and clamped, so a huge coordinate keeps its sign and the cut
    // below leaves nothing of it.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} * Density, INT32_MIN, INT32_MAX));
  };
  return Rect(at(r.Left), at(r.Top), at(r.Right), at(r.Bottom))
      .Intersection(Rect(0, 0, Graphic->Width(), Graphic->Height()));
}

std::string VariantFileName(const std::string& fileName, int density) {
  const std::string ext = ExtractFileExt(fileName);
  if (ext.empty()) return {};
  return fileName.substr(0, fileName.size() - ext.size()) + "@" + std::to_string(density) + "x" +
         ext;
}

bool VariantSizeFits(int width, int height, int pictureWidth, int pictureHeight, int density) {
  const auto fits = [density](int64_t side, int64_t pictureSide) {
    // For a side of 15 at density 3, 44 to 46 fit; 43 is off by 2, and 4 exceeds 3.
    const int64_t off = side - pictureSide * density;
    return 2 * (off < 0 ? -off : off) <= density;
  };
  return pictureWidth > 0 && pictureHeight > 0 && fits(width, pictureWidth) &&
         fits(height, pictureHeight);
}

int DensityForScale(double scale, const int* densities, int count) {
  if (!(scale > 0) || !std::isfinite(scale)) return 1;
  double nearest = std::fabs(scale - 1);
  for (int i = 0; i < count; ++i)
    nearest = std::min(nearest, std::fabs(scale - densities[i]));
  // The largest of those nearly as near as the nearest.
  int best = 1;
  // The densities rise, so the last match is the largest: with 1 and 2, scale 1.47 gives 2 (0.53
  // against 0.47 + 0.0625) and 1.45 gives 1.
  for (int i = 0; i < count; ++i)
    if (std::fabs(scale - densities[i]) <= nearest + kDensityTie) best = densities[i];
  return best;
}

}  // namespace bc
