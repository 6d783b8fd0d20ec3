#pragma once
// Between the SDL backend and its accessibility module (libbitmapcontrols-atk.so): the module
// holds the ATK objects and serves ATK's bridge, and is loaded only when an accessibility bus
// runs, so that a program without one maps neither ATK, its bridge nor GObject. The module runs
// none of the platform's code: every question about a control goes through TAtkHost's virtual
// functions, and the program answers it.

#include <string>
#include <vector>

#include <BitmapControls/Accessible.h>
#include <BitmapControls/Types.h>

namespace bc {

class TControl;

// What the module asks of the program; each answer is read afresh.
class TAtkHost {
 public:
  virtual TAccessible Describe(const TControl& control) const = 0;
  // The control's extents on the screen, in the device pixels of its form's window.
  virtual TRect ScreenExtents(const TControl& control) const = 0;
  // Where the client area of the control's form starts on the screen, in device pixels.
  virtual TPoint WindowOrigin(const TControl& control) const = 0;
  virtual TControl* Parent(const TControl& control) const = 0;
  virtual std::vector<TControl*> Children(const TControl& control) const = 0;
  virtual bool IsForm(const TControl& control) const = 0;
  virtual bool Destroying(const TControl& control) const = 0;
  virtual std::string ComponentName(const TControl& control) const = 0;
  virtual std::string ApplicationTitle() const = 0;
  // The action "click" asked over the bus, to run at the next round of the loop.
  virtual void AskClick(TControl& control) = 0;
  // Input waits already (SDL's queue and Xlib's, fetched now): the wait must not sleep.
  virtual bool EventsPending() = 0;

 protected:
  ~TAtkHost() = default;
};

// The module's side: the forms on the bus.
class TAtkModule {
 public:
  virtual ~TAtkModule() = default;
  // Waits until the display's connection or the bus has something, or timeoutMs (-1: no
  // limit) has passed, then serves what the bus asked; false when the display is gone.
  virtual bool Wait(int timeoutMs) = 0;
  virtual void FormShown(TControl& form) = 0;
  virtual void FormHidden(TControl& form) = 0;
  // The form's window took or lost the keyboard.
  virtual void FormActivated(const TControl& form, bool active) = 0;
  virtual void Changed(const TControl& control, TAccessibleChange change) = 0;
};

// The module's one exported function: its bridge started on the bus, serving the display's
// connection displayFd beside it, or null when the bridge does not start. The build names it
// BC_ATK_MODULE_ENTRY, after a digest of the headers the two sides share, so a module of another
// build is not found rather than called wrongly.
using TAtkModuleStart = TAtkModule* (*)(TAtkHost& host, int displayFd);
// The module's file name (BC_ATK_MODULE names another file to load).
inline constexpr const char kAtkModuleName[] = "libbitmapcontrols-atk.so";

}  // namespace bc
