#pragma once
// The drawings of one picture at several densities. name.png is the picture at density 1, one
// pixel for each logical pixel; name@2x.png is the same picture drawn with 2 x 2 pixels for each
// of those, name@3x.png with 3 x 3, up to kMaxPictureDensity. A TPicture holds its variants; a
// paint path at a scale asks it which drawing to show and where a part of the picture lies in it:
//
//   const TPictureVariant v = picture.VariantFor(scale);  // the picture itself when it has none
//   const TRect from = v.Part(shown);  // shown: in the picture's own (logical) pixels
//   // draw `from` of v.Bitmap() into the device rectangle of `shown` at scale
//
// Geometry stays in the picture's own pixels everywhere else: a strip's frame of w x h is
// density * w x density * h in its variant, at density times its place, so its logical size is
// the same at every density and no pixel of a neighbouring frame lies inside it.

#include <string>

#include <BitmapControls/Types.h>

namespace bc {

class TBitmap;
class TGraphic;

constexpr int kMaxPictureDensity = 4;

// One drawing of a picture: the picture's own graphic at density 1, or a variant.
struct TPictureVariant {
  // Null for a picture without graphic.
  TGraphic* Graphic = nullptr;
  int Density = 1;

  // The drawing as a bitmap; null when it is of another kind (an icon, a metafile) or missing.
  TBitmap* Bitmap() const;
  // Where the part r of the picture (in the picture's pixels) lies in this drawing: r times the
  // density, cut to the drawing's bounds.
  TRect Part(const TRect& r) const;
};

// The file of a variant: "dir/name@2x.png" for "dir/name.png" at density 2; the extension is
// kept as it was written. Empty for a name without extension.
std::string VariantFileName(const std::string& fileName, int density);

// Whether a drawing of width x height is a variant of density for a picture of pictureWidth x
// pictureHeight: each side within half a picture pixel of density times the picture's.
bool VariantSizeFits(int width, int height, int pictureWidth, int pictureHeight, int density);

// Of density 1 and the densities given (rising, each 2 to kMaxPictureDensity), the one to show
// at scale (device pixels per logical pixel): the nearest to it; of two nearly as near (within
// kDensityTie), the larger, which is shrunk to fit rather than enlarged. A scale that is not a
// positive number gives 1.
constexpr double kDensityTie = 1.0 / 16;
int DensityForScale(double scale, const int* densities, int count);

}  // namespace bc
