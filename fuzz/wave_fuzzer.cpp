// The bytes as a wave file, through the sound service's decoding and its conversion to the
// formats an audio device may give.

#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <BitmapControls/WaveDecoder.h>

using namespace bc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TWave wave;
  SDL_RWops* rw = size > 0 ? SDL_RWFromConstMem(data, static_cast<int>(size)) : nullptr;
  if (!LoadWave(rw, wave)) return 0;
  // The device the service asks for, and ones a system may give instead.
  const struct {
    SDL_AudioFormat Format;
    Uint8 Channels;
    int Freq;
  } devices[] = {{AUDIO_S16SYS, 2, 44100}, {AUDIO_F32SYS, 1, 48000}, {AUDIO_U8, 6, 8000}};
  std::vector<uint8_t> pcm;
  for (const auto& d : devices) {
    SDL_AudioSpec device{};
    device.format = d.Format;
    device.channels = d.Channels;
    device.freq = d.Freq;
    if (ConvertWave(wave, device, pcm)) {
      const size_t frame = SDL_AUDIO_BITSIZE(d.Format) / 8 * d.Channels;
      if (pcm.empty() || pcm.size() % frame != 0) std::abort();
    }
  }
  SDL_AudioSpec device{};
  device.format = AUDIO_S16SYS;
  device.channels = 2;
  device.freq = 44100;
  DecodeWave(data, size, device, pcm);
  return 0;
}
