// A form's scale: the one mapping between logical and device pixels, where a form takes its scale
// from, and what a change of scale does to the form.

#include <cmath>
#include <cstdlib>

#include <BitmapControls/DeviceScale.h>
#include <BitmapControls/FormWindow.h>
#include <BitmapControls/Label.h>
#include "TestSupport.h"

namespace {

constexpr double kScales[] = {1, 1.25, 1.5, 2, 3};

TEST(DeviceScale, EveryDevicePixelBelongsToTheLogicalPixelWhoseEdgesHoldIt) {
  for (double f : kScales) {
    SCOPED_TRACE(f);
    const TDeviceScale scale(f);
    for (int x = -5; x < 200; ++x) {
      const int from = scale.ToDevice(x), to = scale.ToDevice(x + 1);
      ASSERT_LT(from, to) << "every logical pixel shows: " << x;
      for (int d = from; d < to; ++d)
        ASSERT_EQ(scale.ToLogical(d), x) << d;
      const TPoint middle = scale.PixelToDevice({x, x});
      EXPECT_GE(middle.X, from);
      EXPECT_LT(middle.X, to);
      if (x >= 0) {
        EXPECT_EQ(scale.LengthToLogical(scale.ToDevice(x)), x) << "a window's side comes back";
      }
    }
    const TRect device = scale.ToDevice(Rect(3, 4, 17, 9));
    EXPECT_EQ(scale.CoverToLogical(device), Rect(3, 4, 17, 9));
    EXPECT_EQ(
        scale.CoverToLogical(Rect(device.Left + 1, device.Top, device.Left + 2, device.Top + 1)),
        Rect(scale.ToLogical(device.Left + 1), 4, scale.ToLogical(device.Left + 1) + 1, 5));
  }
}

TEST(DeviceScale, FactorsOutsideWhatAWindowCanShowAreBounded) {
  struct Case {
    double asked, taken;
  };
  const Case cases[] = {{0.5, 1}, {0, 1},     {-2, 1},   {std::nan(""), 1},
                        {10, 4},  {1e300, 4}, {2.5, 2.5}};
  for (const Case& c : cases)
    EXPECT_EQ(TDeviceScale(c.asked).Factor(), c.taken) << c.asked;
  EXPECT_TRUE(TDeviceScale(3).Integral());
  EXPECT_FALSE(TDeviceScale(1.5).Integral());
}

class FormScale : public HeadlessTest {
 protected:
  void TearDown() override {
    unsetenv("BC_SCALE");
    HeadlessTest::TearDown();
  }
  TForm* NewForm() {
    auto* f = new TForm(Application);
    f->SetBounds(10, 20, 100 + 2 * TCustomForm::FrameWidth, 50 + 27);
    f->SetColor(clWhite);
    return f;
  }
};

TEST_F(FormScale, TheProgramWinsOverTheEnvironmentWhichWinsOverTheDisplay) {
  Headless->Scale = 2;
  TForm* f = NewForm();
  f->Show();
  EXPECT_EQ(f->Scale(), 2) << "the display's";
  f->Hide();
  setenv("BC_SCALE", "1.5", 1);
  f->Show();
  EXPECT_EQ(f->Scale(), 1.5) << "the environment's";
  f->SetScale(3);
  Headless->MoveToDisplay(*f, 1);
  EXPECT_EQ(f->Scale(), 3) << "the program's";
  setenv("BC_SCALE", "nonsense", 1);
  TForm* g = NewForm();
  g->Show();
  EXPECT_EQ(g->Scale(), 1) << "a variable that holds no number is left alone";
}

TEST_F(FormScale, AChangeOfScaleRedrawsEverythingAndKeepsTheLogicalBounds) {
  TForm* f = NewForm();
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  panel->SetBounds(10, 10, 30, 20);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  f->Show();
  Settle();
  const TRect bounds = f->BoundsRect();
  for (double s : {2.0, 1.5, 1.0, 3.0}) {
    SCOPED_TRACE(s);
    Headless->Presented.clear();
    Headless->MoveToDisplay(*f, s);
    Settle();
    const TDeviceScale scale(s);
    EXPECT_EQ(f->BoundsRect(), bounds);
    EXPECT_EQ(f->Surface().Width(), scale.ToDevice(100));
    EXPECT_EQ(f->Surface().Height(), scale.ToDevice(50));
    EXPECT_EQ(TFormWindow::DeviceClientBounds(*f),
              Bounds(scale.ToDevice(14), scale.ToDevice(43), f->Surface().Width(),
                     f->Surface().Height()));
    ASSERT_FALSE(Headless->Presented.empty());
    EXPECT_EQ(Headless->Presented.back(), f->Surface().BoundsRect())
        << "all of it, in device pixels";
    // The panel covers exactly its device rectangle.
    const TRect r = scale.ToDevice(Rect(10, 10, 40, 30));
    EXPECT_EQ(f->Surface().Pixel(r.Left, r.Top), clRed);
    EXPECT_EQ(f->Surface().Pixel(r.Right - 1, r.Bottom - 1), clRed);
    EXPECT_EQ(f->Surface().Pixel(r.Left - 1, r.Top), clWhite);
    EXPECT_EQ(f->Surface().Pixel(r.Right, r.Bottom - 1), clWhite);
    EXPECT_EQ(f->Surface().Pixel(r.Right - 1, r.Bottom), clWhite);
  }
}

TEST_F(FormScale, TheMouseReachesControlsInLogicalPixelsAndTheWindowReportsDevicePixels) {
  TForm* f = NewForm();
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  panel->SetBounds(10, 10, 30, 20);
  std::vector<TPoint> seen;
  panel->OnMouseMove = [&](TObject*, TShiftState, int x, int y) { seen.push_back({x, y}); };
  f->SetScale(1.25);
  f->Show();
  Settle();
  for (TPoint p : {TPoint{10, 10}, TPoint{39, 29}, TPoint{23, 17}}) {
    seen.clear();
    Headless->MouseMove(*f, p.X, p.Y);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (TPoint{p.X - 10, p.Y - 10}));
  }
  seen.clear();
  Headless->MouseMove(*f, 40, 30);
  EXPECT_TRUE(seen.empty()) << "just outside goes to the form";
  Headless->ResizeWindow(*f, 120, 60);
  EXPECT_EQ(f->ClientWidth(), 120);
  EXPECT_EQ(f->ClientHeight(), 60);
  EXPECT_EQ(f->Surface().Width(), 150);
  Headless->MoveWindow(*f, 200, 100);
  EXPECT_EQ(f->ClientOrigin(), (TPoint{200, 100}));
}

TEST_F(FormScale, TextIsDrawnAtTheScaledSizeAndMeasuredInLogicalPixels) {
  TForm* f = NewForm();
  auto* label = new TLabel(f);
  label->SetParent(f);
  label->SetBounds(4, 4, 80, 30);
  label->SetCaption("Hg");
  label->SetTransparent(true);
  f->Show();
  const auto inkRows = [&] {
    Settle();
    const TRect r = f->DeviceScale().ToDevice(label->BoundsRect());
    int first = -1, last = -1;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (f->Surface().Pixel(x, y) != clWhite) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return first < 0 ? 0 : last - first + 1;
  };
  const int atOne = inkRows();
  const int width = label->Width();
  ASSERT_GT(atOne, 4);
  int previous = atOne;
  for (double s : {1.25, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(s);
    f->SetScale(s);
    const int rows = inkRows();
    EXPECT_GT(rows, previous);
    EXPECT_NEAR(rows, atOne * s, atOne * s * 0.2) << "drawn at the size, not a blurred copy";
    EXPECT_EQ(label->Width(), width);
    previous = rows;
  }
}

}  // namespace
