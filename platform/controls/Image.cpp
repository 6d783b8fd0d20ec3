#include <BitmapControls/Image.h>

#include <BitmapControls/ScopedValue.h>

namespace bc {

TImage::TImage(TComponent* AOwner) : TPictureControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csReplicatable);
  SetControlStyle(style);
  SetBounds(Left(), Top(), 105, 105);
}

void TImage::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  PictureChanged(this);
}

void TImage::PictureChanged(TObject*) {
  // OnResize may destroy this image.
  const TComponentRef self(this);
  AutoSizeTo(FPicture->Width(), FPicture->Height());
  if (!self) return;
  if (TGraphic* g = FPicture->Graphic()) HandOnTransparent(*g);
  UpdateOpaque();
  if (!FDrawing) Invalidate();
}

void TImage::Resize() {
  UpdateOpaque();
  TPictureControl::Resize();
}

void TImage::UpdateOpaque() {
  const TGraphic* g = FPicture->Graphic();
  SetOpaque(g && !g->Empty() && Covers(*g));
}

void TImage::Paint() {
  TCanvas* canvas = Canvas();
  PaintDesignOutline(*canvas);
  const TScopedValue drawing(FDrawing, true);
  // The drawing of the density nearest the form's scale, into the same logical rectangle.
  canvas->StretchDraw(DestRectFor(FPicture->Width(), FPicture->Height()),
                      canvas->Scale().Unit()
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
