#include "StripUse.h"

#include <BitmapControls/Application.h>
#include <BitmapControls/EventLoop.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/HeadlessBackend.h>
#include <BitmapControls/ImageAni.h>

using namespace bc;

namespace {

void PaintEveryFrame(TCustomForm& form, TImageAni& img) {
  for (int32_t f = 0; f < img.FrameCount(); ++f) {
    img.SetFrame(f);
    img.Invalidate();
    form.Update();
  }
}

void Exercise(TCustomForm& form, TImageAni& img, int32_t frameCount) {
  img.SetFrameCount(frameCount);
  Check(img.FrameCount() == frameCount);
  const TFilmStrip strip{img.Picture()->Width(), img.Picture()->Height(), frameCount,
                         img.FramesPerRow()};
  const int32_t frameWidth = strip.FrameWidth();
  // An empty bitmap (no bytes at all) keeps the control's size.
  if (!img.Picture()->Bitmap()->Empty())
    Check(img.Width() == frameWidth && img.Height() == strip.FrameHeight());
  // Plain, transparent, stretched over a control of another size.
  PaintEveryFrame(form, img);
  img.SetTransparent(true);
  PaintEveryFrame(form, img);
  img.SetTransparent(false);
  img.SetStretch(true);
  img.SetBounds(0, 0, frameWidth / 2 + 7, img.Height() / 3 + 5);
  PaintEveryFrame(form, img);
  img.SetTransparent(true);
  PaintEveryFrame(form, img);
  img.SetStretch(false);

  const TColor automatic = img.TransparentColor();
  Check(automatic == clNone || (automatic & 0xFF000000) == 0x02000000);
  for (int32_t x : {-1, 0, img.Width() - 1, img.Width()})
    for (int32_t y : {-1, 0, img.Height() - 1, img.Height()}) {
      const bool inside = x >= 0 && y >= 0 && x < img.Width() && y < img.Height();
      if (!inside)
        Check(!img.PointOnImage(x, y));
      else
        img.PointOnImage(x, y);
    }
  // Without Transparent, a point inside is on the image unless less than half of it shows.
  img.SetTransparent(false);
  const TBitmap* bitmap = img.Picture()->Bitmap();
  for (int32_t x : {0, img.Width() - 1})
    for (int32_t y : {0, img.Height() - 1})
      if (img.Width() > 0 && img.Height() > 0) {
        const int alpha = bitmap->Alpha(x, y);
        Check(img.PointOnImage(x, y) == !(bitmap->HasAlpha() && alpha >= 0 && alpha < 128));
      }
}

}  // namespace

void UseAsStrip(const TPicture& picture) {
  THeadlessBackend& headless = InstallHeadlessBackend();
  EventLoop().SetTimerLimit(100);
  auto* form = new TForm(Application);
  form->SetClientSize(120, 80);
  form->Show();

  // The picture data a form description would store reads back to the same size and kind.
  TPicture copy;
  copy.SetData(picture.Data());
  Check(copy.Width() == picture.Width() && copy.Height() == picture.Height());
  Check(!picture.Graphic() ||
        std::string(copy.Graphic()->ClassName()) == picture.Graphic()->ClassName());

  auto* img = new TImageAni(form);
  img->SetParent(form);
  img->SetPicture(&picture);
  Check(img->Picture()->Bitmap() != nullptr);
  const int32_t width = picture.Width();
  Exercise(*form, *img, 1);
  Exercise(*form, *img, 3);
  // One pixel per frame, and frames of width 0.
  Exercise(*form, *img, width > 0 && width < 1000 ? width : 7);
  Exercise(*form, *img, width < 999 ? width + 1 : 999);
  // A column, and a grid with an empty cell.
  for (int32_t framesPerRow : {1, 2}) {
    img->SetFramesPerRow(framesPerRow);
    Exercise(*form, *img, 3);
  }
  img->SetFramesPerRow(0);
  img->SetTransparent(true);
  img->SetTransparentColor(clBlue);
  Check(img->TransparentColor() == (clBlue | 0x02000000) || img->Picture()->Bitmap()->Empty());
  img->PointOnImage(0, 0);
  img->SetTransparentColor(clDefault);
  EventLoop().ProcessMessages();

  Check(headless.Boxes.empty());
  Application->DestroyForms();
  SetBackend(nullptr);
}
