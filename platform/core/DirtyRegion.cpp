#include <BitmapControls/DirtyRegion.h>

#include <algorithm>
#include <cstdint>

#include <BitmapControls/Scratch.h>

namespace bc {

namespace {

// Top, then left, as one number: the sort's comparison is then a single one.
uint64_t SortKey(const TRect& r) {
  return uint64_t{static_cast<uint32_t>(r.Top) ^ 0x80000000u} << 32 |
         (static_cast<uint32_t>(r.Left) ^ 0x80000000u);
}

// Merges every pair that overlaps into its bounding box; a box that grows may overlap others in
// turn, so passes repeat until one merges nothing. A pass sweeps downwards: a rectangle can only
// overlap those merged so far that reach below its top.
void MergeOverlapping(std::vector<TRect>& rects) {
  TScratch<TRect> merged;
  TScratch<size_t> open;
  for (bool again = true; again && rects.size() > 1;) {
    again = false;
    std::sort(rects.begin(), rects.end(),
              [](const TRect& a, const TRect& b) { return SortKey(a) < SortKey(b); });
    merged->clear();
    open->clear();
    int top = INT32_MIN;
    for (const TRect& r : rects) {
      // Rows of controls share their top: the list of open ones changes once per row.
      if (r.Top != top) {
        top = r.Top;
        std::erase_if(*open, [&](size_t i) { return (*merged)[i].Bottom <= top; });
      }
      // Newest first: after the sort a repeated rectangle lands on the box made just before it.
      auto hit = std::find_if(open->rbegin(), open->rend(),
                              [&](size_t i) { return (*merged)[i].Intersects(r); });
      if (hit != open->rend()) {
        TRect& box = (*merged)[*hit];
        // Only a box that grows can come to overlap one it missed.
        if (!box.Contains(r)) {
          box = box.Union(r);
          again = true;
        }
      } else {
        open->push_back(merged->size());
        merged->push_back(r);
      }
    }
    rects.swap(*merged);
  }
}

}  // namespace

void TDirtyRegion::Add(const TRect& r) {
  if (r.IsEmpty()) return;
  // The usual repeats: the whole surface first, or the same control twice.
  if (!FRects.empty() && (FRects.front().Contains(r) || FRects.back().Contains(r))) return;
  FRects.push_back(r);
  if (FRects.size() >= 2 * FNormalized + kLazyRects) Normalize();
}

void TDirtyRegion::Clear() {
  FRects.clear();
  FNormalized = 0;
}

void TDirtyRegion::Normalize() {
  // A frame's usual one rectangle has nothing to merge.
  if (FRects.size() > 1) MergeOverlapping(FRects);
  if (FRects.size() > MaxRects) {
    TRect all;
    for (const TRect& r : FRects)
      all = all.Union(r);
    FRects.assign(1, all);
  }
  FNormalized = FRects.size();
}

void TDirtyRegion::TakeInto(std::vector<TRect>& out) {
  Normalize();
  out.clear();
  out.swap(FRects);
  FNormalized = 0;
}

}  // namespace bc
