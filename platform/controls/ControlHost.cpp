/*
 * Keeps the one installed host as a plain pointer that is not owned here; asking for it while null
 * throws.
 */
#include <BitmapControls/ControlHost.h>

#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {
TControlHost* Installed = nullptr;
}  // namespace

TControlHost& ControlHost() {
  if (!Installed) throw EInvalidOperation("No application installed");
  return *Installed;
}

void SetControlHost(TControlHost* host) {
  Installed = host;
}

}  // namespace bc
