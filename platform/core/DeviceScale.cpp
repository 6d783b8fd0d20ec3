#include <BitmapControls/DeviceScale.h>

#include <algorithm>

namespace bc {

TDeviceScale::TDeviceScale(double factor)
    : FFactor(std::isnan(factor) ? 1.0 : std::clamp(factor, Min, Max)) {}

TPoint TDeviceScale::PixelToDevice(TPoint logical) const {
  if (Unit()) return logical;
  // The device pixels of logical x run from ToDevice(x) up to ToDevice(x + 1); the middle one.
  const auto middle = [this](int32_t v) { return (ToDevice(v) + ToDevice(v + 1) - 1) / 2; };
  return {middle(logical.X), middle(logical.Y)};
}

int32_t TDeviceScale::ToLogical(int32_t device) const {
  if (Unit()) return device;
  // Logical x holds device d when x * f < d + 1/2 <= (x + 1) * f, by the rounding of ToDevice.
  return static_cast<int32_t>(std::ceil((device + 0.5) / FFactor)) - 1;
}

TRect TDeviceScale::CoverToLogical(const TRect& r) const {
  if (Unit() || r.IsEmpty()) return r;
  return {ToLogical(r.Left), ToLogical(r.Top), ToLogical(r.Right - 1) + 1,
          ToLogical(r.Bottom - 1) + 1};
}

int32_t TDeviceScale::LengthToLogical(int32_t device) const {
  if (Unit()) return device;
  return static_cast<int32_t>(std::floor(device / FFactor + 0.5));
}

}  // namespace bc
