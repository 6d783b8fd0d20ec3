#include <BitmapControls/PanelBmp.h>

#include <BitmapControls/PictureFile.h>
#include <BitmapControls/ScopedValue.h>

namespace bc {

TPanelBmp::TPanelBmp(TComponent* AOwner) : TPanel(AOwner) {
  SetWidth(30);
  SetHeight(30);
  FImage = new TImage(this);
  FImage->SetParent(this);
  FImage->SetAlign(alClient);
  FImage->SetAutoSize(true);
  // Each calls the handler the panel holds when the event fires, with the image as sender.
  FImage->OnClick = [this](TObject* Sender) { OnClick(Sender); };
  FImage->OnDblClick = [this](TObject* Sender) { OnDblClick(Sender); };
  FImage->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y) { OnMouseDown(Sender, Button, Shift, X, Y); };
  FImage->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    OnMouseMove(Sender, Shift, X, Y);
  };
  FImage->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                             int Y) { OnMouseUp(Sender, Button, Shift, X, Y); };
  FImage->OnStartDrag = [this](TObject* Sender, TDragObject*& DragObject) {
    OnStartDrag(Sender, DragObject);
  };
  FImage->OnDragDrop = [this](TObject* Sender, TObject* Source, int X, int Y) {
    OnDragDrop(Sender, Source, X, Y);
  };
  FImage->OnDragOver = [this](TObject* Sender, TObject* Source, int X, int Y, TDragState State,
                              bool& Accept) { OnDragOver(Sender, Source, X, Y, State, Accept); };
  FImage->OnEndDrag = [this](TObject* Sender, TObject* Target, int X, int Y) {
    OnEndDrag(Sender, Target, X, Y);
  };
}

TPanelBmp::~TPanelBmp() {
  delete FImage;
  FImage = nullptr;
}

void TPanelBmp::SetAutoSize(bool Value) {
  if (Value == FImage->AutoSize()) return;
  // The image's OnResize may destroy this panel.
  const TComponentRef self(this);
  FImage->SetAutoSize(Value);
  if (self) FImage->SetStretch(!Value);
  if (self) Invalidate();
}

void TPanelBmp::SetPicture(const TPicture* Value) {
  const TComponentRef self(this);
  FImage->Picture()->Assign(Value);
  if (self) Invalidate();
}

void TPanelBmp::SetFileName(const std::string& Value) {
  LoadPictureFile(
      *this, *FImage->Picture(), FFileName, Value, [this] { SetPicture(nullptr); },
      [this] { Invalidate(); });
}

void TPanelBmp::WMPaint(TSurface& surface, TPoint origin, const TRect& clip) {
  if (FPainting) return;
  // The children's paint and OnResize may destroy this panel.
  const TComponentRef self(this);
  const TScopedValue painting(*this, FPainting, true);
  TPanel::WMPaint(surface, origin, clip);
  if (!self) return;

  // Any kind of graphic counts; none is replaced by an empty bitmap here.
  const TGraphic* graphic = Picture()->Graphic();
  if (!AutoSize() || !graphic || graphic->Empty()) return;
  int32_t w = Picture()->Width() + 2 * BorderWidth();
  int32_t h = Picture()->Height() + 2 * BorderWidth();
  if (BevelInner() != bvNone) {
    w += 2 * BevelWidth();
    h += 2 * BevelWidth();
  }
  if (BevelOuter() != bvNone) {
    w += 2 * BevelWidth();
    h += 2 * BevelWidth();
  }
  // Along an axis the parent dictates, a size of our own would be undone by the next
  // alignment and asked for again by the next paint, without end.
  const TAlign align = Align();
  if (align == alNone || align == alLeft || align == alRight) SetWidth(w);
  if (!self) return;
  if (align == alNone || align == alTop || align == alBottom) SetHeight(h);
}

const TPropList& TPanelBmp::ClassProperties() {
  using C = TPanelBmp;
  static const TPropList props = [] {
    const TPropInfo picture = PictureProperty(&C::Picture);
    return TPropList(TPanel::ClassProperties(),
                     {
                         Prop::Boolean<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, std::nullopt),
                         picture,
                         Prop::String<C>("FileName", &C::FileName, &C::SetFileName),
                     });
  }();
  return props;
}

}  // namespace bc
