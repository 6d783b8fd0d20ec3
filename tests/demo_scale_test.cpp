// The demonstration form at 1, 1.25, 1.5, 2 and 3 times: the window's size, the buttons' pixels,
// a click at each button's logical centre and the height of the text.

#include <algorithm>
#include <string>

#include <BitmapControls/DeviceScale.h>
#include "DemoFormFixture.h"

namespace {

constexpr double kScales[] = {1, 1.25, 1.5, 2, 3};

class DemoScale : public DemoForm {
 protected:
  std::vector<TBtnAni*> Buttons() const {
    return {Form1->BtnAni1, Form1->BtnAni2, Form1->BtnAni3,
            Form1->BtnAni6, Form1->BtnAni4, Form1->BtnAni5};
  }
  TColor Shown(TPoint logical) const {
    const TPoint d = Form1->DeviceScale().PixelToDevice(logical);
    return Form1->Surface().Pixel(d.X, d.Y);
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

// Each channel of c lies within those of the frame's pixels around (x, y), the edge ones standing
// in for what lies beyond the frame; false when one of them is the button's clear colour.
bool WithinNeighbours(TBitmap& strip, const TRect& frame, TColor key, int x, int y, TColor c,
                      bool exact) {
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (int dy = exact ? 0 : -1; dy <= (exact ? 0 : 1); ++dy)
    for (int dx = exact ? 0 : -1; dx <= (exact ? 0 : 1); ++dx) {
      const int sx = std::clamp(frame.Left + x + dx, frame.Left, frame.Right - 1);
      const int sy = std::clamp(frame.Top + y + dy, frame.Top, frame.Bottom - 1);
      const TColor p = strip.Canvas()->Pixels(sx, sy);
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
      TBitmap& strip = *b->Picture()->Bitmap();
      ASSERT_EQ(strip.Width(), b->FrameCount() * b->Width()) << "frames in a row";
      const TRect frame = Bounds(b->Frame() * b->Width(), 0, b->Width(), b->Height());
      const TPoint o = b->FormOrigin();
      int checked = 0, wrong = 0;
      // Every pixel of the frame, the edge columns and rows among them: a neighbouring frame's
      // column would show there first.
      for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) {
          const TColor shown = Shown({o.X + x, o.Y + y});
          const TColor own = strip.Canvas()->Pixels(frame.Left + x, y);
          if ((own & 0xFFFFFF) == (b->TransparentColor() & 0xFFFFFF)) continue;
          ++checked;
          wrong +=
              !WithinNeighbours(strip, frame, b->TransparentColor(), x, y, shown, scale.Integral());
        }
      EXPECT_GT(checked, b->Width() * b->Height() / 4);
      EXPECT_EQ(wrong, 0) << "of " << checked;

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

}  // namespace
