#pragma once
// The desktop backend: real windows, mouse, keyboard, timers and sound on SDL2.

#include <string>

namespace bc {

// Initialises SDL's video and installs the desktop backend; false with a one-line reason in error
// when no display can be opened. Audio is initialised when the first sound is played.
bool InstallSdlBackend(std::string& error);

}  // namespace bc
