// viewer_strip.bmp: 10 frames of 40 x 35 on pure blue (the transparent colour a TBitmap takes
// from its bottom-left pixel), a pinwheel turning once and a ball circling the other way.

#include "Assets.h"

namespace assets {
namespace {

TVec PolarRad(TVec centre, double radius, double angle) {
  return {centre.X + radius * Cos(angle), centre.Y + radius * Sin(angle)};
}

double Cross(TVec o, TVec a, TVec b) {
  return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

bool InTriangle(TVec p, TVec a, TVec b, TVec c) {
  const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

bool InCircle(TVec p, TVec c, double r) {
  const double dx = p.X - c.X, dy = p.Y - c.Y;
  return dx * dx + dy * dy <= r * r;
}

const TColor kBackground = RGB(0, 0, 255);

// Every shape has hard edges, so each pixel is either background or a colour of the picture,
// never a blend with the blue. Shapes are given in picture pixels and tested at the centre of
// each of px's pixels, of which density x density make one picture pixel.
void DrawFrame(TPixels& px, int left, int width, int frame, int count, int density) {
  const TColor blades[] = {RGB(235, 60, 50), RGB(250, 205, 40), RGB(60, 185, 80),
                           RGB(250, 135, 30)};
  const TColor outline = RGB(40, 30, 50), hub = RGB(250, 250, 240);
  const TColor ball = RGB(215, 60, 200), shine = RGB(255, 205, 250);
  const double turn = 2 * kPi * frame / count;
  const TVec centre{width / 2.0 / density, px.Height() / 2.0 / density};
  // The ball circles on an ellipse that keeps it and its outline inside the frame.
  const TVec ballAt{centre.X + 15 * Cos(-turn - kPi / 2), centre.Y + 13 * Sin(-turn - kPi / 2)};

  // Shapes without their outline first; the outline is the ring of background next to them.
  TPixels shape(width, px.Height(), kBackground);
  for (int y = 0; y < px.Height(); ++y) {
    for (int x = 0; x < width; ++x) {
      const TVec p{(x + 0.5) / density, (y + 0.5) / density};
      TColor c = kBackground;
      for (int i = 0; i < 4; ++i) {
        const double a = turn + i * kPi / 2;
        if (InTriangle(p, centre, PolarRad(centre, 9, a), PolarRad(centre, 6, a + kPi / 3)))
          c = blades[i];
      }
      if (InCircle(p, centre, 1.8)) c = hub;
      if (InCircle(p, ballAt, 3)) c = InCircle(p, {ballAt.X - 1, ballAt.Y - 1}, 1.2) ? shine : ball;
      shape.Set(x, y, c);
    }
  }
  // The outline is one picture pixel wide: density of px's.
  for (int y = 0; y < px.Height(); ++y) {
    for (int x = 0; x < width; ++x) {
      TColor c = shape.At(x, y);
      if (c == kBackground) {
        const auto filled = [&](int dx, int dy) {
          const int nx = x + dx, ny = y + dy;
          return nx >= 0 && ny >= 0 && nx < width && ny < px.Height() &&
                 shape.At(nx, ny) != kBackground;
        };
        for (int k = 1; k <= density && c == kBackground; ++k)
          if (filled(k, 0) || filled(-k, 0) || filled(0, k) || filled(0, -k)) c = outline;
      }
      px.Set(left + x, y, c);
    }
  }
}

}  // namespace

TPictureAsset MakeViewerStrip(int density) {
  constexpr int kFrames = 10, kFrameWidth = 40, kFrameHeight = 35;
  const int w = kFrameWidth * density;
  TPixels px(kFrames * w, kFrameHeight * density, kBackground);
  for (int f = 0; f < kFrames; ++f)
    DrawFrame(px, f * w, w, f, kFrames, density);
  return {AtDensity("viewer_strip.bmp", density), px, kFrames, kBackground, density};
}

}  // namespace assets
