// The accessibility module (libbitmapcontrols-atk.so): ATK's bridge started on the bus and served
// from the backend's wait, one poll over the display's connection and GLib's file descriptors
// with GLib's own timeout, so that an idle program sleeps until the display or the bus has
// something. The program loads it only when a bus runs (AtkBridge.cpp).

#include <BitmapControls/AtkModule.h>
#include <BitmapControls/AtkTree.h>

#include <atk-bridge.h>
#include <poll.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace bc {

namespace {

class TAtkService final : public TAtkModule {
 public:
  TAtkService(TAtkHost& host, int displayFd) : FHost(host), FDisplayFd(displayFd) {}
  ~TAtkService() override {
    if (FTree) {
      atk_bridge_adaptor_cleanup();
      FTree.reset();
    }
    if (g_main_context_is_owner(nullptr)) g_main_context_release(nullptr);
  }

  bool Start() {
    FTree = std::make_unique<TAtkTree>(FHost);
    // The bridge serves the bus from GLib's default context, which this thread alone runs.
    return g_main_context_acquire(nullptr) && atk_bridge_adaptor_init(nullptr, nullptr) == 0;
  }

  bool Wait(int timeoutMs) override;
  void FormShown(TControl& form) override { FTree->FormShown(form); }
  void FormHidden(TControl& form) override { FTree->FormHidden(form); }
  void FormActivated(const TControl& form, bool active) override {
    FTree->FormActivated(form, active);
  }
  void Changed(const TControl& control, TAccessibleChange change) override {
    FTree->Changed(control, change);
  }

 private:
  TAtkHost& FHost;
  int FDisplayFd;
  std::unique_ptr<TAtkTree> FTree;
  // Kept from wait to wait: an idle round allocates nothing.
  std::vector<GPollFD> FFds = std::vector<GPollFD>(8);
  std::vector<pollfd> FPolled;
};

bool TAtkService::Wait(int timeoutMs) {
  GMainContext* context = g_main_context_default();
  gint priority = 0;
  const bool ready = g_main_context_prepare(context, &priority);
  gint glibTimeout = -1;
  std::vector<GPollFD>& fds = FFds;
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
  const bool pending = FHost.EventsPending();
  int timeout = timeoutMs;
  if (glibTimeout >= 0 && (timeout < 0 || glibTimeout < timeout)) timeout = glibTimeout;
  if (ready || pending) timeout = 0;

  FPolled.clear();
  FPolled.push_back({FDisplayFd, POLLIN, 0});
  for (const GPollFD& f : fds)
    FPolled.push_back({f.fd, static_cast<short>(f.events), 0});
  // A signal ends the poll early, which only makes the loop look again.
  poll(FPolled.data(), FPolled.size(), timeout);
  for (size_t i = 0; i < fds.size(); ++i)
    fds[i].revents = static_cast<gushort>(FPolled[i + 1].revents);
  if (g_main_context_check(context, priority, fds.data(), static_cast<gint>(fds.size())))
    g_main_context_dispatch(context);
  return (FPolled[0].revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

}  // namespace

}  // namespace bc

// The program finds this by its name, which the build gives (AtkModule.h).
extern "C" __attribute__((visibility("default"))) bc::TAtkModule* BC_ATK_MODULE_ENTRY(
    bc::TAtkHost& host, int displayFd) {
  auto service = std::make_unique<bc::TAtkService>(host, displayFd);
  if (!service->Start()) return nullptr;
  return service.release();
}
