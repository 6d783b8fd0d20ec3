// The keyboard focus: which controls can take it, the tab sequence, the form's focused control
// and its focus rectangle, and the default key handling of controls and forms.

#include <algorithm>

#include <BitmapControls/ControlHost.h>
#include <BitmapControls/Controls.h>
#include <BitmapControls/Forms.h>

namespace bc {

bool TControl::Reachable() const {
  for (const TControl* c = this; c; c = c->FParent) {
    if (!c->FVisible || !c->FEnabled) return false;
    if (c->AsForm()) return true;
  }
  return false;
}

bool TControl::CanFocus() const {
  // A control being designed is not used: its keys are its form's, which the designer handles.
  return WantsFocus() && Reachable() && !ComponentState().Contains(csDesigning);
}

bool TControl::Focused() const {
  const TCustomForm* form = GetParentForm(this);
  return form && form->ActiveControl() == this;
}

bool TControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form || !CanFocus()) return false;
  // OnExit and OnEnter may destroy the form.
  const TComponentRef alive(form);
  form->SetActiveControl(this);
  return alive && form->ActiveControl() == this;
}

void TControl::KeyDown(uint16_t&, TShiftState) {}
void TControl::KeyUp(uint16_t&, TShiftState) {}
void TControl::KeyPress(char&) {}

void TWinControl::GetTabOrderList(std::vector<TControl*>& list) const {
  for (TControl* c : FControls)
    list.push_back(c);
  for (TWinControl* w : FTabList) {
    list.push_back(w);
    w->GetTabOrderList(list);
  }
}

void TCustomForm::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TCustomForm::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TCustomForm::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TCustomForm::KeyInput(const TKeyInput& input) {
  ControlHost().RouteKey(*this, input);
}

TControl* TCustomForm::FindNextControl(TControl* current, bool forward) const {
  // Every control keeps its place, so that the search goes on from one that can no longer take
  // the focus; without a place it starts just before the first (or after the last).
  std::vector<TControl*> list;
  GetTabOrderList(list);
  const auto n = static_cast<ptrdiff_t>(list.size());
  ptrdiff_t at = std::find(list.begin(), list.end(), current) - list.begin();
  if (at == n) at = forward ? n - 1 : 0;
  for (ptrdiff_t step = 1; step <= n; ++step)
    if (TControl* c = list[(at + (forward ? step : n - step)) % n]; c->CanFocus()) return c;
  return nullptr;
}

void TCustomForm::FocusableChanged() {
  // A hidden or disabled form keeps its focused control for when it is shown again.
  TControl* focused = FActiveControl;
  if (!focused || focused->CanFocus() || !Visible() || !Enabled()) return;
  SetActiveControl(FindNextControl(focused, true));
}

void TCustomForm::SelectNext(bool forward) {
  if (TControl* next = FindNextControl(FActiveControl, forward)) SetActiveControl(next);
}

void TCustomForm::SetActiveControl(TControl* control) {
  if (control == FActiveControl) return;
  if (control && (GetParentForm(control) != this || !control->CanFocus())) return;
  InvalidateFocusRect();
  TControl* old = FActiveControl;
  FActiveControl = control;
  InvalidateFocusRect();
  if (old) Announce(*old, acStates);
  if (control) Announce(*control, acFocus);
  // The handlers may move the focus on in turn, take the control away or destroy the form: each
  // looks again.
  const TComponentRef self(this);
  if (old) old->DoExit();
  if (self && control && FActiveControl == control) control->DoEnter();
}

void TCustomForm::ShowFocusRect() {
  if (FFocusRectShown) return;
  FFocusRectShown = true;
  InvalidateFocusRect();
}

void TCustomForm::ControlRemoved(const TControl* control) {
  for (const TControl* c = FActiveControl; c; c = c->Parent())
    if (c == control) {
      // The control is leaving or going: it hears nothing more.
      FActiveControl = nullptr;
      return;
    }
}

namespace {
// Where a control shows on its form: its rectangle in form coordinates, cut by every enclosing
// control.
TRect VisibleBounds(const TControl& control) {
  const TPoint o = control.FormOrigin();
  TRect r = Bounds(o.X, o.Y, control.Width(), control.Height());
  for (const TWinControl* p = control.Parent(); p && p->Parent(); p = p->Parent()) {
    const TPoint po = p->FormOrigin();
    r = r.Intersection(Bounds(po.X, po.Y, p->Width(), p->Height()));
  }
  return r;
}
}  // namespace

void TCustomForm::InvalidateFocusRect() {
  if (FFocusRectShown && FActiveControl) InvalidateRect(VisibleBounds(*FActiveControl));
}

void TCustomForm::PaintFocusRect(const TRect& area) {
  if (!FFocusRectShown || !FActiveControl || !FActiveControl->CanFocus() ||
      FActiveControl->ShowsOwnFocus())
    return;
  const TControl& c = *FActiveControl;
  const TRect clip = VisibleBounds(c).Intersection(area);
  if (clip.IsEmpty() || c.Width() < 3 || c.Height() < 3) return;
  TCanvas canvas;
  canvas.Bind(&FSurface, c.FormOrigin(), clip);
  // Every other pixel inverted, so that the outline shows on any picture.
  const int right = c.Width() - 2, bottom = c.Height() - 2;
  const auto dot = [&canvas](int x, int y) {
    if ((x + y) % 2 == 0) canvas.SetPixel(x, y, canvas.Pixels(x, y) ^ 0xFFFFFF);
  };
  for (int x = 1; x <= right; ++x) {
    dot(x, 1);
    if (bottom > 1) dot(x, bottom);
  }
  for (int y = 2; y < bottom; ++y) {
    dot(1, y);
    if (right > 1) dot(right, y);
  }
}

}  // namespace bc
