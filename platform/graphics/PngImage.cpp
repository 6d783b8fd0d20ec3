#include <BitmapControls/PngImage.h>

#include <SDL_image.h>
#include <SDL_rwops.h>
#include <SDL_stdinc.h>
#include <SDL_surface.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include <BitmapControls/ChildOutput.h>
#include <BitmapControls/DeclaredPixels.h>
#include <BitmapControls/LoadedLibrary.h>
#include <BitmapControls/PictureLimits.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {

constexpr size_t kLargestBlock = static_cast<size_t>(kMaxPictureFileBytes);
// What one decode may be given in all, in SDL's blocks or in frames made apart.
constexpr size_t kDecodeBudget = 4 * kLargestBlock;

// SDL2_image allocates the whole picture from its header before it reads a pixel, and offers no
// way to read the header alone. While a guard lives, SDL's memory functions refuse a block
// larger than any picture may be and stop giving once a decode has asked for a few pictures'
// worth, so a hostile header fails as a broken file does. Every request goes on to the
// functions installed before, which free what they gave.
class TDecodeGuard {
 public:
  TDecodeGuard() {
    SDL_GetMemoryFunctions(&FMalloc, &FCalloc, &FRealloc, &FFree);
    FGiven = 0;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, FFree);
  }
  ~TDecodeGuard() { SDL_SetMemoryFunctions(FMalloc, FCalloc, FRealloc, FFree); }
  TDecodeGuard(const TDecodeGuard&) = delete;
  TDecodeGuard& operator=(const TDecodeGuard&) = delete;

 private:
  static bool Allow(size_t n) {
    if (n > kLargestBlock) return false;
    return FGiven.fetch_add(n) + n <= kDecodeBudget;
  }
  static void* Malloc(size_t n) { return Allow(n) ? FMalloc(n) : nullptr; }
  static void* Calloc(size_t count, size_t size) {
    if (size != 0 && count > kLargestBlock / size) return nullptr;
    return Allow(count * size) ? FCalloc(count, size) : nullptr;
  }
  static void* Realloc(void* p, size_t n) { return Allow(n) ? FRealloc(p, n) : nullptr; }
  static inline SDL_malloc_func FMalloc = nullptr;
  static inline SDL_calloc_func FCalloc = nullptr;
  static inline SDL_realloc_func FRealloc = nullptr;
  static inline SDL_free_func FFree = nullptr;
  static inline std::atomic<size_t> FGiven = 0;
};

using TLoader = SDL_Surface* (*)(SDL_RWops*);

// SDL2_image, and through it the decoders of PNG, JPEG, TIFF and WebP and what they link, is
// loaded when the first such picture is read or written: a program that shows bitmaps only
// does not map and relocate a dozen libraries at every start.
struct TImageLibrary {
  TLoader LoadPNG = nullptr, LoadJPG = nullptr, LoadWEBP = nullptr, LoadGIF = nullptr,
          LoadTGA = nullptr, LoadQOI = nullptr;
  decltype(&IMG_SavePNG_RW) SavePNG = nullptr;
  decltype(&IMG_LoadAnimation_RW) LoadAnimation = nullptr;
  decltype(&IMG_FreeAnimation) FreeAnimation = nullptr;
};

// Null when the library or one of its functions is missing; the reason is reported once.
const TImageLibrary* ImageLibrary() {
  static const std::optional<TImageLibrary> library = []() -> std::optional<TImageLibrary> {
    const TLoadedLibrary object(BC_SDL2_IMAGE_LIBRARY);
    TImageLibrary l;
    if (object.Find(l.LoadPNG, "IMG_LoadPNG_RW") && object.Find(l.LoadJPG, "IMG_LoadJPG_RW") &&
        object.Find(l.LoadWEBP, "IMG_LoadWEBP_RW") && object.Find(l.LoadGIF, "IMG_LoadGIF_RW") &&
        object.Find(l.LoadTGA, "IMG_LoadTGA_RW") && object.Find(l.LoadQOI, "IMG_LoadQOI_RW") &&
        object.Find(l.SavePNG, "IMG_SavePNG_RW") &&
        object.Find(l.LoadAnimation, "IMG_LoadAnimation_RW") &&
        object.Find(l.FreeAnimation, "IMG_FreeAnimation"))
      return l;
    std::fprintf(stderr, "pictures other than bitmaps disabled: %s: %s\n", BC_SDL2_IMAGE_LIBRARY,
                 SDL_GetError());
    return std::nullopt;
  }();
  return library ? &*library : nullptr;
}

TLoader LoaderOf(TImageFormat format) {
  const TImageLibrary* l = ImageLibrary();
  if (!l) return nullptr;
  switch (format) {
    case ifPng:
      return l->LoadPNG;
    case ifJpeg:
      return l->LoadJPG;
    case ifWebP:
      return l->LoadWEBP;
    case ifGif:
      return l->LoadGIF;
    case ifTga:
      return l->LoadTGA;
    case ifQoi:
      return l->LoadQOI;
  }
  return nullptr;
}

EInvalidGraphic Invalid(TImageFormat format) {
  return EInvalidGraphic(std::string(ImageFormatName(format)) + " image is not valid");
}

// A decoded picture in the format of our surfaces, alpha kept (a colour key becomes alpha 0),
// or empty when its size is beyond the bounds of every picture. Frees decoded.
TSurface ToOurFormat(SDL_Surface* decoded) {
  if (!decoded) return {};
  SDL_Surface* converted = nullptr;
  if (decoded->w > 0 && decoded->h > 0 && PictureSizeAllowed(decoded->w, decoded->h))
    converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  return TSurface::Adopt(converted);
}

SDL_RWops* ReadStream(const TBinary& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// What a decode made: each frame in our format, with the time it is shown in milliseconds (0
// when the file gives none); no frame when the bytes are not valid.
struct TFrame {
  TSurface Pixels;
  int Delay = 0;
};
using TFrames = std::vector<TFrame>;

TFrames DecodeStill(TLoader load, const TBinary& bytes) {
  SDL_Surface* decoded = nullptr;
  {
    TDecodeGuard guard;
    SDL_RWops* rw = ReadStream(bytes);
    if (rw) {
      decoded = load(rw);
      SDL_RWclose(rw);
    }
  }
  TFrames frames;
  if (TSurface pixels = ToOurFormat(decoded); !pixels.Empty())
    frames.push_back({std::move(pixels), 0});
  return frames;
}

TFrames DecodeAnimation(const TImageLibrary& library, const TBinary& bytes) {
  IMG_Animation* animation = nullptr;
  {
    TDecodeGuard guard;
    SDL_RWops* rw = ReadStream(bytes);
    if (rw) animation = library.LoadAnimation(rw, 1);
  }
  TFrames frames;
  if (!animation) return frames;
  for (int i = 0; i < animation->count; ++i) {
    TSurface pixels = ToOurFormat(SDL_DuplicateSurface(animation->frames[i]));
    if (pixels.Empty()) {
      frames.clear();
      break;
    }
    frames.push_back({std::move(pixels), animation->delays ? animation->delays[i] : 0});
  }
  library.FreeAnimation(animation);
  return frames;
}

// The frames decode makes, made in a child process: only frames within the bounds of every
// picture come back, and a crash of the child is a file that is not valid.
TFrames DecodeApart(const std::function<TFrames()>& decode) {
  struct THeader {
    int32_t Width, Height, Delay;
  };
  TChildOutput child([&](const TChildOutput::TWrite& write) {
    for (const TFrame& frame : decode()) {
      const TSurface& s = frame.Pixels;
      const THeader header{s.Width(), s.Height(), frame.Delay};
      if (!write(&header, sizeof header)) return false;
      for (int y = 0; y < s.Height(); ++y)
        if (!write(s.Row(y), static_cast<size_t>(s.Width()) * 4)) return false;
    }
    return true;
  });
  TFrames frames;
  size_t given = 0;
  THeader header;
  while (child.Read(&header, sizeof header)) {
    if (header.Width <= 0 || header.Height <= 0 || !PictureSizeAllowed(header.Width, header.Height))
      return {};
    const size_t row = static_cast<size_t>(header.Width) * 4;
    given += row * static_cast<size_t>(header.Height);
    if (given > kDecodeBudget) return {};
    TSurface pixels = TSurface::Unfilled(header.Width, header.Height);
    if (pixels.Empty()) return {};
    for (int y = 0; y < pixels.Height(); ++y)
      if (!child.Read(pixels.Row(y), row)) return {};
    frames.push_back({std::move(pixels), header.Delay});
  }
  if (!child.EndedWell()) return {};
  return frames;
}

// SDL2_image's own GIF decoder crashes the process on some hostile files, whatever guard it runs
// under (LZW codes that loop its chains of prefixes, which HoldsDeclaredPixels refuses, are one
// kind): what may reach it is decoded apart. It reads nothing that does not begin so; every
// other decoder runs in this process. Under the fuzzer every decoder runs in its process, where
// a crash is seen as one.
bool DecodedApart(const TBinary& bytes) {
#ifdef BC_FUZZING
  (void)bytes;
  return false;
#else
  return bytes.size() >= 3 && std::memcmp(bytes.data(), "GIF", 3) == 0;
#endif
}

// An SDL stream that appends to a byte vector.
SDL_RWops* WriteStream(TBinary& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
    auto* bytes = static_cast<TBinary*>(r->hidden.unknown.data1);
    const auto* from = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size * count);
    return count;
  };
  rw->close = [](SDL_RWops* r) {
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}

}  // namespace

const char* ImageFormatName(TImageFormat format) {
  switch (format) {
    case ifPng:
      return "PNG";
    case ifJpeg:
      return "JPEG";
    case ifWebP:
      return "WebP";
    case ifGif:
      return "GIF";
    case ifTga:
      return "TGA";
    case ifQoi:
      return "QOI";
  }
  return "";
}

void TPngImage::LoadFromFile(const std::string& fileName) {
  try {
    TGraphic::LoadFromFile(fileName);
  } catch (const EInvalidGraphic& e) {
    if (e.Message() != Invalid(FFormat).Message()) throw;
    throw EInvalidGraphic(std::string(ImageFormatName(FFormat)) + " image \"" + fileName +
                          "\" is not valid");
  }
}

void TPngImage::LoadFromBytes(const TBinary& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(kMaxPictureFileBytes))
    throw Invalid(FFormat);
  if (!HoldsDeclaredPixels(FFormat, bytes)) throw Invalid(FFormat);
  const TLoader load = LoaderOf(FFormat);
  TFrames frames;
  const auto decode = [&] { return DecodeStill(load, bytes); };
  if (load) frames = FFormat == ifGif && DecodedApart(bytes) ? DecodeApart(decode) : decode();
  if (frames.empty()) throw Invalid(FFormat);
  ReplaceLoaded(std::move(frames.front().Pixels), false);
}

TBinary TPngImage::SaveToBytes() const {
  TBinary out;
  if (Empty()) return out;
  const TImageLibrary* library = ImageLibrary();
  if (!library) throw EInvalidGraphic("PNG pictures cannot be written without SDL2_image");
  SDL_Surface* native = Surface().Native<SDL_Surface>();
  SDL_RWops* rw = native ? WriteStream(out) : nullptr;
  if (!rw || library->SavePNG(native, rw, 1) != 0) throw EOutOfResources("Out of system resources");
  return out;
}

std::unique_ptr<TGraphic> TPngImage::Clone() const {
  auto copy = std::make_unique<TPngImage>(FFormat);
  copy->Assign(this);
  return copy;
}

TImageFrames LoadImageFrames(const std::string& fileName) {
  const TBinary bytes = ReadFileBytes(fileName);
  const TImageLibrary* library = ImageLibrary();
  TFrames frames;
  const auto decode = [&] { return DecodeAnimation(*library, bytes); };
  // SDL2_image tells the format by the signature, so TGA (which has none) is not read here.
  const bool whole = HoldsDeclaredPixels(ifPng, bytes) && HoldsDeclaredPixels(ifGif, bytes) &&
                     HoldsDeclaredPixels(ifQoi, bytes);
  if (library && whole) frames = DecodedApart(bytes) ? DecodeApart(decode) : decode();
  if (frames.empty()) throw EInvalidGraphic("Picture \"" + fileName + "\" is not valid");
  TImageFrames result;
  for (TFrame& frame : frames) {
    auto image = std::make_unique<TPngImage>();
    image->ReplaceLoaded(std::move(frame.Pixels), false);
    result.Frames.push_back(std::move(image));
    result.Delays.push_back(frame.Delay);
  }
  return result;
}

void SaveGraphicToFile(const TGraphic& graphic, const std::string& fileName) {
  const TBinary bytes = graphic.SaveToBytes();
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (out)
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  if (!out) throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

}  // namespace bc
