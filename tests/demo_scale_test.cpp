// The demonstration form at 1, 1.25, 1.5, 2 and 3 times: the window's size, the buttons' pixels,
// a click at each button's logical centre and the height of the text.

#include <algorithm>
#include <cmath>
#include <string>

#include <BitmapControls/DeviceScale.h>
#include <BitmapControls/FormWindow.h>
#include <BitmapControls/Streaming.h>
#include "DemoFormFixture.h"

namespace {

constexpr double kScales[] = {1, 1.25, 1.5, 2, 3};

class DemoScale : public DemoForm {
 protected:
  std::vector<TBtnAni*> Buttons() const {
    return {Form1->BtnAni1, Form1->BtnAni2, Form1->BtnAni3,
            Form1->BtnAni6, Form1->BtnAni4, Form1->BtnAni5};
  }
  // Rows of the label's device rectangle that hold ink.
  int InkRows(const TControl* label) const {
    const TRect r = Form1->DeviceScale().ToDevice(
        Bounds(label->FormOrigin().X, label->FormOrigin().Y, label->Width(), label->Height()));
    const TColor paper = Form1->Surface().Pixel(r.Left, r.Top);
    int first = -1, last = -1;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (Form1->Surface().Pixel(x, y) != paper) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return first < 0 ? 0 : last - first + 1;
  }
};

// Where device pixel i of a run of to pixels that shows from source pixels falls in the source:
// the pixel under its centre, and the one to its left when the centre is past that pixel's.
struct TSourceAt {
  int Near, Left;
};
TSourceAt SourceAt(int i, int from, int to) {
  const int near = static_cast<int>((int64_t{2 * i + 1} * from) / (2 * to));
  const double centre = (i + 0.5) * from / to - 0.5;
  return {near, static_cast<int>(std::floor(centre))};
}

// Whether c is what the drawing shows at source pixel (x, y) of its frame: exactly that pixel
// when the frame is drawn by whole multiples, else within each channel's range over the pixels
// around it (the frame's edge ones standing in for what lies beyond). True when one of those is
// the clear colour, which shows what lies beneath.
bool Shows(TBitmap& drawing, const TRect& frame, TColor key, TSourceAt x, TSourceAt y, TColor c,
           bool exact) {
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  const int x0 = exact ? x.Near : x.Left, x1 = exact ? x.Near : x.Left + 1;
  const int y0 = exact ? y.Near : y.Left, y1 = exact ? y.Near : y.Left + 1;
  for (int sy = y0; sy <= y1; ++sy)
    for (int sx = x0; sx <= x1; ++sx) {
      const TColor p =
          drawing.Canvas()->Pixels(std::clamp(frame.Left + sx, frame.Left, frame.Right - 1),
                                   std::clamp(frame.Top + sy, frame.Top, frame.Bottom - 1));
      if ((p & 0xFFFFFF) == (key & 0xFFFFFF)) return true;
      const int ch[3] = {GetRValue(p), GetGValue(p), GetBValue(p)};
      for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(lo[i], ch[i]);
        hi[i] = std::max(hi[i], ch[i]);
      }
    }
  const int got[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
  for (int i = 0; i < 3; ++i)
    if (got[i] < lo[i] || got[i] > hi[i]) return false;
  return true;
}

TEST_F(DemoScale, TheWholeFormAtEachScale) {
  const int textAtOne = InkRows(Form1->Label1);
  ASSERT_GT(textAtOne, 4);
  const TRect bounds = Form1->BoundsRect();
  for (double s : kScales) {
    SCOPED_TRACE("scale " + std::to_string(s));
    Form1->SetScale(s);
    Headless->MouseLeave(*Form1);
    Advance(3000);
    const TDeviceScale& scale = Form1->DeviceScale();
    EXPECT_EQ(Form1->BoundsRect(), bounds) << "the logical geometry stays";
    EXPECT_EQ(Form1->Surface().Width(), scale.ToDevice(428));
    EXPECT_EQ(Form1->Surface().Height(), scale.ToDevice(273));

    for (TBtnAni* b : Buttons()) {
      SCOPED_TRACE(b->Name());
      // The drawing that shows at this scale: the strip or its variant nearest the scale.
      const TPictureVariant look = b->Picture()->VariantFor(s);
      TBitmap& drawing = *(look.Density > 1 ? look.Bitmap() : b->Picture()->Bitmap());
      ASSERT_EQ(b->Picture()->Width(), b->FrameCount() * b->Width()) << "frames in a row";
      const TRect frame = look.Part(Bounds(b->Frame() * b->Width(), 0, b->Width(), b->Height()));
      const TPoint o = b->FormOrigin();
      const TRect device = scale.ToDevice(Bounds(o.X, o.Y, b->Width(), b->Height()));
      const bool exact =
          device.Width() % frame.Width() == 0 && device.Height() % frame.Height() == 0;
      const TColor key = look.Density > 1 ? drawing.TransparentColor() : b->TransparentColor();
      int checked = 0, wrong = 0;
      // Every device pixel of the button, the edge columns and rows among them: a neighbouring
      // frame's column would show there first.
      for (int y = 0; y < device.Height(); ++y)
        for (int x = 0; x < device.Width(); ++x) {
          const TSourceAt sx = SourceAt(x, frame.Width(), device.Width());
          const TSourceAt sy = SourceAt(y, frame.Height(), device.Height());
          const TColor own = drawing.Canvas()->Pixels(frame.Left + sx.Near, frame.Top + sy.Near);
          if ((own & 0xFFFFFF) == (key & 0xFFFFFF)) continue;
          ++checked;
          wrong += !Shows(drawing, frame, key, sx, sy,
                          Form1->Surface().Pixel(device.Left + x, device.Top + y), exact);
        }
      EXPECT_GT(checked, device.Width() * device.Height() / 4);
      EXPECT_EQ(wrong, 0) << "of " << checked << ", density " << look.Density;

      int clicks = 0;
      b->OnClick = [&clicks](TObject*) { ++clicks; };
      const TPoint centre{o.X + b->Width() / 2, o.Y + b->Height() / 2};
      Headless->Click(*Form1, centre.X, centre.Y);
      EXPECT_EQ(clicks, 1) << "a click at the logical centre";
      Advance(1000);
    }
    const int text = InkRows(Form1->Label1);
    EXPECT_NEAR(text, textAtOne * s, textAtOne * s * 0.2) << "text drawn at the scaled size";
  }
}

// The demonstration at scale 2 on a 1280 x 800 screen: its stored position would put the
// window's bottom 12 pixels below the screen.
TEST_F(DemoScale, AtTwiceTheSizeTheWholeWindowIsOnTheScreenAndTheDescriptionStays) {
  // The form's own lines (its pictures carry their variants once shown at a scale above 1).
  const auto own = [] {
    const std::string text = WriteComponent(*Form1);
    return text.substr(0, text.find("  object "));
  };
  const std::string stored = own();
  ASSERT_NE(stored.find("  Top = 110\n"), std::string::npos);
  Form1->Hide();
  Headless->Screen = Rect(0, 0, 1280, 800);
  Headless->Scale = 2;
  Form1->Show();
  Settle();
  const TRect client = TFormWindow::DeviceClientBounds(*Form1);
  EXPECT_EQ(client, Bounds(276, 246, 856, 546)) << "moved up as little as needed, not across";
  const TRect window = Form1->DeviceScale().ToDevice(Form1->ScreenBounds());
  EXPECT_EQ(window.Intersection(Headless->ScreenRect()), window) << "its frame included";
  // Screen readers and the pop-up hint are told where it is.
  TAccessible form, button;
  Form1->DescribeAccessible(form);
  Form1->BtnAni1->DescribeAccessible(button);
  EXPECT_EQ(form.Extents, Form1->ScreenBounds());
  EXPECT_EQ(button.Extents.Top, 100 + TCustomForm::CaptionHeight + Form1->BtnAni1->FormOrigin().Y);
  EXPECT_EQ(Form1->Left(), 134);
  EXPECT_EQ(Form1->Top(), 110);
  EXPECT_EQ(own(), stored);
}

}  // namespace
