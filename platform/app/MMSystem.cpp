#include <BitmapControls/MMSystem.h>

#include <BitmapControls/Backend.h>

namespace bc {

bool sndPlaySound(const std::string& fileName, unsigned) {
  // A name holding a NUL names no file: the system would play the one its first part names.
  if (fileName.empty() || fileName.find('\0') != std::string::npos) return false;
  Backend().PlaySound(fileName);
  return true;
}

}  // namespace bc
