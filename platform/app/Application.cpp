#include <BitmapControls/Application.h>

#include <utility>

#include <BitmapControls/Backend.h>
#include <BitmapControls/ControlHost.h>
#include <BitmapControls/Dialogs.h>
#include <BitmapControls/EventLoop.h>
#include <BitmapControls/ExtCtrls.h>
#include <BitmapControls/HintWindow.h>

namespace bc {

namespace {
// The controls' way up to the application and its loop.
class TApplicationHost final : public TControlHost {
 public:
  void HandleException(TObject* Sender) override { Application->HandleException(Sender); }
  uint32_t AddTimer(TTimer* timer, uint32_t intervalMs) override {
    return EventLoop().AddTimer(timer, intervalMs);
  }
  void ControlGone(TControl* control) override { Application->ControlGone(control); }
  void KillTimer(uint32_t id) override { EventLoop().KillTimer(id); }
  HWND AllocateHandle(TWinControl* control) override { return EventLoop().AllocateHandle(control); }
  void ReleaseHandle(HWND handle) override { EventLoop().ReleaseHandle(handle); }
  void HandleMessage() override { EventLoop().HandleMessage(); }
  bool Terminated() const override { return Application->Terminated(); }
  void FormClosed(TCustomForm& form) override {
    if (Application->MainForm() == &form) Application->Terminate();
  }
  void RouteMouse(TCustomForm& form, const TMouseInput& input) override {
    Application->RouteMouse(form, input);
  }
  void RouteKey(TCustomForm& form, const TKeyInput& input) override {
    Application->RouteKey(form, input);
  }
};
TApplicationHost TheHost;

// Whether input made on form can still reach control.
bool InReach(const TControl* control, const TCustomForm* form) {
  return control && form && control->Reachable() && GetParentForm(control) == form;
}
}  // namespace

TApplication* Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  EventLoop().OnIdle = [this] { Idle(); };
  SetControlHost(&TheHost);
}

void TApplication::DestroyForms() {
  while (ComponentCount() > 0)
    delete Components(ComponentCount() - 1);
}

void TApplication::HandleException(TObject* Sender) {
  Exception error("Unknown error");
  try {
    throw;
  } catch (const Exception& e) {
    error = e;
  } catch (const std::exception& e) {
    error = Exception(e.what());
  } catch (...) {
  }
  if (!OnException) {
    ShowException(error);
    return;
  }
  try {
    OnException(Sender, error);
  } catch (...) {
    ShowException(error);
  }
}

void TApplication::ShowException(const Exception& e) {
  std::string msg = e.Message();
  if (!msg.empty() && msg.back() != '.') msg += '.';
  try {
    ShowMessageBox(msg, Title, mtError);
  } catch (...) {
    // Reporting must not fail in turn; a box that cannot be shown is dropped.
  }
}

void TApplication::ProcessMessages() {
  EventLoop().ProcessMessages();
}

void TApplication::HandleMessage() {
  EventLoop().HandleMessage();
}

void TApplication::Run() {
  if (FMainForm) FMainForm->Show();
  while (!FTerminated && FMainForm && FMainForm->Visible())
    HandleMessage();
  DestroyForms();
}

// Mouse input reaches controls by position and capture, with clicks and double clicks; at idle
// time the control under the pointer hears of entry and exit, the hint follows it and so does
// the pointer's cursor.
void TApplication::RouteMouse(TCustomForm& form, const TMouseInput& input) {
  if (input.Action == maLeave) {
    if (FPointerForm == &form) FPointerForm = nullptr;
    return;
  }
  if (input.Action == maDown) CancelHint();
  if (input.Action == maMove && input.Pos != FPointerPos) HintMouseMoved();
  const bool inside = form.ClientRect().Contains(input.Pos);
  FPointerForm = inside ? &form : nullptr;
  FPointerPos = input.Pos;
  const TComponentRef formAlive(&form);
  CancelPressesOutOfReach();
  if (!formAlive) return;
  // The release of a press whose control went out of reach goes nowhere; a new press starts
  // afresh.
  if (input.Button == mbLeft && input.Action != maMove) {
    const bool voidRelease = std::exchange(FReleaseVoid, false);
    if (voidRelease && input.Action == maUp) return;
  }
  TControl* target = FCapture ? FCapture.Get()
                     : inside ? form.DeepControlAtPos(input.Pos, false)
                              : nullptr;
  if (!target) return;
  const TPoint o = target == &form ? TPoint{} : target->FormOrigin();
  const TPoint local{input.Pos.X - o.X, input.Pos.Y - o.Y};
  // A handler may destroy the target, its parent or the form.
  const TComponentRef alive(target);
  try {
    switch (input.Action) {
      case maDown:
        // A left press gives the focus to a control that takes it.
        if (input.Button == mbLeft && target->CanFocus()) form.SetActiveControl(target);
        // OnEnter and OnExit may have taken the target out of reach.
        if (!InReach(alive, &form)) break;
        if (input.Button == mbLeft) FPressForm = &form;
        MousePressed(*target, input.Button, input.Shift, local);
        break;
      case maUp:
        MouseReleased(*target, input.Button, input.Shift, local);
        break;
      default:
        target->MouseMove(input.Shift, local.X, local.Y);
    }
  } catch (...) {
    if (input.Action == maUp && input.Button == mbLeft) FCapture = nullptr;
    Application->HandleException(alive);
  }
}

void TApplication::MousePressed(TControl& target, TMouseButton button, TShiftState shift,
                                TPoint p) {
  const TComponentRef alive(&target);
  const TControlStyle style = target.ControlStyle();
  const uint64_t now = Backend().Now();
  const bool isDouble = style.Contains(csDoubleClicks) && &target == FLastPress &&
                        button == FLastPressButton && now - FLastPressTime <= DoubleClickTime;
  if (isDouble) shift.Include(ssDouble);
  FLastPress = isDouble ? nullptr : &target;
  FLastPressButton = button;
  FLastPressTime = now;
  if (button == mbLeft) {
    if (style.Contains(csCaptureMouse)) FCapture = &target;
    FClickTarget = &target;
  }
  target.MouseDown(button, shift, p.X, p.Y);
  if (alive && isDouble && style.Contains(csClickEvents)) target.DblClick();
}

void TApplication::MouseReleased(TControl& target, TMouseButton button, TShiftState shift,
                                 TPoint p) {
  const TComponentRef alive(&target);
  const TControlStyle style = target.ControlStyle();
  target.MouseUp(button, shift, p.X, p.Y);
  if (button != mbLeft) return;
  const bool click = alive && FClickTarget == &target && style.Contains(csClickEvents) &&
                     target.ClientRect().Contains(p);
  FCapture = nullptr;
  FClickTarget = nullptr;
  if (click) target.Click();
}

void TApplication::RouteKey(TCustomForm& form, const TKeyInput& input) {
  // A handler may destroy the form or the focused control: the target is a weak reference.
  TComponentRef<TControl> target;
  try {
    if (input.Action == kaDown) CancelHint();
    const TComponentRef formAlive(&form);
    CancelPressesOutOfReach();
    if (formAlive) DispatchKey(form, input, target);
  } catch (...) {
    HandleException(target ? static_cast<TObject*>(target.Get()) : this);
  }
}

void TApplication::DispatchKey(TCustomForm& form, const TKeyInput& input,
                               TComponentRef<TControl>& target) {
  const TComponentRef alive(&form);
  if (input.Action == kaDown) form.ShowFocusRect();
  TControl* focused = form.ActiveControl();
  target = focused && focused->CanFocus() ? focused : nullptr;
  const bool formFirst = form.KeyPreview() || !target;
  // The form's handlers may take the target out of reach.
  if (input.Action == kaChar) {
    char ch = input.Char;
    if (formFirst) form.KeyPress(ch);
    if (alive && InReach(target, &form) && ch != 0) target->KeyPress(ch);
    return;
  }
  uint16_t key = input.Key;
  const auto send = [&](TControl& c) {
    if (input.Action == kaDown)
      c.KeyDown(key, input.Shift);
    else
      c.KeyUp(key, input.Shift);
  };
  if (formFirst) send(form);
  if (alive && InReach(target, &form) && key != 0) {
    if (input.Action == kaDown) {
      FKeyTarget = target;
      FKeyHeld = key;
      FKeyForm = &form;
    } else if (key == FKeyHeld) {
      FKeyTarget = nullptr;
    }
    send(*target);
  }
  if (!alive || key != VK_TAB || input.Action != kaDown) return;
  // Ctrl+Tab and Alt+Tab belong to others.
  if (!input.Shift.Contains(ssCtrl) && !input.Shift.Contains(ssAlt))
    form.SelectNext(!input.Shift.Contains(ssShift));
}

void TApplication::ControlGone(TControl* control) {
  // The weak references clear themselves; a hint shown for the control goes with it.
  if (FHintControl != control) return;
  HideHintWindow();
  StopHintTimer();
  FHintControl = nullptr;
  FHintHiddenAt = 0;
}

void TApplication::CancelPressesOutOfReach() {
  TComponentRef<TControl> pressed, held;
  if (FClickTarget && !InReach(FClickTarget, FPressForm)) {
    pressed = FClickTarget.Get();
    FCapture = nullptr;
    FClickTarget = nullptr;
    FReleaseVoid = true;
  }
  // A key held down reaches only the focused control.
  if (FKeyTarget && (!InReach(FKeyTarget, FKeyForm) || FKeyForm->ActiveControl() != FKeyTarget)) {
    held = FKeyTarget.Get();
    FKeyTarget = nullptr;
  }
  // The look at rest is a new frame, whose handlers may fail or destroy either.
  for (const TComponentRef<TControl>& c : {pressed, held}) {
    try {
      if (c) c->CancelPress();
    } catch (...) {
      HandleException(c);
    }
  }
}

void TApplication::UpdateMouseControl() {
  // Idle processing comes after every round of the loop; the pointer and the controls are mostly
  // where they were, and so is the control under it.
  const uint64_t changes = TControl::HitTestChanges();
  if (FHitForm.Get() != FPointerForm.Get() || !FHitForm || FHitPos != FPointerPos ||
      FHitChanges != changes) {
    FHitForm = FPointerForm;
    FHitPos = FPointerPos;
    FHitChanges = changes;
    FHitFound = FPointerForm ? FPointerForm->DeepControlAtPos(FPointerPos, true) : nullptr;
  }
  const TComponentRef<TControl> under(FHitFound.Get());
  if (under == FMouseControl) return;
  // While a control holds the capture only it hears of entries and exits.
  const TComponentRef<TControl> old = FMouseControl;
  FMouseControl = under;
  if (old && (!FCapture || old == FCapture)) old->Perform(CM_MOUSELEAVE, 0, 0);
  // The exit's handlers may have destroyed the new control or moved the pointer's target on.
  if (under && FMouseControl == under && (!FCapture || under == FCapture))
    under->Perform(CM_MOUSEENTER, 0, 0);
}

void TApplication::UpdateHint() {
  std::string_view hint;
  for (TControl* c = FMouseControl.Get(); c; c = c->Parent())
    if (!c->Hint().empty()) {
      hint = c->Hint();
      break;
    }
  const size_t bar = hint.find('|');
  if (bar != std::string_view::npos) hint.remove_prefix(bar + 1);
  if (hint == FHint) return;
  FHint = hint;
  if (OnHint) OnHint(this);
}

TCursor TApplication::PointerCursor() const {
  for (TControl* c = FCapture ? FCapture.Get() : FMouseControl.Get(); c; c = c->Parent())
    if (c->Cursor() != crDefault) return c->Cursor();
  return crDefault;
}

void TApplication::Idle() {
  try {
    CancelPressesOutOfReach();
    UpdateMouseControl();
    UpdateHint();
    UpdateHintWindow();
  } catch (...) {
    HandleException(this);
  }
  const TCursor cursor = PointerCursor();
  if (cursor != FCursor) {
    FCursor = cursor;
    Backend().CursorChanged(cursor);
  }
}

}  // namespace bc
