#include <BitmapControls/Icon.h>

#include <BitmapControls/ByteOrder.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

void THeldGraphic::Hold(const TBinary& bytes, int width, int height) {
  FWidth = width < 0 ? 0 : width;
  FHeight = height < 0 ? 0 : height;
  FBytes = bytes;
  Changed();
}

void TIcon::LoadFromBytes(const TBinary& bytes) {
  // ICONDIR: reserved 0, type 1, a count, then 16-byte entries whose first two bytes are the
  // size (0 meaning 256).
  if (bytes.size() < 6 + 16 || Le16(bytes, 0) != 0 || Le16(bytes, 2) != 1 || Le16(bytes, 4) == 0 ||
      bytes.size() < 6 + 16u * Le16(bytes, 4))
    throw EInvalidGraphic("Icon image is not valid");
  Hold(bytes, bytes[6] ? bytes[6] : 256, bytes[7] ? bytes[7] : 256);
}

void TMetafile::LoadFromBytes(const TBinary& bytes) {
  if (bytes.size() >= 22 && Le32(bytes, 0) == 0x9AC6CDD7u) {
    // Placeable metafile: bounding box in logical units at a given units-per-inch.
    const auto left = static_cast<int16_t>(Le16(bytes, 6));
    const auto top = static_cast<int16_t>(Le16(bytes, 8));
    const auto right = static_cast<int16_t>(Le16(bytes, 10));
    const auto bottom = static_cast<int16_t>(Le16(bytes, 12));
    const int inch = Le16(bytes, 14) ? Le16(bytes, 14) : 1440;
    Hold(bytes, (right - left) * 96 / inch, (bottom - top) * 96 / inch);
  } else if (bytes.size() >= 88 && Le32(bytes, 0) == 1 && Le32(bytes, 40) == 0x464D4520u) {
    // Enhanced metafile header: bounds in device pixels.
    Hold(bytes, static_cast<int32_t>(Le32(bytes, 16)) - static_cast<int32_t>(Le32(bytes, 8)) + 1,
         static_cast<int32_t>(Le32(bytes, 20)) - static_cast<int32_t>(Le32(bytes, 12)) + 1);
  } else {
    throw EInvalidGraphic("Metafile is not valid");
  }
}

}  // namespace bc
