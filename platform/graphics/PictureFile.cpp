#include <BitmapControls/PictureFile.h>

#include <BitmapControls/SysUtils.h>

namespace bc {

void LoadPictureFile(TComponent& Owner, TPicture& Picture, std::string& FileName,
                     const std::string& Value, const std::function<void()>& Emptied,
                     const std::function<void()>& Loaded) {
  // The picture's change handlers may destroy the owner, and with it the picture and the name.
  const TComponentRef alive(&Owner);
  // The existence test comes first.
  if (!FileExists(Value)) {
    Emptied();
    if (alive) FileName.clear();
    return;
  }
  if (CompareText(Value, FileName) == 0) return;
  FileName = Value;
  try {
    Picture.LoadFromFile(Value);
    if (alive) Loaded();
  } catch (...) {
    if (alive) FileName.clear();
    throw;
  }
}

}  // namespace bc
