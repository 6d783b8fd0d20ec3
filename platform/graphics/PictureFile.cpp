#include <BitmapControls/PictureFile.h>

#include <BitmapControls/SysUtils.h>

namespace bc {

void LoadPictureFile(TPicture& Picture, std::string& FileName, const std::string& Value,
                     const std::function<void()>& Emptied, const std::function<void()>& Loaded) {
  // The existence test comes first.
  if (!FileExists(Value)) {
    Emptied();
    FileName.clear();
    return;
  }
  if (CompareText(Value, FileName) == 0) return;
  FileName = Value;
  try {
    Picture.LoadFromFile(Value);
    Loaded();
  } catch (...) {
    FileName.clear();
    throw;
  }
}

}  // namespace bc
