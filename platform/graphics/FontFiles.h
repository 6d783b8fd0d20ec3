#pragma once
// The font file fontconfig picks for a family and style. fontconfig reads its whole XML
// configuration before it answers a first question, which costs a program's start more than all
// its other text work; so the answers are kept in a small file in the user's cache folder, with
// what they depend on (the environment fontconfig reads, the time stamps of its library, its
// configuration files and font folders), and used for as long as all of that is unchanged.
// fontconfig itself is loaded only when they do not answer.

#include <string>

namespace bc::FontFiles {

// The file, or empty when fontconfig has none.
std::string Find(const std::string& family, bool bold, bool italic);

// Where the answers are kept: $XDG_CACHE_HOME/bitmapcontrols/font-files, else the same under
// $HOME/.cache; empty when neither is set.
std::string CachePath();

}  // namespace bc::FontFiles
