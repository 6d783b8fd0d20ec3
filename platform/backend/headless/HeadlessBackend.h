#pragma once
// The backend of the tests: forms paint into offscreen surfaces, the clock moves only when a test
// advances it, message boxes are recorded and closed at once, sounds are recorded by name.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <BitmapControls/Backend.h>
#include <BitmapControls/Dialogs.h>
#include <BitmapControls/Forms.h>

namespace bc {

// A pop-up hint as it was shown: its text, where on the screen, from when until when.
struct TRecordedHint {
  std::string Text;
  TRect Bounds;
  uint64_t ShownAt = 0;
  std::optional<uint64_t> HiddenAt;
};

// A change announced to assistive technology: which component (by name) and what.
struct TRecordedAnnouncement {
  std::string Component;
  TAccessibleChange Change;
  friend bool operator==(const TRecordedAnnouncement&, const TRecordedAnnouncement&) = default;
};

struct TRecordedBox {
  std::string Caption;
  std::string Text;
  TMsgDlgType Kind;
  TMsgDlgButtons Buttons;
};

class THeadlessBackend : public TBackend {
 public:
  uint64_t Now() override { return FNow; }
  void Wait(std::optional<uint64_t>) override {}
  bool DeliverInput() override;
  void ShowForm(TCustomForm&) override {}
  void HideForm(TCustomForm&) override {}
  void FormChanged(TCustomForm&) override {}
  void Present(TCustomForm&, const std::vector<TRect>& rects) override;
  void ModalStarted(TCustomForm& form) override;
  void PlaySound(const std::string& name) override { Sounds.push_back(name); }
  void CursorChanged(int16_t cursor) override { Cursor = cursor; }
  TRect ScreenRect() override { return Screen; }
  double DisplayScale(const TCustomForm&) override { return Scale; }
  void ShowHintWindow(const THintWindow& hint) override;
  void HideHintWindow() override;
  void AccessibleChanged(const TControl& control, TAccessibleChange change) override {
    Announcements.push_back({control.Name(), change});
  }
  std::string ClipboardText() override { return Clipboard; }
  void SetClipboardText(const std::string& text) override { Clipboard = text; }
  void StartTextInput(const TCustomForm&, const TRect& caret) override { TextInput = caret; }
  void StopTextInput() override { TextInput.reset(); }

  // Runs the loop through every timer deadline up to now + ms, in order.
  void Advance(uint64_t ms);

  // Scripted input in the form's client coordinates: each call queues one event, as a person's
  // hand would make it (held buttons in the shift state), and runs the loop until it is idle.
  void MouseMove(TCustomForm& form, int x, int y);
  void MouseDown(TCustomForm& form, TMouseButton button, int x, int y, TShiftState shift = {});
  void MouseUp(TCustomForm& form, TMouseButton button, int x, int y, TShiftState shift = {});
  // A left press and release at one point. This and the other calls of several events stop
  // with EInvalidOperation, saying so, where a handler destroyed the form.
  void Click(TCustomForm& form, int x, int y);
  // The pointer leaves the window.
  void MouseLeave(TCustomForm& form);
  // Keys of the form's window: a key going down (repeat: again, while held) or up; a key
  // pressed and released; text typed, a character event for each byte of its UTF-8, as the
  // desktop backend delivers what a keyboard or an input method gives it.
  void KeyDown(TCustomForm& form, uint16_t key, TShiftState shift = {}, bool repeat = false);
  void KeyUp(TCustomForm& form, uint16_t key, TShiftState shift = {});
  void PressKey(TCustomForm& form, uint16_t key, TShiftState shift = {});
  void TypeText(TCustomForm& form, const std::string& text);
  // What a person does to the form's window with the window manager: resizes it to a client
  // size, moves its client area to a point of the screen, closes it.
  void ResizeWindow(TCustomForm& form, int clientWidth, int clientHeight);
  void MoveWindow(TCustomForm& form, int clientLeft, int clientTop);
  // The window goes to a display of another scale (which then is Scale).
  void MoveToDisplay(TCustomForm& form, double scale);
  void CloseWindow(TCustomForm& form);

  std::vector<TRecordedBox> Boxes;
  // Runs while a modal form is open, before it is closed; the loop goes on meanwhile. A form it
  // leaves unanswered gets mrOk, a message box the answer of its window's close button.
  std::function<void(TCustomForm&)> OnModal;
  std::vector<std::string> Sounds;
  // Every rectangle presented, in order.
  std::vector<TRect> Presented;
  // The cursor the pointer shows now.
  int16_t Cursor = 0;
  TRect Screen = Rect(0, 0, 1024, 768);
  // The scale of the virtual display: forms shown from now on take it (unless BC_SCALE or the
  // program says otherwise). Scripted input stays in logical pixels at any scale.
  double Scale = 1.0;
  // Every pop-up hint shown, in order; the last one is showing while it has no HiddenAt.
  std::vector<TRecordedHint> Hints;
  // Every change announced to assistive technology, in order; the tree itself is read from the
  // forms (AccessibleTree), as the desktop's bridge reads it.
  std::vector<TRecordedAnnouncement> Announcements;
  // The clipboard's text, which the program's copies and cuts replace and its pastes read.
  std::string Clipboard;
  // While a control that takes typed text has the focus: its caret, in its form's client area.
  std::optional<TRect> TextInput;

 private:
  enum TInputKind { ikMouse, ikKey, ikResize, ikMove, ikClose, ikDisplay };
  struct TInput {
    TComponentRef<TCustomForm> Form;
    TInputKind Kind;
    TMouseInput Mouse;
    TKeyInput Key;
    TPoint Value;
  };
  void Queue(TInput input);
  void Queue(TCustomForm& form, const TMouseInput& input);
  void Queue(TCustomForm& form, const TKeyInput& input);

  uint64_t FNow = 1000;
  std::deque<TInput> FInput;
  TShiftState FHeld;
};

// Installs a fresh headless backend and gives it.
THeadlessBackend& InstallHeadlessBackend();

}  // namespace bc
