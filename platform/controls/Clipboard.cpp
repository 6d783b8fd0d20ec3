#include <BitmapControls/Clipboard.h>

#include <BitmapControls/Backend.h>

namespace bc {

std::string ClipboardText() {
  TBackend* backend = InstalledBackend();
  return backend ? backend->ClipboardText() : std::string();
}

void SetClipboardText(const std::string& text) {
  if (TBackend* backend = InstalledBackend()) backend->SetClipboardText(text);
}

}  // namespace bc
