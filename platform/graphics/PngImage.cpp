#include <BitmapControls/PngImage.h>

#include <SDL_image.h>
#include <SDL_loadso.h>
#include <SDL_rwops.h>
#include <SDL_stdinc.h>
#include <SDL_surface.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <type_traits>

#include <BitmapControls/PictureLimits.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {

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
  static constexpr size_t kLargestBlock = static_cast<size_t>(kMaxPictureFileBytes);
  static constexpr size_t kBudget = 4 * kLargestBlock;
  static bool Allow(size_t n) {
    if (n > kLargestBlock) return false;
    return FGiven.fetch_add(n) + n <= kBudget;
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
  static const TImageLibrary* const library = []() -> const TImageLibrary* {
    static TImageLibrary l;
    void* object = SDL_LoadObject(BC_SDL2_IMAGE_LIBRARY);
    const auto find = [&](auto& function, const char* name) {
      if (object)
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            SDL_LoadFunction(object, name));
      return function != nullptr;
    };
    if (find(l.LoadPNG, "IMG_LoadPNG_RW") && find(l.LoadJPG, "IMG_LoadJPG_RW") &&
        find(l.LoadWEBP, "IMG_LoadWEBP_RW") && find(l.LoadGIF, "IMG_LoadGIF_RW") &&
        find(l.LoadTGA, "IMG_LoadTGA_RW") && find(l.LoadQOI, "IMG_LoadQOI_RW") &&
        find(l.SavePNG, "IMG_SavePNG_RW") && find(l.LoadAnimation, "IMG_LoadAnimation_RW") &&
        find(l.FreeAnimation, "IMG_FreeAnimation"))
      return &l;
    std::fprintf(stderr, "pictures other than bitmaps disabled: %s: %s\n", BC_SDL2_IMAGE_LIBRARY,
                 SDL_GetError());
    return nullptr;
  }();
  return library;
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
// or null when its size is beyond the bounds of every picture. Frees decoded.
SDL_Surface* ToOurFormat(SDL_Surface* decoded) {
  if (!decoded) return nullptr;
  SDL_Surface* converted = nullptr;
  if (decoded->w > 0 && decoded->h > 0 && PictureSizeAllowed(decoded->w, decoded->h))
    converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  if (converted) {
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    SDL_SetColorKey(converted, SDL_FALSE, 0);
  }
  return converted;
}

SDL_RWops* ReadStream(const TBinary& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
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
  SDL_Surface* decoded = nullptr;
  {
    TDecodeGuard guard;
    const TLoader load = LoaderOf(FFormat);
    SDL_RWops* rw = load ? ReadStream(bytes) : nullptr;
    if (rw) {
      decoded = load(rw);
      SDL_RWclose(rw);
    }
  }
  SDL_Surface* pixels = ToOurFormat(decoded);
  if (!pixels) throw Invalid(FFormat);
  ReplaceLoaded(TSurface::Adopt(pixels), false);
}

TBinary TPngImage::SaveToBytes() const {
  TBinary out;
  if (Empty()) return out;
  const TImageLibrary* library = ImageLibrary();
  if (!library) throw EInvalidGraphic("PNG pictures cannot be written without SDL2_image");
  SDL_RWops* rw = WriteStream(out);
  if (!rw || library->SavePNG(Surface().Native<SDL_Surface>(), rw, 1) != 0)
    throw EOutOfResources("Out of system resources");
  return out;
}

std::unique_ptr<TGraphic> TPngImage::Clone() const {
  auto copy = std::make_unique<TPngImage>(FFormat);
  copy->Assign(this);
  return copy;
}

TImageFrames LoadImageFrames(const std::string& fileName) {
  const TBinary bytes = ReadFileBytes(fileName);
  const auto invalid = [&] { return EInvalidGraphic("Picture \"" + fileName + "\" is not valid"); };
  const TImageLibrary* library = ImageLibrary();
  IMG_Animation* animation = nullptr;
  if (library) {
    TDecodeGuard guard;
    SDL_RWops* rw = ReadStream(bytes);
    if (rw) animation = library->LoadAnimation(rw, 1);
  }
  if (!animation) throw invalid();
  TImageFrames result;
  for (int i = 0; i < animation->count; ++i) {
    SDL_Surface* pixels = ToOurFormat(SDL_DuplicateSurface(animation->frames[i]));
    if (!pixels) {
      library->FreeAnimation(animation);
      throw invalid();
    }
    auto frame = std::make_unique<TPngImage>();
    frame->ReplaceLoaded(TSurface::Adopt(pixels), false);
    result.Frames.push_back(std::move(frame));
    result.Delays.push_back(animation->delays ? animation->delays[i] : 0);
  }
  library->FreeAnimation(animation);
  if (result.Frames.empty()) throw invalid();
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
