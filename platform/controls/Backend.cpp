#include <BitmapControls/Backend.h>

#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {
std::unique_ptr<TBackend>& Current() {
  // Never destroyed: a program tears its backend down on its normal way out. At exit the display
  // may be gone already (Xlib ends the program when it loses its display), and a backend letting
  // go of its windows then would wait on the dead connection for ever.
  static auto* backend = new std::unique_ptr<TBackend>;
  return *backend;
}
}  // namespace

TBackend& Backend() {
  if (!Current()) throw EInvalidOperation("No backend installed");
  return *Current();
}

TBackend* InstalledBackend() {
  return Current().get();
}

void SetBackend(std::unique_ptr<TBackend> backend) {
  Current() = std::move(backend);
}

}  // namespace bc
