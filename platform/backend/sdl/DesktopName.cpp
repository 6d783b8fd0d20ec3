// What SDL has no call for on X11, done through the X library: the application's title as the
// desktop shows the program (the window's class and icon name), and a window mapped without the
// input focus. The X headers stay in this file.

#include <BitmapControls/SdlDesktop.h>
// Before the X headers, whose macros (KeyPress, None, ...) would spoil names of ours.
#include <BitmapControls/Application.h>

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace bc {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The X11 connection and window behind an SDL window; false for a window of another system.
bool X11WindowOf(SDL_Window* window, Display*& display, Window& w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  w = info.info.x11.window;
  return true;
}

}  // namespace
#endif

void TSdlBackend::ShowProgramName(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const std::string& title = Application->Title;
  Display* display = nullptr;
  Window w = 0;
  if (title.empty() || !X11WindowOf(window, display, w)) return;
  std::string name = title;
  XClassHint hint{name.data(), name.data()};
  XSetClassHint(display, w, &hint);
  XSetIconName(display, w, title.c_str());
  // The same text for desktops that read the UTF-8 property.
  XChangeProperty(display, w, XInternAtom(display, "_NET_WM_ICON_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
#else
  (void)window;
#endif
}

bool TSdlBackend::ShowWithoutFocus(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window w = 0;
  if (!X11WindowOf(window, display, w)) return false;
  // SDL learns of the map from the server's MapNotify, as it would of a window manager's.
  XMapRaised(display, w);
  XFlush(display);
  return true;
#else
  (void)window;
  return false;
#endif
}

}  // namespace bc
