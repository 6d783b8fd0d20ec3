// Looking for an accessibility bus, and where one runs, loading the accessibility module that
// serves it (AtkModule.h) and answering its questions about the controls.

#include <BitmapControls/AtkBridge.h>
// Before the X headers, whose macros (None, KeyPress, ...) would spoil names of ours.
#include <BitmapControls/Application.h>
#include <BitmapControls/FormWindow.h>
#include <BitmapControls/Forms.h>

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <dbus/dbus.h>
#endif
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
// Where the root window has no note (XWayland, an X server started after the launcher), the
// session bus is asked for the bus's address, as other toolkits ask: org.a11y.Bus's GetAddress,
// and the bridge asks again for itself. Never where no session bus is named, since libdbus would
// launch one, and never starting the bus launcher either (no auto-start): a running one answers
// at once, and a session without one has no bus to serve.
bool SessionHasBus() {
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!session || !*session || std::strstr(session, "autolaunch:")) return false;
  DBusConnection* bus = dbus_connection_open_private(session, nullptr);
  if (!bus) return false;
  bool found = false;
  if (dbus_bus_register(bus, nullptr)) {
    if (DBusMessage* ask = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                        "org.a11y.Bus", "GetAddress")) {
      dbus_message_set_auto_start(ask, false);
      constexpr int kTimeoutMs = 1000;
      if (DBusMessage* reply =
              dbus_connection_send_with_reply_and_block(bus, ask, kTimeoutMs, nullptr)) {
        const char* address = nullptr;
        found =
            dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID) &&
            address && *address;
        dbus_message_unref(reply);
      }
      dbus_message_unref(ask);
    }
  }
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return found;
}

// The bus launcher of the desktop writes the bus's address on the root window (AT_SPI_BUS). The
// atom alone is looked up without making it, so a display that never had a bus answers at once.
bool RootHasBusAddress(Display* display) {
  const Atom atom = XInternAtom(display, "AT_SPI_BUS", True);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (atom != 0 &&
      XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 1024, False, AnyPropertyType,
                         &type, &format, &items, &left, &data) == Success)
    found = data && items > 0;
  if (data) XFree(data);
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
  if (!NonEmptyEnv("AT_SPI_BUS_ADDRESS") && !RootHasBusAddress(display) && !SessionHasBus())
    return -1;
  return ConnectionNumber(display);
#else
  (void)window;
  return -1;
#endif
}

std::string Folder(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Whether the program lies in the build tree that made this code. Only such a program looks for
// the module there: a program built against the installed package would otherwise load code from
// a folder that may no longer be the package's, or anybody's.
bool InBuildTree(const std::string& program) {
  char tree[PATH_MAX];
  if (!realpath(BC_BUILD_TREE, tree)) return false;
  const std::string folder = std::string(tree) + "/";
  return program.compare(0, folder.size(), folder) == 0;
}

// The folders the dynamic loader searches for the program's own libraries, its run path among
// them: the package gives a program built against it the run path of its lib/. Asked of the
// program itself, since a loader tool (a sanitizer's runtime) may make the dlopen of a name
// search from another object.
std::vector<std::string> ProgramSearchPath() {
  void* program = dlopen(nullptr, RTLD_LAZY);
  Dl_serinfo size;
  if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return {};
  std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
  *info = size;
  if (dlinfo(program, RTLD_DI_SERINFO, info) != 0) return {};
  std::vector<std::string> folders;
  for (unsigned i = 0; i < info->dls_cnt; ++i)
    folders.push_back(std::string(info->dls_serpath[i].dls_name) + "/");
  return folders;
}

// Where the module may be, first found first: beside the library that holds this code (a shared
// build, installed or not), beside the program, in the build tree that made this code (for its
// own programs only), where the package installs it, and where the dynamic loader looks for the
// program's libraries.
std::vector<std::string> ModuleCandidates() {
  std::vector<std::string> paths;
  const auto add = [&](std::string path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
      paths.push_back(std::move(path));
  };
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleCandidates), &info) && info.dli_fname &&
      info.dli_fname[0] == '/')
    add(Folder(info.dli_fname) + kAtkModuleName);
  char program[4096];
  const ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
  const std::string self = n > 0 ? std::string(program, static_cast<size_t>(n)) : std::string();
  if (!self.empty()) add(Folder(self) + kAtkModuleName);
  if (!self.empty() && InBuildTree(self)) add(BC_ATK_MODULE_BUILT);
  add(BC_ATK_MODULE_INSTALLED);
  for (const std::string& folder : ProgramSearchPath())
    add(folder + kAtkModuleName);
  add(kAtkModuleName);
  return paths;
}

#define BC_STRING(x) BC_STRING_OF(x)
#define BC_STRING_OF(x) #x

// The module's entry point from the file, or null with the reason.
TAtkModuleStart Open(const std::string& path, std::string& problem) {
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    problem = dlerror();
    return nullptr;
  }
  if (auto start = reinterpret_cast<TAtkModuleStart>(dlsym(module, BC_STRING(BC_ATK_MODULE_ENTRY))))
    return start;
  problem = path + " is the module of another build";
  dlclose(module);
  return nullptr;
}

// The module's entry point; null, with the reason said once on standard error, when no module
// of this build can be loaded. Kept loaded for the program's life: GObject's types cannot go.
// BC_ATK_MODULE names the one file to load instead.
TAtkModuleStart LoadModule() {
  std::string problem;
  TAtkModuleStart start = nullptr;
  if (const char* given = std::getenv("BC_ATK_MODULE"); given && *given) {
    start = Open(given, problem);
  } else {
    std::string looked, failed;
    for (const std::string& path : ModuleCandidates()) {
      const bool named = path.find('/') == std::string::npos;
      // A file that is not there is only the next place to look; one that is there and fails
      // is what went wrong.
      if (!named && access(path.c_str(), F_OK) != 0) {
        looked += (looked.empty() ? "" : ", ") + Folder(path);
        continue;
      }
      if ((start = Open(path, failed))) break;
      if (!named && problem.empty()) problem = failed;
    }
    if (!start && problem.empty())
      problem = std::string(kAtkModuleName) + " is not in " + looked +
                " nor on the loader's path (BC_ATK_MODULE names the file)";
  }
  if (!start) std::fprintf(stderr, "the accessibility bus is not served: %s\n", problem.c_str());
  return start;
}

}  // namespace

std::unique_ptr<TAtkBridge> TAtkBridge::Start(SDL_Window* window) {
  if (EnvIs("NO_AT_BRIDGE", "1")) return nullptr;
  const int fd = BusDisplayFd(window);
  if (fd < 0) return nullptr;
  static const TAtkModuleStart start = LoadModule();
  if (!start) return nullptr;
  std::unique_ptr<TAtkBridge> bridge(new TAtkBridge());
  bridge->FModule.reset(start(*bridge, fd));
  if (!bridge->FModule) return nullptr;
  return bridge;
}

// The module goes first: its last signals may still ask.
TAtkBridge::~TAtkBridge() {
  FModule.reset();
}

void TAtkBridge::FormShown(TCustomForm& form) {
  FModule->FormShown(form);
}

void TAtkBridge::FormHidden(TCustomForm& form) {
  FModule->FormHidden(form);
}

void TAtkBridge::FormActivated(const TCustomForm& form, bool active) {
  FModule->FormActivated(form, active);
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

TAccessible TAtkBridge::Describe(const TControl& control) const {
  TAccessible info;
  control.DescribeAccessible(info);
  return info;
}

// The desktop's screen is in device pixels: the form's scale maps the logical extents, as it
// places the form's window.
TRect TAtkBridge::ScreenExtents(const TControl& control) const {
  const TRect r = Describe(control).Extents;
  const TCustomForm* form = GetParentForm(&control);
  return form ? form->DeviceScale().ToDevice(r) : r;
}

TPoint TAtkBridge::WindowOrigin(const TControl& control) const {
  const TCustomForm* form = GetParentForm(&control);
  if (!form) return {0, 0};
  const TRect client = TFormWindow::DeviceClientBounds(*form);
  return {client.Left, client.Top};
}

TControl* TAtkBridge::Parent(const TControl& control) const {
  return control.Parent();
}

std::vector<TControl*> TAtkBridge::Children(const TControl& control) const {
  return AccessibleChildren(control);
}

bool TAtkBridge::IsForm(const TControl& control) const {
  return dynamic_cast<const TCustomForm*>(&control) != nullptr;
}

bool TAtkBridge::Destroying(const TControl& control) const {
  return control.ComponentState().Contains(csDestroying);
}

std::string TAtkBridge::ComponentName(const TControl& control) const {
  return control.Name();
}

std::string TAtkBridge::ApplicationTitle() const {
  return Application ? std::string(Application->Title) : std::string();
}

bool TAtkBridge::EventsPending() {
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

}  // namespace bc
