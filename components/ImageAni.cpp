#include <BitmapControls/ImageAni.h>

#include <algorithm>

#include <BitmapControls/Dialogs.h>
#include <BitmapControls/EventLoop.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/PictureFile.h>
#include <BitmapControls/ScopedValue.h>

namespace bc {

TImageAni::TImageAni(TComponent* AOwner) : TPictureControl(AOwner) {
  // Only fields and the size are set: construction raises no event and starts no timer.
  FPicture->OnProgress = [this](TObject* Sender, TProgressStage Stage, uint8_t PercentDone,
                                bool RedrawNow, const TRect& R, const std::string& Msg) {
    Progress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
  };
  SetWidth(30);
  SetHeight(30);
  // No csClickEvents: the image never raises click events by itself.
  SetControlStyle({csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable});
}

// The picture goes after the timer, with TPictureControl.
TImageAni::~TImageAni() {
  StopTimer();
}

void TImageAni::DescribeAccessible(TAccessible& info) const {
  TGraphicControl::DescribeAccessible(info);
  // A strip of one frame never moves: it is a still picture.
  info.Role = FFrameCount > 1 ? arAnimation : arImage;
}

// ---- Frame model and animation ----

void TImageAni::SetFrame(int32_t Value) {
  const int32_t frame = Value < 0 ? 0 : Value % FFrameCount;
  if (frame == FFrame) return;
  FFrame = frame;
  const TComponentRef self(this);
  if (OnChangeFrame) OnChangeFrame(this);
  if (self) Invalidate();
}

void TImageAni::SetFrameCount(int32_t Value) {
  if (Value < 1 || Value > 999) {
    MessageDlg("FrameCount out of range(1~999)", mtError, {mbOK});
    return;
  }
  FFrameCount = Value;
  SetStartFrame(0);
  SetStopFrame(Value - 1);
  if (FPicture->Bitmap()->Empty()) return;
  // OnResize may destroy this image.
  const TComponentRef self(this);
  SetHeight(Strip().FrameHeight());
  if (self) SetWidth(Strip().FrameWidth());
  if (!self) return;
  // Frame 0 is reported even when it was shown already.
  FFrame = -1;
  SetFrame(0);
}

void TImageAni::SetFramesPerRow(int32_t Value) {
  Value = std::clamp(Value, 0, 999);
  if (Value == FFramesPerRow) return;
  FFramesPerRow = Value;
  // A stored form keeps its stored size: this property comes after the picture.
  // OnResize may destroy this image.
  const TComponentRef self(this);
  if (!ComponentState().Contains(csLoading) && !FPicture->Bitmap()->Empty()) {
    SetHeight(Strip().FrameHeight());
    if (self) SetWidth(Strip().FrameWidth());
  }
  if (self) PictureChanged(this);
}

void TImageAni::SetStartFrame(int32_t Value) {
  if (Value < 0) Value = 0;
  if (Value > FStopFrame) Value = FStopFrame;
  FStartFrame = Value;
}

void TImageAni::SetStopFrame(int32_t Value) {
  if (Value >= FFrameCount) Value = FFrameCount - 1;
  if (Value < FStartFrame) Value = FStartFrame;
  FStopFrame = Value;
}

void TImageAni::SetInterval(int32_t Value) {
  if (Value == FInterval) return;
  if (Value <= 0) Value = 0;
  // A running timer keeps its period when the interval drops to 0.
  if (FPlay && Value > 0) StartTimer(Value);
  FInterval = Value;
}

void TImageAni::SetPlay(bool Value) {
  if (Value == FPlay) return;
  FPlay = Value;
  if (!Value) {
    StopTimer();
  } else if (FInterval > 0) {
    const TComponentRef self(this);
    SetFrame(FStartFrame);
    // OnChangeFrame may have destroyed this image or switched Play off again: no timer without
    // Play.
    if (self && FPlay) StartTimer(FInterval);
  }
}

void TImageAni::StartTimer(int32_t Value) {
  StopTimer();
  FTimer = new TTimer(this);
  try {
    FTimer->SetInterval(static_cast<uint32_t>(Value));
    FTimer->SetOnTimer([this](TObject* Sender) { TimerTick(Sender); });
  } catch (...) {
    StopTimer();
    throw;
  }
}

void TImageAni::StopTimer() {
  if (!FTimer) return;
  delete FTimer;
  FTimer = nullptr;
}

void TImageAni::TimerTick(TObject*) {
  // The end frame is the one of the direction read at this tick; the test runs after
  // OnChangeFrame, against the fields as the handler left them, unless it destroyed the image.
  const TComponentRef self(this);
  if (!FReverse) {
    int32_t next = FFrame + 1;
    if (next > FStopFrame) next = FStartFrame;
    SetFrame(next);
    if (self && FFrame == FStopFrame) CycleDone();
  } else {
    int32_t next = FFrame - 1;
    if (next < FStartFrame) next = FStopFrame;
    SetFrame(next);
    if (self && FFrame == FStartFrame) CycleDone();
  }
}

void TImageAni::CycleDone() {
  if (FLoop) return;
  FPlay = false;
  StopTimer();
}

// ---- Picture and sizing ----

void TImageAni::PictureChanged(TObject*) {
  // OnResize and the palette's repaint may destroy this image.
  const TComponentRef self(this);
  AutoSizeTo(Strip().FrameWidth(), Strip().FrameHeight());
  if (!self) return;
  if (TGraphic* G = FPicture->Graphic()) {
    // The inner run of PictureChanged goes to its end before this one goes on.
    HandOnTransparent(*G);
    if (!self) return;
    SetOpaque(Covers(*G));
    if (DoPaletteChange() && self && FDrawing) Update();
    if (!self) return;
  } else {
    SetOpaque(false);
  }
  if (!FDrawing) Invalidate();
}

void TImageAni::SizeToFrame() {
  FPicture->Bitmap();
  // Each size change may run an OnResize that destroys this image.
  const TComponentRef self(this);
  SetHeight(Strip().FrameHeight());
  if (self && Height() == 0) SetHeight(30);
  if (self) SetWidth(Strip().FrameWidth());
  if (self && Width() == 0) SetWidth(30);
}

void TImageAni::SetPicture(const TPicture* Value) {
  const TComponentRef self(this);
  FPicture->Assign(Value);
  if (self) SizeToFrame();
}

void TImageAni::SetFileName(const std::string& Value) {
  LoadPictureFile(
      *this, *FPicture, FFileName, Value, [this] { SetPicture(nullptr); },
      [this] {
        const TComponentRef self(this);
        SizeToFrame();
        if (self) PictureChanged(this);
      });
}

void TImageAni::SetAutoSize(bool Value) {
  FAutoSize = Value;
  if (Value) FStretch = false;
  PictureChanged(this);
}

TColor TImageAni::TransparentColor() const {
  if (!FTransparent) return clNone;
  TBitmap* bitmap = FPicture->Bitmap();
  if (bitmap->Empty()) return clNone;
  return bitmap->TransparentColor();
}

void TImageAni::SetTransparentColor(TColor Value) {
  FPicture->Bitmap()->SetTransparentColor(Value);
}

// ---- Painting ----

namespace {

// ExtractFrame from one drawing of the source picture, its bitmap or a variant's, into copy.
void ExtractPart(TBitmap& copy, const TRect& DestRect, TBitmap* from, bool transparent,
                 const TRect& SourceRect) {
  // A frame of the strip at the copy's origin, as painting asks: copied straight in, with no
  // fill the copy would overwrite.
  const bool straight = DestRect.Left == 0 && DestRect.Top == 0 &&
                        DestRect.Width() == SourceRect.Width() &&
                        DestRect.Height() == SourceRect.Height() &&
                        Rect(0, 0, from->Width(), from->Height()).Contains(SourceRect);
  if (!straight || !copy.CopyFrom(*from, SourceRect)) {
    copy.SetSize(DestRect.Right - DestRect.Left, DestRect.Bottom - DestRect.Top);
    copy.Canvas()->CopyRect(DestRect, *from->Canvas(), SourceRect);
  }
  // The copy's alpha is drawn as the strip's is.
  copy.SetAlphaFormat(from->AlphaFormat());
  copy.SetTransparent(transparent);
}

// The drawing of the picture to show at scale: a variant of a higher density when the picture
// has one nearer the scale, else the picture's own bitmap at density 1.
TPictureVariant DrawingFor(TPicture& picture, double scale) {
  const TPictureVariant variant = picture.VariantFor(scale);
  if (variant.Density > 1 && variant.Bitmap()) return variant;
  return {picture.Bitmap(), 1};
}

}  // namespace

void ExtractFrame(TPicture* Dest, const TRect& DestRect, TPicture* Source,
                  const TRect& SourceRect) {
  TBitmap* copy = Dest->Bitmap();
  ExtractPart(*copy, DestRect, Source->Bitmap(), Source->Graphic()->Transparent(), SourceRect);
}

TRect TImageAni::DestRect() const {
  return DestRectFor(Strip().FrameWidth(), Strip().FrameHeight());
}

void TImageAni::Paint() {
  TCanvas* canvas = Canvas();
  PaintDesignOutline(*canvas);
  TBitmap* bitmap = FPicture->Bitmap();
  if (bitmap->Empty() || FDrawing) return;

  const TScopedValue drawing(FDrawing, true);

  const TFilmStrip strip = Strip();
  const TRect cell = strip.Cell();
  const TRect source = strip.Source(FFrame);
  // Only the strip's own pixels are drawn: nothing for a part of the frame outside the strip.
  const TRect shown = strip.Shown(FFrame);
  if (shown.IsEmpty()) return;
  // Where that part lies in the cell.
  const TRect part = shown.Offset(-source.Left, -source.Top);
  // On a dense screen a variant may show instead: the same part, density times as many pixels,
  // drawn into the same logical rectangle.
  // At scale 1 that is always the strip itself, and asking would cost every paint.
  TBitmap* drawn = bitmap;
  TRect from = shown;
  if (!canvas->Scale().Unit()) {
    const TPictureVariant look = DrawingFor(*FPicture, canvas->Scale().Factor());
    drawn = look.Bitmap();
    from = look.Part(shown);
  }
  if (from.IsEmpty()) return;
  // The part's share of the stretched cell.
  const auto stretched = [&] {
    const TRect d = DestRect();
    const auto scale = [](int32_t at, int32_t to, int32_t from) {
      return static_cast<int32_t>(int64_t{at} * to / from);
    };
    return Rect(d.Left + scale(part.Left, d.Width(), cell.Width()),
                d.Top + scale(part.Top, d.Height(), cell.Height()),
                d.Left + scale(part.Right, d.Width(), cell.Width()),
                d.Top + scale(part.Bottom, d.Height(), cell.Height()));
  };

  if (!canvas->Scale().Unit()) {
    // On a scaled surface the drawing scales its part itself and keeps what it scaled for the
    // next paint of the same frame. The transparent path leaves out the part's own bottom-left
    // colour, as the copy below does.
    TColor key = clNone;
    if ((FStretch || FTransparent) && FPicture->Graphic()->Transparent())
      key = drawn->Canvas()->Pixels(from.Left, from.Bottom - 1);
    drawn->DrawPart(*canvas, FStretch ? stretched() : part, from, key);
    return;
  }

  if (FStretch || FTransparent) {
    // A fresh copy of the part at every paint, freed also when drawing fails: no frame copy
    // outlives its paint. A bitmap of its own, without a picture around it, whose events
    // nobody would hear.
    TBitmap frame;
    ExtractPart(frame, Rect(0, 0, from.Width(), from.Height()), drawn,
                FPicture->Graphic()->Transparent(), from);
    canvas->StretchDraw(FStretch ? stretched() : part, &frame);
  } else {
    if (drawn->HasAlpha())
      canvas->BlendRect(part, *drawn->Canvas(), from);
    else
      canvas->CopyRect(part, *drawn->Canvas(), from);
  }
}

// ---- Hit test, canvas, palette, progress ----

namespace {

// Where less than half shows, the point is off the image: a soft edge is not the button.
bool MostlyClear(const TBitmap& bitmap, int x, int y) {
  if (!bitmap.HasAlpha()) return false;
  const int alpha = bitmap.Alpha(x, y);
  return alpha >= 0 && alpha < 128;
}

bool IsKeyColour(TColor pixel, TColor key) {
  return pixel != CLR_INVALID && key != clNone && (pixel & 0xFFFFFF) == (key & 0xFFFFFF);
}

}  // namespace

bool TImageAni::PointOnImage(int32_t X, int32_t Y) {
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return false;
  // On a dense screen a variant shows: the pixel in the middle of the point's block of it.
  const TCustomForm* form = FPicture->VariantCount() > 0 ? GetParentForm(this) : nullptr;
  if (const TPictureVariant v = FPicture->VariantFor(form ? form->Scale() : 1.0); v.Density > 1)
    if (TBitmap* drawing = v.Bitmap()) {
      const int x = X * v.Density + v.Density / 2, y = Y * v.Density + v.Density / 2;
      if (MostlyClear(*drawing, x, y)) return false;
      return !FTransparent ||
             !IsKeyColour(drawing->Canvas()->Pixels(x, y), drawing->TransparentColor());
    }
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(FPicture->Graphic());
      bitmap && MostlyClear(*bitmap, X, Y))
    return false;
  if (!FTransparent) return true;
  // Control coordinates are strip coordinates: the sample lies in frame 0's cell. Making the
  // canvas may resize the image, whose OnResize may destroy it.
  const TComponentRef self(this);
  TCanvas* canvas = GetCanvas();
  if (!self) return false;
  return !IsKeyColour(canvas->Pixels(X, Y), TransparentColor());
}

TCanvas* TImageAni::GetCanvas() {
  if (!FPicture->Graphic()) {
    TBitmap bitmap;
    bitmap.SetWidth(Width());
    bitmap.SetHeight(Height());
    const TComponentRef self(this);
    FPicture->SetGraphic(&bitmap);
    if (!self) return nullptr;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(FPicture->Graphic())) return bitmap->Canvas();
  throw EInvalidOperation("Image Canvas need Bitmap");
}

uintptr_t TImageAni::GetPalette() {
  TGraphic* G = FPicture->Graphic();
  return G ? G->Palette() : 0;
}

bool TImageAni::DoPaletteChange() {
  TGraphic* G = FPicture->Graphic();
  if (!Visible() || ComponentState().Contains(csLoading) || !G || !G->PaletteModified())
    return false;
  if (G->Palette() == 0) {
    G->SetPaletteModified(false);
    return false;
  }
  TCustomForm* form = GetParentForm(this);
  if (!form || !form->Active() || !form->HandleAllocated()) return false;
  // While drawing, the palette is realised at once, inside the paint, where the controls' palette
  // code may destroy this image.
  const TComponentRef self(this);
  if (FDrawing)
    form->Perform(WM_QUERYNEWPALETTE, 0, 0);
  else
    PostMessage(form->Handle(), WM_QUERYNEWPALETTE, 0, 0);
  if (self) G->SetPaletteModified(false);
  return true;
}

void TImageAni::Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                         const TRect& R, const std::string& Msg) {
  const TComponentRef self(this);
  if (FIncrementalDisplay && RedrawNow) {
    if (DoPaletteChange()) {
      if (self) Update();
    } else {
      Paint();
    }
  }
  if (self && OnProgress) OnProgress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
}

}  // namespace bc
