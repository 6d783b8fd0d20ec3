/*
 * Passes a nonempty sound file name to the backend, ignoring the flags.
 */
#include "MMSystem.h"

#include "Backend.h"

bool sndPlaySound(const std::string& fileName, unsigned) {
  if (fileName.empty()) return false;
  Backend().PlaySound(fileName);
  return true;
}
