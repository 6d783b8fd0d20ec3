#include <BitmapControls/Graphic.h>

#include <new>

#include <BitmapControls/PictureLimits.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

void TGraphic::LoadFromFile(const std::string& fileName) {
  const TBinary bytes = ReadFileBytes(fileName);
  Progress(psStarting, 0, false, {}, {});
  try {
    LoadFromBytes(bytes);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Not enough memory to load \"" + fileName + "\"");
  }
  Progress(psEnding, 100, false, {}, {});
}

TBinary ReadFileBytes(const std::string& fileName) {
  TBinary bytes;
  // Known before a byte is read: a file no picture can fill is not read at all.
  if (!ReadFileBounded(fileName, kMaxPictureFileBytes, bytes))
    throw EInvalidGraphic("Picture file \"" + fileName + "\" is too large");
  return bytes;
}

}  // namespace bc
