#pragma once
// What the controls ask of the application layer above them: error reporting, timers, handles
// for posted messages, the nested loop of a modal form and the routing of a window's mouse
// and key input. The application installs the host when it is created, so this layer never includes
// the one above it.

#include <cstdint>

#include <BitmapControls/Messages.h>
#include <BitmapControls/Types.h>

namespace bc {

class TObject;
class TControl;
class TWinControl;
class TCustomForm;
class TTimer;
struct TMouseInput;
struct TKeyInput;

class TControlHost {
 public:
  virtual ~TControlHost() = default;

  // Reports the exception being handled (call it from a catch block); it never throws.
  virtual void HandleException(TObject* Sender) = 0;
  // A control is being destroyed. Weak references to it clear themselves; this is for what must
  // be undone with it.
  virtual void ControlGone(TControl* control) = 0;

  // 0 when no timer can be had.
  virtual uint32_t AddTimer(TTimer* timer, uint32_t intervalMs) = 0;
  virtual void KillTimer(uint32_t id) = 0;
  virtual HWND AllocateHandle(TWinControl* control) = 0;
  virtual void ReleaseHandle(HWND handle) = 0;

  // One round of the message loop, or a wait when there is nothing to do.
  virtual void HandleMessage() = 0;
  // The application is ending: modal loops stop.
  virtual bool Terminated() const = 0;
  // A form was closed; closing the main form ends the application.
  virtual void FormClosed(TCustomForm& form) = 0;
  // Mouse input of a form's window goes to the control under the pointer or to the capture.
  virtual void RouteMouse(TCustomForm& form, const TMouseInput& input) = 0;
  // Key input of a form's window goes to the form's focused control.
  virtual void RouteKey(TCustomForm& form, const TKeyInput& input) = 0;
};

TControlHost& ControlHost();
void SetControlHost(TControlHost* host);

}  // namespace bc
