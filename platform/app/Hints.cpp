// The application's pop-up hints: when one shows, where, and when it goes.

#include <BitmapControls/Application.h>
#include <BitmapControls/Backend.h>
#include <BitmapControls/ExtCtrls.h>
#include <BitmapControls/HintWindow.h>

namespace bc {

namespace {
// The control's ShowHint, or its parent's while ParentShowHint is set.
bool HintShownFor(const TControl* c) {
  while (c->ParentShowHint() && c->Parent())
    c = c->Parent();
  return c->ShowHint();
}

// The short hint of control: the nearest Hint up its parents, up to its '|'.
std::string_view ShortHintOf(const TControl* control) {
  for (const TControl* c = control; c; c = c->Parent())
    if (!c->Hint().empty()) return std::string_view(c->Hint()).substr(0, c->Hint().find('|'));
  return {};
}
}  // namespace

std::string TApplication::PopupHintOf(const TControl* control) const {
  if (!control || !FShowHint || !HintShownFor(control)) return {};
  return std::string(ShortHintOf(control));
}

void TApplication::UpdateHintWindow() {
  // Asked after every round of the loop: a look, no copy of the text.
  const bool hinted = FMouseControl && FShowHint && HintShownFor(FMouseControl) &&
                      !ShortHintOf(FMouseControl).empty();
  TControl* target = hinted ? FMouseControl.Get() : nullptr;
  if (target == FHintControl) return;
  const uint64_t now = Backend().Now();
  // Passing from one hint to the next shows the next at once (the clock of another backend may
  // have started again below the time noted).
  const bool shortPause = FHintShown || (FHintHiddenAt && now >= FHintHiddenAt &&
                                         now <= FHintHiddenAt + FHintShortPause);
  HideHintWindow();
  FHintHiddenAt = shortPause ? now : 0;
  FHintControl = target;
  FHintDone = false;
  if (!target)
    StopHintTimer();
  else if (shortPause)
    ShowHintWindow();
  else
    StartHintTimer(FHintPause);
}

void TApplication::HintMouseMoved() {
  // The pause counts from when the pointer came to rest.
  if (FHintControl && !FHintShown && !FHintDone) StartHintTimer(FHintPause);
}

void TApplication::CancelHint() {
  if (!FHintControl) return;
  HideHintWindow();
  FHintHiddenAt = 0;
  FHintDone = true;
  StopHintTimer();
}

void TApplication::HintTimerFired() {
  StopHintTimer();
  if (FHintShown) {
    CancelHint();
    return;
  }
  if (FHintControl && !FHintDone) ShowHintWindow();
}

void TApplication::ShowHintWindow() {
  const std::string text = PopupHintOf(FHintControl);
  if (text.empty() || !FPointerForm) return;
  if (!FHintWindow) FHintWindow = std::make_unique<THintWindow>();
  const TPoint o = FPointerForm->ClientOrigin();
  // The screen as the backend gives it is in device pixels; the hint is laid out in logical ones
  // and drawn at the scale of the form under the pointer.
  const TDeviceScale& scale = FPointerForm->DeviceScale();
  FHintWindow->Activate(text, {o.X + FPointerPos.X, o.Y + FPointerPos.Y},
                        scale.CoverToLogical(Backend().ScreenRect()), scale);
  FHintShown = true;
  Backend().ShowHintWindow(*FHintWindow);
  StartHintTimer(FHintHidePause);
}

void TApplication::HideHintWindow() {
  if (!FHintShown) return;
  FHintShown = false;
  Backend().HideHintWindow();
}

void TApplication::StartHintTimer(uint32_t ms) {
  if (!FHintTimer) {
    FHintTimer = std::make_unique<TTimer>(nullptr);
    FHintTimer->SetEnabled(false);
    FHintTimer->SetOnTimer([this](TObject*) { HintTimerFired(); });
  }
  // Set again so that the wait starts now.
  FHintTimer->SetEnabled(false);
  FHintTimer->SetInterval(std::max<uint32_t>(ms, 1));
  FHintTimer->SetEnabled(true);
}

void TApplication::StopHintTimer() {
  if (FHintTimer) FHintTimer->SetEnabled(false);
}

}  // namespace bc
