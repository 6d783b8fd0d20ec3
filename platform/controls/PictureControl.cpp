/*
 * Ties a picture to the control that owns it: the picture's OnChange and the flag setters both end
 * in PictureChanged, where the derived control reacts. The remaining methods help it with size,
 * transparency and placement.
 */
#include <BitmapControls/PictureControl.h>

#include <BitmapControls/Icon.h>

namespace bc {

TPictureControl::TPictureControl(TComponent* AOwner) : TGraphicControl(AOwner) {
  FPicture = std::make_unique<TPicture>();
  FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
}

TPictureControl::~TPictureControl() {
  // The picture's handler must not reach a half-destroyed control.
  FPicture->OnChange = nullptr;
}

void TPictureControl::SetFlag(bool& Field, bool Value) {
  if (Value == Field) return;
  Field = Value;
  // Called after the field is stored, so the handler sees the new value.
  PictureChanged(this);
}

void TPictureControl::AutoSizeTo(int AWidth, int AHeight) {
  if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(Left(), Top(), AWidth, AHeight);
}

void TPictureControl::HandOnTransparent(TGraphic& G) {
  if (!dynamic_cast<THeldGraphic*>(&G)) G.SetTransparent(FTransparent);
}

bool TPictureControl::Covers(const TGraphic& G) const {
  return !G.Transparent() && !G.HasAlpha() &&
         (FStretch || (G.Width() >= Width() && G.Height() >= Height()));
}

TRect TPictureControl::DestRectFor(int AWidth, int AHeight) const {
  if (FStretch) return ClientRect();
  // A larger picture starts at a negative place: 140 wide in a control of 100 gives -20.
  if (FCenter) return Bounds((Width() - AWidth) / 2, (Height() - AHeight) / 2, AWidth, AHeight);
  return Rect(0, 0, AWidth, AHeight);
}

}  // namespace bc
