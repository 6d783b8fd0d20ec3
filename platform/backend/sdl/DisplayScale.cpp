// The scale of the display a window is on. On X11 desktops set the density programs are to draw
// at in the resource Xft.dpi (what GTK and Qt follow); SDL has no call for it, so it is read
// through the X library SDL has loaded. Without it, the display's own density. The X headers stay
// in this file.

#include <BitmapControls/SdlDesktop.h>
// Before the X headers, whose macros (KeyPress, None, ...) would spoil names of ours.
#include <BitmapControls/Forms.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace bc {

namespace {

// The value of Xft.dpi in the text of X resources ("name:\tvalue" lines), when it is a density.
std::optional<double> XftDpiIn(const char* resources) {
  constexpr const char* kName = "Xft.dpi:";
  for (const char* line = resources; line && *line;) {
    const char* end = std::strchr(line, '\n');
    if (std::strncmp(line, kName, std::strlen(kName)) == 0) {
      const std::string value(line + std::strlen(kName), end ? end : line + std::strlen(line));
      char* stop = nullptr;
      const double dpi = std::strtod(value.c_str(), &stop);
      if (stop != value.c_str() && std::isfinite(dpi) && dpi > 0) return dpi;
      return std::nullopt;
    }
    line = end ? end + 1 : nullptr;
  }
  return std::nullopt;
}

std::optional<double> XftDpi() {
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return std::nullopt;
  std::optional<double> dpi;
  // A connection of its own: the first form asks before it has a window to ask through.
  if (Display* display = XOpenDisplay(nullptr)) {
    dpi = XftDpiIn(XResourceManagerString(display));
    XCloseDisplay(display);
  }
  return dpi;
#else
  return std::nullopt;
#endif
}

}  // namespace

double TSdlBackend::DisplayScale(const TCustomForm& form) {
  // The desktop's resource is read once: it is one for the whole screen.
  static const std::optional<double> xft = XftDpi();
  if (xft) return *xft / kLogicalDpi;
  SDL_Window* window = WindowOf(form);
  const int display = window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
  float dpi = 0;
  if (SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0 || !(dpi > 0)) return 1.0;
  // A display's own density is rough (its size in millimetres as the monitor says it): to the
  // nearest quarter, and never below one.
  return std::max(1.0, std::round(dpi / kLogicalDpi * 4) / 4);
}

}  // namespace bc
