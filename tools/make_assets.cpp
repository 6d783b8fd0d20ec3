// Generates the pictures the programs show, byte for byte the same at every run:
//   make_assets OUTPUT_DIR
// writes viewer_strip.bmp, a film strip of 10 frames of 40 x 35 on a pure blue background (the
// transparent colour a TBitmap takes from its bottom-left pixel), a pinwheel turning once and a
// ball circling the other way over the strip.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Colors.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sine and cosine from basic arithmetic only, so that no maths library can move a pixel.
double Sin(double x) {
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

struct TVec {
  double X, Y;
};

TVec Polar(TVec centre, double radius, double angle) {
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

// One picture of width x height, drawn into a plain grid of colours first.
class TPixels {
 public:
  TPixels(int width, int height, TColor fill)
      : FWidth(width), FHeight(height), FPixels(size_t(width) * height, fill) {}
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TColor At(int x, int y) const { return FPixels[size_t(y) * FWidth + x]; }
  void Set(int x, int y, TColor c) { FPixels[size_t(y) * FWidth + x] = c; }

  // A 24-bit bitmap file of the pixels.
  TBinary SaveToBytes() const {
    TBitmap bmp;
    bmp.SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x)
        bmp.Canvas()->SetPixel(x, y, At(x, y));
    return bmp.SaveToBytes();
  }

 private:
  int FWidth, FHeight;
  std::vector<TColor> FPixels;
};

const TColor kStripBackground = RGB(0, 0, 255);

// Frame `frame` of `count` at (left, 0): every shape has hard edges, so each pixel is either
// background or a colour of the picture, never a blend with the blue.
void DrawViewerFrame(TPixels& px, int left, int width, int frame, int count) {
  const TColor blades[] = {RGB(235, 60, 50), RGB(250, 205, 40), RGB(60, 185, 80),
                           RGB(250, 135, 30)};
  const TColor outline = RGB(40, 30, 50), hub = RGB(250, 250, 240);
  const TColor ball = RGB(215, 60, 200), shine = RGB(255, 205, 250);
  const double turn = 2 * kPi * frame / count;
  const TVec centre{width / 2.0, px.Height() / 2.0};
  // The ball circles on an ellipse that keeps it and its outline inside the frame.
  const TVec ballAt{centre.X + 15 * Cos(-turn - kPi / 2), centre.Y + 13 * Sin(-turn - kPi / 2)};

  // Shapes without their outline first; the outline is the ring of background next to them.
  TPixels shape(width, px.Height(), kStripBackground);
  for (int y = 0; y < px.Height(); ++y) {
    for (int x = 0; x < width; ++x) {
      const TVec p{x + 0.5, y + 0.5};
      TColor c = kStripBackground;
      for (int i = 0; i < 4; ++i) {
        const double a = turn + i * kPi / 2;
        if (InTriangle(p, centre, Polar(centre, 9, a), Polar(centre, 6, a + kPi / 3)))
          c = blades[i];
      }
      if (InCircle(p, centre, 1.8)) c = hub;
      if (InCircle(p, ballAt, 3)) c = InCircle(p, {ballAt.X - 1, ballAt.Y - 1}, 1.2) ? shine : ball;
      shape.Set(x, y, c);
    }
  }
  for (int y = 0; y < px.Height(); ++y) {
    for (int x = 0; x < width; ++x) {
      TColor c = shape.At(x, y);
      if (c == kStripBackground) {
        const auto filled = [&](int dx, int dy) {
          const int nx = x + dx, ny = y + dy;
          return nx >= 0 && ny >= 0 && nx < width && ny < px.Height() &&
                 shape.At(nx, ny) != kStripBackground;
        };
        if (filled(1, 0) || filled(-1, 0) || filled(0, 1) || filled(0, -1)) c = outline;
      }
      px.Set(left + x, y, c);
    }
  }
}

bool WriteFile(const std::filesystem::path& path, const TBinary& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool MakeViewerStrip(const std::filesystem::path& dir) {
  constexpr int kFrames = 10, kFrameWidth = 40, kFrameHeight = 35;
  TPixels px(kFrames * kFrameWidth, kFrameHeight, kStripBackground);
  for (int f = 0; f < kFrames; ++f)
    DrawViewerFrame(px, f * kFrameWidth, kFrameWidth, f, kFrames);
  // The control takes the transparent colour from the bottom-left pixel of the frame it shows.
  for (int f = 0; f < kFrames; ++f) {
    if (px.At(f * kFrameWidth, kFrameHeight - 1) != kStripBackground) {
      std::fprintf(stderr, "make_assets: frame %d of viewer_strip.bmp is not blue bottom-left\n",
                   f);
      return false;
    }
  }
  return WriteFile(dir / "viewer_strip.bmp", px.SaveToBytes());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_assets OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_assets: cannot create %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  try {
    if (!MakeViewerStrip(dir)) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
