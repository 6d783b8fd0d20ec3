/*
 * Simulates a desktop in memory: its clock, its input and a record of what the program showed.
 * Scripted calls put events into one queue and run the event loop before returning; DeliverInput
 * hands them one at a time to the form's window code, turning logical coordinates into device
 * pixels. FNow, the clock, moves only in Advance, and FHeld carries the pressed mouse buttons from
 * one scripted event to the next.
 */
#include <BitmapControls/HeadlessBackend.h>

#include <algorithm>

#include <BitmapControls/EventLoop.h>
#include <BitmapControls/FormWindow.h>
#include <BitmapControls/HintWindow.h>

namespace bc {

void THeadlessBackend::Present(TCustomForm&, const std::vector<TRect>& rects) {
  Presented.insert(Presented.end(), rects.begin(), rects.end());
}

void THeadlessBackend::ModalStarted(TCustomForm& form) {
  auto* box = dynamic_cast<TMessageBox*>(&form);
  // Recorded before OnModal runs, so the handler can already read the box it is to answer.
  if (box) Boxes.push_back({box->Caption(), box->Text(), box->Kind(), box->Buttons()});
  // OnModal may destroy the form or answer it; the check after it leaves both cases alone.
  const TComponentRef alive(&form);
  if (OnModal) OnModal(form);
  // Left unanswered, a box is closed as its window's close button would close it.
  if (alive && form.ModalResult() == mrNone)
    form.SetModalResult(box ? ModalResultOf(box->CancelButton()) : mrOk);
}

void THeadlessBackend::ShowHintWindow(const THintWindow& hint) {
  HideHintWindow();
  Hints.push_back({hint.Text(), hint.BoundsRect(), FNow, std::nullopt});
}

void THeadlessBackend::HideHintWindow() {
  if (!Hints.empty() && !Hints.back().HiddenAt) Hints.back().HiddenAt = FNow;
}

// Steps the clock from deadline to deadline instead of jumping, so handlers see the time their
// timer was due. From 1000, a new timer of 300 ms and Advance(1000) stop at 1300, 1600 and 1900,
// then end at 2000.
void THeadlessBackend::Advance(uint64_t ms) {
  const uint64_t target = FNow + ms;
  EventLoop().ProcessMessages();
  while (auto due = EventLoop().NextTimerDue()) {
    if (*due > target) break;
    FNow = std::max(FNow, *due);
    EventLoop().ProcessMessages();
  }
  FNow = target;
  EventLoop().ProcessMessages();
}

namespace {
TShiftStateItem HeldFlag(TMouseButton b) {
  return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
}
}  // namespace

void THeadlessBackend::Queue(TInput input) {
  // The handlers run before this returns, so the form may be gone afterwards; callers that send
  // another event hold a TComponentRef and check it.
  FInput.push_back(input);
  EventLoop().ProcessMessages();
}

void THeadlessBackend::Queue(TCustomForm& form, const TMouseInput& input) {
  Queue({&form, ikMouse, input, {}, {}});
}

void THeadlessBackend::Queue(TCustomForm& form, const TKeyInput& input) {
  Queue({&form, ikKey, {}, input, {}});
}

void THeadlessBackend::ResizeWindow(TCustomForm& form, int clientWidth, int clientHeight) {
  Queue({&form, ikResize, {}, {}, {clientWidth, clientHeight}});
}

void THeadlessBackend::MoveWindow(TCustomForm& form, int clientLeft, int clientTop) {
  Queue({&form, ikMove, {}, {}, {clientLeft, clientTop}});
}

void THeadlessBackend::MoveToDisplay(TCustomForm& form, double scale) {
  // Set before queuing, since the event carries no scale: DeliverInput reads this field.
  Scale = scale;
  Queue({&form, ikDisplay, {}, {}, {}});
}

void THeadlessBackend::CloseWindow(TCustomForm& form) {
  Queue({&form, ikClose, {}, {}, {}});
}

bool THeadlessBackend::DeliverInput() {
  if (FInput.empty()) return false;
  // Copied and removed before dispatch, so a handler that runs the loop again gets the next event,
  // not this one twice.
  const TInput in = FInput.front();
  FInput.pop_front();
  // Input for a form destroyed since it was queued goes nowhere.
  if (!in.Form) return true;
  // A window reports device pixels: the script's logical ones are turned into those the form's
  // scale shows them on, as a person would point at what they see.
  const TDeviceScale& scale = in.Form->DeviceScale();
  switch (in.Kind) {
    case ikMouse: {
      TMouseInput mouse = in.Mouse;
      mouse.Pos = scale.PixelToDevice(mouse.Pos);
      TFormWindow::MouseInput(*in.Form, mouse);
      break;
    }
    case ikKey:
      TFormWindow::KeyInput(*in.Form, in.Key);
      break;
    case ikResize:
      TFormWindow::WindowResized(*in.Form, scale.ToDevice(in.Value.X), scale.ToDevice(in.Value.Y));
      break;
    case ikMove:
      TFormWindow::WindowMoved(*in.Form, scale.ToDevice(in.Value.X), scale.ToDevice(in.Value.Y));
      break;
    case ikDisplay:
      TFormWindow::DisplayScaleChanged(*in.Form, Scale);
      break;
    case ikClose:
      TFormWindow::WindowClosed(*in.Form);
      break;
  }
  return true;
}

void THeadlessBackend::MouseMove(TCustomForm& form, int x, int y) {
  Queue(form, {maMove, mbLeft, FHeld, {x, y}});
}

void THeadlessBackend::MouseDown(TCustomForm& form, TMouseButton button, int x, int y,
                                 TShiftState shift) {
  // Changed before the event is built: a press reports its own button as held, a release does not.
  // With left held, pressing right sends both flags; letting go of left then sends only right.
  FHeld.Include(HeldFlag(button));
  Queue(form, {maDown, button, shift + FHeld, {x, y}});
}

void THeadlessBackend::MouseUp(TCustomForm& form, TMouseButton button, int x, int y,
                               TShiftState shift) {
  FHeld.Exclude(HeldFlag(button));
  Queue(form, {maUp, button, shift + FHeld, {x, y}});
}

namespace {
// A helper that raises several events stops where a handler destroyed the form they were for.
void StopIfGone(const TComponentRef<TCustomForm>& form, const std::string& helper,
                const std::string& next) {
  if (!form)
    throw EInvalidOperation(helper + ": the form was destroyed by a handler before " + next);
}
}  // namespace

void THeadlessBackend::Click(TCustomForm& form, int x, int y) {
  const TComponentRef alive(&form);
  MouseMove(form, x, y);
  StopIfGone(alive, "Click", "the press");
  MouseDown(form, mbLeft, x, y);
  // FHeld belongs to the backend and MouseUp will not run now; left in, ssLeft would show in
  // events for later forms.
  if (!alive) FHeld.Exclude(ssLeft);  // the hand lets go over nothing
  StopIfGone(alive, "Click", "the release");
  MouseUp(form, mbLeft, x, y);
}

void THeadlessBackend::MouseLeave(TCustomForm& form) {
  Queue(form, {maLeave, mbLeft, {}, {}});
}

void THeadlessBackend::KeyDown(TCustomForm& form, uint16_t key, TShiftState shift, bool repeat) {
  Queue(form, TKeyInput{kaDown, key, shift + FHeld, 0, repeat});
}

void THeadlessBackend::KeyUp(TCustomForm& form, uint16_t key, TShiftState shift) {
  Queue(form, TKeyInput{kaUp, key, shift + FHeld, 0, false});
}

void THeadlessBackend::PressKey(TCustomForm& form, uint16_t key, TShiftState shift) {
  const TComponentRef alive(&form);
  KeyDown(form, key, shift);
  StopIfGone(alive, "PressKey", "the key's release");
  KeyUp(form, key, shift);
}

void THeadlessBackend::TypeText(TCustomForm& form, const std::string& text) {
  const TComponentRef alive(&form);
  for (size_t i = 0; i < text.size(); ++i) {
    // The reference must not be used again once the form is gone. If the second byte of "abc"
    // destroys it, the error names character 3; if the last one does, nothing is left to send and
    // nothing is thrown.
    if (i > 0) StopIfGone(alive, "TypeText", "character " + std::to_string(i + 1) + " of the text");
    Queue(form, TKeyInput{kaChar, 0, FHeld, text[i], false});
  }
}

THeadlessBackend& InstallHeadlessBackend() {
  auto backend = std::make_unique<THeadlessBackend>();
  // Taken before the move empties the pointer; the object itself stays where it is.
  THeadlessBackend& ref = *backend;
  SetBackend(std::move(backend));
  return ref;
}

}  // namespace bc
