#include <BitmapControls/Image.h>

#include <BitmapControls/Icon.h>

namespace bc {

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csReplicatable);
  SetControlStyle(style);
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
  if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  // Changing the flag is itself a picture change: this runs again inside and finds it equal.
  TGraphic* g = FPicture->Graphic();
  if (g && !dynamic_cast<TIcon*>(g) && !dynamic_cast<TMetafile*>(g))
    g->SetTransparent(FTransparent);
  UpdateOpaque();
  if (!FDrawing) Invalidate();
}

void TImage::Resize() {
  UpdateOpaque();
  TGraphicControl::Resize();
}

void TImage::UpdateOpaque() {
  const TGraphic* g = FPicture->Graphic();
  const bool covers = g && !g->Empty() && !g->Transparent() &&
                      (FStretch || (g->Width() >= Width() && g->Height() >= Height()));
  TControlStyle style = ControlStyle();
  if (covers)
    style.Include(csOpaque);
  else
    style.Exclude(csOpaque);
  SetControlStyle(style);
}

TRect TImage::DestRect() const {
  const int w = FPicture->Width(), h = FPicture->Height();
  if (FStretch) return ClientRect();
  if (FCenter) return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
  return Rect(0, 0, w, h);
}

void TImage::Paint() {
  TCanvas* canvas = Canvas();
  PaintDesignOutline(*canvas);
  struct TRestore {
    bool& Flag;
    bool Saved;
    ~TRestore() { Flag = Saved; }
  } restore{FDrawing, FDrawing};
  FDrawing = true;
  canvas->StretchDraw(DestRect(), FPicture->Graphic());
}

const TPropList& TImage::ClassProperties() {
  using C = TImage;
  static const TPropList props = [] {
    const TPropInfo picture = PictureProperty(&C::Picture);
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
            picture,
            ControlProps::PopupMenu(),
            ControlProps::ShowHint(),
            Prop::Boolean<C>("Stretch", &C::Stretch, &C::SetStretch, false),
            Prop::Boolean<C>("Transparent", &C::Transparent, &C::SetTransparent, false),
            ControlProps::Visible(),
            ControlProps::OnClick(),
            ControlProps::OnDblClick(),
            ControlProps::OnDragDrop(),
            ControlProps::OnDragOver(),
            ControlProps::OnEndDrag(),
            ControlProps::OnMouseDown(),
            ControlProps::OnMouseMove(),
            ControlProps::OnMouseUp(),
            ControlProps::OnStartDrag(),
        });
  }();
  return props;
}

}  // namespace bc
