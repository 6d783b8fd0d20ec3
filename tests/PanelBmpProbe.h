#pragma once
// Opens TPanelBmp's fields to the tests and records the paint requests it gets, and a fixture
// that puts one on a navy form.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <BitmapControls/PanelBmp.h>
#include "PanelTestSupport.h"
#include "TestSupport.h"

using namespace bc;

class TPanelBmpProbe : public TPanelBmp {
 public:
  using TPanelBmp::FFileName;
  using TPanelBmp::FImage;
  using TPanelBmp::FPainting;
  using TPanelBmp::TPanelBmp;

  void WMPaint(TSurface& surface, TPoint origin, const TRect& clip) override {
    Requests.emplace_back(Width(), Height());
    TPanelBmp::WMPaint(surface, origin, clip);
  }
  void PaintWindow(TCanvas& canvas) override {
    ++Painted;
    TPanelBmp::PaintWindow(canvas);
  }
  // The panel's size as each paint request arrived.
  std::vector<std::pair<int, int>> Requests;
  // Background and frame drawings, one or more per served request.
  int Painted = 0;
};

using Sizes = std::vector<std::pair<int, int>>;

class PanelBmpTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Form->SetColor(clNavy);
    Settle();
  }
  // A new panel on the form at (10, 10).
  TPanelBmpProbe* NewPanel() {
    auto* p = new TPanelBmpProbe(Form);
    p->SetParent(Form);
    p->SetLeft(10);
    p->SetTop(10);
    return p;
  }
  // The pixel at (x, y) of a panel at (10, 10).
  TColor At(int x, int y) const { return FormPixel(10 + x, 10 + y); }
  // Nothing is left for the loop to do: no paint, no message, no input.
  static bool Idle() { return !EventLoop().ProcessOnce(); }
};

// A w x h picture in one colour.
inline std::unique_ptr<TPicture> Solid(int w, int h, TColor color) {
  return MakeStripPicture(w, h, {color});
}

// A w x h picture in four quadrants: red, lime at the top, blue, yellow below.
inline std::unique_ptr<TPicture> Quadrants(int w, int h) {
  auto picture = Solid(w, h, clRed);
  TCanvas* c = picture->Bitmap()->Canvas();
  const struct {
    TRect R;
    TColor C;
  } parts[] = {{Rect(w / 2, 0, w, h / 2), clLime},
               {Rect(0, h / 2, w / 2, h), clBlue},
               {Rect(w / 2, h / 2, w, h), clYellow}};
  for (const auto& p : parts) {
    c->Brush.Color = p.C;
    c->FillRect(p.R);
  }
  return picture;
}
