// Tells whether a wave file's sound reached an audio output recorded as raw PCM, as SDL's disk
// audio driver writes it:   wav_in_pcm SOUND.wav OUTPUT.raw [FREQ CHANNELS]
// The output holds signed 16-bit native-endian samples (44100 Hz stereo unless given). The sound
// is converted to that format as the program converts it for its device and looked for in the
// output, the whole of it, sample by sample. Exit status: 0 found, 1 not found, 2 unusable input.

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Converting twice through floats may move a sample by one step.
constexpr int kTolerance = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "wav_in_pcm: %s\n", message.c_str());
  return 2;
}

std::vector<Sint16> Samples(const std::vector<char>& bytes) {
  std::vector<Sint16> samples(bytes.size() / sizeof(Sint16));
  std::copy_n(bytes.data(), samples.size() * sizeof(Sint16),
              reinterpret_cast<char*>(samples.data()));
  return samples;
}

bool Near(Sint16 a, Sint16 b) {
  return std::abs(int(a) - int(b)) <= kTolerance;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: wav_in_pcm SOUND.wav OUTPUT.raw [FREQ CHANNELS]\n");
    return 2;
  }
  const int freq = argc == 5 ? std::atoi(argv[3]) : 44100;
  const int channels = argc == 5 ? std::atoi(argv[4]) : 2;
  if (freq <= 0 || channels <= 0 || channels > 8) return Fail("bad output format");

  SDL_AudioSpec source{};
  Uint8* wav = nullptr;
  Uint32 wavLen = 0;
  if (!SDL_LoadWAV(argv[1], &source, &wav, &wavLen)) return Fail(SDL_GetError());
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wavOwner(wav, SDL_FreeWAV);
  const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
      SDL_NewAudioStream(source.format, source.channels, source.freq, AUDIO_S16SYS,
                         static_cast<Uint8>(channels), freq),
      SDL_FreeAudioStream);
  if (!stream || SDL_AudioStreamPut(stream.get(), wav, static_cast<int>(wavLen)) != 0 ||
      SDL_AudioStreamFlush(stream.get()) != 0)
    return Fail(SDL_GetError());
  std::vector<char> converted(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())));
  const int got =
      SDL_AudioStreamGet(stream.get(), converted.data(), static_cast<int>(converted.size()));
  if (got < 0) return Fail(SDL_GetError());
  converted.resize(static_cast<size_t>(got));
  std::vector<Sint16> sound = Samples(converted);
  // Silence before and after the sound cannot be told apart from the output's own.
  const auto loud = [](Sint16 s) { return std::abs(int(s)) > kTolerance; };
  const auto first = std::find_if(sound.begin(), sound.end(), loud);
  const auto last = std::find_if(sound.rbegin(), sound.rend(), loud).base();
  if (first >= last) return Fail(std::string(argv[1]) + " is silent");
  sound = std::vector<Sint16>(first, last);

  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::printf("no output yet\n");
    return 1;
  }
  const std::vector<Sint16> output =
      Samples(std::vector<char>(std::istreambuf_iterator<char>(in), {}));
  // Only a match that starts on a sample frame counts: channels must not be mixed up.
  auto at = output.begin();
  while ((at = std::search(at, output.end(), sound.begin(), sound.end(), Near)) != output.end() &&
         (at - output.begin()) % channels != 0)
    ++at;
  if (at == output.end()) {
    const size_t loudSamples =
        static_cast<size_t>(std::count_if(output.begin(), output.end(), loud));
    std::printf("not found among %zu output samples (%zu of them not silent)\n", output.size(),
                loudSamples);
    return 1;
  }
  std::printf("found %zu samples at output sample %td\n", sound.size(), at - output.begin());
  return 0;
}
