#pragma once
// The sound service's decoding of a wave file and its conversion to the audio device's format,
// apart from the device, so that any file's bytes can be put through it without sound hardware.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// SDL's own types, declared only: SDL's headers stay in the .cpp files that use them.
struct SDL_AudioSpec;
struct SDL_RWops;

namespace bc {

// A wave file as SDL decodes it: the samples in the file's own format (Format is an
// SDL_AudioFormat), freed the way SDL allocated them.
struct TWave {
  uint16_t Format = 0;
  uint8_t Channels = 0;
  int Freq = 0;
  std::unique_ptr<uint8_t, void (*)(uint8_t*)> Samples{nullptr, nullptr};
  uint32_t Length = 0;
};

// Decodes the stream, which is closed; false when it is no wave file SDL can decode or it holds
// no samples.
bool LoadWave(SDL_RWops* rw, TWave& wave);
// The same for the file name, read whole first (ReadFileBounded, within the bound of every wave
// file); false too when it cannot be read.
bool LoadWaveFile(const std::string& name, TWave& wave);
// The samples converted to the device's format, channels and rate; false when SDL cannot convert
// them or nothing comes out.
bool ConvertWave(const TWave& wave, const SDL_AudioSpec& device, std::vector<uint8_t>& out);
// Both, from the bytes of a file.
bool DecodeWave(const uint8_t* data, size_t size, const SDL_AudioSpec& device,
                std::vector<uint8_t>& out);

}  // namespace bc
