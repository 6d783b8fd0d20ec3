#pragma once
// Pixel surfaces of the graphics classes: 32-bit ARGB with opaque alpha and no blending, so a
// blit copies pixels and a colour key compares red, green and blue only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include <BitmapControls/Colors.h>
#include <BitmapControls/DeviceScale.h>
#include <BitmapControls/Types.h>

namespace bc {

// Owns its pixels and moves, never copies (Duplicate makes a copy on purpose). An empty surface
// has no pixels and a size of 0 x 0.
class TSurface {
 public:
  TSurface() = default;
  ~TSurface();
  TSurface(TSurface&& other) noexcept
      : FNative(std::exchange(other.FNative, nullptr)),
        FPixels(std::exchange(other.FPixels, nullptr)),
        FPitch(std::exchange(other.FPitch, 0)),
        FWidth(std::exchange(other.FWidth, 0)),
        FHeight(std::exchange(other.FHeight, 0)),
        FScale(std::exchange(other.FScale, TDeviceScale{})),
        FOwnsPixels(std::exchange(other.FOwnsPixels, false)) {}
  TSurface& operator=(TSurface&& other) noexcept;
  TSurface(const TSurface&) = delete;
  TSurface& operator=(const TSurface&) = delete;

  // A w x h surface filled with fill; empty when w or h is not positive or memory is short.
  static TSurface Create(int w, int h, TColor fill = clWhite);
  // A w x h surface whose pixels are not set yet, for a maker that writes every one (SDL's own
  // zeroes them first); empty as Create's.
  static TSurface Unfilled(int w, int h);
  // A copy of the pixels; empty when this one is or memory is short.
  TSurface Duplicate() const;
  // A new surface of the pixels of r, which must lie inside this one: copied straight in, with
  // no fill first; empty when r is empty or memory is short.
  TSurface Copy(const TRect& r) const;
  // A copy of the pixels into storage that the caller lends and keeps alive for as long as the
  // surface, rows pitch bytes apart (a window's own memory); empty when this one is, or when the
  // storage or the pitch is too small for them.
  TSurface CopyInto(std::span<std::byte> storage, int pitch) const;
  // Whether the pixels lie at storage: a surface of lent storage has no other way to tell.
  bool LiesIn(const void* storage) const { return FPixels && FPixels == storage; }

  bool Empty() const { return FPixels == nullptr; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRect BoundsRect() const { return Rect(0, 0, Width(), Height()); }
  // An RGB colour; CLR_INVALID outside the surface.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  // Sets the pixels of r that lie inside the surface. SDL's own fill writes past the cache,
  // which makes the next read or copy of those pixels wait for memory.
  void Fill(const TRect& r, TColor c);

  // The pixels of row y, Width() of them, for code of the graphics classes that reads or
  // writes many; y must lie inside a surface that is not empty. Rows lie Pitch() bytes apart.
  uint32_t* Row(int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(FPixels) + ptrdiff_t{y} * FPitch);
  }
  const uint32_t* Row(int y) const {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(FPixels) +
                                             ptrdiff_t{y} * FPitch);
  }
  int Pitch() const { return FPitch; }

  // How many of these pixels a canvas gives one logical pixel (a form's surface on a dense
  // screen); 1 for the surfaces of pictures.
  const TDeviceScale& Scale() const { return FScale; }
  void SetScale(const TDeviceScale& scale) { FScale = scale; }

  // A colour as a pixel of these surfaces, and back.
  static uint32_t MapColor(TColor c);
  static TColor UnmapPixel(uint32_t pixel);

  // The one way to the native surface behind, SDL's surface structure: only the .cpp files of
  // the graphics classes and of the desktop backend include SDL and name that type here. Over
  // pixels of ours it is made when first asked for and kept; null when it cannot be made
  // (memory is short), which a caller takes as "cannot draw". Adopt takes over a native surface
  // in the format above, with its own pixels (null, or one in another format, gives an empty
  // surface).
  template <class TNative>
  TNative* Native() const {
    return static_cast<TNative*>(NativeHandle());
  }
  static TSurface Adopt(void* native);

 private:
  void* NativeHandle() const;
  // A surface over pixels whose rows lie pitch bytes apart; they are its own when owns.
  static TSurface Over(void* pixels, int w, int h, int pitch, bool owns);
  // The pixels of r into the top left of to, which holds them.
  void CopyRowsTo(TSurface& to, const TRect& r) const;

  // Only describes the pixels, so it may be made for a surface read through a const reference:
  // most of ours never need one, and making it costs two allocations.
  mutable void* FNative = nullptr;
  void* FPixels = nullptr;
  int FPitch = 0;
  // Kept beside the pixels: a surface never changes its size.
  int FWidth = 0;
  int FHeight = 0;
  TDeviceScale FScale;
  // Pixels allocated here, freed after the native made over them; an adopted native's are its
  // own, and lent storage is its lender's.
  bool FOwnsPixels = false;
};

}  // namespace bc
