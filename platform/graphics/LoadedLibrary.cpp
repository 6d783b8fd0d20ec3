/*
 * Opens a shared library through SDL and looks up its functions by name, giving null for every
 * name when the library did not load.
 */
#include <BitmapControls/LoadedLibrary.h>

#include <SDL_loadso.h>

namespace bc {

TLoadedLibrary::TLoadedLibrary(const char* name) : FObject(SDL_LoadObject(name)) {}

void* TLoadedLibrary::Address(const char* name) const {
  return FObject ? SDL_LoadFunction(FObject, name) : nullptr;
}

}  // namespace bc
