// The bytes as the variants that picture data carries after a small picture (a bitmap or a PNG
// of 2 x 1, chosen by the first byte), then what a paint path at a scale asks of them and what a
// control does with the picture.

#include <cstddef>
#include <cstdint>
#include <string>

#include <BitmapControls/Graphics.h>
#include "StripUse.h"

using namespace bc;

namespace {

TBinary PictureDataOf(const TGraphic& graphic) {
  TPicture picture;
  picture.SetGraphic(&graphic);
  return picture.Data();
}

// The picture data of a 2 x 1 picture of the kind.
const TBinary& Base(bool png) {
  static const TBinary bitmap = [] {
    TBitmap b;
    b.SetSize(2, 1);
    b.Canvas()->SetPixel(0, 0, clRed);
    b.Canvas()->SetPixel(1, 0, clBlue);
    return PictureDataOf(b);
  }();
  static const TBinary image = [] {
    TBitmap b;
    b.SetSize(2, 1);
    b.Canvas()->SetPixel(1, 0, clLime);
    TPngImage p;
    p.Assign(&b);
    return PictureDataOf(p);
  }();
  return png ? image : bitmap;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TBinary bytes = Base(data[0] & 1);
  bytes.insert(bytes.end(), data + 1, data + size);
  TPicture picture;
  try {
    picture.SetData(bytes);
  } catch (const EReadError& e) {
    Check(e.Message() == "Picture data is not valid");
    Check(!picture.Graphic());
    return 0;
  } catch (const EInvalidGraphic& e) {
    Check(StartsWith(e.Message(), "Picture variant @"));
    Check(!picture.Graphic());
    return 0;
  }
  Check(picture.Width() == 2 && picture.Height() == 1);
  Check(picture.VariantCount() <= kMaxPictureDensity - 1);
  for (int i = 0; i < picture.VariantCount(); ++i) {
    const TPictureVariant v = picture.Variant(i);
    Check(v.Graphic && v.Density >= 2 && v.Density <= kMaxPictureDensity);
    Check(i == 0 || picture.Variant(i - 1).Density < v.Density);
    Check(VariantSizeFits(v.Graphic->Width(), v.Graphic->Height(), 2, 1, v.Density));
    Check(std::string(v.Graphic->ClassName()) == picture.Graphic()->ClassName());
  }
  // Read back from what it stores, it stores the same: nothing is lost or made up.
  TPicture copy;
  copy.SetData(picture.Data());
  Check(copy.VariantCount() == picture.VariantCount());
  Check(copy.Data() == picture.Data());
  // At every scale, each pixel of the picture lies inside the drawing shown.
  for (double scale : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0}) {
    const TPictureVariant v = picture.VariantFor(scale);
    Check(v.Graphic != nullptr);
    const TRect bounds = Rect(0, 0, v.Graphic->Width(), v.Graphic->Height());
    for (int x = 0; x < 3; ++x) {
      const TRect part = v.Part(Rect(x, 0, x + 1, 1));
      Check(part.IsEmpty() || bounds.Contains(part));
    }
  }
  UseAsStrip(picture);
  return 0;
}
