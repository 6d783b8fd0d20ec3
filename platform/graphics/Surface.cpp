#include <BitmapControls/Surface.h>

#include <SDL_surface.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace bc {

namespace {

SDL_Surface* Sdl(const TSurface& s) {
  return s.Native<SDL_Surface>();
}

}  // namespace

TSurface::~TSurface() {
  SDL_FreeSurface(Sdl(*this));
  SDL_free(FPixels);
}

TSurface& TSurface::operator=(TSurface&& other) noexcept {
  if (this != &other) {
    SDL_FreeSurface(Sdl(*this));
    SDL_free(FPixels);
    FNative = std::exchange(other.FNative, nullptr);
    FWidth = std::exchange(other.FWidth, 0);
    FHeight = std::exchange(other.FHeight, 0);
    FScale = std::exchange(other.FScale, TDeviceScale{});
    FPixels = std::exchange(other.FPixels, nullptr);
  }
  return *this;
}

TSurface TSurface::Adopt(void* native) {
  TSurface s;
  if (auto* n = static_cast<SDL_Surface*>(native)) {
    s.FNative = n;
    s.FWidth = n->w;
    s.FHeight = n->h;
  }
  return s;
}

TSurface TSurface::Unfilled(int w, int h) {
  if (w <= 0 || h <= 0 || w > INT_MAX / 4 / h) return {};
  const int pitch = w * 4;
  void* pixels = SDL_malloc(static_cast<size_t>(pitch) * static_cast<size_t>(h));
  if (!pixels) return {};
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    SDL_free(pixels);
    return {};
  }
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  TSurface made = Adopt(s);
  made.FPixels = pixels;
  return made;
}

TSurface TSurface::Create(int w, int h, TColor fill) {
  TSurface made = Unfilled(w, h);
  made.Fill(Rect(0, 0, w, h), fill);
  return made;
}

TSurface TSurface::Duplicate() const {
  if (Empty()) return {};
  SDL_Surface* d = SDL_DuplicateSurface(Sdl(*this));
  if (d) {
    SDL_SetSurfaceBlendMode(d, SDL_BLENDMODE_NONE);
    SDL_SetColorKey(d, SDL_FALSE, 0);
  }
  return Adopt(d);
}

TSurface TSurface::Copy(const TRect& r) const {
  if (Empty() || r.IsEmpty() || !BoundsRect().Contains(r)) return {};
  TSurface made = Unfilled(r.Width(), r.Height());
  if (made.Empty()) return {};
  SDL_Surface* s = Sdl(made);
  const SDL_Surface* from = Sdl(*this);
  const size_t bytes = static_cast<size_t>(r.Width()) * 4;
  for (int y = 0; y < r.Height(); ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                static_cast<const uint8_t*>(from->pixels) +
                    static_cast<ptrdiff_t>(r.Top + y) * from->pitch +
                    static_cast<ptrdiff_t>(r.Left) * 4,
                bytes);
  return made;
}

uint32_t TSurface::MapColor(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return 0xFF000000u | (uint32_t{GetRValue(rgb)} << 16) | (uint32_t{GetGValue(rgb)} << 8) |
         GetBValue(rgb);
}

TColor TSurface::UnmapPixel(uint32_t pixel) {
  return RGB(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
             static_cast<uint8_t>(pixel));
}

TColor TSurface::Pixel(int x, int y) const {
  const SDL_Surface* s = Sdl(*this);
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return CLR_INVALID;
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  return UnmapPixel(reinterpret_cast<const uint32_t*>(row)[x]);
}

void TSurface::SetPixel(int x, int y, TColor c) {
  SDL_Surface* s = Sdl(*this);
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  reinterpret_cast<uint32_t*>(row)[x] = MapColor(c);
}

void TSurface::Fill(const TRect& r, TColor c) {
  SDL_Surface* s = Sdl(*this);
  if (!s) return;
  const TRect in = r.Intersection(Rect(0, 0, s->w, s->h));
  if (in.IsEmpty()) return;
  const uint32_t pixel = MapColor(c);
  if (s->format->BytesPerPixel != 4) {
    SDL_Rect sr{in.Left, in.Top, in.Width(), in.Height()};
    SDL_FillRect(s, &sr, pixel);
    return;
  }
  // Four pixels at a time: the compiler does not vectorise the loop by itself at -O2.
  using TFourPixels = uint32_t __attribute__((vector_size(16)));
  const TFourPixels four = {pixel, pixel, pixel, pixel};
  const int width = in.Width();
  for (int y = in.Top; y < in.Bottom; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch +
                static_cast<ptrdiff_t>(in.Left) * 4;
    int x = 0;
    for (; x + 4 <= width; x += 4)
      std::memcpy(row + x * 4, &four, sizeof four);
    for (; x < width; ++x)
      std::memcpy(row + x * 4, &pixel, 4);
  }
}

}  // namespace bc
