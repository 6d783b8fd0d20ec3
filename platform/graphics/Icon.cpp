#include <BitmapControls/Icon.h>

#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {

uint32_t Le32(const TBinary& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
uint16_t Le16(const TBinary& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

void TIcon::LoadFromBytes(const TBinary& bytes) {
  // ICONDIR: reserved 0, type 1, a count, then 16-byte entries whose first two bytes are the
  // size (0 meaning 256).
  if (bytes.size() < 6 + 16 || Le16(bytes, 0) != 0 || Le16(bytes, 2) != 1 || Le16(bytes, 4) == 0 ||
      bytes.size() < 6 + 16u * Le16(bytes, 4))
    throw EInvalidGraphic("Icon image is not valid");
  FWidth = bytes[6] ? bytes[6] : 256;
  FHeight = bytes[7] ? bytes[7] : 256;
  FBytes = bytes;
  Changed();
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
  auto copy = std::make_unique<TIcon>(*this);
  copy->OnChange = nullptr;
  copy->OnProgress = nullptr;
  return copy;
}

void TMetafile::LoadFromBytes(const TBinary& bytes) {
  const auto invalid = [] { return EInvalidGraphic("Metafile is not valid"); };
  if (bytes.size() >= 22 && Le32(bytes, 0) == 0x9AC6CDD7u) {
    // Placeable metafile: bounding box in logical units at a given units-per-inch.
    const auto left = static_cast<int16_t>(Le16(bytes, 6));
    const auto top = static_cast<int16_t>(Le16(bytes, 8));
    const auto right = static_cast<int16_t>(Le16(bytes, 10));
    const auto bottom = static_cast<int16_t>(Le16(bytes, 12));
    const int inch = Le16(bytes, 14) ? Le16(bytes, 14) : 1440;
    FWidth = (right - left) * 96 / inch;
    FHeight = (bottom - top) * 96 / inch;
  } else if (bytes.size() >= 88 && Le32(bytes, 0) == 1 && Le32(bytes, 40) == 0x464D4520u) {
    // Enhanced metafile header: bounds in device pixels.
    FWidth = static_cast<int32_t>(Le32(bytes, 16)) - static_cast<int32_t>(Le32(bytes, 8)) + 1;
    FHeight = static_cast<int32_t>(Le32(bytes, 20)) - static_cast<int32_t>(Le32(bytes, 12)) + 1;
  } else {
    throw invalid();
  }
  if (FWidth < 0) FWidth = 0;
  if (FHeight < 0) FHeight = 0;
  FBytes = bytes;
  Changed();
}

std::unique_ptr<TGraphic> TMetafile::Clone() const {
  auto copy = std::make_unique<TMetafile>(*this);
  copy->OnChange = nullptr;
  copy->OnProgress = nullptr;
  return copy;
}

}  // namespace bc
