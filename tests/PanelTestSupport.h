#pragma once
// Helpers of the panel, image and label suites.

#include <ostream>

#include <BitmapControls/Surface.h>
#include <BitmapControls/Types.h>

using namespace bc;

namespace bc {
// Found by argument-dependent lookup, so it lives beside TRect.
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ")-(" << r.Right << ", " << r.Bottom << ")";
}
}  // namespace bc

// The smallest rectangle holding every pixel of colour c within r of surface s; empty for none.
inline TRect ColorExtent(const TSurface& s, const TRect& r, TColor c) {
  TRect found{r.Right, r.Bottom, r.Left, r.Top};
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (s.Pixel(x, y) == c)
        found = {std::min(found.Left, x), std::min(found.Top, y), std::max(found.Right, x + 1),
                 std::max(found.Bottom, y + 1)};
  return found;
}
