// The application's title as the desktop shows the program: on X11 the window's class and icon
// name. SDL has no call for either, so they are set through the X library SDL has loaded; the
// X headers stay in this file.

#include <BitmapControls/SdlDesktop.h>
// Before the X headers, whose macros (KeyPress, None, ...) would spoil names of ours.
#include <BitmapControls/Application.h>

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif
#include <dlfcn.h>

namespace bc {

void TSdlBackend::ShowProgramName(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const std::string& title = Application->Title;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (title.empty() || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return;
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return;
  using TSetClassHint = int (*)(Display*, Window, XClassHint*);
  using TSetIconName = int (*)(Display*, Window, const char*);
  using TInternAtom = Atom (*)(Display*, const char*, Bool);
  using TChangeProperty =
      int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  auto setClassHint = reinterpret_cast<TSetClassHint>(dlsym(lib, "XSetClassHint"));
  auto setIconName = reinterpret_cast<TSetIconName>(dlsym(lib, "XSetIconName"));
  auto internAtom = reinterpret_cast<TInternAtom>(dlsym(lib, "XInternAtom"));
  auto changeProperty = reinterpret_cast<TChangeProperty>(dlsym(lib, "XChangeProperty"));
  Display* display = info.info.x11.display;
  const Window w = info.info.x11.window;
  if (setClassHint && setIconName && internAtom && changeProperty) {
    std::string name = title;
    XClassHint hint{name.data(), name.data()};
    setClassHint(display, w, &hint);
    setIconName(display, w, title.c_str());
    // The same text for desktops that read the UTF-8 property.
    changeProperty(display, w, internAtom(display, "_NET_WM_ICON_NAME", False),
                   internAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(title.data()),
                   static_cast<int>(title.size()));
  }
  dlclose(lib);
#else
  (void)window;
#endif
}

}  // namespace bc
