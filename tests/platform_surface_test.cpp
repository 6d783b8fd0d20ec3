// The platform's pixel surface: made, read and written only inside itself, copied on request,
// moved otherwise; and a canvas held over a form's surface while the form shrinks.

#include <gtest/gtest.h>

#include <utility>

#include <BitmapControls/Controls.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/Surface.h>
#include "TestSupport.h"

using namespace bc;

TEST(PlatformSurface, MadeFilledAndEmptyWhenASideIsNotPositive) {
  const TSurface s = TSurface::Create(3, 2, clRed);
  ASSERT_FALSE(s.Empty());
  EXPECT_EQ(s.Width(), 3);
  EXPECT_EQ(s.Height(), 2);
  EXPECT_EQ(s.Pixel(0, 0), clRed);
  EXPECT_EQ(s.Pixel(2, 1), clRed);
  // A system colour is resolved.
  EXPECT_EQ(TSurface::Create(1, 1, clBtnFace).Pixel(0, 0), ColorToRGB(clBtnFace));

  for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -3}}) {
    const TSurface none = TSurface::Create(w, h);
    EXPECT_TRUE(none.Empty()) << w << " x " << h;
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(none.Height(), 0);
    EXPECT_EQ(none.Pixel(0, 0), CLR_INVALID);
    EXPECT_TRUE(none.Duplicate().Empty());
  }
}

TEST(PlatformSurface, ReadsAndWritesOnlyInside) {
  TSurface s = TSurface::Create(4, 3, clWhite);
  s.SetPixel(3, 2, clBlue);
  EXPECT_EQ(s.Pixel(3, 2), clBlue);
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) {
    s.SetPixel(x, y, clBlue);
    EXPECT_EQ(s.Pixel(x, y), CLR_INVALID) << x << ", " << y;
  }
  // A fill reaching past every edge covers the surface and nothing else.
  s.Fill(Rect(-5, -5, 50, 50), clLime);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(s.Pixel(x, y), clLime) << x << ", " << y;
  s.Fill(Rect(1, 1, 3, 2), clRed);
  EXPECT_EQ(s.Pixel(1, 1), clRed);
  EXPECT_EQ(s.Pixel(2, 1), clRed);
  EXPECT_EQ(s.Pixel(3, 1), clLime);
  EXPECT_EQ(s.Pixel(1, 2), clLime);
}

TEST(PlatformSurface, DuplicateIsAnIndependentCopyAndMovesHandOver) {
  TSurface a = TSurface::Create(2, 2, clRed);
  TSurface copy = a.Duplicate();
  copy.SetPixel(0, 0, clBlue);
  EXPECT_EQ(a.Pixel(0, 0), clRed);
  EXPECT_EQ(copy.Pixel(0, 0), clBlue);
  EXPECT_EQ(copy.Pixel(1, 1), clRed);

  TSurface b(std::move(a));
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(a.Width(), 0);
  EXPECT_EQ(b.Pixel(1, 1), clRed);
  // Assigning frees what was held and takes the other's pixels; the sanitizer build sees a
  // double free or a leak here.
  b = std::move(copy);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(b.Pixel(0, 0), clBlue);
  b = TSurface{};
  EXPECT_TRUE(b.Empty());
}

namespace {

class PlatformSurfaceCanvas : public HeadlessTest {};

}  // namespace

// A control's canvas taken outside the paint cycle, kept while the form shrinks, then drawn on:
// the drawing lands on the form's new surface, within it. It used to write into the freed one.
TEST_F(PlatformSurfaceCanvas, CanvasKeptOverAShrinkingFormDrawsInsideTheNewSurface) {
  Form->SetClientSize(100, 100);
  auto* control = new TGraphicControl(Form);
  control->SetBounds(0, 0, 100, 100);
  control->SetParent(Form);
  Settle();
  TCanvas* canvas = control->Canvas();
  const auto picture = MakeStrip(100, 100, {clRed});

  Form->SetClientSize(20, 10);
  ASSERT_EQ(Form->Surface().Width(), 20);
  canvas->Draw(0, 0, picture.get());
  canvas->StretchDraw(Rect(0, 0, 90, 90), picture.get());
  canvas->Brush.Color = clBlue;
  canvas->FillRect(Rect(0, 0, 100, 100));
  EXPECT_EQ(FormPixel(19, 9), clBlue);
  EXPECT_EQ(FormPixel(20, 9), CLR_INVALID);
}
