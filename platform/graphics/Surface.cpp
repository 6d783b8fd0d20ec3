/*
 * Holds 32-bit pixels that are allocated here, lent by a caller or part of an SDL surface taken
 * over by Adopt. Create and Copy get their memory from Unfilled, which like CopyInto ends in Over,
 * where it is recorded who frees the pixels. For pixels that did not come with an SDL surface,
 * NativeHandle makes one on first request and keeps it. A maker that fails returns an empty
 * surface and throws nothing, so callers test Empty before they touch a row.
 */
#include <BitmapControls/Surface.h>

#include <SDL_surface.h>

#include <climits>
#include <cstring>

namespace bc {

// The native first: one made over our pixels does not free them.
TSurface::~TSurface() {
  if (FNative) SDL_FreeSurface(static_cast<SDL_Surface*>(FNative));
  if (FOwnsPixels) SDL_free(FPixels);
}

// Frees what this surface holds in the destructor's order, then leaves the other empty; without
// the self test a move onto itself would free the pixels it is to keep.
TSurface& TSurface::operator=(TSurface&& other) noexcept {
  if (this != &other) {
    if (FNative) SDL_FreeSurface(static_cast<SDL_Surface*>(FNative));
    if (FOwnsPixels) SDL_free(FPixels);
    FNative = std::exchange(other.FNative, nullptr);
    FPixels = std::exchange(other.FPixels, nullptr);
    FPitch = std::exchange(other.FPitch, 0);
    FWidth = std::exchange(other.FWidth, 0);
    FHeight = std::exchange(other.FHeight, 0);
    FScale = std::exchange(other.FScale, TDeviceScale{});
    FOwnsPixels = std::exchange(other.FOwnsPixels, false);
  }
  return *this;
}

TSurface TSurface::Adopt(void* native) {
  auto* n = static_cast<SDL_Surface*>(native);
  if (!n) return {};
  // Our code reads every surface's pixels straight, four bytes each.
  if (n->format->format != SDL_PIXELFORMAT_ARGB8888 || !n->pixels || n->w <= 0 || n->h <= 0) {
    SDL_FreeSurface(n);
    return {};
  }
  // A blit copies, and a colour key is set only for the one blit that needs it.
  SDL_SetSurfaceBlendMode(n, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(n, SDL_FALSE, 0);
  TSurface s;
  // FOwnsPixels stays false, because freeing the native also frees its pixels and they must not be
  // freed twice.
  s.FNative = n;
  s.FPixels = n->pixels;
  s.FPitch = n->pitch;
  s.FWidth = n->w;
  s.FHeight = n->h;
  return s;
}

void* TSurface::NativeHandle() const {
  if (FNative || !FPixels) return FNative;
  SDL_Surface* n = SDL_CreateRGBSurfaceWithFormatFrom(FPixels, FWidth, FHeight, 32, FPitch,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!n) return nullptr;
  SDL_SetSurfaceBlendMode(n, SDL_BLENDMODE_NONE);
  FNative = n;
  return n;
}

TSurface TSurface::Unfilled(int w, int h) {
  // Dividing first keeps w * 4 * h within int without overflowing in the test itself: for h = 1000
  // the widest allowed is 536870.
  if (w <= 0 || h <= 0 || w > INT_MAX / 4 / h) return {};
  const int pitch = w * 4;
  void* pixels = SDL_malloc(static_cast<size_t>(pitch) * static_cast<size_t>(h));
  if (!pixels) return {};
  return Over(pixels, w, h, pitch, true);
}

TSurface TSurface::Over(void* pixels, int w, int h, int pitch, bool owns) {
  TSurface made;
  made.FPixels = pixels;
  made.FPitch = pitch;
  made.FWidth = w;
  made.FHeight = h;
  made.FOwnsPixels = owns;
  return made;
}

void TSurface::CopyRowsTo(TSurface& to, const TRect& r) const {
  const size_t bytes = static_cast<size_t>(r.Width()) * 4;
  // Row by row, since the two surfaces may have different pitches.
  for (int y = 0; y < r.Height(); ++y)
    std::memcpy(to.Row(y), Row(r.Top + y) + r.Left, bytes);
}

TSurface TSurface::Create(int w, int h, TColor fill) {
  TSurface made = Unfilled(w, h);
  // Fill returns at once on an empty surface, so a failed allocation comes out as an empty result.
  made.Fill(Rect(0, 0, w, h), fill);
  return made;
}

TSurface TSurface::Duplicate() const {
  return Copy(BoundsRect());
}

TSurface TSurface::Copy(const TRect& r) const {
  if (Empty() || r.IsEmpty() || !BoundsRect().Contains(r)) return {};
  TSurface made = Unfilled(r.Width(), r.Height());
  if (!made.Empty()) CopyRowsTo(made, r);
  return made;
}

TSurface TSurface::CopyInto(std::span<std::byte> storage, int pitch) const {
  if (Empty() || pitch < FWidth * 4 || pitch % 4 != 0 ||
      reinterpret_cast<uintptr_t>(storage.data()) % alignof(uint32_t) != 0)
    return {};
  const size_t row = static_cast<size_t>(FWidth) * 4;
  // The last row needs no padding after it: 10 x 3 pixels at pitch 64 take 64 * 2 + 40 = 168
  // bytes.
  if (storage.size() < static_cast<size_t>(pitch) * static_cast<size_t>(FHeight - 1) + row)
    return {};
  TSurface made = Over(storage.data(), FWidth, FHeight, pitch, false);
  CopyRowsTo(made, BoundsRect());
  return made;
}

uint32_t TSurface::MapColor(TColor c) {
  const TColor rgb = ColorToRGB(c);
  // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
  return 0xFF000000u | (uint32_t{GetRValue(rgb)} << 16) | (uint32_t{GetGValue(rgb)} << 8) |
         GetBValue(rgb);
}

TColor TSurface::UnmapPixel(uint32_t pixel) {
  return RGB(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
             static_cast<uint8_t>(pixel));
}

TColor TSurface::Pixel(int x, int y) const {
  if (Empty() || x < 0 || y < 0 || x >= FWidth || y >= FHeight) return CLR_INVALID;
  return UnmapPixel(Row(y)[x]);
}

void TSurface::SetPixel(int x, int y, TColor c) {
  if (Empty() || x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  Row(y)[x] = MapColor(c);
}

void TSurface::Fill(const TRect& r, TColor c) {
  if (Empty()) return;
  const TRect in = r.Intersection(BoundsRect());
  if (in.IsEmpty()) return;
  const uint32_t pixel = MapColor(c);
  // Four pixels at a time: the compiler does not vectorise the loop by itself at -O2.
  using TFourPixels = uint32_t __attribute__((vector_size(16)));
  const TFourPixels four = {pixel, pixel, pixel, pixel};
  const int width = in.Width();
  for (int y = in.Top; y < in.Bottom; ++y) {
    auto* row = reinterpret_cast<uint8_t*>(Row(y) + in.Left);
    int x = 0;
    // For width 10 this writes x = 0 to 7 and the next loop 8 and 9; memcpy is used because
    // in.Left may put the row off a 16-byte boundary.
    for (; x + 4 <= width; x += 4)
      std::memcpy(row + x * 4, &four, sizeof four);
    for (; x < width; ++x)
      std::memcpy(row + x * 4, &pixel, 4);
  }
}

}  // namespace bc
