#include <BitmapControls/Forms.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <BitmapControls/Backend.h>
#include <BitmapControls/ControlHost.h>
#include <BitmapControls/Scratch.h>
#include <BitmapControls/Streaming.h>

namespace bc {

TCustomForm* TCustomForm::FActiveForm = nullptr;

namespace {
// A local static is built at first use, so the list is ready even for a form created during static
// initialisation.
std::vector<TCustomForm*>& Forms() {
  static std::vector<TCustomForm*> forms;
  return forms;
}
// Asks every control under parent for its palette, each before the controls it holds; true
// when any has one.
bool AskPalettes(TWinControl& parent) {
  // A control's palette code may destroy controls: the walk ends where its parent went.
  const TComponentRef alive(&parent);
  bool found = false;
  for (int i = 0; alive && i < parent.ControlCount(); ++i) {
    const TComponentRef<TControl> c(parent.Controls(i));
    // The call stands left of ||, so the control is asked even when found is already true; the
    // nested walk below is written the same way.
    found = c->GetPalette() != 0 || found;
    if (auto* w = dynamic_cast<TWinControl*>(c.Get())) found = AskPalettes(*w) || found;
  }
  return found;
}
}  // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  FKind = TKind::Form;
  // The base version only: the form's own SetVisible would tell the backend to hide a window that
  // was never shown.
  TControl::SetVisible(false);
  Forms().push_back(this);
}

TCustomForm::~TCustomForm() {
  // OnDestroy comes first, while the form's components still exist. An error is caught here
  // because an exception leaving a destructor ends the program.
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      ControlHost().HandleException(this);
    }
  }
  DestroyComponents();
  if (FShownOnBackend) Backend().HideForm(*this);
  if (FHandle) ControlHost().ReleaseHandle(FHandle);
  std::erase(Forms(), this);
  if (FActiveForm == this) FActiveForm = nullptr;
  ControlHost().ControlGone(this);
  // The base destructors run next, when only the TWinControl part of the object is left.
  FKind = TKind::Windowed;
}

const std::vector<TCustomForm*>& TCustomForm::AllForms() {
  return Forms();
}

void TCustomForm::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  if (FShownOnBackend) Backend().FormChanged(*this);
  Announce(*this, acName);
}

void TCustomForm::SetClientSize(int width, int height) {
  // A client area of 300 x 200 becomes outer bounds of 308 x 227; ClientWidth and ClientHeight
  // undo the sum.
  SetBounds(Left(), Top(), width + 2 * FrameWidth, height + FrameWidth + CaptionHeight);
}

void TCustomForm::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  const auto bound = [](int32_t v, int32_t lo, int32_t hi) {
    if (hi > 0) v = std::min(v, hi);
    return std::max(v, lo);
  };
  width = bound(width, FConstraints.MinWidth, FConstraints.MaxWidth);
  height = bound(height, FConstraints.MinHeight, FConstraints.MaxHeight);
  const int oldW = ClientWidth(), oldH = ClientHeight();
  if (left != Left() || top != Top()) FScreenShift = {};
  // OnResize, the form's or its children's, may destroy the form.
  const TComponentRef self(this);
  TWinControl::SetBounds(left, top, std::min(width, MaxSide), std::min(height, MaxSide));
  if (!self) return;
  if (ClientWidth() != oldW || ClientHeight() != oldH || FSurface.Empty()) ResizeSurface();
  if (FShownOnBackend) Backend().FormChanged(*this);
}

void TCustomForm::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  if (FShownOnBackend) Backend().FormChanged(*this);
}

void TCustomForm::SetConstraints(const TSizeConstraints& value) {
  if (value == FConstraints) return;
  FConstraints = value;
  // The resize's OnResize may destroy the form.
  const TComponentRef self(this);
  SetBounds(Left(), Top(), Width(), Height());
  if (self && FShownOnBackend) Backend().FormChanged(*this);
}

void TCustomForm::WindowResized(int clientWidth, int clientHeight) {
  // OnResize and OnClose may destroy the form: the error then has no sender.
  const TComponentRef self(this);
  try {
    // At scale 2, a window client width of 600 device pixels is 300 logical pixels, and the outer
    // width becomes 308.
    SetClientSize(FScale.LengthToLogical(clientWidth), FScale.LengthToLogical(clientHeight));
  } catch (...) {
    ControlHost().HandleException(self);
  }
}

void TCustomForm::WindowMoved(int clientLeft, int clientTop) {
  // The window is where the form put it: Left and Top stay as they are.
  const TRect placed = DeviceClientBounds();
  if (clientLeft == placed.Left && clientTop == placed.Top) return;
  FScreenShift = {};
  // OnResize and OnClose may destroy the form: the error then has no sender.
  const TComponentRef self(this);
  try {
    SetBounds(FScale.LengthToLogical(clientLeft) - FrameWidth,
              FScale.LengthToLogical(clientTop) - CaptionHeight, Width(), Height());
  } catch (...) {
    ControlHost().HandleException(self);
  }
}

void TCustomForm::WindowClosed() {
  // OnResize and OnClose may destroy the form: the error then has no sender.
  const TComponentRef self(this);
  try {
    Close();
  } catch (...) {
    ControlHost().HandleException(self);
  }
}

void TCustomForm::ResizeSurface() {
  // The old pixels go first: a large form need not hold two surfaces at once.
  FSurface = TSurface{};
  // A window holds no more than MaxSide device pixels a side; what lies beyond is not drawn.
  UseSurface(TSurface::Create(std::min(FScale.ToDevice(ClientWidth()), MaxSide),
                              std::min(FScale.ToDevice(ClientHeight()), MaxSide), clBtnFace));
  FDirty.Clear();
  FPresent.Clear();
  Invalidate();
}

namespace {
// BC_SCALE, when it holds a number.
std::optional<double> ScaleOfEnvironment() {
  const char* text = std::getenv("BC_SCALE");
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Trailing text such as in "1.5x" is refused. strtod also accepts "inf" and "nan", which the
  // finite test keeps out.
  if (*end != '\0' || !std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}
}  // namespace

void TCustomForm::SetScale(double value) {
  if (std::isnan(value)) return;
  FProgramScale = value;
  ChooseScale();
}

void TCustomForm::DisplayScaleChanged(double value) {
  // NaN compares unequal even to itself, so without its own test it would pass as a change.
  if (std::isnan(value) || value == FDisplayScale) return;
  FDisplayScale = value;
  ChooseScale();
}

void TCustomForm::ChooseScale() {
  const std::optional<double> environment = ScaleOfEnvironment();
  const TDeviceScale scale(FProgramScale ? *FProgramScale
                           : environment ? *environment
                                         : FDisplayScale);
  if (scale == FScale) return;
  FScale = scale;
  // ScaleChanged may destroy the form.
  const TComponentRef self(this);
  ScaleChanged();
  if (!self) return;
  // Every pixel is drawn again at the new density; the logical bounds stay.
  ResizeSurface();
  if (!FShownOnBackend) return;
  PlaceOnScreen();
  Backend().FormChanged(*this);
}

void TCustomForm::PlaceOnScreen() {
  FScreenShift = {};
  // At scale 1 the window goes where Left and Top say, on the screen or not, as it always has.
  if (FScale.Unit()) return;
  // The logical pixels that lie wholly on the screen's device pixels.
  const TRect screen = Backend().ScreenRect();
  const double f = FScale.Factor();
  const auto in = [f](int32_t device, bool up) {
    return static_cast<int32_t>(up ? std::ceil(device / f) : std::floor(device / f));
  };
  // Along one side: back from the far edge, then forward to the near one, so that a window
  // larger than the screen shows its top-left corner (and its caption).
  const auto shift = [](int64_t lo, int64_t hi, int64_t from, int64_t to) {
    const int64_t back = hi > to ? to - hi : 0;
    return static_cast<int32_t>(
        std::clamp<int64_t>(lo + back < from ? from - lo : back, INT32_MIN, INT32_MAX));
  };
  const TRect b = BoundsRect();
  FScreenShift = {shift(b.Left, b.Right, in(screen.Left, true), in(screen.Right, false)),
                  shift(b.Top, b.Bottom, in(screen.Top, true), in(screen.Bottom, false))};
}

TRect TCustomForm::DeviceClientBounds() const {
  const TPoint o = ClientOrigin();
  // The size comes from the surface, not from scaling the client size, so it matches the pixels
  // held even where MaxSide cut them.
  return Bounds(FScale.ToDevice(o.X), FScale.ToDevice(o.Y), FSurface.Width(), FSurface.Height());
}

void TCustomForm::SetVisible(bool value) {
  if (value == Visible()) return;
  TControl::SetVisible(value);
  if (value) {
    if (!FHandle) FHandle = ControlHost().AllocateHandle(this);
    Activate();
    // The window opens at the density of its display.
    FDisplayScale = Backend().DisplayScale(*this);
    ChooseScale();
    PlaceOnScreen();
    FShownOnBackend = true;
    Backend().ShowForm(*this);
    Invalidate();
    // OnEnter may destroy the form.
    const TComponentRef self(this);
    if (!FActiveControl || !FActiveControl->CanFocus())
      SetActiveControl(FindNextControl(FActiveControl, true));
    if (self && OnShow) OnShow(this);
  } else {
    FShownOnBackend = false;
    Backend().HideForm(*this);
    if (FActiveForm == this) FActiveForm = nullptr;
  }
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // OnCloseQuery and OnClose may destroy the form.
  const TComponentRef self(this);
  // CloseQuery has to run before self is tested, since its handler may be what destroys the form.
  if (!CloseQuery() || !self) return;
  if (OnClose) OnClose(this);
  if (!self) return;
  // A result set by OnClose or earlier is kept. Otherwise mrCancel ends the loop in ShowModal,
  // which waits for anything but mrNone.
  if (FModalResult == mrNone) FModalResult = mrCancel;
  Hide();
  ControlHost().FormClosed(*this);
}

int TCustomForm::ShowModal() {
  // A result left from an earlier showing would end the loop before it handled a message.
  FModalResult = mrNone;
  // The nested loop runs handlers that may destroy this form or the one it was opened over.
  const TComponentRef self(this);
  const TComponentRef previous(FActiveForm);
  Show();
  if (self) Backend().ModalStarted(*this);
  // self is tested first because FModalResult belongs to the form. If the application terminates
  // with no result set, the method returns mrNone.
  while (self && FModalResult == mrNone && !ControlHost().Terminated())
    ControlHost().HandleMessage();
  if (!self) return mrCancel;
  // After Close the form is already hidden and this does nothing. Hiding also clears FActiveForm,
  // so the earlier form is activated afterwards.
  Hide();
  if (previous && previous->Visible()) previous->Activate();
  return FModalResult;
}

void TCustomForm::UseSurface(TSurface surface) {
  surface.SetScale(FScale);
  FSurface = std::move(surface);
}

bool TCustomForm::PlaceSurfaceIn(std::span<std::byte> storage, int pitch) {
  TSurface placed = FSurface.CopyInto(storage, pitch);
  if (placed.Empty()) return false;
  UseSurface(std::move(placed));
  return true;
}

void TCustomForm::TakeSurfaceBack(const void* storage) {
  if (!FSurface.LiesIn(storage)) return;
  TSurface own = FSurface.Duplicate();
  if (own.Empty()) {
    ResizeSurface();
    return;
  }
  UseSurface(std::move(own));
}

void TCustomForm::InvalidateRect(const TRect& r) {
  // Without a surface the request is dropped; ResizeSurface invalidates everything once there are
  // pixels.
  if (!FSurface.Empty()) FDirty.Add(r.Intersection(ClientRect()));
}

void TCustomForm::MarkPresented(const TRect& r) {
  FPresent.Add(r.Intersection(ClientRect()));
}

void TCustomForm::PaintDirty() {
  // Painting may invalidate again; that waits for the next round.
  TScratch<TRect> dirty;
  FDirty.TakeInto(*dirty);
  const TComponentRef self(this);
  for (const TRect& r : *dirty) {
    PaintTree(FSurface, {0, 0}, r);
    if (!self) return;
    PaintFocusRect(r);
    TCanvas canvas;
    canvas.Bind(&FSurface, {0, 0}, r);
    PaintOver(canvas, r);
    if (!self) return;
    MarkPresented(r);
  }
}

void TCustomForm::Update() {
  // Paints at once instead of waiting for the loop; the pixels still reach the screen through
  // PresentAll.
  if (Visible() && !FSurface.Empty() && !FDirty.Empty()) PaintDirty();
}

bool TCustomForm::PaintAllPending() {
  bool painted = false;
  // A paint may destroy forms.
  TScratch<TComponentRef<TCustomForm>> forms;
  // Weak references to the forms of this moment: one destroyed by a paint reads as null below, and
  // one created by a paint waits for the next call.
  forms->assign(Forms().begin(), Forms().end());
  for (TCustomForm* f : *forms) {
    if (f && f->Visible() && !f->FSurface.Empty() && !f->FDirty.Empty()) {
      f->PaintDirty();
      painted = true;
    }
  }
  return painted;
}

void TCustomForm::PresentAll() {
  for (TCustomForm* f : Forms()) {
    // A form not shown on the backend keeps its rectangles until a later call finds it shown.
    if (f->FPresent.Empty() || !f->FShownOnBackend) continue;
    TScratch<TRect> rects;
    // These are logical. At a scale other than 1 they are converted and cut to the surface: a
    // client width of 5000 at scale 2 would reach 10000, but the surface ends at 8192.
    f->FPresent.TakeInto(*rects);
    // The backend puts the surface's pixels on screen.
    if (!f->FScale.Unit())
      for (TRect& r : *rects)
        r = f->FScale.ToDevice(r).Intersection(f->FSurface.BoundsRect());
    Backend().Present(*f, *rects);
  }
}

bool TCustomForm::AnyPending() {
  // The same conditions as in PaintAllPending, so true means that call has something to paint.
  return std::any_of(Forms().begin(), Forms().end(), [](const TCustomForm* f) {
    return f->Visible() && !f->FSurface.Empty() && !f->FDirty.Empty();
  });
}

void TCustomForm::MouseInput(const TMouseInput& input) {
  TMouseInput logical = input;
  if (!FScale.Unit()) logical.Pos = FScale.ToLogical(input.Pos);
  const TComponentRef self(this);
  bool taken = false;
  try {
    taken = PreviewMouse(logical);
  } catch (...) {
    // Reported as a control's handler's error is: the input goes no further.
    ControlHost().HandleException(self ? this : nullptr);
    return;
  }
  if (!self) return;
  // A pointer the form keeps to itself is over none of its controls: the one it was over
  // (before a designer's trial run ended, say) hears of its exit and shows no hint.
  if (taken) logical.Action = maLeave;
  ControlHost().RouteMouse(*this, logical);
}

void TCustomForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_QUERYNEWPALETTE:
      // Realises the palettes its controls ask for; no display here has palettes.
      message.Result = AskPalettes(*this);
      break;
    case WM_CLOSE:
      Close();
      break;
    default:
      TWinControl::WndProc(message);
  }
}

const TIdentMap& FormBorderStyleIdents() {
  static const TIdentMap map{{{"bsNone", bsNone},
                              {"bsSingle", bsSingle},
                              {"bsSizeable", bsSizeable},
                              {"bsDialog", bsDialog},
                              {"bsToolWindow", bsToolWindow},
                              {"bsSizeToolWin", bsSizeToolWin}}};
  return map;
}

void TCustomForm::LoadDescription(std::string_view text) {
  ReadComponent(*this, text);
  Created();
}

void TCustomForm::LoadDescription(TFormNode description) {
  // An error while reading leaves this method and OnCreate does not run; an error in OnCreate
  // itself is reported by Created and goes no further.
  ReadComponent(*this, std::move(description));
  Created();
}

void TCustomForm::Created() {
  if (OnCreate) {
    const TComponentRef self(this);
    try {
      OnCreate(this);
    } catch (...) {
      ControlHost().HandleException(self);
    }
  }
}

const TPropList& TCustomForm::ClassProperties() {
  using C = TCustomForm;
  // Built once, at the first call, starting from the properties of TControl.
  static const TPropList props = [] {
    TPropList l(TControl::ClassProperties(),
                {Prop::String<C>("Caption", &C::Caption, &C::SetCaption), ControlProps::Color()});
    // Font is handed out by reference and changed in place, past any setter, so the second
    // function repaints the form afterwards.
    for (TPropInfo& p :
         ControlProps::Font([](TComponent& c) -> TFont& { return static_cast<C&>(c).Font; },
                            [](TComponent& c) { static_cast<C&>(c).Invalidate(); }))
      l.Add(std::move(p));
    l.Add(Prop::Event("OnCreate", &C::OnCreate));
    l.Add(Prop::Integer<C>("PixelsPerInch", &C::PixelsPerInch, &C::SetPixelsPerInch, std::nullopt));
    l.Add(Prop::Integer<C>("TextHeight", &C::TextHeight, &C::SetTextHeight, std::nullopt));
    l.Add(Prop::Boolean<C>("KeyPreview", &C::KeyPreview, &C::SetKeyPreview, false));
    l.Add(Prop::Event("OnKeyDown", &C::OnKeyDown));
    l.Add(Prop::Event("OnKeyPress", &C::OnKeyPress));
    l.Add(Prop::Event("OnKeyUp", &C::OnKeyUp));
    l.Add(Prop::Ordinal<C>("BorderStyle", TPropKind::Enumeration, &C::BorderStyle,
                           &C::SetBorderStyle, bsSizeable, &FormBorderStyleIdents()));
    using TField = int32_t TSizeConstraints::*;
    const std::pair<const char*, TField> constraints[] = {
        {"MaxHeight", &TSizeConstraints::MaxHeight},
        {"MaxWidth", &TSizeConstraints::MaxWidth},
        {"MinHeight", &TSizeConstraints::MinHeight},
        {"MinWidth", &TSizeConstraints::MinWidth}};
    for (const auto& entry : constraints) {
      // A copy for the functions below to capture: they outlive the loop and its array.
      const TField field = entry.second;
      TPropInfo p;
      p.Name = std::string("Constraints.") + entry.first;
      p.Kind = TPropKind::Integer;
      p.Default = 0;
      p.Range = std::pair<int64_t, int64_t>{0, MaxSide};
      p.Get = [field](TComponent& c) -> TPropValue {
        return int64_t{static_cast<C&>(c).Constraints().*field};
      };
      // info copies p as it stands here, so Name, Kind and Range must be set before this line for
      // OrdinalOf to work with them.
      p.Set = [field, info = p](TComponent& c, const TPropValue& v) {
        // All four limits are copied and one is changed, so SetConstraints sees the whole set and
        // fits the form's size to it.
        TSizeConstraints k = static_cast<C&>(c).Constraints();
        k.*field = static_cast<int32_t>(info.OrdinalOf(v));
        static_cast<C&>(c).SetConstraints(k);
      };
      l.Add(std::move(p));
    }
    l.Add(Prop::Event("OnClose", &C::OnClose));
    l.Add(Prop::Event("OnCloseQuery", &C::OnCloseQuery));
    l.Add(Prop::Event("OnResize", &C::OnResize));
    return l;
  }();
  return props;
}

}  // namespace bc
