// The bytes as a bitmap file, through the picture's stored-data form, then everything a control
// does with its strip.

#include <cstddef>
#include <cstdint>

#include <BitmapControls/Graphics.h>
#include "StripUse.h"

using namespace bc;

namespace {

TBinary AsPictureData(const uint8_t* data, size_t size) {
  static const char kind[] = "TBitmap";
  TBinary out{static_cast<uint8_t>(sizeof kind - 1)};
  out.insert(out.end(), kind, kind + sizeof kind - 1);
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(size >> (8 * i)));
  out.insert(out.end(), data, data + size);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPicture picture;
  try {
    picture.SetData(AsPictureData(data, size));
  } catch (const EInvalidGraphic& e) {
    Check(e.Message() == "Bitmap image is not valid" || e.Message() == "Bitmap image is too large");
    return 0;
  }
  UseAsStrip(picture);
  return 0;
}
