/*
 * Draws a picture in a control and keeps the control's size, transparency and opacity in step with
 * it. The picture's OnChange and the property setters all lead to PictureChanged, which resizes,
 * hands the transparency on, works out the opacity and asks for a repaint, in that order. A resize
 * alone only works out the opacity again. Paint scales the picture into the rectangle that
 * ImageDestRect gives.
 */
#include <BitmapControls/Image.h>

#include <BitmapControls/Icon.h>
#include <BitmapControls/ScopedValue.h>

namespace bc {

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csReplicatable);
  SetControlStyle(style);
  // The picture must exist before SetBounds: a resize reaches UpdateOpaque, which reads it.
  FPicture = std::make_unique<TPicture>();
  FPicture->OnChange = [this](TObject*) { PictureChanged(); };
  SetBounds(Left(), Top(), 105, 105);
}

TImage::~TImage() {
  // The picture's handler must not reach a half-destroyed image.
  FPicture->OnChange = nullptr;
}

void TImage::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  PictureChanged();
}

void TImage::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  PictureChanged();
}

void TImage::SetCenter(bool value) {
  if (value == FCenter) return;
  FCenter = value;
  PictureChanged();
}

void TImage::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  PictureChanged();
}

void TImage::PictureChanged() {
  // OnResize may destroy this image.
  const TComponentRef self(this);
  // An empty picture has no size to take, so the image keeps its own instead of shrinking to
  // nothing.
  if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  if (!self) return;
  // Changing the flag is itself a picture change: this runs again inside and finds it equal.
  TGraphic* g = FPicture->Graphic();
  // A THeldGraphic is passed over and keeps whatever transparency it has.
  if (g && !dynamic_cast<THeldGraphic*>(g)) g->SetTransparent(FTransparent);
  UpdateOpaque();
  // A change raised while Paint runs asks for no repaint, which could otherwise make the image
  // paint again and again.
  if (!FDrawing) Invalidate();
}

void TImage::Resize() {
  UpdateOpaque();
  TGraphicControl::Resize();
}

void TImage::UpdateOpaque() {
  const TGraphic* g = FPicture->Graphic();
  // Claiming to be opaque with a gap left would show stale pixels there. Unstretched, the picture
  // must reach both ways: 200 x 100 in an image of 105 x 105 leaves 5 rows bare, so it does not
  // cover.
  const bool covers = g && !g->Empty() && !g->Transparent() && !g->HasAlpha() &&
                      (FStretch || (g->Width() >= Width() && g->Height() >= Height()));
  SetOpaque(covers);
}

TRect ImageDestRect(const TControl& Control, int Width, int Height, bool Stretch, bool Center) {
  if (Stretch) return Control.ClientRect();
  // A picture larger than the control gets a negative corner and loses the same on both sides: 205
  // wide in a control of 105 starts at (105 - 205) / 2 = -50.
  if (Center)
    return Bounds((Control.Width() - Width) / 2, (Control.Height() - Height) / 2, Width, Height);
  return Rect(0, 0, Width, Height);
}

TRect TImage::DestRect() const {
  return ImageDestRect(*this, FPicture->Width(), FPicture->Height(), FStretch, FCenter);
}

void TImage::Paint() {
  TCanvas* canvas = Canvas();
  PaintDesignOutline(*canvas);
  const TScopedValue drawing(FDrawing, true);
  // The drawing of the density nearest the form's scale, into the same logical rectangle.
  canvas->StretchDraw(DestRect(), canvas->Scale().Unit()
                                      ? FPicture->Graphic()
                                      : FPicture->VariantFor(canvas->Scale().Factor()).Graphic);
}

const TPropList& TImage::ClassProperties() {
  using C = TImage;
  static const TPropList props = [] {
    return TPropList(
        TGraphicControl::ClassProperties(),
        {
            ControlProps::Align(),
            Prop::Boolean<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, false),
            Prop::Boolean<C>("Center", &C::Center, &C::SetCenter, false),
            ControlProps::DragCursor(),
            ControlProps::DragMode(),
            ControlProps::Enabled(),
            ControlProps::ParentShowHint(),
            PictureProperty(&C::Picture),
            ControlProps::PopupMenu(),
            ControlProps::ShowHint(),
            Prop::Boolean<C>("Stretch", &C::Stretch, &C::SetStretch, false),
            Prop::Boolean<C>("Transparent", &C::Transparent, &C::SetTransparent, false),
            ControlProps::Visible(),
            ControlProps::MouseEvents(),
        });
  }();
  return props;
}

}  // namespace bc
