// Starting ATK's bridge only where an accessibility bus runs, and serving it from the backend's
// wait: one poll over the display's connection and GLib's file descriptors, with GLib's own
// timeout, so that an idle program sleeps until the display or the bus has something.

#include <BitmapControls/AtkBridge.h>
// Before the X headers, whose macros (None, KeyPress, ...) would spoil names of ours.
#include <BitmapControls/Forms.h>

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif
#include <atk-bridge.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bc {

namespace {

bool EnvIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}

bool NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The bus launcher of the desktop writes the bus's address on the root window (AT_SPI_BUS). The
// bridge would otherwise ask the session bus for it, which starts a launcher and a bus where
// none runs: a stall at start-up and processes nobody wanted. The atom alone is looked up
// without making it, so a display that never had a bus answers at once.
bool RootHasBusAddress(Display* display) {
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return false;
  using TInternAtom = Atom (*)(Display*, const char*, Bool);
  using TGetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                               unsigned long*, unsigned long*, unsigned char**);
  using TFree = int (*)(void*);
  auto internAtom = reinterpret_cast<TInternAtom>(dlsym(lib, "XInternAtom"));
  auto getProperty = reinterpret_cast<TGetProperty>(dlsym(lib, "XGetWindowProperty"));
  auto xfree = reinterpret_cast<TFree>(dlsym(lib, "XFree"));
  bool found = false;
  if (internAtom && getProperty && xfree) {
    const Atom atom = internAtom(display, "AT_SPI_BUS", True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    if (atom != 0 && getProperty(display, DefaultRootWindow(display), atom, 0, 1024, False,
                                 AnyPropertyType, &type, &format, &items, &left, &data) == Success)
      found = data && items > 0;
    if (data) xfree(data);
  }
  dlclose(lib);
  return found;
}
#endif

// The display's connection, or -1 where the bridge is not served (no X11 window).
int BusDisplayFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  Display* display = info.info.x11.display;
  if (!NonEmptyEnv("AT_SPI_BUS_ADDRESS") && !RootHasBusAddress(display)) return -1;
  return ConnectionNumber(display);
#else
  (void)window;
  return -1;
#endif
}

}  // namespace

std::unique_ptr<TAtkBridge> TAtkBridge::Start(SDL_Window* window) {
  if (EnvIs("NO_AT_BRIDGE", "1")) return nullptr;
  const int fd = BusDisplayFd(window);
  if (fd < 0) return nullptr;
  std::unique_ptr<TAtkBridge> bridge(new TAtkBridge(fd));
  bridge->FTree = std::make_unique<TAtkTree>(*bridge);
  // The bridge serves the bus from GLib's default context, which this thread alone runs.
  if (!g_main_context_acquire(nullptr) || atk_bridge_adaptor_init(nullptr, nullptr) != 0)
    return nullptr;
  return bridge;
}

TAtkBridge::TAtkBridge(int displayFd) : FDisplayFd(displayFd) {}

TAtkBridge::~TAtkBridge() {
  if (FTree) {
    atk_bridge_adaptor_cleanup();
    FTree.reset();
  }
  if (g_main_context_is_owner(nullptr)) g_main_context_release(nullptr);
}

bool TAtkBridge::Wait(int timeoutMs) {
  GMainContext* context = g_main_context_default();
  gint priority = 0;
  const bool ready = g_main_context_prepare(context, &priority);
  gint glibTimeout = -1;
  // Kept from wait to wait: an idle round allocates nothing.
  static std::vector<GPollFD> fds(8);
  static std::vector<pollfd> polled;
  fds.resize(std::max<size_t>(fds.capacity(), 8));
  for (;;) {
    const gint n = g_main_context_query(context, priority, &glibTimeout, fds.data(),
                                        static_cast<gint>(fds.size()));
    if (static_cast<size_t>(n) <= fds.size()) {
      fds.resize(static_cast<size_t>(n));
      break;
    }
    fds.resize(static_cast<size_t>(n));
  }
  // What SDL has read already waits in its queue and in Xlib's: fetched first, as SDL's own
  // wait does, so that the poll sleeps only when nothing is pending.
  SDL_PumpEvents();
  const bool pending = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
  int timeout = timeoutMs;
  if (glibTimeout >= 0 && (timeout < 0 || glibTimeout < timeout)) timeout = glibTimeout;
  if (ready || pending) timeout = 0;

  polled.clear();
  polled.push_back({FDisplayFd, POLLIN, 0});
  for (const GPollFD& f : fds)
    polled.push_back({f.fd, static_cast<short>(f.events), 0});
  // A signal ends the poll early, which only makes the loop look again.
  poll(polled.data(), polled.size(), timeout);
  for (size_t i = 0; i < fds.size(); ++i)
    fds[i].revents = static_cast<gushort>(polled[i + 1].revents);
  if (g_main_context_check(context, priority, fds.data(), static_cast<gint>(fds.size())))
    g_main_context_dispatch(context);
  return (polled[0].revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

void TAtkBridge::FormShown(TCustomForm& form) {
  FTree->FormShown(form);
}

void TAtkBridge::FormHidden(TCustomForm& form) {
  FTree->FormHidden(form);
}

void TAtkBridge::FormActivated(const TCustomForm& form, bool active) {
  FTree->FormActivated(form, active);
}

void TAtkBridge::Changed(const TControl& control, TAccessibleChange change) {
  FTree->Changed(control, change);
}

bool TAtkBridge::RunClicks() {
  if (FClicks.empty()) return false;
  std::vector<TComponentRef<TControl>> clicks;
  clicks.swap(FClicks);
  // Each may destroy others, or ask for more; those run at the next round.
  for (TComponentRef<TControl>& c : clicks)
    if (c) c->AccessibleClick();
  return true;
}

}  // namespace bc
