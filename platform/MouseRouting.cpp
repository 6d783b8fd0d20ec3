// How mouse input reaches controls: routing by position and capture, clicks, double clicks,
// entry and exit notifications, the current hint and the pointer's cursor.

#include "Backend.h"
#include "Forms.h"

void TApplication::RouteMouse(TCustomForm& form, bool down, bool up, TMouseButton button,
                              TShiftState shift, TPoint p) {
  const bool inside = form.ClientRect().Contains(p);
  FPointerForm = inside ? &form : nullptr;
  FPointerPos = p;
  // Capture comes before position, so a drag that leaves the client area still delivers its moves
  // and its release.
  TControl* target = FCapture ? FCapture : inside ? form.DeepControlAtPos(p, false) : nullptr;
  if (!target) return;
  // Handlers get coordinates relative to the target: a pointer at (50, 40) over a control with
  // origin (30, 10) arrives as (20, 30).
  const TPoint o = target == &form ? TPoint{} : target->FormOrigin();
  const int x = p.X - o.X, y = p.Y - o.Y;
  const TControlStyle style = target->ControlStyle();
  // A handler may destroy the target; ControlGone then clears FInputTarget.
  FInputTarget = target;
  try {
    if (down) {
      const uint64_t now = Backend().Now();
      // The limit is inclusive: a press at 1000 pairs with one at 1500, but not with one at 1501.
      const bool isDouble = style.Contains(csDoubleClicks) && target == FLastPress &&
                            button == FLastPressButton && now - FLastPressTime <= DoubleClickTime;
      if (isDouble) shift.Include(ssDouble);
      // Forgetting the press after a double click makes a third quick press start a new pair.
      FLastPress = isDouble ? nullptr : target;
      FLastPressButton = button;
      FLastPressTime = now;
      if (button == mbLeft) {
        // Set before MouseDown runs, so that ControlGone can clear both references if the handler
        // destroys the target.
        if (style.Contains(csCaptureMouse)) FCapture = target;
        FClickTarget = target;
      }
      target->MouseDown(button, shift, x, y);
      if (isDouble && style.Contains(csClickEvents) && FInputTarget == target) target->DblClick();
    } else if (up) {
      target->MouseUp(button, shift, x, y);
      if (button == mbLeft) {
        // Tested after MouseUp; the FInputTarget comparison comes first so that a destroyed target
        // is never dereferenced.
        const bool click = FInputTarget == target && FClickTarget == target &&
                           style.Contains(csClickEvents) &&
                           target->ClientRect().Contains(TPoint{x, y});
        // Released before Click, so a handler that runs a nested message loop does not find the
        // mouse still captured.
        FCapture = nullptr;
        FClickTarget = nullptr;
        if (click) target->Click();
      }
    } else {
      target->MouseMove(shift, x, y);
    }
  } catch (...) {
    // A throwing MouseUp skips the normal release, and the capture would otherwise outlive the
    // button press.
    if (up && button == mbLeft) FCapture = nullptr;
    Application->HandleException(target);
  }
  FInputTarget = nullptr;
}

void TApplication::PointerLeft(TCustomForm& form) {
  if (FPointerForm == &form) FPointerForm = nullptr;
}

void TApplication::ControlGone(TControl* control) {
  for (TControl** ref : {&FCapture, &FMouseControl, &FInputTarget, &FClickTarget, &FLastPress})
    if (*ref == control) *ref = nullptr;
  if (FPointerForm == control) FPointerForm = nullptr;
}

void TApplication::UpdateMouseControl() {
  TControl* under = FPointerForm ? FPointerForm->DeepControlAtPos(FPointerPos, true) : nullptr;
  if (under == FMouseControl) return;
  // While a control holds the capture only it hears of entries and exits.
  TControl* old = FMouseControl;
  // Stored before the notifications, so if the leave handler destroys the new control, ControlGone
  // nulls this field and the check below skips the enter message.
  FMouseControl = under;
  if (old && (!FCapture || old == FCapture)) old->Perform(CM_MOUSELEAVE, 0, 0);
  if (under && FMouseControl == under && (!FCapture || under == FCapture))
    under->Perform(CM_MOUSEENTER, 0, 0);
}

void TApplication::UpdateHint() {
  std::string hint;
  for (TControl* c = FMouseControl; c; c = c->Parent())
    if (!c->Hint().empty()) {
      hint = c->Hint();
      break;
    }
  const size_t bar = hint.find('|');
  // "Save|Saves the file" becomes "Saves the file"; text without a bar is kept whole.
  if (bar != std::string::npos) hint.erase(0, bar + 1);
  if (hint == FHint) return;
  FHint = hint;
  if (OnHint) OnHint(this);
}

TCursor TApplication::PointerCursor() const {
  for (TControl* c = FCapture ? FCapture : FMouseControl; c; c = c->Parent())
    if (c->Cursor() != crDefault) return c->Cursor();
  return crDefault;
}

void TApplication::Idle() {
  try {
    UpdateMouseControl();
    UpdateHint();
  } catch (...) {
    HandleException(this);
  }
  // Outside the try block, so the cursor is still brought up to date after a handler has thrown.
  const TCursor cursor = PointerCursor();
  if (cursor != FCursor) {
    FCursor = cursor;
    Backend().CursorChanged(cursor);
  }
}
