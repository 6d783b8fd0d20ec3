// What waits to be painted and presented: separate rectangles stay separate however many there
// are, overlapping ones become their bounding box, and a form paints and presents exactly the
// parts that changed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <BitmapControls/DirtyRegion.h>
#include <BitmapControls/ImageAni.h>
#include "TestSupport.h"

using namespace bc;

namespace {

int64_t Area(const std::vector<TRect>& rects) {
  int64_t area = 0;
  for (const TRect& r : rects)
    area += int64_t{r.Width()} * r.Height();
  return area;
}

bool AnyOverlap(const std::vector<TRect>& rects) {
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      if (rects[i].Intersects(rects[j])) return true;
  return false;
}

struct TRegionCase {
  std::string Name;
  std::vector<TRect> Added;
  // The bounding boxes expected, in any order.
  std::vector<TRect> Expected;
};

std::vector<TRect> Taken(TDirtyRegion& region) {
  std::vector<TRect> out;
  region.TakeInto(out);
  return out;
}

}  // namespace

TEST(DirtyRegion, MergesOnlyWhatOverlaps) {
  const std::vector<TRegionCase> cases = {
      {"separate stay apart",
       {Rect(0, 0, 10, 10), Rect(20, 0, 30, 10)},
       {Rect(0, 0, 10, 10), Rect(20, 0, 30, 10)}},
      {"touching edges stay apart",
       {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)},
       {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)}},
      {"overlap gives the box", {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)}, {Rect(0, 0, 15, 15)}},
      {"a contained one is dropped",
       {Rect(2, 2, 4, 4), Rect(0, 0, 10, 10), Rect(3, 3, 5, 5)},
       {Rect(0, 0, 10, 10)}},
      {"empty ones are ignored", {Rect(5, 5, 5, 9), Rect(0, 0, 0, 0)}, {}},
      // The box of the first and last reaches the middle one, which overlaps neither.
      {"a grown box merges again",
       {Rect(0, 0, 10, 2), Rect(0, 15, 3, 18), Rect(8, 0, 10, 20)},
       {Rect(0, 0, 10, 20)}},
      // Sorted by a signed top: the one reaching above the origin comes first and swallows the
      // one it holds before that one's row is left behind.
      {"above the origin",
       {Rect(0, 0, 10, 2), Rect(20, 3, 30, 4), Rect(0, -10, 10, 5)},
       {Rect(0, -10, 10, 5), Rect(20, 3, 30, 4)}},
  };
  for (const TRegionCase& c : cases) {
    TDirtyRegion region;
    for (const TRect& r : c.Added)
      region.Add(r);
    std::vector<TRect> got = Taken(region);
    EXPECT_EQ(got.size(), c.Expected.size()) << c.Name;
    for (const TRect& e : c.Expected) {
      bool found = false;
      for (const TRect& g : got)
        found = found || g == e;
      EXPECT_TRUE(found) << c.Name;
    }
    EXPECT_TRUE(region.Empty()) << c.Name;
  }
}

TEST(DirtyRegion, ThousandsOfSeparateRectanglesKeepTheirArea) {
  TDirtyRegion region;
  std::vector<TRect> added;
  // A grid with gaps, added twice and in an order that is not the grid's.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 3000; ++i) {
      const int k = (i * 7919) % 3000;
      const TRect r = Bounds((k % 60) * 12, (k / 60) * 9, 10, 7);
      region.Add(r);
      if (pass == 0) added.push_back(r);
    }
  const std::vector<TRect> got = Taken(region);
  EXPECT_EQ(got.size(), added.size());
  EXPECT_EQ(Area(got), Area(added));
  EXPECT_FALSE(AnyOverlap(got));
}

TEST(DirtyRegion, PixelByPixelStaysBounded) {
  // More separate rectangles than the region keeps become their bounding box.
  TDirtyRegion region;
  for (int y = 0; y < 600; y += 2)
    for (int x = 0; x < 600; x += 2)
      region.Add(Bounds(x, y, 1, 1));
  const std::vector<TRect> got = Taken(region);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], Rect(0, 0, 599, 599));
}

class PlatformDirtyRegion : public HeadlessTest {};

TEST_F(PlatformDirtyRegion, ManySeparateChangesArePaintedAndPresentedAlone) {
  Form->SetClientSize(1000, 500);
  const auto strip = MakeStripPicture(10, 10, {clRed, clBlue});
  std::vector<TImageAni*> images;
  // 100 images 10 x 10 with 10 pixels between them: far more than a few rectangles.
  for (int i = 0; i < 100; ++i) {
    auto* image = new TImageAni(Form);
    image->SetParent(Form);
    image->SetBounds((i % 25) * 20, (i / 25) * 20, 10, 10);
    image->Picture()->Assign(strip.get());
    image->SetFrameCount(2);
    images.push_back(image);
  }
  Settle();
  // Marked, to show what is painted again.
  Form->Surface().Fill(Form->ClientRect(), clLime);
  Headless->Presented.clear();
  for (TImageAni* image : images)
    image->SetFrame(1);
  Settle();
  EXPECT_EQ(Area(Headless->Presented), 100 * 10 * 10);
  EXPECT_FALSE(AnyOverlap(Headless->Presented));
  // Every image shows its new frame; the gaps between them were not painted again.
  for (TImageAni* image : images) {
    EXPECT_EQ(FormPixel(image->Left(), image->Top()), clBlue);
    EXPECT_EQ(FormPixel(image->Left() + 9, image->Top() + 9), clBlue);
    EXPECT_EQ(FormPixel(image->Left() + 10, image->Top()), clLime);
  }
}
