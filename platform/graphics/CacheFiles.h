#pragma once
// The files kept in the user's cache folder: where they are, the stamps that tell whether what
// they were made from still holds, and reading and replacing them whole.

#include <optional>
#include <string>

namespace bc::CacheFiles {

// $XDG_CACHE_HOME/bitmapcontrols/NAME, else the same under $HOME/.cache; empty when neither is
// set to an absolute path.
std::string PathOf(const std::string& name);

// What changes when a file's content or entries do (modification and change times, size,
// inode); "-" when the file cannot be looked at.
std::string Stamp(const std::string& path);

// The whole file; none when it is missing, unreadable or longer than maxBytes.
std::optional<std::string> Read(const std::string& path, size_t maxBytes);

// Written beside the old file and renamed over it, making its folders: a reader sees the old
// file or the new one, never a part.
void Replace(const std::string& path, const std::string& text);

}  // namespace bc::CacheFiles
