// The three check-box strips: a box in its socket on PnlPrim, each strip with its own accent
// colour. Frames: 0 unchecked, 1 unchecked highlighted, 2 unchecked disabled, 3 checked,
// 4 checked highlighted, 5 checked disabled, 6..11 the hover loop. The boxes are drawn opaque, so
// each frame carries the piece of panel it covers.

#include "Assets.h"

namespace assets {
namespace {

constexpr int kFrames = 12;

struct TCheckBox {
  const char* Name;
  TWell Well;
  TRgb Accent;
};

// panel is drawn at the density of the frame.
TLayer DrawFrame(const TCheckBox& b, const TPixels& panel, int frame, int density) {
  const int size = b.Well.Width;
  const bool checked = frame >= 3 && frame <= 5, disabled = frame == 2 || frame == 5;
  const double phase = frame >= 6 ? (frame - 6) / 6.0 : 0;
  const double lit = frame == 1 || frame == 4 ? 0.9
                     : frame >= 6             ? 0.55 + 0.45 * CosTurns(phase)
                                              : 0;
  // Hovering over an empty box shows a faint mark of what a click will do.
  const double hint = frame >= 6 ? 0.3 + 0.14 * CosTurns(phase) : 0;

  // Disabled, the accent greys and the face flattens; the socket around stays as it is.
  const TRgb accent = disabled ? Rgb(152, 157, 166) : b.Accent;
  const TRgb faceTop = disabled ? Rgb(208, 211, 217) : Mix(Rgb(222, 226, 235), accent, 0.1 * lit);
  const TRgb faceBottom =
      disabled ? Rgb(220, 223, 228) : Mix(Rgb(253, 253, 255), Lighten(accent, 0.6), 0.25 * lit);

  TLayer layer(size, size, density);
  layer.Flood([&](TVec p) {
    return TPaint{
        FromColor(panel.At(int((b.Well.Left + p.X) * density), int((b.Well.Top + p.Y) * density)))};
  });
  const TShape box = RoundRect(4.5, 4.5, 20.5, 20.5, 3.5);
  if (lit > 0) {
    layer.Glow(box, Lighten(accent, 0.4), 3.6, 0.75 * lit);
  } else {
    layer.Glow(Move(box, {0.5, 1}), Rgb(16, 20, 30), 2.2, disabled ? 0.2 : 0.45);
  }
  const TRgb border = disabled  ? Rgb(128, 133, 144)
                      : lit > 0 ? Darken(accent, 0.4)
                                : Mix(Rgb(52, 58, 72), accent, 0.3);
  layer.Fill(box, Solid(border));

  const TShape inner = Grow(box, -1);
  if (checked) {
    layer.Fill(inner, Vertical(5.5, Lighten(accent, 0.3 + 0.2 * lit), 19.5,
                               Darken(accent, disabled ? 0 : 0.18 - 0.1 * lit)));
    layer.Fill(Intersect(inner, RoundRect(0, 0, 25, 12.5, 0)), Solid(Rgb(255, 255, 255), 0.14));
    layer.Fill(Subtract(inner, Move(inner, {0, 1.2})), Solid(Rgb(255, 255, 255), 0.45));
  } else {
    layer.Fill(inner, Vertical(5.5, faceTop, 19.5, faceBottom));
    layer.Fill(Subtract(inner, Move(inner, {0, 1.4})),
               Solid(Rgb(20, 24, 34), disabled ? 0.08 : 0.2));
  }

  const TShape mark =
      Union(Capsule({8.2, 12.6}, {11.3, 15.8}, 1.4), Capsule({11.3, 15.8}, {17.0, 8.8}, 1.4));
  if (checked) {
    layer.Fill(Move(mark, {0, 0.8}), Solid(Darken(accent, 0.6), disabled ? 0.2 : 0.45));
    layer.Fill(mark, Solid(disabled ? Rgb(234, 236, 240) : Rgb(255, 255, 255)));
  } else if (hint > 0) {
    layer.Fill(mark, Solid(Darken(accent, 0.1), hint));
  }
  return layer;
}

TPictureAsset MakeStrip(const TCheckBox& b, const TPixels& panel, int density) {
  const int size = b.Well.Width * density;
  TPixels px(kFrames * size, size, clBlack);
  for (int f = 0; f < kFrames; ++f)
    px.Put(DrawFrame(b, panel, f, density), f * size, 0);
  return {AtDensity(b.Name, density), px, kFrames, std::nullopt, density};
}

}  // namespace

std::vector<TPictureAsset> MakeCheckStrips(const TPixels& panel, int density) {
  const TCheckBox boxes[] = {
      {"BtnAni6.bmp", kCheckWells[0], Rgb(40, 166, 96)},
      {"BtnAni4.bmp", kCheckWells[1], Rgb(48, 124, 222)},
      {"BtnAni5.bmp", kCheckWells[2], Rgb(234, 124, 36)},
  };
  std::vector<TPictureAsset> strips;
  for (const TCheckBox& b : boxes)
    strips.push_back(MakeStrip(b, panel, density));
  return strips;
}

}  // namespace assets
