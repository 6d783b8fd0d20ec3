#include <BitmapControls/SdlBackend.h>
#include <BitmapControls/SdlDesktop.h>

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <utility>

#include <BitmapControls/Application.h>
#include <BitmapControls/FormWindow.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/HintWindow.h>
#include <BitmapControls/Scratch.h>
#include <BitmapControls/SysUtils.h>
#include <BitmapControls/WaveDecoder.h>

namespace bc {

namespace {

// An open audio device stays open this long after its sound ended, so that a burst of clicks
// does not reopen it each time, yet an idle program has no audio thread running.
constexpr uint64_t kAudioLingerMs = 2000;

// How long a busy loop goes without fetching input from the display: well under what a person
// notices.
constexpr uint64_t kFetchEveryMs = 8;

TShiftState ModifierState(uint16_t mod) {
  TShiftState s;
  if (mod & KMOD_SHIFT) s.Include(ssShift);
  if (mod & KMOD_CTRL) s.Include(ssCtrl);
  if (mod & KMOD_ALT) s.Include(ssAlt);
  return s;
}

TShiftState ButtonState(uint32_t mask) {
  TShiftState s;
  if (mask & SDL_BUTTON_LMASK) s.Include(ssLeft);
  if (mask & SDL_BUTTON_RMASK) s.Include(ssRight);
  if (mask & SDL_BUTTON_MMASK) s.Include(ssMiddle);
  return s;
}

std::optional<TMouseButton> ButtonOf(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return mbLeft;
    case SDL_BUTTON_RIGHT:
      return mbRight;
    case SDL_BUTTON_MIDDLE:
      return mbMiddle;
    default:
      return std::nullopt;
  }
}

// The virtual key of an SDL key: letters as their capitals, digits as themselves, the named keys
// the controls use, F1 to F12; other keys arrive only as typed text.
std::optional<uint16_t> KeyOf(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<uint16_t>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<uint16_t>(sym);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_INSERT:
      return VK_INSERT;
    default:
      return std::nullopt;
  }
}

// The character a key types besides its text, as desktops give it: Enter, Escape, Tab and
// Backspace.
char ControlCharOf(uint16_t key) {
  switch (key) {
    case VK_RETURN:
      return '\r';
    case VK_ESCAPE:
      return '\x1b';
    case VK_TAB:
      return '\t';
    case VK_BACK:
      return '\b';
    default:
      return 0;
  }
}

// Where the window's client area goes on screen, in device pixels: the form's bounds are outer
// bounds.
TRect ClientBoundsOf(const TCustomForm& form) {
  const TRect b = TFormWindow::DeviceClientBounds(form);
  return Bounds(b.Left, b.Top, std::max(b.Width(), 1), std::max(b.Height(), 1));
}

SDL_SystemCursor SystemCursorOf(TCursor cursor) {
  switch (cursor) {
    case crCross:
      return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crIBeam:
      return SDL_SYSTEM_CURSOR_IBEAM;
    case crHourGlass:
      return SDL_SYSTEM_CURSOR_WAIT;
    case crHandPoint:
      return SDL_SYSTEM_CURSOR_HAND;
    case crNo:
      return SDL_SYSTEM_CURSOR_NO;
    default:
      return SDL_SYSTEM_CURSOR_ARROW;
  }
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its complaints (no sound card, no such device) straight to stderr; a program that
// merely has no sound should stay quiet. SDL has loaded the library already; this only finds it.
void QuietAlsa() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || SDL_strcmp(driver, "alsa") != 0) return;
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return;
  using THandler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(THandler)>(dlsym(lib, "snd_lib_error_set_handler")))
    set(IgnoreAlsaError);
  dlclose(lib);
}

bool NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

TSdlBackend::~TSdlBackend() {
  // Off the bus before the windows go.
  FAccessibility.reset();
  CloseAudio();
  HideHintWindow();
  // A form may outlive its backend.
  for (TWindow& w : FWindows) {
    TakeBackPixels(*const_cast<TCustomForm*>(w.Form), w);
    SDL_DestroyWindow(w.Window);
  }
  FWindows.clear();
  for (auto& [id, cursor] : FCursors)
    SDL_FreeCursor(cursor);
  FCursors.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Only SDL_Quit lets go of what video brought along (the D-Bus connection); surfaces and
  // fonts need no subsystem, so it is safe once no other part of the program uses one.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

uint64_t TSdlBackend::Now() {
  return SDL_GetTicks64();
}

void TSdlBackend::Wait(std::optional<uint64_t> deadline) {
  PresentPending();
  if (FAudioDevice) {
    const uint64_t now = Now();
    if (now >= FAudioCloseAt && SDL_GetQueuedAudioSize(FAudioDevice) == 0)
      CloseAudio();
    else
      deadline = std::min(deadline.value_or(UINT64_MAX), std::max(FAudioCloseAt, now + 100));
  }
  if (FAccessibility) {
    // The bus is served in the same wait; input is fetched at the next delivery.
    const uint64_t now = Now();
    if (deadline && *deadline <= now) return;
    const int timeout =
        deadline ? static_cast<int>(std::min<uint64_t>(*deadline - now, INT_MAX)) : -1;
    if (!FAccessibility->Wait(timeout)) Application->Terminate();
    FNextPump = 0;
    return;
  }
  if (!deadline) {
    // Without a deadline only a lost display ends the wait without an event: the program
    // cannot go on, and must not spin.
    if (SDL_WaitEvent(nullptr) == 0) Application->Terminate();
    FNextPump = Now() + kFetchEveryMs;
    return;
  }
  const uint64_t now = Now();
  if (*deadline <= now) return;
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint64_t>(*deadline - now, INT_MAX)));
  // A wait fetches on entry and on each wake-up; one that timed out saw nothing arrive.
  FNextPump = Now() + kFetchEveryMs;
}

bool TSdlBackend::DeliverInput() {
  // Fetching events from the display costs a handful of system calls. The loop asks in each of
  // its rounds, and waits when it has nothing to do, which fetches anyway: a loop that is busy
  // fetches every few milliseconds, one that does a frame's work and waits again not at all.
  // Clicks asked over the accessibility bus come first, as the input they stand for.
  PresentPending();
  bool delivered = FAccessibility && FAccessibility->RunClicks();
  const uint64_t now = Now();
  if (now >= FNextPump) {
    SDL_PumpEvents();
    FNextPump = now + kFetchEveryMs;
  }
  SDL_Event event;
  // Handlers may run nested loops that poll in turn, or destroy forms: each event looks up its
  // form afresh.
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    delivered = Deliver(event) || delivered;
  return delivered;
}

bool TSdlBackend::Deliver(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Application->Terminate();
      return true;

    case SDL_MOUSEMOTION: {
      TCustomForm* form = FormOfWindow(event.motion.windowID);
      if (!form) return false;
      const TShiftState shift = ModifierState(SDL_GetModState()) + ButtonState(event.motion.state);
      TFormWindow::MouseInput(*form,
                              {maMove, mbLeft, shift, TPoint{event.motion.x, event.motion.y}});
      return true;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      const bool down = b.type == SDL_MOUSEBUTTONDOWN;
      if (down)
        FButtons |= SDL_BUTTON(b.button);
      else
        FButtons &= ~SDL_BUTTON(b.button);
      TCustomForm* form = FormOfWindow(b.windowID);
      const std::optional<TMouseButton> button = ButtonOf(b.button);
      if (!form || !button) return false;
      // No ssDouble from SDL's click count: the loop decides what a double click is (which
      // control, which button, how fast), the same for every backend.
      const TShiftState shift = ModifierState(SDL_GetModState()) + ButtonState(FButtons);
      TFormWindow::MouseInput(*form, {down ? maDown : maUp, *button, shift, TPoint{b.x, b.y}});
      return true;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      TCustomForm* form = FormOfWindow(event.key.windowID);
      const std::optional<uint16_t> key = KeyOf(event.key.keysym.sym);
      if (!form || !key) return false;
      const bool down = event.type == SDL_KEYDOWN;
      const TShiftState shift = ModifierState(event.key.keysym.mod) + ButtonState(FButtons);
      TFormWindow::KeyInput(*form, {down ? kaDown : kaUp, *key, shift, 0, event.key.repeat != 0});
      // The form may be gone after its handlers: look it up again.
      if (const char ch = down ? ControlCharOf(*key) : 0;
          ch && (form = FormOfWindow(event.key.windowID)))
        TFormWindow::KeyInput(*form, {kaChar, 0, shift, ch, false});
      return true;
    }

    case SDL_TEXTINPUT: {
      TCustomForm* form = FormOfWindow(event.text.windowID);
      if (!form) return false;
      const TShiftState shift = ModifierState(SDL_GetModState()) + ButtonState(FButtons);
      // A key press a byte of UTF-8 at a time: an edit puts each character together again.
      for (const char* p = event.text.text; *p && form; ++p) {
        TFormWindow::KeyInput(*form, {kaChar, 0, shift, *p, false});
        form = FormOfWindow(event.text.windowID);
      }
      return true;
    }

    case SDL_WINDOWEVENT: {
      if (FHintWindow && event.window.windowID == SDL_GetWindowID(FHintWindow)) {
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) PresentHint();
        return false;
      }
      TCustomForm* form = FormOfWindow(event.window.windowID);
      if (!form) return false;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          TFormWindow::WindowClosed(*form);
          return true;
        case SDL_WINDOWEVENT_MOVED: {
          // Noted first, so that the form's new bounds ask for no move back.
          TRect& b = WindowEntry(*form)->Bounds;
          b = Bounds(event.window.data1, event.window.data2, b.Width(), b.Height());
          TFormWindow::WindowMoved(*form, event.window.data1, event.window.data2);
          return true;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          TRect& b = WindowEntry(*form)->Bounds;
          b = Bounds(b.Left, b.Top, event.window.data1, event.window.data2);
          TFormWindow::WindowResized(*form, event.window.data1, event.window.data2);
          // The form's surface has the new size now, painted at the next round.
          if ((form = FormOfWindow(event.window.windowID))) PresentWhole(*form);
          return true;
        }
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          TFormWindow::DisplayScaleChanged(*form, DisplayScale(*form));
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          form->Activate();
          // Screen readers follow the active window; its handlers may have closed it.
          if (FAccessibility && (form = FormOfWindow(event.window.windowID)))
            FAccessibility->FormActivated(*form, true);
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (FAccessibility) FAccessibility->FormActivated(*form, false);
          return false;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          // The window system may have lost what was shown; nothing of the form changed.
          PresentWhole(*form);
          return false;
        case SDL_WINDOWEVENT_LEAVE:
          // While a button is held SDL keeps the pointer on the window and its moves outside
          // arrive as moves with outside coordinates.
          if (FButtons != 0) return false;
          TFormWindow::MouseInput(*form, {maLeave, mbLeft, {}, {}});
          return true;
        default:
          return false;
      }
    }

    default:
      return false;
  }
}

TCustomForm* TSdlBackend::FormOfWindow(uint32_t windowId) const {
  for (const TWindow& w : FWindows)
    if (w.Id == windowId) return const_cast<TCustomForm*>(w.Form);
  return nullptr;
}

const TSdlBackend::TWindow* TSdlBackend::WindowEntry(const TCustomForm& form) const {
  for (const TWindow& w : FWindows)
    if (w.Form == &form) return &w;
  return nullptr;
}

TSdlBackend::TWindow* TSdlBackend::WindowEntry(const TCustomForm& form) {
  return const_cast<TWindow*>(std::as_const(*this).WindowEntry(form));
}

SDL_Window* TSdlBackend::WindowOf(const TCustomForm& form) const {
  const TWindow* w = WindowEntry(form);
  return w ? w->Window : nullptr;
}

void TSdlBackend::ShowForm(TCustomForm& form) {
  if (WindowEntry(form)) return;
  const TRect b = ClientBoundsOf(form);
  // Hidden until named: the desktop reads a window's class when it is first shown.
  const uint32_t flags = SDL_WINDOW_HIDDEN | (form.Resizable() ? SDL_WINDOW_RESIZABLE : 0);
  SDL_Window* window =
      SDL_CreateWindow(form.Caption().c_str(), b.Left, b.Top, b.Width(), b.Height(), flags);
  if (!window) throw EOutOfResources(std::string("Cannot create a window: ") + SDL_GetError());
  ApplyFrame(window, form);
  FWindows.push_back({&form, window, SDL_GetWindowID(window), form.Caption(), b});
  ShowProgramName(window);
  SDL_ShowWindow(window);
  // Nothing to put on screen yet: a form that is shown paints itself whole at the next round.
  if (!FAccessibilityTried) {
    FAccessibilityTried = true;
    FAccessibility = TAtkBridge::Start(window);
  }
  if (FAccessibility) FAccessibility->FormShown(form);
}

void TSdlBackend::HideForm(TCustomForm& form) {
  // A hidden form may be destroyed without further notice, so its window goes now.
  TWindow* w = WindowEntry(form);
  if (!w) return;
  if (FAccessibility) FAccessibility->FormHidden(form);
  TakeBackPixels(form, *w);
  SDL_DestroyWindow(w->Window);
  FWindows.erase(FWindows.begin() + (w - FWindows.data()));
}

void TSdlBackend::FormChanged(TCustomForm& form) {
  TWindow* found = WindowEntry(form);
  if (!found) return;
  TWindow& w = *found;
  if (form.Caption() != w.Title) {
    w.Title = form.Caption();
    SDL_SetWindowTitle(w.Window, w.Title.c_str());
    // Older SDL versions give the icon name the caption as well.
    ShowProgramName(w.Window);
  }
  ApplyFrame(w.Window, form);
  const TRect b = ClientBoundsOf(form);
  if (b.Width() != w.Bounds.Width() || b.Height() != w.Bounds.Height())
    SDL_SetWindowSize(w.Window, b.Width(), b.Height());
  if (b.Left != w.Bounds.Left || b.Top != w.Bounds.Top)
    SDL_SetWindowPosition(w.Window, b.Left, b.Top);
  w.Bounds = b;
  PresentWhole(form);
}

void TSdlBackend::ApplyFrame(SDL_Window* window, const TCustomForm& form) {
  SDL_SetWindowResizable(window, form.Resizable() ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowBordered(window, form.BorderStyle() == bsNone ? SDL_FALSE : SDL_TRUE);
  // The constraints bound the outer size; the window's are of its client area.
  const TSizeConstraints& k = form.Constraints();
  const int frameW = 2 * TCustomForm::FrameWidth;
  const int frameH = TCustomForm::FrameWidth + TCustomForm::CaptionHeight;
  const TDeviceScale& scale = form.DeviceScale();
  const auto side = [&scale](int logical) {
    return std::clamp(scale.ToDevice(logical), 1, int{TCustomForm::MaxSide});
  };
  SDL_SetWindowMinimumSize(window, side(k.MinWidth - frameW), side(k.MinHeight - frameH));
  SDL_SetWindowMaximumSize(window, side((k.MaxWidth ? k.MaxWidth : TCustomForm::MaxSide) - frameW),
                           side((k.MaxHeight ? k.MaxHeight : TCustomForm::MaxSide) - frameH));
}

void TSdlBackend::PresentWhole(TCustomForm& form) {
  TWindow* w = WindowEntry(form);
  if (!w) return;
  w->WholePending = true;
  FWholePending = true;
}

void TSdlBackend::PresentPending() {
  // Asked before every wait: mostly nothing is pending, and the windows are not looked at.
  if (!std::exchange(FWholePending, false)) return;
  // By index: a present may show or hide a form.
  for (size_t i = 0; i < FWindows.size(); ++i)
    if (FWindows[i].WholePending) Present(*const_cast<TCustomForm*>(FWindows[i].Form), {});
}

namespace {

// A window surface of four bytes a pixel with red, green and blue where ours have them (XRGB or
// ARGB) takes our rows as they are; SDL's blit would convert pixel by pixel.
bool TakesOurRows(const SDL_Surface* target) {
  const SDL_PixelFormat* to = target->format;
  return to->BytesPerPixel == 4 && to->Rmask == 0x00FF0000u && to->Gmask == 0x0000FF00u &&
         to->Bmask == 0x000000FFu && !SDL_MUSTLOCK(target) && target->pixels;
}

// The part of r that both surfaces hold, copied row by row; false when nothing of it is.
bool CopyRows(const TSurface& source, SDL_Surface* target, SDL_Rect& r) {
  const SDL_Rect whole{0, 0, source.Width(), source.Height()};
  SDL_Rect in;
  if (!SDL_IntersectRect(&r, &whole, &in) || !SDL_IntersectRect(&in, &target->clip_rect, &r))
    return false;
  const size_t bytes = static_cast<size_t>(r.w) * 4;
  for (int y = r.y; y < r.y + r.h; ++y)
    std::memcpy(static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch +
                    static_cast<ptrdiff_t>(r.x) * 4,
                source.Row(y) + r.x, bytes);
  return true;
}

}  // namespace

void TSdlBackend::TakeBackPixels(TCustomForm& form, TWindow& w) {
  if (w.Placed) TFormWindow::TakeSurfaceBack(form, w.Placed);
  w.Placed = nullptr;
}

void TSdlBackend::Present(TCustomForm& form, const std::vector<TRect>& rects) {
  TWindow* found = WindowEntry(form);
  if (!found) return;
  TWindow& w = *found;
  const bool whole = std::exchange(w.WholePending, false);
  const TRect bounds = form.Surface().BoundsRect();
  TScratch<SDL_Rect> shown;
  const auto show = [&](const TRect& r) {
    const TRect in = r.Intersection(bounds);
    if (!in.IsEmpty()) shown->push_back({in.Left, in.Top, in.Width(), in.Height()});
  };
  if (whole)
    show(bounds);
  else
    for (const TRect& r : rects)
      show(r);
  if (shown->empty()) return;
  // Pixels that lie in the window's memory are where SDL shows them from. SDL refuses the
  // update once the window's size changed, and frees that memory at the next request for it.
  if (form.Surface().LiesIn(w.Placed) &&
      SDL_UpdateWindowSurfaceRects(w.Window, shown->data(), static_cast<int>(shown->size())) == 0)
    return;
  PresentAfresh(form, w, *shown);
}

void TSdlBackend::PresentAfresh(TCustomForm& form, TWindow& w, std::span<const SDL_Rect> shown) {
  TakeBackPixels(form, w);
  SDL_Surface* target = SDL_GetWindowSurface(w.Window);
  if (!target) return;
  const bool rows = TakesOurRows(target);
  if (rows && target->w == form.Surface().Width() && target->h == form.Surface().Height()) {
    const std::span<std::byte> memory{static_cast<std::byte*>(target->pixels),
                                      static_cast<size_t>(target->pitch) * target->h};
    if (TFormWindow::PlaceSurfaceIn(form, memory, target->pitch)) {
      w.Placed = target->pixels;
      SDL_UpdateWindowSurfaceRects(w.Window, shown.data(), static_cast<int>(shown.size()));
      return;
    }
  }
  // Another size (the window system gave the window one of its own) or another format: a copy.
  SDL_Surface* source = rows ? nullptr : form.Surface().Native<SDL_Surface>();
  if (!rows && !source) return;
  TScratch<SDL_Rect> done;
  for (SDL_Rect r : shown) {
    if (rows) {
      if (CopyRows(form.Surface(), target, r)) done->push_back(r);
      continue;
    }
    // The form's surface has no blending, so this copies (and converts to the window's format).
    SDL_Rect dst = r;
    if (SDL_BlitSurface(source, &r, target, &dst) == 0 && dst.w > 0 && dst.h > 0)
      done->push_back(dst);
  }
  if (!done->empty())
    SDL_UpdateWindowSurfaceRects(w.Window, done->data(), static_cast<int>(done->size()));
}

TRect TSdlBackend::ScreenRect() {
  TCustomForm* main = Application->MainForm();
  SDL_Window* window = main ? WindowOf(*main) : nullptr;
  const int display = window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(display, &r) != 0) return TBackend::ScreenRect();
  return Bounds(r.x, r.y, r.w, r.h);
}

void TSdlBackend::ShowHintWindow(const THintWindow& hint) {
  HideHintWindow();
  const TRect b = hint.DeviceBounds();
  FHintWindow = SDL_CreateWindow("", b.Left, b.Top, b.Width(), b.Height(),
                                 SDL_WINDOW_HIDDEN | SDL_WINDOW_TOOLTIP | SDL_WINDOW_BORDERLESS |
                                     SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
  // A hint that cannot be shown is left out.
  if (!FHintWindow) return;
  FHint = &hint;
  // SDL gives every window it shows on X11 without a window manager the input focus, which goes
  // nowhere when the hint goes: the hint is mapped past SDL there, and SDL shows it elsewhere.
  if (!ShowWithoutFocus(FHintWindow)) SDL_ShowWindow(FHintWindow);
  PresentHint();
}

void TSdlBackend::PresentHint() {
  SDL_Surface* target = FHintWindow ? SDL_GetWindowSurface(FHintWindow) : nullptr;
  SDL_Surface* source = FHint ? FHint->Surface().Native<SDL_Surface>() : nullptr;
  if (!target || !source) return;
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_UpdateWindowSurface(FHintWindow);
}

void TSdlBackend::HideHintWindow() {
  if (FHintWindow) SDL_DestroyWindow(FHintWindow);
  FHintWindow = nullptr;
  FHint = nullptr;
}

void TSdlBackend::AccessibleChanged(const TControl& control, TAccessibleChange change) {
  if (FAccessibility) FAccessibility->Changed(control, change);
}

void TSdlBackend::ModalStarted(TCustomForm& form) {
  SDL_Window* window = WindowOf(form);
  if (!window) return;
  TCustomForm* main = Application->MainForm();
  if (SDL_Window* owner = main && main != &form ? WindowOf(*main) : nullptr)
    SDL_SetWindowModalFor(window, owner);
  SDL_RaiseWindow(window);
}

std::string TSdlBackend::ClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

void TSdlBackend::SetClipboardText(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

// Text input stays on for every control (typed characters reach any OnKeyPress); an edit only
// tells where the input method's window goes.
void TSdlBackend::StartTextInput(const TCustomForm& form, const TRect& caret) {
  const TRect r = form.DeviceScale().ToDevice(caret);
  SDL_Rect rect{r.Left, r.Top, r.Width(), r.Height()};
  SDL_SetTextInputRect(&rect);
}

void TSdlBackend::CursorChanged(int16_t cursor) {
  if (cursor == crNone) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  const SDL_SystemCursor id = SystemCursorOf(cursor);
  SDL_Cursor*& c = FCursors[id];
  if (!c) c = SDL_CreateSystemCursor(id);
  if (c) SDL_SetCursor(c);
  SDL_ShowCursor(SDL_ENABLE);
}

bool TSdlBackend::OpenAudio() {
  if (FAudioDevice) return true;
  if (FAudioFailed) return false;
  // No device now means none later: do not pay for the attempt at every sound.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    FAudioFailed = true;
    return false;
  }
  QuietAlsa();
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  FAudioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (!FAudioDevice) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FAudioFailed = true;
    return false;
  }
  FDeviceFormat = have.format;
  FDeviceChannels = have.channels;
  FDeviceFreq = have.freq;
  return true;
}

void TSdlBackend::CloseAudio() {
  if (!FAudioDevice) return;
  SDL_CloseAudioDevice(FAudioDevice);
  FAudioDevice = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TSdlBackend::PlaySound(const std::string& name) {
  // A sound without the memory to play it is ignored as a file that cannot be played is.
  try {
    PlayWave(name);
  } catch (const std::bad_alloc&) {
  }
}

void TSdlBackend::PlayWave(const std::string& name) {
  if (name.empty() || FAudioFailed) return;
  TWave wave;
  if (!LoadWaveFile(name, wave) || !OpenAudio()) return;
  SDL_AudioSpec device{};
  device.format = FDeviceFormat;
  device.channels = FDeviceChannels;
  device.freq = FDeviceFreq;
  std::vector<uint8_t> pcm;
  if (!ConvertWave(wave, device, pcm)) return;
  const auto got = static_cast<Uint32>(pcm.size());

  // Only a sound that could be decoded replaces the one playing.
  SDL_ClearQueuedAudio(FAudioDevice);
  if (SDL_QueueAudio(FAudioDevice, pcm.data(), got) != 0) return;
  SDL_PauseAudioDevice(FAudioDevice, 0);
  const uint64_t frameBytes = SDL_AUDIO_BITSIZE(FDeviceFormat) / 8 * FDeviceChannels;
  const uint64_t ms =
      frameBytes && FDeviceFreq > 0 ? uint64_t(got) / frameBytes * 1000 / FDeviceFreq : 0;
  FAudioCloseAt = Now() + ms + kAudioLingerMs;
}

bool InstallSdlBackend(std::string& error) {
  // A desktop program should not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Closing the main form ends the program; closing the last other window (a lone message box)
  // must not.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // SDL captures the mouse for the window with the keyboard focus, not the one pressed, so with
  // two windows the release of a drag would go to the other one. The window system's own grab
  // of a pressed window keeps the motion and the release with it.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // Unless the user names SDL's drivers, only those of a desktop display are tried: SDL would
  // fall back to its offscreen driver and report a display where there is none, and a Wayland
  // attempt without a runtime directory writes an error of its own to stderr.
  if (!NonEmptyEnv("SDL_VIDEODRIVER")) {
    std::string drivers;
    if (NonEmptyEnv("DISPLAY")) drivers = "x11";
    if (NonEmptyEnv("WAYLAND_DISPLAY") || NonEmptyEnv("XDG_RUNTIME_DIR"))
      drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) {
      error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display available (") + SDL_GetError() + ")";
    return false;
  }
  // SDL's default fakes the window surface with an OpenGL texture: far slower to start and far
  // heavier to run than the plain framebuffer for what we draw. SDL2 has no plain framebuffer
  // on Wayland, so there the texture stays. It is read when the first window surface is made.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "wayland") != 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The input method shows what is being composed itself, at an edit's caret.
  SetBackend(std::make_unique<TSdlBackend>());
  return true;
}

}  // namespace bc
