#include <BitmapControls/MMSystem.h>

#include <BitmapControls/Backend.h>

namespace bc {

bool sndPlaySound(const std::string& fileName, unsigned) {
  if (fileName.empty()) return false;
  Backend().PlaySound(fileName);
  return true;
}

}  // namespace bc
