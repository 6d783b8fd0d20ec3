/*
 * Paints frame 2 of a four-colour strip on a headless form and checks the pixel shown and the
 * control's width.
 */
#include "ImageAni.h"
#include "TestSupport.h"

class Smoke : public HeadlessTest {};

TEST_F(Smoke, PlainPaintCopiesFrame) {
  auto* img = new TImageAni(Form);
  img->SetParent(Form);
  img->SetFrameCount(4);
  auto pic = MakeStripPicture(10, 10, {clRed, clLime, clBlue, clYellow});
  img->SetPicture(pic.get());
  img->SetFrame(2);
  Settle();
  EXPECT_EQ(FormPixel(5, 5), clBlue);
  EXPECT_EQ(img->Width(), 10);
}
