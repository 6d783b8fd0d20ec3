#pragma once
// The forms on the desktop's accessibility bus (AT-SPI 2), for the SDL backend. Where a bus runs,
// the accessibility module (AtkModule.h) is loaded: it holds the ATK objects and serves ATK's
// bridge from GLib's default main context, which the backend's wait runs beside the display's
// connection, so nothing wakes the program while nobody asks. Without a bus nothing of ATK or
// GObject is mapped.

#include <memory>
#include <vector>

#include <BitmapControls/AtkModule.h>
#include <BitmapControls/Classes.h>

struct SDL_Window;

namespace bc {

class TControl;
class TCustomForm;

class TAtkBridge final : public TAtkHost {
 public:
  // The bridge when an accessibility bus runs for the window's display and NO_AT_BRIDGE is not
  // 1; null otherwise, having done no more than look at the display and, where it has no note
  // of a bus, ask the session bus once, so that a program without a bus starts as fast as ever
  // and touches no GLib. With a bus but no module to load, one line on standard error says so,
  // and the program runs on without the bus.
  static std::unique_ptr<TAtkBridge> Start(SDL_Window* window);
  ~TAtkBridge();
  TAtkBridge(const TAtkBridge&) = delete;
  TAtkBridge& operator=(const TAtkBridge&) = delete;

  // Waits until the display's connection or the bus has something, or timeoutMs (-1: no
  // limit) has passed, then serves what the bus asked; false when the display is gone.
  bool Wait(int timeoutMs) { return FModule->Wait(timeoutMs); }

  void FormShown(TCustomForm& form);
  void FormHidden(TCustomForm& form);
  void FormActivated(const TCustomForm& form, bool active);
  void Changed(const TControl& control, TAccessibleChange change) {
    FModule->Changed(control, change);
  }
  // Runs the clicks asked over the bus since the last round, as the loop runs input; true when
  // there was one.
  bool RunClicks();

  // What the module asks (TAtkHost).
  TAccessible Describe(const TControl& control) const override;
  TRect ScreenExtents(const TControl& control) const override;
  TPoint WindowOrigin(const TControl& control) const override;
  TControl* Parent(const TControl& control) const override;
  std::vector<TControl*> Children(const TControl& control) const override;
  bool IsForm(const TControl& control) const override;
  bool Destroying(const TControl& control) const override;
  std::string ComponentName(const TControl& control) const override;
  std::string ApplicationTitle() const override;
  void AskClick(TControl& control) override { FClicks.emplace_back(&control); }
  bool EventsPending() override;

 private:
  TAtkBridge() = default;
  std::unique_ptr<TAtkModule> FModule;
  // Run outside the bus's dispatch: a click may run user code and nested loops.
  std::vector<TComponentRef<TControl>> FClicks;
};

}  // namespace bc
