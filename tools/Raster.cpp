/*
 * Draws pictures by asking two functions about each pixel centre: a shape, which returns a signed
 * distance, and a fill, which returns a colour and opacity. Shape builders return closures that
 * wrap other closures, so a compound shape is evaluated again in full at each pixel. TLayer turns
 * distance into coverage and blends the paint over earlier ones, so the order of drawing calls
 * matters. Colours stay fractional until ToColor rounds them on the way into TPixels.
 */
#include "Raster.h"

#include <cmath>

#include <BitmapControls/Bitmap.h>

using namespace bc;

namespace assets {

double Sin(double x) {
  // Each pass takes off one turn, so the cost grows with x; SinTurns removes whole turns
  // beforehand. The series needs the small argument to converge within its fixed number of terms.
  while (x > kPi)
    x -= 2 * kPi;
  while (x < -kPi)
    x += 2 * kPi;
  double term = x, sum = x;
  for (int n = 1; n < 12; ++n) {
    term *= -x * x / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

double Cos(double x) {
  return Sin(x + kPi / 2);
}

double SinTurns(double turns) {
  // floor also brings negative turns into range: -0.25 becomes 0.75, which Sin reduces to -pi/2,
  // giving -1.
  return Sin(2 * kPi * (turns - std::floor(turns)));
}

double CosTurns(double turns) {
  return SinTurns(turns + 0.25);
}

double Exp(double x) {
  // exp(x) = exp(x / 2^k)^(2^k), the series converging in a few terms for the small argument.
  int halvings = 0;
  // For x = 1 this halves six times to 1/64, and the six squarings below raise the sum to the 64th
  // power.
  while (x > 1.0 / 64 || x < -1.0 / 64) {
    x /= 2;
    ++halvings;
  }
  double term = 1, sum = 1;
  for (int n = 1; n < 10; ++n) {
    term *= x / n;
    sum += term;
  }
  while (halvings-- > 0)
    sum *= sum;
  return sum;
}

double Sqrt(double x) {
  // IEEE 754 rounds the square root exactly, like + and *, so no library can change it.
  return std::sqrt(x);
}

double Clamp(double x, double lo, double hi) {
  return x < lo ? lo : x > hi ? hi : x;
}

double TRandom::Next() {
  // Unsigned overflow wraps, which supplies the generator's modulus of 2^32. Next drops the low
  // eight bits, the least random ones in such a generator.
  FState = FState * 1664525u + 1013904223u;
  return double(FState >> 8) / double(1u << 23) - 1;
}

double Length(TVec v) {
  return Sqrt(v.X * v.X + v.Y * v.Y);
}

TVec Polar(TVec centre, double radius, double turns) {
  return {centre.X + radius * CosTurns(turns), centre.Y + radius * SinTurns(turns)};
}

TRgb Mix(TRgb a, TRgb b, double t) {
  // t is not limited here: values outside 0..1 run past a or b.
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

TRgb Lighten(TRgb c, double t) {
  return Mix(c, Rgb(255, 255, 255), t);
}

TRgb Darken(TRgb c, double t) {
  return Mix(c, Rgb(0, 0, 0), t);
}

double Luma(TRgb c) {
  return 0.299 * c.R + 0.587 * c.G + 0.114 * c.B;
}

TRgb Desaturate(TRgb c, double t) {
  const double l = Luma(c);
  return Mix(c, {l, l, l}, t);
}

TRgb FromColor(TColor c) {
  return Rgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor ToColor(TRgb c) {
  // Halves round up, so 127.5 gives 128. Clamping has to come before the cast, since converting an
  // out-of-range double to uint8_t is undefined.
  const auto byte = [](double v) { return uint8_t(Clamp(std::floor(v + 0.5), 0, 255)); };
  return RGB(byte(c.R), byte(c.G), byte(c.B));
}

TShape Circle(TVec centre, double radius) {
  return [=](TVec p) { return Length(p - centre) - radius; };
}

TShape RoundRect(double left, double top, double right, double bottom, double radius) {
  const TVec centre{(left + right) / 2, (top + bottom) / 2};
  // The rectangle shrunk by the radius; its distance less the radius gives the rounded edge. For
  // 4.5..20.5 with radius 3.5, half is 4.5, so at (20.5, 12.5) qx is 3.5 and the result is 0.
  const TVec half{(right - left) / 2 - radius, (bottom - top) / 2 - radius};
  return [=](TVec p) {
    const double qx = std::fabs(p.X - centre.X) - half.X, qy = std::fabs(p.Y - centre.Y) - half.Y;
    const double outside = Length({qx > 0 ? qx : 0, qy > 0 ? qy : 0});
    const double inside = qx > qy ? qx : qy;
    return outside + (inside < 0 ? inside : 0) - radius;
  };
}

TShape Capsule(TVec a, TVec b, double halfWidth) {
  return [=](TVec p) {
    const TVec ab = b - a, ap = p - a;
    const double len2 = ab.X * ab.X + ab.Y * ab.Y;
    // The nearest point of the segment, held to its ends, which rounds them. When a equals b the
    // test avoids dividing by zero and leaves a circle.
    const double t = len2 > 0 ? Clamp((ap.X * ab.X + ap.Y * ab.Y) / len2, 0, 1) : 0;
    return Length(ap - ab * t) - halfWidth;
  };
}

TShape Polygon(std::vector<TVec> points) {
  return [points = std::move(points)](TVec p) {
    double best = 1e30;
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the outline.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const TVec a = points[i], e = points[j] - a, w = p - a;
      const double len2 = e.X * e.X + e.Y * e.Y;
      const double t = len2 > 0 ? Clamp((w.X * e.X + w.Y * e.Y) / len2, 0, 1) : 0;
      const TVec off = w - e * t;
      best = std::fmin(best, off.X * off.X + off.Y * off.Y);
      // One end of the edge is compared with >= and the other with <, so a vertex level with p is
      // not counted twice. Each crossing flips inside.
      const bool up = p.Y >= a.Y, down = p.Y<points[j].Y, left = e.X * w.Y> e.Y * w.X;
      if ((up && down && left) || (!up && !down && !left)) inside = !inside;
    }
    const double d = Sqrt(best);
    return inside ? -d : d;
  };
}

TShape Outline(TShape shape, double halfWidth) {
  return [=](TVec p) { return std::fabs(shape(p)) - halfWidth; };
}

TShape Union(TShape a, TShape b) {
  return [=](TVec p) { return std::fmin(a(p), b(p)); };
}

TShape Intersect(TShape a, TShape b) {
  // The sign is right everywhere, but outside a corner the larger distance can be less than the
  // true one, which widens a Glow there.
  return [=](TVec p) { return std::fmax(a(p), b(p)); };
}

TShape Subtract(TShape a, TShape b) {
  return [=](TVec p) { return std::fmax(a(p), -b(p)); };
}

TShape Move(TShape shape, TVec by) {
  return [=](TVec p) { return shape(p - by); };
}

TShape Grow(TShape shape, double amount) {
  return [=](TVec p) { return shape(p) - amount; };
}

TFill Solid(TRgb color, double alpha) {
  return [=](TVec) { return TPaint{color, alpha}; };
}

TFill Vertical(double y0, TRgb top, double y1, TRgb bottom, double alpha) {
  return [=](TVec p) {
    // y0 and y1 must differ, as their difference is the divisor.
    return TPaint{Mix(top, bottom, Clamp((p.Y - y0) / (y1 - y0), 0, 1)), alpha};
  };
}

TFill Radial(TVec centre, double radius, TRgb inner, TRgb outer, double alpha) {
  return [=](TVec p) {
    return TPaint{Mix(inner, outer, Clamp(Length(p - centre) / radius, 0, 1)), alpha};
  };
}

namespace {
// The share of a pixel that a shape covers, from the distance at the pixel's centre.
double Cover(double distance) {
  // An edge through the centre covers half the pixel; half a pixel further in or out gives 1 or 0.
  // The distance must be in the layer's own pixels.
  return Clamp(0.5 - distance, 0, 1);
}
}  // namespace

TLayer::TLayer(int width, int height, int density)
    : FWidth(width * density),
      FHeight(height * density),
      FDensity(density),
      FPixels(size_t(FWidth) * FHeight) {}

TRgb TLayer::ColorAt(int x, int y) const {
  const TPixel& px = At(x, y);
  if (px.A <= 0) return Rgb(0, 0, 0);
  return {px.R / px.A, px.G / px.A, px.B / px.A};
}

void TLayer::Blend(int x, int y, TPaint paint, double cover) {
  // Distances are in picture pixels; coverage is of the layer's own.
  if (FClip) cover *= Cover(FClip(Centre(x, y)) * FDensity);
  // Keeping a within 0..1 keeps the stored A there too.
  const double a = Clamp(paint.Alpha * cover, 0, 1);
  if (a <= 0) return;
  TPixel& px = FPixels[size_t(y) * FWidth + x];
  // Stored colour is already multiplied by coverage: white at half cover on an empty pixel stores
  // 127.5 with A 0.5, and ColorAt divides back to 255.
  px.R = paint.Color.R * a + px.R * (1 - a);
  px.G = paint.Color.G * a + px.G * (1 - a);
  px.B = paint.Color.B * a + px.B * (1 - a);
  px.A = a + px.A * (1 - a);
}

void TLayer::Fill(const TShape& shape, const TFill& fill) {
  for (int y = 0; y < FHeight; ++y) {
    for (int x = 0; x < FWidth; ++x) {
      const TVec p = Centre(x, y);
      const double cover = Cover(shape(p) * FDensity);
      if (cover > 0) Blend(x, y, fill(p), cover);
    }
  }
}

void TLayer::Glow(const TShape& shape, TRgb color, double radius, double strength) {
  for (int y = 0; y < FHeight; ++y) {
    for (int x = 0; x < FWidth; ++x) {
      const double d = shape(Centre(x, y));
      // The radius is in picture pixels like d, so density plays no part. Squaring softens the
      // tail: halfway out, the cover is 0.25.
      const double fade = d <= 0 ? 1 : Clamp(1 - d / radius, 0, 1);
      if (fade > 0) Blend(x, y, {color, strength}, fade * fade);
    }
  }
}

void TLayer::Flood(const TFill& fill) {
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x)
      Blend(x, y, fill(Centre(x, y)), 1);
}

void TLayer::Recolor(const std::function<TRgb(TRgb)>& map) {
  for (int y = 0; y < FHeight; ++y) {
    for (int x = 0; x < FWidth; ++x) {
      TPixel& px = FPixels[size_t(y) * FWidth + x];
      if (px.A <= 0) continue;
      // The map sees the colour without its opacity, and the result is multiplied by A again. The
      // clip has no effect here, because Blend is bypassed.
      const TRgb c = map(ColorAt(x, y));
      px.R = c.R * px.A;
      px.G = c.G * px.A;
      px.B = c.B * px.A;
    }
  }
}

void TPixels::Put(const TLayer& layer, int left, int top) {
  for (int y = 0; y < layer.Height(); ++y)
    for (int x = 0; x < layer.Width(); ++x)
      Set(left + x, top + y, ToColor(layer.ColorAt(x, y)));
}

TBinary TPixels::SaveToBytes() const {
  TBitmap bmp;
  bmp.SetSize(FWidth, FHeight);
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x)
      bmp.Canvas()->SetPixel(x, y, At(x, y));
  return bmp.SaveToBytes();
}

}  // namespace assets
