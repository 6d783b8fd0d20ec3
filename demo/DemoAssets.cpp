/*
 * Lists candidate folders from the current directory and the program's path, then tests them in
 * order against one shared list of sound names.
 */
#include "DemoAssets.h"

#include <algorithm>

namespace fs = std::filesystem;

const std::vector<std::string>& DemoSounds() {
  static const std::vector<std::string> sounds = {"Click.wav", "MscSub00.wav", "MscSub01.wav",
                                                  "MscSub02.wav"};
  return sounds;
}

std::vector<fs::path> DemoAssetFolders(const fs::path& program) {
  std::error_code ignored;
  const fs::path here = fs::current_path(ignored);
  const fs::path beside = program.parent_path();
  // For /app/bin/demo the last three are /app/bin, /app/bin/assets and /app/assets.
  return {here, beside, beside / "assets", beside.parent_path() / "assets"};
}

fs::path FindDemoAssets(const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    const bool complete = std::all_of(DemoSounds().begin(), DemoSounds().end(), [&](auto& name) {
      // With an error code, a folder that cannot be examined counts as incomplete instead of
      // throwing.
      std::error_code ignored;
      return fs::is_regular_file(folder / name, ignored);
    });
    if (complete) return folder;
  }
  return {};
}
