// A form's scale: the one mapping between logical and device pixels, where a form takes its scale
// from, and what a change of scale does to the form.

#include <cmath>
#include <cstdlib>

#include <BitmapControls/DeviceScale.h>
#include <BitmapControls/FormWindow.h>
#include <BitmapControls/Label.h>
#include "TestSupport.h"

namespace {

// Whole and fractional factors both matter: rounding comes into play only with 1.25 and 1.5.
constexpr double kScales[] = {1, 1.25, 1.5, 2, 3};

// Logical pixel x owns the device pixels from ToDevice(x) up to, not including, ToDevice(x + 1);
// at factor 2, pixel 3 owns 6 and 7. The ranges must leave no gap and no overlap, or a click would
// reach a different pixel than the one drawn there.
TEST(DeviceScale, EveryDevicePixelBelongsToTheLogicalPixelWhoseEdgesHoldIt) {
  for (double f : kScales) {
    SCOPED_TRACE(f);
    const TDeviceScale scale(f);
    // Starts below zero because rounding toward zero would go wrong there: at factor 2, device
    // pixel -1 belongs to logical -1, not 0.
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
    // A single device pixel widens to the whole logical pixel that holds it. At factor 2 the left
    // edge is 6, so device pixel 7 gives logical 3 and the cover is Rect(3, 4, 4, 5).
    EXPECT_EQ(
        scale.CoverToLogical(Rect(device.Left + 1, device.Top, device.Left + 2, device.Top + 1)),
        Rect(scale.ToLogical(device.Left + 1), 4, scale.ToLogical(device.Left + 1) + 1, 5));
  }
}

TEST(DeviceScale, FactorsOutsideWhatAWindowCanShowAreBounded) {
  struct Case {
    double asked, taken;
  };
  // The factor is held between 1 and 4. Below 1, several logical pixels would have to share a
  // device pixel. NaN needs its own case, since every ordering comparison with it is false.
  const Case cases[] = {{0.5, 1}, {0, 1},     {-2, 1},   {std::nan(""), 1},
                        {10, 4},  {1e300, 4}, {2.5, 2.5}};
  for (const Case& c : cases)
    EXPECT_EQ(TDeviceScale(c.asked).Factor(), c.taken) << c.asked;
  EXPECT_TRUE(TDeviceScale(3).Integral());
  EXPECT_FALSE(TDeviceScale(1.5).Integral());
}

class FormScale : public HeadlessTest {
 protected:
  // The environment belongs to the whole process, so a variable left set would change the scale of
  // forms in later tests.
  void TearDown() override {
    unsetenv("BC_SCALE");
    HeadlessTest::TearDown();
  }
  // SetBounds takes the outer size, so the frame is added to get a client area of 100 x 50. The 27
  // rows are 23 above the client area and 4 below it.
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
  // From here on the form has a scale of its own, which neither a move to another display nor the
  // environment may replace. That is why the last check needs a new form.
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
    // Emptied before the change, so that what is presented last comes from this scale and not from
    // the one before.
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
    // Right and Bottom are exclusive. At scale 2 the panel is (20, 20, 80, 60): pixels (20, 20)
    // and (79, 59) are red, and the neighbours at x = 19, x = 80 and y = 60 are white.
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
  // The panel's first pixel, its last one and one between, in the form's logical pixels. The
  // handler gets them relative to the panel, so (39, 29) arrives as (29, 19).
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
  // 120 logical pixels at 1.25.
  EXPECT_EQ(f->Surface().Width(), 150);
  Headless->MoveWindow(*f, 200, 100);
  EXPECT_EQ(f->ClientOrigin(), (TPoint{200, 100}));
}

TEST_F(FormScale, AFormShownAtAScaleHasItsWholeWindowOnTheScreenMovedInAsLittleAsNeeded) {
  struct Case {
    const char* name;
    double scale;
    TRect screen;  // device pixels
    TRect bounds;  // the form's Left, Top, Right, Bottom
    TRect shown;   // where its window lies, in logical pixels
  };
  const TRect wide = Rect(0, 0, 1280, 800);
  // At scale 2 a screen of 1280 x 800 has 640 x 400 logical pixels. A form ending at 410 therefore
  // moves up by 10, and one ending at (700, 430) moves by 60 and 30. At 1.5 the limits are 853 and
  // 533, rounded down.
  const std::vector<Case> cases{
      {"on the screen: where it says", 2, wide, Rect(100, 100, 300, 250), Rect(100, 100, 300, 250)},
      {"past the bottom: up, and only up", 2, wide, Rect(134, 110, 570, 410),
       Rect(134, 100, 570, 400)},
      {"past the right and the bottom", 2, wide, Rect(600, 380, 700, 430),
       Rect(540, 350, 640, 400)},
      {"above and left of the screen", 2, wide, Rect(-50, -20, 50, 30), Rect(0, 0, 100, 50)},
      {"larger than the screen: its top-left corner shows", 2, wide, Rect(10, 10, 710, 510),
       Rect(0, 0, 700, 500)},
      {"below a panel at the top of the screen", 2, Rect(0, 40, 1280, 800), Rect(100, 0, 300, 100),
       Rect(100, 20, 300, 120)},
      {"a fractional scale", 1.5, wide, Rect(700, 450, 900, 550), Rect(653, 433, 853, 533)},
      {"at scale 1 where it says, on the screen or not", 1, wide, Rect(1200, 700, 1400, 850),
       Rect(1200, 700, 1400, 850)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless->Screen = c.screen;
    Headless->Scale = c.scale;
    TForm* f = NewForm();
    f->SetBounds(c.bounds.Left, c.bounds.Top, c.bounds.Width(), c.bounds.Height());
    f->Show();
    // Two positions are kept: the bounds that the program set, and the place where the window
    // really lies. Moving the window in changes only the second.
    EXPECT_EQ(f->BoundsRect(), c.bounds) << "Left and Top stay as they were set";
    EXPECT_EQ(f->ScreenBounds(), c.shown);
    const TDeviceScale& scale = f->DeviceScale();
    const TRect client = TFormWindow::DeviceClientBounds(*f);
    // Frame offset and position are added before scaling, because rounding them separately could
    // end a pixel off at a fractional scale.
    EXPECT_EQ((TPoint{client.Left, client.Top}),
              (TPoint{scale.ToDevice(c.shown.Left + 4), scale.ToDevice(c.shown.Top + 23)}));
    const TRect window = scale.ToDevice(f->ScreenBounds());
    // Leaves out scale 1, where the window is not moved in, and the form of 700 x 2 = 1400 device
    // pixels, which cannot fit into 1280.
    if (c.scale != 1 && c.bounds.Width() * c.scale <= c.screen.Width()) {
      EXPECT_EQ(window.Intersection(c.screen), window) << "the whole window on the screen";
    }
    delete f;
  }
}

TEST_F(FormScale, TheWindowMovedByThePersonTakesTheFormAlongAndAScaleChangePlacesItAgain) {
  Headless->Screen = Rect(0, 0, 1280, 800);
  TForm* f = NewForm();
  f->SetBounds(134, 110, 436, 300);
  f->SetScale(2);
  f->Show();
  ASSERT_EQ(f->ScreenBounds(), Rect(134, 100, 570, 400));
  const TPoint placed = f->ClientOrigin();
  // Reports the place the form chose itself. Taking this for a move by hand would overwrite the
  // stored Top of 110 with 100.
  Headless->MoveWindow(*f, placed.X, placed.Y);
  EXPECT_EQ(f->BoundsRect(), Rect(134, 110, 570, 410))
      << "the window reported where the form put it: the stored position stays";

  // These are client coordinates: less the frame's 4 and 23, the form's corner is at (50, 30).
  Headless->MoveWindow(*f, 54, 53);
  EXPECT_EQ(f->BoundsRect(), Rect(50, 30, 486, 330)) << "moved by hand: the form follows";
  EXPECT_EQ(f->ScreenBounds(), f->BoundsRect());

  f->SetBounds(134, 110, 436, 300);
  f->SetScale(1);
  EXPECT_EQ(f->ScreenBounds(), f->BoundsRect());
  f->SetScale(2);
  EXPECT_EQ(f->ScreenBounds(), Rect(134, 100, 570, 400)) << "a new scale places the window again";
  f->SetLeft(140);
  // Top is back at 110 as well, so the window ends at 410, below the 400 rows of the screen; a
  // position set while the form is shown is not moved in.
  EXPECT_EQ(f->ScreenBounds(), Rect(140, 110, 576, 410))
      << "a position the program sets is taken as it is";
}

TEST_F(FormScale, TextIsDrawnAtTheScaledSizeAndMeasuredInLogicalPixels) {
  TForm* f = NewForm();
  auto* label = new TLabel(f);
  label->SetParent(f);
  label->SetBounds(4, 4, 80, 30);
  label->SetCaption("Hg");
  label->SetTransparent(true);
  f->Show();
  // Counts the device rows from the first to the last that hold ink, or 0 without any. The label
  // is transparent on a white form, so a pixel that is not white belongs to the text, and one is
  // enough for its row.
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
  // The scales must rise, as each height is compared with the one before.
  for (double s : {1.25, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(s);
    f->SetScale(s);
    const int rows = inkRows();
    EXPECT_GT(rows, previous);
    // A fifth either way leaves room for rounding in the font: 10 rows at scale 1 may become 16 to
    // 24 at scale 2.
    EXPECT_NEAR(rows, atOne * s, atOne * s * 0.2) << "drawn at the size, not a blurred copy";
    EXPECT_EQ(label->Width(), width);
    previous = rows;
  }
}

}  // namespace
