// The three paint paths on a scaled form: each frame fills exactly its device rectangle, no pixel
// of a neighbouring frame ever shows, and hit testing still reads the frame's own pixels.

#include <BitmapControls/DeviceScale.h>
#include "ImageAniProbe.h"
#include "TestSupport.h"

namespace {

constexpr double kScales[] = {1, 1.25, 1.5, 2, 3};

struct TPathCase {
  const char* Name;
  bool Transparent, Stretch;
};
constexpr TPathCase kPaths[] = {
    {"plain", false, false}, {"transparent", true, false}, {"stretched", false, true}};

class ImageAniScale : public ImageAniTest {
 protected:
  // A 3-frame strip of 10 x 10 frames in three colours at (20, 30) on the white form; frame 1,
  // the middle one, has a neighbour on each side.
  TImageAniProbe* NewStripImage(const TPathCase& path) {
    auto* img = NewImage();
    img->SetLeft(20);
    img->SetTop(30);
    img->SetFrameCount(3);
    // The transparent path leaves out each frame's bottom-left colour.
    auto strip = MakeStripPicture(10, 10, {clRed, clLime, clBlue}, {clYellow, clYellow, clYellow});
    img->SetPicture(strip.get());
    img->SetTransparent(path.Transparent);
    img->SetTransparentColor(clYellow);
    if (path.Stretch) {
      img->SetAutoSize(false);
      img->SetStretch(true);
      img->SetBounds(20, 30, 15, 15);
    }
    img->SetFrame(1);
    return img;
  }
};

TEST_F(ImageAniScale, AFrameFillsItsDeviceRectangleWithNothingOfItsNeighbours) {
  for (const TPathCase& path : kPaths) {
    auto* img = NewStripImage(path);
    for (double s : kScales) {
      SCOPED_TRACE(std::string(path.Name) + " at " + std::to_string(s));
      Form->SetScale(s);
      Settle();
      const TDeviceScale& scale = Form->DeviceScale();
      const TRect r = scale.ToDevice(img->BoundsRect());
      // The stretched cell's bottom-left pixel, and what mixes with it, is another colour.
      const TRect corner =
          scale.ToDevice(Bounds(img->Left(), img->Top() + img->Height() - 3, 3, 3));
      int wrong = 0;
      for (int y = r.Top - 1; y <= r.Bottom; ++y)
        for (int x = r.Left - 1; x <= r.Right; ++x) {
          const TPoint p{x, y};
          if (corner.Contains(p)) continue;
          wrong += Form->Surface().Pixel(x, y) != (r.Contains(p) ? clLime : clWhite);
        }
      if (path.Transparent) {
        const TPoint key = scale.PixelToDevice({img->Left(), img->Top() + img->Height() - 1});
        EXPECT_EQ(Form->Surface().Pixel(key.X, key.Y), clWhite) << "the key is left out";
      }
      EXPECT_EQ(wrong, 0) << "device rectangle " << r.Left << "," << r.Top << " " << r.Width()
                          << "x" << r.Height();
    }
    delete img;
    Form->SetScale(1);
  }
}

TEST_F(ImageAniScale, PixelsOfTheFrameShowAsBlocksAtWholeScalesAndMixOnlyTheirNeighbours) {
  // A frame of four quarters; at fractional scales a pixel may mix the quarters around it, but
  // never the neighbouring frames' colours.
  auto* img = NewImage();
  img->SetLeft(20);
  img->SetTop(30);
  img->SetFrameCount(3);
  auto strip = MakeStripPicture(8, 8, {clRed, clWhite, clBlue});
  TCanvas* c = strip->Bitmap()->Canvas();
  c->Brush.Color = clBlack;
  c->FillRect(Rect(8, 0, 12, 4));
  c->FillRect(Rect(12, 4, 16, 8));
  img->SetPicture(strip.get());
  img->SetFrame(1);
  for (double s : kScales) {
    SCOPED_TRACE(s);
    Form->SetScale(s);
    Settle();
    const TDeviceScale& scale = Form->DeviceScale();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const TColor expected = (x < 4) == (y < 4) ? clBlack : clWhite;
        const TPoint d = scale.PixelToDevice({20 + x, 30 + y});
        const TColor shown = Form->Surface().Pixel(d.X, d.Y);
        // A whole scale or a pixel away from the quarters' edges: exactly the frame's pixel.
        const bool edge = x == 3 || x == 4 || y == 3 || y == 4;
        if (scale.Integral() || !edge) {
          EXPECT_EQ(shown, expected) << x << "," << y;
        } else {
          EXPECT_EQ(GetRValue(shown), GetGValue(shown)) << "a grey: no red or blue of a neighbour";
          EXPECT_EQ(GetGValue(shown), GetBValue(shown)) << x << "," << y;
        }
      }
    EXPECT_TRUE(img->PointOnImage(0, 0));
  }
}

TEST_F(ImageAniScale, HitTestingReadsTheFramesPixelUnderTheLogicalPoint) {
  auto* img = NewStripImage(kPaths[1]);
  TBitmap* bitmap = img->Picture()->Bitmap();
  bitmap->Canvas()->SetPixel(3, 4, clYellow);
  for (double s : kScales) {
    SCOPED_TRACE(s);
    Form->SetScale(s);
    Settle();
    EXPECT_FALSE(img->PointOnImage(3, 4));
    EXPECT_TRUE(img->PointOnImage(4, 4));
    EXPECT_TRUE(img->PointOnImage(3, 5));
  }
}

TEST_F(ImageAniScale, AVariantShowsAtItsOwnDensityInTheSameLogicalRectangle) {
  // The picture's frame 1 is lime; its variant at density 2 has a green left half there, so what
  // shows tells which drawing it is. The bottom-left corners are yellow, what the transparent
  // path leaves out.
  auto strip = MakeStripPicture(10, 10, {clRed, clLime, clBlue}, {clRed, clYellow, clBlue});
  TBitmap variant;
  variant.SetSize(60, 20);
  TCanvas* c = variant.Canvas();
  const std::pair<TRect, TColor> areas[] = {{Rect(0, 0, 20, 20), clRed},
                                            {Rect(20, 0, 30, 20), clGreen},
                                            {Rect(30, 0, 40, 20), clLime},
                                            {Rect(40, 0, 60, 20), clBlue}};
  for (const auto& [r, colour] : areas) {
    c->Brush.Color = colour;
    c->FillRect(r);
  }
  c->Brush.Color = clYellow;
  c->FillRect(Rect(20, 18, 22, 20));
  strip->SetVariant(2, &variant);
  for (const TPathCase& path : kPaths) {
    auto* img = NewImage();
    img->SetBounds(20, 30, 10, 10);
    img->SetFrameCount(3);
    img->SetPicture(strip.get());
    img->SetTransparent(path.Transparent);
    img->SetStretch(path.Stretch);
    img->SetFrame(1);
    for (double s : {1.0, 2.0, 3.0}) {
      SCOPED_TRACE(std::string(path.Name) + " at " + std::to_string(s));
      Form->SetScale(s);
      Settle();
      const TRect r = Form->DeviceScale().ToDevice(img->BoundsRect());
      const TRect corner = Form->DeviceScale().ToDevice(Bounds(20, 37, 3, 3));
      int wrong = 0;
      for (int y = r.Top - 1; y <= r.Bottom; ++y)
        for (int x = r.Left - 1; x <= r.Right; ++x) {
          const TColor shown = Form->Surface().Pixel(x, y);
          if (corner.Contains(TPoint{x, y})) continue;
          if (!r.Contains(TPoint{x, y})) {
            wrong += shown != clWhite;
          } else if (s == 1) {
            wrong += shown != clLime;
          } else if (s == 2) {
            wrong += shown != (x < r.Left + r.Width() / 2 ? clGreen : clLime);
          } else {
            // Density 2 shown at 3: the halves mixed where they meet, nothing of the
            // neighbouring frames.
            wrong += GetRValue(shown) != 0 || GetBValue(shown) != 0 || GetGValue(shown) < 128;
          }
        }
      EXPECT_EQ(wrong, 0);
      if (s == 3) {
        EXPECT_EQ(Form->Surface().Pixel(r.Left, r.Top), clGreen);
        EXPECT_EQ(Form->Surface().Pixel(r.Right - 1, r.Top), clLime);
      }
    }
    delete img;
    Form->SetScale(1);
  }
}

TEST_F(ImageAniScale, HitTestingReadsTheVariantThatShows) {
  auto strip = MakeStripPicture(10, 10, {clRed, clLime, clBlue});
  TBitmap variant;
  variant.SetSize(60, 20);
  variant.Canvas()->Brush.Color = clBlue;
  variant.Canvas()->FillRect(Rect(0, 0, 60, 20));
  variant.Canvas()->SetPixel(7, 9, clYellow);
  strip->SetVariant(2, &variant);
  auto* img = NewImage();
  img->SetFrameCount(3);
  img->SetPicture(strip.get());
  img->SetTransparent(true);
  img->SetTransparentColor(clYellow);
  EXPECT_TRUE(img->PointOnImage(3, 4)) << "at scale 1 the picture's own pixel";
  Form->SetScale(2);
  EXPECT_FALSE(img->PointOnImage(3, 4)) << "the variant's pixel under the point";
  EXPECT_TRUE(img->PointOnImage(4, 4));
}

TEST_F(ImageAniScale, WhatWasScaledIsDrawnAgainOnlyWhileThePictureAndTheScaleStay) {
  for (const TPathCase& path : kPaths) {
    SCOPED_TRACE(path.Name);
    auto* img = NewStripImage(path);
    Form->SetScale(1.5);
    Settle();
    const auto frameShows = [&](TColor colour) {
      const TRect r = Form->DeviceScale().ToDevice(img->BoundsRect());
      // The middle of the frame, away from the key's corner.
      return Form->Surface().Pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2) == colour;
    };
    ASSERT_TRUE(frameShows(clLime));
    // The next frame, then the first one again: each drawn from what was kept.
    img->SetFrame(2);
    Settle();
    EXPECT_TRUE(frameShows(clBlue));
    img->SetFrame(1);
    Settle();
    EXPECT_TRUE(frameShows(clLime));
    // A change of the strip's pixels shows at the next paint.
    TCanvas* c = img->Picture()->Bitmap()->Canvas();
    c->Brush.Color = clFuchsia;
    c->FillRect(Rect(12, 2, 18, 8));
    img->Invalidate();
    Settle();
    EXPECT_TRUE(frameShows(clFuchsia));
    // And at another scale the frame is scaled afresh, to its new size.
    Form->SetScale(2);
    Settle();
    EXPECT_TRUE(frameShows(clFuchsia));
    const TRect r = Form->DeviceScale().ToDevice(img->BoundsRect());
    EXPECT_EQ(Form->Surface().Pixel(r.Right - 1, r.Top), clLime);
    EXPECT_EQ(Form->Surface().Pixel(r.Right, r.Top), clWhite);
    delete img;
    Form->SetScale(1);
  }
}

}  // namespace
