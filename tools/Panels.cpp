// The panel backgrounds: a brushed metal plate with a raised bevel, screwed down, with a
// recessed well at each place where a button sits.

#include "Assets.h"

namespace assets {

const std::vector<TWell> kPushWells = {{2, 12, 40, 35}, {4, 56, 40, 35}, {4, 94, 40, 40}};
const std::vector<TWell> kCheckWells = {{16, 11, 25, 25}, {46, 11, 25, 25}, {76, 11, 25, 25}};

namespace {

const TRgb kPlateTop = Rgb(206, 211, 220), kPlateBottom = Rgb(166, 173, 186);
const TRgb kBevelLight = Rgb(247, 249, 252), kBevelDark = Rgb(84, 90, 102);

// Metal brushed along its width: each row a little lighter or darker, with a fine grain as fine
// as the layer's pixels.
void DrawPlate(TLayer& layer, uint32_t seed) {
  const int w = layer.Width(), h = layer.Height(), density = layer.Density();
  TRandom random(seed);
  std::vector<double> rows(h), grain(size_t(w) * h);
  for (double& r : rows)
    r = random.Next();
  for (double& g : grain)
    g = random.Next();
  layer.Flood([&](TVec p) {
    const int x = int(p.X * density), y = int(p.Y * density);
    const double shade = rows[y] * 2.4 + grain[size_t(y) * w + x] * 1.1;
    const TRgb c = Mix(kPlateTop, kPlateBottom, double(y) / (h - 1));
    return TPaint{{c.R + shade, c.G + shade, c.B + shade}};
  });
}

// Two pixels of raised bevel, lit from the top left; its corners' diagonals as fine as the
// layer's pixels.
void DrawBevel(TLayer& layer) {
  const int w = layer.Width(), h = layer.Height(), density = layer.Density();
  layer.Flood([&](TVec p) {
    const int x = int(p.X * density), y = int(p.Y * density);
    const int lit = x < y ? x : y, shaded = (w - 1 - x) < (h - 1 - y) ? w - 1 - x : h - 1 - y;
    const int depth = (lit < shaded ? lit : shaded) / density;
    if (depth > 1) return TPaint{{}, 0};
    const double strength = depth == 0 ? 1.0 : 0.45;
    if (lit < shaded) return TPaint{kBevelLight, strength};
    if (shaded < lit) return TPaint{kBevelDark, strength * 0.9};
    return TPaint{Mix(kBevelLight, kBevelDark, 0.5), strength};
  });
}

// A recess lit from the top left: its upper and left walls in shadow, its lower and right
// walls catching the light.
void DrawWell(TLayer& layer, const TWell& well, double radius) {
  const TShape shape =
      RoundRect(well.Left, well.Top, well.Left + well.Width, well.Top + well.Height, radius);
  layer.Fill(Subtract(Move(shape, {1, 1}), shape), Solid(kBevelLight, 0.8));
  layer.Fill(shape,
             Vertical(well.Top, Rgb(104, 111, 126), well.Top + well.Height, Rgb(134, 142, 157)));
  layer.Fill(Subtract(shape, Move(shape, {3, 3})), Solid(Rgb(20, 24, 34), 0.16));
  layer.Fill(Subtract(shape, Move(shape, {1.5, 1.5})), Solid(Rgb(20, 24, 34), 0.3));
  layer.Fill(Subtract(shape, Move(shape, {-1, -1})), Solid(Rgb(226, 231, 240), 0.35));
  layer.Fill(Outline(shape, 0.5), Solid(Rgb(58, 64, 77), 0.75));
}

void DrawScrew(TLayer& layer, TVec at, double radius) {
  layer.Fill(Circle(at + TVec{0.4, 0.6}, radius + 0.3), Solid(Rgb(30, 34, 44), 0.3));
  layer.Fill(Circle(at, radius), Radial(at - TVec{radius / 3, radius / 3}, radius * 1.4,
                                        Rgb(244, 246, 249), Rgb(118, 124, 137)));
  layer.Fill(Outline(Circle(at, radius), 0.35), Solid(Rgb(78, 84, 97), 0.8));
  layer.Fill(Capsule(Polar(at, radius * 0.7, 0.375), Polar(at, radius * 0.7, 0.875), 0.45),
             Solid(Rgb(70, 76, 89), 0.9));
}

TPictureAsset MakePanel(const char* name, int width, int height, uint32_t seed,
                        const std::vector<TWell>& wells, double wellRadius,
                        const std::vector<TVec>& screws, double screwRadius, int density) {
  TLayer layer(width, height, density);
  DrawPlate(layer, seed);
  for (const TWell& well : wells)
    DrawWell(layer, well, wellRadius);
  for (TVec at : screws)
    DrawScrew(layer, at, screwRadius);
  DrawBevel(layer);
  TPixels px(layer.Width(), layer.Height(), clBlack);
  px.Put(layer, 0, 0);
  return {AtDensity(name, density), px, 1, std::nullopt, density};
}

}  // namespace

TPictureAsset MakePushPanel(int density) {
  return MakePanel("PanelBmp1.bmp", 46, 141, 0x5EED0001u, kPushWells, 6.5,
                   {{9, 6}, {37, 6}, {9, 137.3}, {37, 137.3}}, 2.1, density);
}

TPictureAsset MakeCheckPanel(int density) {
  return MakePanel("PnlPrim.bmp", 115, 46, 0x5EED0002u, kCheckWells, 5, {{8, 23}, {108, 23}}, 2.6,
                   density);
}

}  // namespace assets
