// A button whose strip is a column: its looks are the column's frames.

#include "BtnAniProbe.h"

namespace {

TColor LookColor(int i) {
  return RGB(0x20 + 0x10 * i, 0x40, 0x60 + i);
}

class BtnAniLayout : public BtnAniTest {};

TEST_F(BtnAniLayout, AButtonOfAColumnStripShowsItsLooks) {
  // Four 20 x 20 looks one under the other.
  TBitmap strip;
  strip.SetSize(20, 80);
  for (int i = 0; i < 4; ++i) {
    strip.Canvas()->Brush.Color = LookColor(i);
    strip.Canvas()->FillRect(Rect(0, 20 * i, 20, 20 * i + 20));
  }
  auto* b = new TBtnAniProbe(Form);
  b->SetParent(Form);
  b->SetLeft(10);
  b->SetTop(10);
  b->SetFramesPerRow(1);
  TPicture picture;
  picture.SetGraphic(&strip);
  b->SetPicture(&picture);
  b->SetFrameCount(4);
  EXPECT_EQ(b->Width(), 20);
  EXPECT_EQ(b->Height(), 20);
  Settle();
  EXPECT_EQ(Shown(b), LookColor(plResting));
  const TPoint o = b->FormOrigin();
  Headless->MouseMove(*Form, o.X + 15, o.Y + 5);
  Headless->MouseDown(*Form, mbLeft, o.X + 15, o.Y + 5);
  Settle();
  EXPECT_EQ(Shown(b), LookColor(plPressed));
}

}  // namespace
