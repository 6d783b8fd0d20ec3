#include <BitmapControls/Backend.h>

#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {
std::unique_ptr<TBackend>& Current() {
  static std::unique_ptr<TBackend> backend;
  return backend;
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
