#include <BitmapControls/WaveDecoder.h>

#include <SDL_audio.h>
#include <SDL_rwops.h>

#include <climits>

#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {

// What one converted sound may take: minutes of sound in any device format.
constexpr uint64_t kMaxConvertedBytes = uint64_t{256} << 20;
// A wave file is bounded as the sound made of it is, with a mebibyte for its headers and other
// chunks; a larger one is refused before it is read.
constexpr uint64_t kMaxWaveFileBytes = kMaxConvertedBytes + (uint64_t{1} << 20);

Uint32 Le32(const Uint8* b) {
  return b[0] | (b[1] << 8) | (b[2] << 16) | (Uint32{b[3]} << 24);
}

// SDL allocates each chunk it reads (up to and including the first "data" chunk) at the size
// the chunk claims, before it reads a byte of it: a file of a few bytes could have it allocate
// gigabytes. A chunk that claims more than the stream holds is refused here.
bool ChunksFitTheStream(SDL_RWops* rw) {
  const Sint64 size = SDL_RWsize(rw);
  if (size < 0 || static_cast<uint64_t>(size) > kMaxWaveFileBytes) return false;
  Uint8 header[12];
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 || SDL_RWread(rw, header, 1, 12) != 12) return false;
  // SDL also takes a file that begins with the form type, without the RIFF chunk around it.
  Sint64 at;
  if (SDL_memcmp(header, "RIFF", 4) == 0)
    at = 12;
  else if (SDL_memcmp(header, "WAVE", 4) == 0)
    at = 4;
  else
    return false;
  while (at + 8 <= size) {
    if (SDL_RWseek(rw, at, RW_SEEK_SET) != at || SDL_RWread(rw, header, 1, 8) != 8) return false;
    const Sint64 length = Le32(header + 4);
    if (at + 8 + length > size) return false;
    if (SDL_memcmp(header, "data", 4) == 0) break;
    // Chunks are padded to an even length.
    at += 8 + length + (length & 1);
  }
  return SDL_RWseek(rw, 0, RW_SEEK_SET) == 0;
}

// Rates that sound hardware plays; far outside them SDL's resampler miscomputes the size of
// its buffers.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

bool ConversionFits(const TWave& source, const SDL_AudioSpec& device) {
  if (source.Freq < kMinRate || source.Freq > kMaxRate || device.freq <= 0) return false;
  const uint64_t sourceFrame = SDL_AUDIO_BITSIZE(source.Format) / 8 * source.Channels;
  const uint64_t deviceFrame = SDL_AUDIO_BITSIZE(device.format) / 8 * device.channels;
  if (sourceFrame == 0 || deviceFrame == 0) return false;
  const uint64_t frames = source.Length / sourceFrame * static_cast<uint64_t>(device.freq) /
                          static_cast<uint64_t>(source.Freq);
  return (frames + 1) * deviceFrame <= kMaxConvertedBytes;
}

}  // namespace

bool LoadWave(SDL_RWops* rw, TWave& wave) {
  if (!rw) return false;
  if (!ChunksFitTheStream(rw)) {
    SDL_RWclose(rw);
    return false;
  }
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length)) return false;
  wave.Samples = {samples, SDL_FreeWAV};
  wave.Format = spec.format;
  wave.Channels = spec.channels;
  wave.Freq = spec.freq;
  wave.Length = length;
  return length > 0;
}

bool LoadWaveFile(const std::string& name, TWave& wave) {
  std::vector<uint8_t> bytes;
  try {
    if (!ReadFileBounded(name, kMaxWaveFileBytes, bytes)) return false;
  } catch (const Exception&) {
    return false;
  }
  if (bytes.empty() || bytes.size() > INT_MAX) return false;
  // SDL copies the samples out, so the file's bytes go here.
  return LoadWave(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), wave);
}

bool ConvertWave(const TWave& wave, const SDL_AudioSpec& device, std::vector<uint8_t>& out) {
  out.clear();
  if (!wave.Samples || wave.Length == 0 || wave.Length > INT_MAX || !ConversionFits(wave, device))
    return false;
  const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
      SDL_NewAudioStream(wave.Format, wave.Channels, wave.Freq, device.format, device.channels,
                         device.freq),
      SDL_FreeAudioStream);
  if (!stream ||
      SDL_AudioStreamPut(stream.get(), wave.Samples.get(), static_cast<int>(wave.Length)) != 0 ||
      SDL_AudioStreamFlush(stream.get()) != 0)
    return false;
  const int available = SDL_AudioStreamAvailable(stream.get());
  if (available <= 0) return false;
  out.resize(static_cast<size_t>(available));
  const int got = SDL_AudioStreamGet(stream.get(), out.data(), available);
  if (got <= 0) {
    out.clear();
    return false;
  }
  out.resize(static_cast<size_t>(got));
  return true;
}

bool DecodeWave(const uint8_t* data, size_t size, const SDL_AudioSpec& device,
                std::vector<uint8_t>& out) {
  out.clear();
  if (size == 0 || size > INT_MAX) return false;
  TWave wave;
  return LoadWave(SDL_RWFromConstMem(data, static_cast<int>(size)), wave) &&
         ConvertWave(wave, device, out);
}

}  // namespace bc
