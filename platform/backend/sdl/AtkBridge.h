#pragma once
// The forms on the desktop's accessibility bus (AT-SPI 2) through ATK and its bridge, for the
// SDL backend. The bridge serves the bus from GLib's default main context, which the backend's
// wait runs beside the display's connection: nothing wakes the program while nobody asks.

#include <memory>
#include <vector>

#include <BitmapControls/Accessible.h>
#include <BitmapControls/Classes.h>

struct SDL_Window;

namespace bc {

class TControl;
class TCustomForm;

class TAtkBridge;

// The ATK objects of the forms and controls (AtkObjects.cpp): the application's object is ATK's
// root, and each form and control gets an object when the bus first asks for it, which reads
// its control afresh at each question.
class TAtkTree {
 public:
  explicit TAtkTree(TAtkBridge& bridge);
  ~TAtkTree();
  TAtkTree(const TAtkTree&) = delete;
  TAtkTree& operator=(const TAtkTree&) = delete;

  void FormShown(TCustomForm& form);
  void FormHidden(TCustomForm& form);
  // The form's window took or lost the keyboard: the frame's activate or deactivate.
  void FormActivated(const TCustomForm& form, bool active);
  // Emits ATK's signals for the change: state-change, property-change, children-changed.
  void Changed(const TControl& control, TAccessibleChange change);

  // What ATK's callbacks reach, in AtkObjects.cpp.
  struct TImpl;

 private:
  std::unique_ptr<TImpl> F;
};

class TAtkBridge {
 public:
  // The bridge when an accessibility bus runs on the window's display and NO_AT_BRIDGE is not
  // 1; null otherwise, having done no more than look at the display, so that a program without
  // a bus starts as fast as ever and touches neither GLib nor D-Bus.
  static std::unique_ptr<TAtkBridge> Start(SDL_Window* window);
  ~TAtkBridge();
  TAtkBridge(const TAtkBridge&) = delete;
  TAtkBridge& operator=(const TAtkBridge&) = delete;

  // Waits until the display's connection or the bus has something, or timeoutMs (-1: no
  // limit) has passed, then serves what the bus asked; false when the display is gone.
  bool Wait(int timeoutMs);

  void FormShown(TCustomForm& form);
  void FormHidden(TCustomForm& form);
  void FormActivated(const TCustomForm& form, bool active);
  void Changed(const TControl& control, TAccessibleChange change);
  // Runs the clicks asked over the bus since the last round, as the loop runs input; true when
  // there was one.
  bool RunClicks();

  // The action "click" asked over the bus, run at the next round.
  void AskClick(TControl& control) { FClicks.emplace_back(&control); }

 private:
  explicit TAtkBridge(int displayFd);
  int FDisplayFd;
  std::unique_ptr<TAtkTree> FTree;
  // Run outside the bus's dispatch: a click may run user code and nested loops.
  std::vector<TComponentRef<TControl>> FClicks;
};

}  // namespace bc
