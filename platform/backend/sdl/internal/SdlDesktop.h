#pragma once
// The desktop backend's class on SDL2: a window per shown form fed from the form's surface
// through SDL's software window surface, real mouse and keyboard, SDL's clock and event wait, one
// sound player. Programs install it through SdlBackend.h.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <BitmapControls/AtkBridge.h>
#include <BitmapControls/Backend.h>

struct SDL_Cursor;
struct SDL_Rect;
struct SDL_Window;
union SDL_Event;

namespace bc {

class TSdlBackend : public TBackend {
 public:
  // Expects SDL's video subsystem to be initialised. Audio starts with the first sound.
  TSdlBackend() = default;
  ~TSdlBackend() override;
  TSdlBackend(const TSdlBackend&) = delete;
  TSdlBackend& operator=(const TSdlBackend&) = delete;

  uint64_t Now() override;
  void Wait(std::optional<uint64_t> deadline) override;
  bool DeliverInput() override;

  // EOutOfResources when the window cannot be created.
  void ShowForm(TCustomForm& form) override;
  void HideForm(TCustomForm& form) override;
  void FormChanged(TCustomForm& form) override;
  void Present(TCustomForm& form, const std::vector<TRect>& rects) override;
  void ModalStarted(TCustomForm& form) override;
  // The system's cursor of the kind; crNone hides the pointer.
  void CursorChanged(int16_t cursor) override;
  void PlaySound(const std::string& name) override;
  // The usable area of the display the main form is on.
  TRect ScreenRect() override;
  // Xft.dpi on X11 (the density the desktop asks programs to draw at), else the display's own,
  // over 96 dots per inch (DisplayScale.cpp).
  double DisplayScale(const TCustomForm& form) override;
  // A borderless tooltip window that takes no focus (override-redirect on X11).
  void ShowHintWindow(const THintWindow& hint) override;
  void HideHintWindow() override;
  // Told to the accessibility bus, when the bridge runs.
  void AccessibleChanged(const TControl& control, TAccessibleChange change) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  // SDL's text input runs only while an edit has the focus, so that an input method takes
  // keys only there; its window goes to the caret.
  void StartTextInput(const TCustomForm& form, const TRect& caret) override;

  // The SDL window showing the form, if it is shown.
  SDL_Window* WindowOf(const TCustomForm& form) const;

 private:
  struct TWindow {
    const TCustomForm* Form = nullptr;
    SDL_Window* Window = nullptr;
    uint32_t Id = 0;
    // What was last applied, so that a change of one property leaves the others (a window the
    // user moved stays where it is when only the caption changes).
    std::string Title;
    TRect Bounds;
    // The whole surface is to go on screen again (the window system lost what it showed, or the
    // window changed): done with the form's next presentation, or before the next wait or
    // delivery of input, whichever comes first, so that events in a row cost one copy.
    bool WholePending = false;
    // The window's memory that the form's pixels lie in, while they do (see Present).
    const void* Placed = nullptr;
  };

  // The application's title as the program's name outside its windows (on X11 the window's
  // class and icon name); the caption stays the form's.
  static void ShowProgramName(SDL_Window* window);
  // Maps a hidden window on X11 without giving it the input focus; false elsewhere, where
  // nothing was done.
  static bool ShowWithoutFocus(SDL_Window* window);
  TCustomForm* FormOfWindow(uint32_t windowId) const;
  void PresentWhole(TCustomForm& form);
  void PresentPending();
  // The form's pixels out of the window's memory, which SDL frees with the window and remakes
  // when the window's size changes.
  static void TakeBackPixels(TCustomForm& form, TWindow& w);
  // A present whose pixels do not lie in the window's memory (yet): placed there, or copied.
  // Rare, so out of the frame's way.
  [[gnu::cold]] void PresentAfresh(TCustomForm& form, TWindow& w, std::span<const SDL_Rect> shown);
  // Resizable or not, framed or not, and the size bounds, as the form's border and constraints
  // say.
  static void ApplyFrame(SDL_Window* window, const TCustomForm& form);
  void PresentHint();
  bool Deliver(const SDL_Event& event);
  void PlayWave(const std::string& name);
  bool OpenAudio();
  void CloseAudio();

  // The form's window, or null.
  const TWindow* WindowEntry(const TCustomForm& form) const;
  TWindow* WindowEntry(const TCustomForm& form);
  // One short array: each present looks its window up, and a map's bucket and node are two
  // cache lines, rarely still in the cache after a frame's wait.
  std::vector<TWindow> FWindows;
  // System cursors by SDL_SystemCursor, made when first shown.
  std::unordered_map<int, SDL_Cursor*> FCursors;
  // The pop-up hint's window and what it shows, while one is shown.
  SDL_Window* FHintWindow = nullptr;
  const THintWindow* FHint = nullptr;
  // Mouse buttons held, as SDL_BUTTON masks, kept from the button events.
  uint32_t FButtons = 0;
  // Some window's WholePending is set.
  bool FWholePending = false;
  // When input is next fetched from the display outside a wait.
  uint64_t FNextPump = 0;

  // The accessibility bus, looked for when the first form is shown; null without a bus.
  std::unique_ptr<TAtkBridge> FAccessibility;
  bool FAccessibilityTried = false;

  // No audio subsystem or no device: sounds are ignored from then on.
  bool FAudioFailed = false;
  uint32_t FAudioDevice = 0;
  uint16_t FDeviceFormat = 0;
  uint8_t FDeviceChannels = 0;
  int FDeviceFreq = 0;
  // When audio may be shut down again: an open device, and even SDL's audio subsystem alone (its
  // hot-plug watch), keep threads waking up in an otherwise idle program.
  uint64_t FAudioCloseAt = 0;
};

}  // namespace bc
