#pragma once
// The side of a form that only the backends and the message loop use, kept off TCustomForm's
// public face: what the window system did with its window, its input, where its pixels lie, and
// painting and presenting every form's pending areas.

#include <cstddef>
#include <span>

#include <BitmapControls/Types.h>

namespace bc {

class TCustomForm;
struct TKeyInput;
struct TMouseInput;

class TFormWindow {
 public:
  // The window was resized to a new client size, its client area moved to a new place on the
  // screen, or it was closed. Sizes and places are the window's, in device pixels. An error of a
  // handler goes to the application.
  static void WindowResized(TCustomForm& form, int clientWidth, int clientHeight);
  static void WindowMoved(TCustomForm& form, int clientLeft, int clientTop);
  static void WindowClosed(TCustomForm& form);
  // The display under the form's window has this scale.
  static void DisplayScaleChanged(TCustomForm& form, double value);
  // Where the window's client area lies on the screen and its size, in device pixels.
  static TRect DeviceClientBounds(const TCustomForm& form);

  // Input: the mouse in the window's device pixels (the form hands it on in logical client
  // coordinates), the keys for the focused control.
  static void MouseInput(TCustomForm& form, const TMouseInput& input);
  static void KeyInput(TCustomForm& form, const TKeyInput& input);

  // The backend may let the pixels lie in the window's own memory, rows pitch bytes apart, so
  // that presenting copies nothing: they move there (false when they cannot), and move back to
  // memory of the form's own before that memory goes. Back is a new paint of the whole client
  // area when memory is short.
  static bool PlaceSurfaceIn(TCustomForm& form, std::span<std::byte> storage, int pitch);
  static void TakeSurfaceBack(TCustomForm& form, const void* storage);
  // A painted rectangle of the client area waits to be presented.
  static void MarkPresented(TCustomForm& form, const TRect& r);
  // Every form's dirty areas painted (true when there were any), then presented.
  static bool PaintAllPending();
  static void PresentAll();
  static bool AnyPending();
};

}  // namespace bc
