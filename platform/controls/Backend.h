#pragma once
// What the framework needs of the machine it runs on: a clock, a way to wait for input, windows
// for forms and a sound player. Tests use the headless backend; the program uses SDL.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <BitmapControls/Accessible.h>
#include <BitmapControls/Types.h>

namespace bc {

class TCustomForm;
class THintWindow;
class TControl;

class TBackend {
 public:
  virtual ~TBackend() = default;

  // Milliseconds of a monotonic clock.
  virtual uint64_t Now() = 0;
  // Blocks until input arrives or the deadline passes; without a deadline, until input.
  virtual void Wait(std::optional<uint64_t> deadline) = 0;
  // Hands pending input to the forms; true when there was any.
  virtual bool DeliverInput() = 0;

  virtual void ShowForm(TCustomForm& form) = 0;
  virtual void HideForm(TCustomForm& form) = 0;
  // The form's caption, bounds or surface changed while it is shown.
  virtual void FormChanged(TCustomForm& form) = 0;
  // Puts these rectangles of the form's surface on screen.
  virtual void Present(TCustomForm& form, const std::vector<TRect>& rects) = 0;
  // A modal form has been shown and its nested loop is about to run.
  virtual void ModalStarted(TCustomForm&) {}
  // The pointer's cursor changed (the control under it has another one).
  virtual void CursorChanged(int16_t) {}
  // The scale of the display that the form's window is on (or will open on): its density over
  // 96 dots per inch.
  virtual double DisplayScale(const TCustomForm&) { return 1.0; }
  // The part of the screen that windows may take, in screen coordinates (device pixels).
  virtual TRect ScreenRect() { return Rect(0, 0, 1024, 768); }
  // Shows the pop-up hint in a window of its own that takes no focus, instead of the one shown;
  // the hint window lives until HideHintWindow.
  virtual void ShowHintWindow(const THintWindow&) {}
  virtual void HideHintWindow() {}
  // Starts playing a wave file and returns at once; a file that cannot be played is ignored.
  virtual void PlaySound(const std::string&) {}
  // A form or control changed as assistive technology sees it (TControl::DescribeAccessible).
  virtual void AccessibleChanged(const TControl&, TAccessibleChange) {}
  // The clipboard's text (UTF-8), empty when it holds none; SetClipboardText replaces it.
  virtual std::string ClipboardText() { return {}; }
  virtual void SetClipboardText(const std::string&) {}
  // A control that takes typed text has the focus on the form, its caret at this rectangle of
  // the client area: typed and composed text is to reach it, and an input method shows its
  // window there. Called again as the caret moves; StopTextInput when no such control has it.
  virtual void StartTextInput(const TCustomForm&, const TRect&) {}
  virtual void StopTextInput() {}
};

TBackend& Backend();
// The installed backend, or null when there is none.
TBackend* InstalledBackend();
// Installs the backend; the previous one is destroyed.
void SetBackend(std::unique_ptr<TBackend> backend);

}  // namespace bc
