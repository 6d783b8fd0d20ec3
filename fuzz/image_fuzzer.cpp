// The bytes as a file of every format SDL2_image reads for us, through the loader each
// extension names, then everything a control does with the strip of each that loads.

#include <cstddef>
#include <cstdint>
#include <string>

#include <BitmapControls/Graphics.h>
#include <BitmapControls/PictureLimits.h>
#include "StripUse.h"

using namespace bc;

namespace {

constexpr int64_t kExercisedPixels = 256 * 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TBinary bytes(data, data + size);
  for (const char* ext : {"png", "jpg", "webp", "gif", "tga", "qoi"}) {
    const std::unique_ptr<TGraphic> graphic = GraphicKindForExtension(ext)();
    const auto* image = dynamic_cast<const TPngImage*>(graphic.get());
    Check(image != nullptr);
    try {
      graphic->LoadFromBytes(bytes);
    } catch (const EInvalidGraphic& e) {
      Check(e.Message() == std::string(ImageFormatName(image->Format())) + " image is not valid");
      Check(graphic->Empty());
      continue;
    }
    Check(!graphic->Empty() && graphic->Width() > 0 && graphic->Height() > 0);
    Check(PictureSizeAllowed(graphic->Width(), graphic->Height()));
    // A few bytes can say a large picture; the control does nothing with one that a small one
    // does not show, and painting each of its frames would only slow the search.
    if (int64_t{graphic->Width()} * graphic->Height() > kExercisedPixels) continue;
    TPicture picture;
    picture.SetGraphic(graphic.get());
    UseAsStrip(picture);
  }
  return 0;
}
