#pragma once
// Little-endian fields of file headers (bitmaps, icons, metafiles) and of picture data, and the
// big-endian ones of PNG and QOI. A reader's caller has checked that the bytes are there.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bc {

inline uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

inline uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

inline void AppendLe32(std::vector<uint8_t>& b, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace bc
