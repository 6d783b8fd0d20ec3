#pragma once
// Pixel surfaces of the graphics classes: 32-bit ARGB with opaque alpha and no blending, so a
// blit copies pixels and a colour key compares red, green and blue only.

#include <cstdint>

#include <BitmapControls/Colors.h>
#include <BitmapControls/Types.h>

struct SDL_Surface;
struct SDL_Rect;

namespace bc {

namespace Surface {

// A w x h surface filled with fill; null when w or h is not positive or memory is short.
SDL_Surface* Create(int w, int h, TColor fill = clWhite);
SDL_Surface* Duplicate(const SDL_Surface* s);
void Free(SDL_Surface* s);
uint32_t MapColor(TColor c);
TColor UnmapPixel(uint32_t pixel);
// CLR_INVALID outside the surface.
TColor ReadPixel(const SDL_Surface* s, int x, int y);
void WritePixel(SDL_Surface* s, int x, int y, TColor c);
SDL_Rect ToSdl(const TRect& r);
// Sets the pixels of r (inside the surface) to pixel. SDL's own fill writes past the cache,
// which makes the next read or copy of those pixels wait for memory.
void Fill(SDL_Surface* s, const TRect& r, uint32_t pixel);

}  // namespace Surface

}  // namespace bc
