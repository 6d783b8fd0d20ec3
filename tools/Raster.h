#pragma once
// Drawing helpers of the asset generator: maths from basic arithmetic only, colours, shapes as
// signed distances and an anti-aliased layer with alpha. Every result is the same on every
// machine, so the generated files are too.

#include <cstdint>
#include <functional>
#include <vector>

#include <BitmapControls/Colors.h>
#include <BitmapControls/Graphic.h>

using namespace bc;

namespace assets {

constexpr double kPi = 3.14159265358979323846;

double Sin(double x);
double Cos(double x);
// sin(2 pi turns), exact for any number of whole turns.
double SinTurns(double turns);
double CosTurns(double turns);
double Exp(double x);
double Sqrt(double x);
double Clamp(double x, double lo, double hi);

// A fixed-seed generator, so noise is part of the picture and not of the run.
class TRandom {
 public:
  explicit TRandom(uint32_t seed) : FState(seed) {}
  // Uniform in [-1, 1).
  double Next();

 private:
  uint32_t FState;
};

struct TVec {
  double X, Y;
};
inline TVec operator+(TVec a, TVec b) {
  return {a.X + b.X, a.Y + b.Y};
}
inline TVec operator-(TVec a, TVec b) {
  return {a.X - b.X, a.Y - b.Y};
}
inline TVec operator*(TVec a, double k) {
  return {a.X * k, a.Y * k};
}
double Length(TVec v);
// The point at `radius` from `centre` in the direction of `turns` (clockwise on screen).
TVec Polar(TVec centre, double radius, double turns);

// Colour channels on the byte scale 0..255, kept fractional until the picture is written.
struct TRgb {
  double R, G, B;
};
constexpr TRgb Rgb(int r, int g, int b) {
  return {double(r), double(g), double(b)};
}
TRgb Mix(TRgb a, TRgb b, double t);
TRgb Lighten(TRgb c, double t);
TRgb Darken(TRgb c, double t);
double Luma(TRgb c);
TRgb Desaturate(TRgb c, double t);
TRgb FromColor(TColor c);
TColor ToColor(TRgb c);

// Straight (not premultiplied) colour and opacity.
struct TPaint {
  TRgb Color;
  double Alpha = 1;
};

// Signed distance in pixels from a point to a shape's edge, negative inside.
using TShape = std::function<double(TVec)>;
TShape Circle(TVec centre, double radius);
TShape RoundRect(double left, double top, double right, double bottom, double radius);
// A stroke from a to b with round ends.
TShape Capsule(TVec a, TVec b, double halfWidth);
// A simple polygon, either winding.
TShape Polygon(std::vector<TVec> points);
// The ring of `halfWidth` on either side of the shape's edge.
TShape Outline(TShape shape, double halfWidth);
TShape Union(TShape a, TShape b);
TShape Intersect(TShape a, TShape b);
TShape Subtract(TShape a, TShape b);
TShape Move(TShape shape, TVec by);
// Larger by `amount` pixels on every side (smaller when negative).
TShape Grow(TShape shape, double amount);

using TFill = std::function<TPaint(TVec)>;
TFill Solid(TRgb color, double alpha = 1);
// From `top` at y0 to `bottom` at y1, held beyond.
TFill Vertical(double y0, TRgb top, double y1, TRgb bottom, double alpha = 1);
TFill Radial(TVec centre, double radius, TRgb inner, TRgb outer, double alpha = 1);

// A picture under construction: premultiplied colour and coverage per pixel. Shapes, fills and
// glows are given in picture pixels; a layer of density d has d x d pixels for each, pixel (x, y)
// being the square of side 1/d with its centre at ((x + 0.5) / d, (y + 0.5) / d), so the same
// drawing comes out at every density with edges as fine as its pixels.
class TLayer {
 public:
  struct TPixel {
    double R = 0, G = 0, B = 0, A = 0;
  };
  // width x height picture pixels.
  TLayer(int width, int height, int density = 1);
  // In the layer's own pixels: density times the picture's.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Density() const { return FDensity; }
  const TPixel& At(int x, int y) const { return FPixels[size_t(y) * FWidth + x]; }
  // Colour without its opacity; black where nothing was drawn.
  TRgb ColorAt(int x, int y) const;

  // Paints the shape over what is there, its edge anti-aliased, inside the clip only.
  void Fill(const TShape& shape, const TFill& fill);
  // A soft halo: full inside the shape, fading out to nothing `radius` pixels outside it.
  void Glow(const TShape& shape, TRgb color, double radius, double strength);
  // Paints the whole area with the fill at full cover.
  void Flood(const TFill& fill);
  void SetClip(TShape clip) { FClip = std::move(clip); }
  void ClearClip() { FClip = nullptr; }
  // Recolours every pixel, its opacity kept.
  void Recolor(const std::function<TRgb(TRgb)>& map);

 private:
  void Blend(int x, int y, TPaint paint, double cover);
  // The centre of pixel (x, y) in picture pixels.
  TVec Centre(int x, int y) const { return {(x + 0.5) / FDensity, (y + 0.5) / FDensity}; }

  int FWidth, FHeight, FDensity;
  std::vector<TPixel> FPixels;
  TShape FClip;
};

// One finished picture of width x height: a grid of RGB colours.
class TPixels {
 public:
  TPixels() = default;
  TPixels(int width, int height, TColor fill)
      : FWidth(width), FHeight(height), FPixels(size_t(width) * height, fill) {}
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TColor At(int x, int y) const { return FPixels[size_t(y) * FWidth + x]; }
  void Set(int x, int y, TColor c) { FPixels[size_t(y) * FWidth + x] = c; }
  // Writes an opaque layer at (left, top).
  void Put(const TLayer& layer, int left, int top);
  friend bool operator==(const TPixels&, const TPixels&) = default;

  // A 24-bit bitmap file of the pixels, encoded by the platform.
  TBinary SaveToBytes() const;

 private:
  int FWidth = 0, FHeight = 0;
  std::vector<TColor> FPixels;
};

}  // namespace assets
