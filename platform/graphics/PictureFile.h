#pragma once
// The FileName rule that every control showing a picture file follows.

#include <functional>
#include <string>

#include <BitmapControls/Classes.h>
#include <BitmapControls/Picture.h>

namespace bc {

// Loads the file Value into Picture for a control whose FileName is FileName:
// - a missing file (or an empty name) runs Emptied, which empties the picture, and forgets the
//   name, even when it is the name held: a file gone since it was loaded empties the picture;
// - the name held, in any letter case, reads nothing;
// - otherwise the name is held, the file read with its variants (TPicture::LoadFromFile) and
//   Loaded run; when either fails (a broken variant too), the name is forgotten, the picture keeps
//   what it had and the error is passed on.
// Owner is the control holding the picture and the name: once a handler destroyed it, nothing
// more is done.
void LoadPictureFile(TComponent& Owner, TPicture& Picture, std::string& FileName,
                     const std::string& Value, const std::function<void()>& Emptied,
                     const std::function<void()>& Loaded);

}  // namespace bc
