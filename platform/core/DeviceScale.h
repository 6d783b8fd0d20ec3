#pragma once
// How many device pixels make one logical pixel, and the one mapping between the two. Everything
// a program and a stored form see is logical; a form's surface and window are device pixels.
// Edges map by rounding, so rectangles that meet in logical pixels meet on the device too, and
// a device pixel belongs to exactly one logical pixel.

#include <cmath>
#include <cstdint>

#include <BitmapControls/Types.h>

namespace bc {

class TDeviceScale {
 public:
  // Below one, text and pictures lose the pixels that make them legible; past four a form's
  // surface would grow beyond what a window can hold.
  static constexpr double Min = 1.0;
  static constexpr double Max = 4.0;

  constexpr TDeviceScale() = default;
  // Clamped to [Min, Max]; a value that is not a number gives 1.
  explicit TDeviceScale(double factor);

  double Factor() const { return FFactor; }
  bool Unit() const { return FFactor == 1.0; }
  // Whole multiples show each logical pixel as a block of device pixels.
  bool Integral() const { return FFactor == std::floor(FFactor); }

  // A logical edge (or coordinate of a corner) on the device.
  int32_t ToDevice(int32_t logical) const {
    return Unit() ? logical : static_cast<int32_t>(std::floor(logical * FFactor + 0.5));
  }
  TRect ToDevice(const TRect& r) const {
    if (Unit()) return r;
    return {ToDevice(r.Left), ToDevice(r.Top), ToDevice(r.Right), ToDevice(r.Bottom)};
  }
  // The device pixel at the middle of a logical pixel.
  TPoint PixelToDevice(TPoint logical) const;
  // The logical pixel that a device pixel belongs to.
  int32_t ToLogical(int32_t device) const;
  TPoint ToLogical(TPoint device) const { return {ToLogical(device.X), ToLogical(device.Y)}; }
  // The smallest logical rectangle whose device pixels hold all of r's.
  TRect CoverToLogical(const TRect& r) const;
  // A device length (a window's side) as the logical length that maps to it.
  int32_t LengthToLogical(int32_t device) const;

  friend bool operator==(const TDeviceScale&, const TDeviceScale&) = default;

 private:
  double FFactor = 1.0;
};

// Screens report their density in dots per inch; 96 is one logical pixel per device pixel.
constexpr double kLogicalDpi = 96.0;

}  // namespace bc
