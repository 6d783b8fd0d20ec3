/*
 * Passes window events, surface hand-overs and the loop's paint and present rounds straight to
 * TCustomForm's private members, which friendship opens to this class alone.
 */
#include <BitmapControls/FormWindow.h>

#include <BitmapControls/Forms.h>

namespace bc {

void TFormWindow::WindowResized(TCustomForm& form, int clientWidth, int clientHeight) {
  form.WindowResized(clientWidth, clientHeight);
}

// A position equal to DeviceClientBounds changes nothing, so an echo of the form's own placement
// leaves Left, Top and the on-screen shift intact.
void TFormWindow::WindowMoved(TCustomForm& form, int clientLeft, int clientTop) {
  form.WindowMoved(clientLeft, clientTop);
}

void TFormWindow::WindowClosed(TCustomForm& form) {
  form.WindowClosed();
}

void TFormWindow::DisplayScaleChanged(TCustomForm& form, double value) {
  form.DisplayScaleChanged(value);
}

TRect TFormWindow::DeviceClientBounds(const TCustomForm& form) {
  return form.DeviceClientBounds();
}

void TFormWindow::MouseInput(TCustomForm& form, const TMouseInput& input) {
  form.MouseInput(input);
}

void TFormWindow::KeyInput(TCustomForm& form, const TKeyInput& input) {
  form.KeyInput(input);
}

// On false the form keeps its old surface; on true it draws in storage, which must stay valid
// until TakeSurfaceBack.
bool TFormWindow::PlaceSurfaceIn(TCustomForm& form, std::span<std::byte> storage, int pitch) {
  return form.PlaceSurfaceIn(storage, pitch);
}

// Does nothing when the surface no longer lies in storage, as after a resize.
void TFormWindow::TakeSurfaceBack(TCustomForm& form, const void* storage) {
  form.TakeSurfaceBack(storage);
}

void TFormWindow::MarkPresented(TCustomForm& form, const TRect& r) {
  form.MarkPresented(r);
}

// Painting queues the rectangles that PresentAll then shows; areas invalidated meanwhile can wait
// for another call.
bool TFormWindow::PaintAllPending() {
  return TCustomForm::PaintAllPending();
}

void TFormWindow::PresentAll() {
  TCustomForm::PresentAll();
}

bool TFormWindow::AnyPending() {
  return TCustomForm::AnyPending();
}

}  // namespace bc
