#pragma once
// Asynchronous wave playback by file name.

#include <string>

namespace bc {

constexpr unsigned SND_ASYNC = 1;

// Starts playing the named wave file and returns at once; a new sound replaces the one playing
// and a file that cannot be played is ignored. The result says only that the request was made.
bool sndPlaySound(const std::string& fileName, unsigned flags);

}  // namespace bc
