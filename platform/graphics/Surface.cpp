#include <BitmapControls/Surface.h>

#include <SDL_surface.h>

#include <algorithm>

namespace bc {

namespace Surface {

SDL_Surface* Create(int w, int h, TColor fill) {
  if (w <= 0 || h <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  Fill(s, Rect(0, 0, w, h), MapColor(fill));
  return s;
}

SDL_Surface* Duplicate(const SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* d = SDL_DuplicateSurface(const_cast<SDL_Surface*>(s));
  if (d) {
    SDL_SetSurfaceBlendMode(d, SDL_BLENDMODE_NONE);
    SDL_SetColorKey(d, SDL_FALSE, 0);
  }
  return d;
}

void Free(SDL_Surface* s) {
  SDL_FreeSurface(s);
}

uint32_t MapColor(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return 0xFF000000u | (uint32_t{GetRValue(rgb)} << 16) | (uint32_t{GetGValue(rgb)} << 8) |
         GetBValue(rgb);
}

TColor UnmapPixel(uint32_t pixel) {
  return RGB(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
             static_cast<uint8_t>(pixel));
}

TColor ReadPixel(const SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return CLR_INVALID;
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  return UnmapPixel(reinterpret_cast<const uint32_t*>(row)[x]);
}

void WritePixel(SDL_Surface* s, int x, int y, TColor c) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  reinterpret_cast<uint32_t*>(row)[x] = MapColor(c);
}

void Fill(SDL_Surface* s, const TRect& r, uint32_t pixel) {
  const TRect in = r.Intersection(Rect(0, 0, s->w, s->h));
  if (in.IsEmpty()) return;
  if (s->format->BytesPerPixel != 4) {
    SDL_Rect sr = ToSdl(in);
    SDL_FillRect(s, &sr, pixel);
    return;
  }
  for (int y = in.Top; y < in.Bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                            static_cast<ptrdiff_t>(y) * s->pitch);
    std::fill(row + in.Left, row + in.Right, pixel);
  }
}

SDL_Rect ToSdl(const TRect& r) {
  return SDL_Rect{r.Left, r.Top, r.Width(), r.Height()};
}

}  // namespace Surface

}  // namespace bc
