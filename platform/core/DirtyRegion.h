#pragma once
// The parts of a surface that wait to be painted or presented. Separate rectangles stay
// separate, so that what is drawn and shown again is what changed; rectangles that overlap
// become one, their bounding box.

#include <cstddef>
#include <vector>

#include <BitmapControls/Types.h>

namespace bc {

class TDirtyRegion {
 public:
  void Add(const TRect& r);
  bool Empty() const { return FRects.empty(); }
  void Clear();
  // Hands the rectangles over, none overlapping another, and leaves the region empty; out's
  // capacity is kept for later.
  void TakeInto(std::vector<TRect>& out);

  // Beyond this many separate rectangles the region is their bounding box: the least that
  // stays bounded when a program marks pixels one by one.
  static constexpr size_t MaxRects = 65536;

 private:
  void Normalize();

  std::vector<TRect> FRects;
  // How many rectangles the last normalisation left: additions are merged lazily, once they
  // have doubled the list (and at least kLazyRects came), so that adding n costs O(n log n)
  // in all and a usual frame merges once, when it is handed over.
  static constexpr size_t kLazyRects = 4096;
  size_t FNormalized = 0;
};

}  // namespace bc
