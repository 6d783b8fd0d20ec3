#include <BitmapControls/Graphic.h>

#include <fstream>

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
  LoadFromBytes(bytes);
  Progress(psEnding, 100, false, {}, {});
}

TBinary ReadFileBytes(const std::string& fileName) {
  const auto fail = [&] { return EFOpenError("Cannot open file \"" + fileName + "\""); };
  if (!FileExists(fileName)) throw fail();
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in) throw fail();
  const std::streamoff size = in.tellg();
  if (size < 0) throw fail();
  // Known before a byte is read: a file no picture can fill is not read at all.
  if (size > kMaxPictureFileBytes)
    throw EInvalidGraphic("Picture file \"" + fileName + "\" is too large");
  TBinary bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw fail();
  return bytes;
}

}  // namespace bc
