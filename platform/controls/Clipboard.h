#pragma once
// The desktop's clipboard as text, shared with other programs (headless: a string of the
// backend's that tests read and write).

#include <string>

namespace bc {

// UTF-8; empty when the clipboard holds no text or no backend is installed.
std::string ClipboardText();
void SetClipboardText(const std::string& text);

}  // namespace bc
