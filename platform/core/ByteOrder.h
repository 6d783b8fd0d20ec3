#pragma once
// Little-endian fields of file headers (bitmaps, icons, metafiles). The caller has checked that
// the bytes are there.

#include <cstddef>
#include <cstdint>

#include <BitmapControls/Properties.h>

namespace bc {

inline uint16_t Le16(const TBinary& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
inline uint32_t Le32(const TBinary& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

}  // namespace bc
