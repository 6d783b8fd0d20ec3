#pragma once
// The application object: the forms it owns, the main loop, mouse and key routing for every
// form, entry and exit notifications and the hint at idle time, and error reporting.

#include <cstdint>
#include <memory>
#include <string>

#include <BitmapControls/Controls.h>
#include <BitmapControls/Events.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

class TTimer;
class THintWindow;

using TExceptionEvent = TEvent<TObject*, const Exception&>;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  const char* ClassName() const override { return "TApplication"; }

  std::string Title;
  TCustomForm* MainForm() const { return FMainForm.Get(); }
  void SetMainForm(TCustomForm* form) { FMainForm = form; }

  void Initialize() {}

  // The current hint: of the control under the pointer, or of the nearest enclosing control with
  // a hint, the part after the first '|'. Updated during idle processing; a change raises OnHint.
  const std::string& Hint() const { return FHint; }
  TNotifyEvent OnHint;

  // Pop-up hints: the pointer resting for HintPause on a control where ShowHint is in effect
  // (its own, or its parent's while ParentShowHint is set) and that has a hint (its own or the
  // nearest enclosing one) shows the hint's short part, before the first '|', near the pointer.
  // It goes when the pointer leaves the control, on a press or a key, or after HintHidePause;
  // a control reached while a hint shows, or within HintShortPause of it, shows its own at once.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) {
    if (!value) CancelHint();
    FShowHint = value;
  }
  uint32_t HintPause() const { return FHintPause; }
  void SetHintPause(uint32_t value) { FHintPause = value; }
  uint32_t HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(uint32_t value) { FHintHidePause = value; }
  uint32_t HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(uint32_t value) { FHintShortPause = value; }
  // Hides the pop-up hint; it shows again only after the pointer has left the control.
  void CancelHint();
  // The pop-up hint of a control as it would show; empty when it shows none.
  std::string PopupHintOf(const TControl* control) const;

  // Mouse routing for every form: input goes to the control under the pointer, or to the one
  // that captured the mouse with a left press until the release; during idle processing the
  // control under the pointer is told when the pointer enters and leaves it.
  void RouteMouse(TCustomForm& form, const TMouseInput& input);
  TControl* MouseCapture() const { return FCapture.Get(); }
  TControl* MouseControl() const { return FMouseControl.Get(); }
  // Key routing for every form: with KeyPreview the form's own handling first, then the focused
  // control (the form itself when none has the focus); a key left unused moves the focus on
  // Tab and back on Shift+Tab. The first key down shows the form's focus rectangle.
  void RouteKey(TCustomForm& form, const TKeyInput& input);
  // The cursor of the control under the pointer (the nearest one that sets one).
  TCursor PointerCursor() const;
  // Idle processing: entry and exit notifications, then the hint.
  void Idle();
  // A control is being destroyed: a hint shown for it goes.
  void ControlGone(TControl* control);
  static constexpr uint64_t DoubleClickTime = 500;
  // Reports the exception being handled (call it from a catch block): OnException when
  // assigned, else an error box. It never throws.
  void HandleException(TObject* Sender);
  void ShowException(const Exception& e);
  TExceptionEvent OnException;

  void ProcessMessages();
  void HandleMessage();
  // Shows the main form and handles messages until it is closed, then destroys the forms.
  void Run();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  void ResetTerminated() { FTerminated = false; }
  // Creates a form of class T owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (!FMainForm) FMainForm = reference;
  }
  // Destroys every form the application owns.
  void DestroyForms();

 private:
  void MousePressed(TControl& target, TMouseButton button, TShiftState shift, TPoint p);
  void MouseReleased(TControl& target, TMouseButton button, TShiftState shift, TPoint p);
  // target is the control the key goes to, once it is known.
  void DispatchKey(TCustomForm& form, const TKeyInput& input, TComponentRef<TControl>& target);
  // A press whose control is out of reach of the form it was made on ends (CancelPress).
  void CancelPressesOutOfReach();
  void UpdateMouseControl();
  void UpdateHint();
  void UpdateHintWindow();
  void HintMouseMoved();
  void HintTimerFired();
  void ShowHintWindow();
  void HideHintWindow();
  void StartHintTimer(uint32_t ms);
  void StopHintTimer();

  // Weak references: each reads null once its control is destroyed.
  TComponentRef<TCustomForm> FMainForm;
  bool FTerminated = false;
  std::string FHint;
  TComponentRef<TCustomForm> FPointerForm;
  TPoint FPointerPos;
  TComponentRef<TControl> FCapture;
  TComponentRef<TControl> FMouseControl;
  // The last look for the control under the pointer: what was asked, when, and what was found.
  TComponentRef<TCustomForm> FHitForm;
  TPoint FHitPos;
  uint64_t FHitChanges = 0;
  TComponentRef<TControl> FHitFound;
  TComponentRef<TControl> FClickTarget;
  // The form of the left press; the release of a press cancelled goes nowhere.
  TComponentRef<TCustomForm> FPressForm;
  bool FReleaseVoid = false;
  // The control that a key held down reached, the key and its form.
  TComponentRef<TControl> FKeyTarget;
  uint16_t FKeyHeld = 0;
  TComponentRef<TCustomForm> FKeyForm;
  TComponentRef<TControl> FLastPress;
  TMouseButton FLastPressButton = mbLeft;
  uint64_t FLastPressTime = 0;
  TCursor FCursor = crDefault;

  bool FShowHint = true;
  uint32_t FHintPause = 500;
  uint32_t FHintHidePause = 2500;
  uint32_t FHintShortPause = 50;
  // The control whose pop-up hint is waiting or showing; done once it was cancelled.
  TControl* FHintControl = nullptr;
  bool FHintShown = false;
  bool FHintDone = false;
  // When the pointer left a shown hint, for the short pause; 0 for none.
  uint64_t FHintHiddenAt = 0;
  std::unique_ptr<TTimer> FHintTimer;
  std::unique_ptr<THintWindow> FHintWindow;
};

// Lives for the whole process; the forms it owns go when Run ends.
extern TApplication* Application;

}  // namespace bc
