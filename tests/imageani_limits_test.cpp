// A control far larger than any strip: what its hit test may make for itself is bounded.

#include "ImageAniProbe.h"
#include "SdlAllocationWatch.h"
#include "TestSupport.h"

namespace {

using ImageAniLimits = ImageAniTest;

// A 20000 x 20000 transparent image without a picture had its hit test make a canvas of its
// size: 1.6 GB, and as much again for the picture's copy.
TEST_F(ImageAniLimits, TheHitTestsCanvasOfAnAbsurdlyLargeControlIsRefused) {
  auto* img = NewImage();
  img->SetBounds(0, 0, 20000, 20000);
  img->SetTransparent(true);
  TSdlAllocationWatch watch;
  EXPECT_THROW(img->PointOnImage(5, 5), EOutOfResources);
  EXPECT_LT(watch.Largest(), size_t{1} << 20);
  EXPECT_EQ(img->Picture()->Graphic(), nullptr);
  // At a sane size the canvas is made as before: white throughout, so of the transparent colour.
  img->SetBounds(0, 0, 40, 30);
  EXPECT_FALSE(img->PointOnImage(5, 5));
  ASSERT_NE(img->Picture()->Graphic(), nullptr);
  EXPECT_EQ(img->Picture()->Width(), 40);
}

}  // namespace
