// The three push-button strips: a metal key cap with a small picture window, sitting in its well
// on PanelBmp1. Frames: 0 disabled, 1 pressed, 2 highlighted, 3 normal, 4..9 the hover loop.
// The buttons are drawn transparently, so every edge is blended with the panel pixel it will
// cover and everything else is the exact key colour.

#include "Assets.h"

namespace assets {
namespace {

enum TLook { lkDisabled, lkPressed, lkHighlighted, lkNormal, lkHover };

// The picture window of the cap, in frame coordinates.
struct TFace {
  double Left, Top, Right, Bottom;
  TVec At(double x, double y) const { return {Left + x, Top + y}; }
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
};

struct TIconState {
  double Lit;    // 0 at rest, 1 glowing
  double Phase;  // of the hover loop, in turns
};

using TIconPainter = void (*)(TLayer&, const TFace&, const TIconState&);

struct TPushButton {
  const char* Name;
  int Height;
  TColor Key;
  TWell Well;
  TRgb Glow;
  TIconPainter Paint;
};

const TRgb kWhite = Rgb(255, 255, 255);

// A half plane: inside where the point is left of the line from a to b (on screen, y down).
TShape LeftOf(TVec a, TVec b) {
  const TVec d = b - a;
  const double len = Length(d);
  return [=](TVec p) { return ((p.X - a.X) * d.Y - (p.Y - a.Y) * d.X) / len; };
}

// Mountains and hills under a sky with the sun; hovering, the sun's rays turn and its glow
// breathes.
void PaintScene(TLayer& layer, const TFace& f, const TIconState& s) {
  const double horizon = f.Top + 15;
  const TRgb haze = Mix(Rgb(192, 218, 242), Rgb(255, 222, 170), 0.45 * s.Lit);
  layer.Flood(Vertical(f.Top, Mix(Rgb(70, 128, 206), Rgb(92, 150, 222), s.Lit), horizon, haze));

  const TVec sun = f.At(21, 6.5);
  const double r = 3.1;
  layer.Glow(Circle(sun, r), Rgb(255, 240, 170), 3 + 3.5 * s.Lit, 0.3 + 0.4 * s.Lit);
  for (int i = 0; i < 8; ++i) {
    const double a = (i + s.Phase) / 8;
    const double len = 1.2 + 1.3 * s.Lit;
    layer.Fill(Capsule(Polar(sun, r + 1.2, a), Polar(sun, r + 1.2 + len, a), 0.42),
               Solid(Rgb(255, 214, 90), 0.55 + 0.45 * s.Lit));
  }
  layer.Fill(Circle(sun, r),
             Radial(sun - TVec{0.9, 0.9}, r * 1.5, Rgb(255, 252, 222), Rgb(255, 190, 52)));

  const TShape range =
      Polygon({f.At(-2, 17), f.At(4, 10), f.At(7, 12.5), f.At(11.5, 4.6), f.At(17.5, 11.5),
               f.At(20.5, 9.5), f.At(30, 16.5), f.At(30, 30), f.At(-2, 30)});
  layer.Fill(range, Vertical(f.Top + 5, Rgb(136, 142, 190), f.Top + 17, Rgb(98, 106, 156)));
  // The slopes facing away from the sun, and the snow on the peaks.
  const TRgb shade = Rgb(56, 60, 108);
  layer.Fill(Intersect(range, LeftOf(f.At(11.5, 4.6), f.At(9.5, 17))), Solid(shade, 0.3));
  layer.Fill(Intersect(range, LeftOf(f.At(4, 10), f.At(2.5, 17))), Solid(shade, 0.3));
  layer.Fill(Intersect(range, LeftOf(f.At(20.5, 9.5), f.At(19.5, 17))), Solid(shade, 0.3));
  const TShape snow =
      Union(Polygon({f.At(11.5, 4.6), f.At(14.4, 7.8), f.At(13.3, 7.4), f.At(12.4, 8.6),
                     f.At(11.4, 7.6), f.At(10.5, 8.3), f.At(9.7, 7.7)}),
            Polygon({f.At(4, 10), f.At(5.9, 11.6), f.At(4.9, 11.3), f.At(4.1, 12.1),
                     f.At(3.2, 11.4), f.At(2.7, 11.5)}));
  layer.Fill(snow, Solid(Rgb(250, 252, 255)));
  layer.Fill(Intersect(snow, LeftOf(f.At(11.5, 4.6), f.At(9.5, 17))), Solid(Rgb(196, 206, 236)));

  const auto hill = [&](double base, double amplitude, double wave, double shift) -> TShape {
    return [=](TVec p) {
      return f.Top + base + amplitude * SinTurns((p.X - f.Left) / wave + shift) - p.Y;
    };
  };
  layer.Fill(hill(15.5, 1.2, 26, 0.15),
             Vertical(f.Top + 14, Rgb(132, 196, 96), f.Top + 22, Rgb(76, 146, 70)));
  layer.Fill(hill(18.6, 1.3, 20, 0.6),
             Vertical(f.Top + 17, Rgb(96, 170, 78), f.Top + 22, Rgb(48, 116, 58)));
  // A fir on the near hill.
  layer.Fill(Polygon({f.At(6, 11.2), f.At(8.4, 17.4), f.At(3.6, 17.4)}), Solid(Rgb(34, 94, 62)));
  layer.Fill(Capsule(f.At(6, 17), f.At(6, 18.6), 0.5), Solid(Rgb(92, 64, 44)));
}

// A light bulb on a night-blue window; lit, it glows and sends out rays that pulse.
void PaintLight(TLayer& layer, const TFace& f, const TIconState& s) {
  layer.Flood(Vertical(f.Top, Rgb(30, 36, 72), f.Bottom, Rgb(56, 66, 116)));
  const double cx = f.Width() / 2;
  const TVec c = f.At(cx, 8.8);
  const double r = 5.3;
  layer.Glow(Circle(c, 1), Mix(Rgb(255, 214, 110), Rgb(255, 236, 160), s.Lit), 9 + 3 * s.Lit,
             0.6 * s.Lit);
  for (int k = 0; k <= 4; ++k) {
    const double a = 0.5 + k / 8.0;
    const double len = s.Lit * (1.6 + 0.9 * CosTurns(s.Phase + (k % 2) * 0.5));
    if (len > 0.05)
      layer.Fill(Capsule(Polar(c, r + 1.4, a), Polar(c, r + 1.4 + len, a), 0.45),
                 Solid(Rgb(255, 232, 130), 0.9 * s.Lit));
  }

  const TShape glass = Union(Circle(c, r), Polygon({f.At(cx - 3.4, 11.9), f.At(cx + 3.4, 11.9),
                                                    f.At(cx + 2.4, 15.6), f.At(cx - 2.4, 15.6)}));
  const TRgb glassInner = Mix(Rgb(206, 214, 232), Rgb(255, 252, 226), s.Lit);
  const TRgb glassOuter = Mix(Rgb(128, 140, 172), Rgb(255, 196, 66), s.Lit);
  layer.Fill(glass, Radial(c - TVec{1.6, 1.6}, r * 1.7, glassInner, glassOuter, 0.9));
  layer.Fill(Outline(glass, 0.3), Solid(Mix(Rgb(150, 160, 196), Rgb(255, 210, 110), s.Lit), 0.7));

  const TRgb wire = Mix(Rgb(84, 84, 96), Rgb(255, 255, 238), s.Lit);
  const TShape coil = Union(Union(Capsule(f.At(cx - 1.6, 9.6), f.At(cx - 0.8, 8.4), 0.32),
                                  Capsule(f.At(cx - 0.8, 8.4), f.At(cx, 9.6), 0.32)),
                            Union(Capsule(f.At(cx, 9.6), f.At(cx + 0.8, 8.4), 0.32),
                                  Capsule(f.At(cx + 0.8, 8.4), f.At(cx + 1.6, 9.6), 0.32)));
  layer.Fill(Capsule(f.At(cx - 1.6, 9.6), f.At(cx - 1.1, 15.4), 0.25), Solid(Rgb(96, 96, 110)));
  layer.Fill(Capsule(f.At(cx + 1.6, 9.6), f.At(cx + 1.1, 15.4), 0.25), Solid(Rgb(96, 96, 110)));
  layer.Glow(coil, Rgb(255, 250, 210), 2, 0.7 * s.Lit);
  layer.Fill(coil, Solid(wire));
  layer.Fill(Circle(c - TVec{2.4, 2.3}, 1.2), Solid(kWhite, 0.75 - 0.3 * s.Lit));

  layer.Fill(RoundRect(f.Left + cx - 2.8, f.Top + 15.4, f.Left + cx + 2.8, f.Top + 19.6, 0.8),
             Vertical(f.Top + 15.4, Rgb(222, 226, 232), f.Top + 19.6, Rgb(124, 130, 142)));
  for (double y : {16.7, 18.2})
    layer.Fill(Capsule(f.At(cx - 2.7, y + 0.3), f.At(cx + 2.7, y - 0.3), 0.3),
               Solid(Rgb(96, 102, 116), 0.8));
  layer.Fill(RoundRect(f.Left + cx - 1.5, f.Top + 19.3, f.Left + cx + 1.5, f.Top + 20.8, 0.6),
             Solid(Rgb(46, 48, 58)));
}

// A film reel before a red curtain with film running off it; hovering, the reel turns and the
// film moves on, and the play sign lights up.
void PaintReel(TLayer& layer, const TFace& f, const TIconState& s) {
  layer.Flood([&](TVec p) {
    const double fold = 0.5 + 0.5 * CosTurns((p.X - f.Left) / 4.5);
    const TRgb c = Mix(Rgb(168, 40, 56), Rgb(96, 18, 34), Clamp((p.Y - f.Top) / f.Height(), 0, 1));
    return TPaint{Darken(Lighten(c, 0.12 * s.Lit), 0.28 * fold)};
  });

  // The film, its sprocket holes and frames moving right by one frame over the loop.
  const double filmTop = f.Top + 19.5, filmBottom = f.Top + 26.5;
  layer.Fill(RoundRect(f.Left + 8, filmTop, f.Right + 4, filmBottom, 0.5), Solid(Rgb(40, 34, 40)));
  const double shift = 7 * s.Phase;
  for (int i = -1; i < 6; ++i) {
    const double x = f.Left + 8 + i * 7 + shift;
    layer.Fill(RoundRect(x + 1.2, filmTop + 2.1, x + 5.2, filmBottom - 2.1, 0.4),
               Solid(Mix(Rgb(164, 202, 236), Rgb(214, 236, 255), s.Lit)));
    for (double hx : {x + 0.6, x + 4.1})
      for (double hy : {filmTop + 0.6, filmBottom - 1.6})
        layer.Fill(RoundRect(hx, hy, hx + 1.5, hy + 1.0, 0.3), Solid(Rgb(236, 230, 214)));
  }

  const TVec c = f.At(11, 10.5);
  const double r = 9.4;
  layer.Fill(Circle(c + TVec{0.7, 1.0}, r), Solid(Rgb(30, 8, 16), 0.45));
  TShape holes = Circle(Polar(c, 5.4, s.Phase / 5 - 0.25), 2.3);
  for (int k = 1; k < 5; ++k)
    holes = Union(holes, Circle(Polar(c, 5.4, (k + s.Phase) / 5 - 0.25), 2.3));
  const TShape disc = Subtract(Circle(c, r), holes);
  layer.Fill(disc, Radial(c - TVec{3.5, 3.5}, r * 1.7, Rgb(244, 246, 250), Rgb(132, 138, 154)));
  layer.Fill(Intersect(Outline(holes, 0.35), Circle(c, r)), Solid(Rgb(80, 84, 98), 0.7));
  layer.Fill(Outline(Circle(c, r - 1.6), 0.3), Solid(Rgb(160, 166, 180), 0.8));
  layer.Fill(Outline(Circle(c, r - 0.3), 0.4), Solid(Rgb(78, 82, 96), 0.9));
  layer.Fill(Circle(c, 2.0), Radial(c - TVec{0.7, 0.7}, 2.6, Rgb(200, 204, 214), Rgb(70, 74, 88)));
  layer.Fill(Circle(c, 0.8), Solid(Rgb(36, 38, 46)));

  const TShape play = Polygon({f.At(21.2, 3.2), f.At(27.2, 6.9), f.At(21.2, 10.6)});
  layer.Glow(play, Rgb(255, 236, 170), 2.5, 0.6 * s.Lit);
  layer.Fill(play, Solid(Mix(Rgb(236, 214, 200), Rgb(255, 250, 220), s.Lit), 0.55 + 0.45 * s.Lit));
}

// One frame of a button as a layer of its own, coverage and all.
TLayer DrawFrame(const TPushButton& b, TLook look, double phase, int density) {
  const int w = b.Well.Width, h = b.Height;
  const double shift = look == lkPressed ? 1 : 0;
  const double left = 2 + shift, top = 2 + shift, right = w - 2 + shift, bottom = h - 3 + shift;
  // The pressed look is also the one a down button of a group keeps: its picture stays lit.
  const double lit = look == lkHover         ? 0.78 + 0.22 * CosTurns(phase)
                     : look == lkHighlighted ? 0.9
                     : look == lkPressed     ? 1
                                             : 0;
  TLayer layer(w, h, density);
  const TShape cap = RoundRect(left, top, right, bottom, 6);
  if (look != lkPressed)
    layer.Glow(Move(cap, {0.6, 1.2}), Rgb(14, 18, 28), 2.2, look == lkDisabled ? 0.2 : 0.45);
  if (look == lkHover || look == lkHighlighted) layer.Glow(cap, b.Glow, 3, 0.8 * lit);

  layer.Fill(cap, Solid(Rgb(56, 62, 76)));
  const TShape body = Grow(cap, -1);
  const TRgb capTop =
      look == lkPressed ? Rgb(170, 177, 191) : Lighten(Rgb(238, 241, 247), 0.3 * lit);
  const TRgb capBottom = look == lkPressed ? Rgb(204, 209, 219) : Rgb(168, 176, 191);
  layer.Fill(body, Vertical(top, capTop, bottom, capBottom));
  layer.Fill(Subtract(body, Move(body, {0, 1.2})), Solid(kWhite, look == lkPressed ? 0.2 : 0.8));
  layer.Fill(Subtract(body, Move(body, {0, -1.2})), Solid(Rgb(40, 46, 60), 0.25));

  layer.Fill(RoundRect(left + 3, top + 3, right - 3, bottom - 3, 3.5), Solid(Rgb(50, 56, 70)));
  const TFace face{left + 4, top + 4, right - 4, bottom - 4};
  const TShape window = RoundRect(face.Left, face.Top, face.Right, face.Bottom, 2.5);
  layer.SetClip(window);
  b.Paint(layer, face, {lit, phase});
  const double middle = (face.Top + face.Bottom) / 2;
  layer.Flood([&](TVec p) {
    return TPaint{kWhite, 0.16 * Clamp((middle - p.Y) / (middle - face.Top), 0, 1)};
  });
  if (look == lkPressed)
    layer.Fill(Subtract(window, Move(window, {1.5, 1.5})), Solid(Rgb(10, 12, 20), 0.4));
  layer.ClearClip();

  if (look == lkPressed) layer.Recolor([](TRgb c) { return Darken(c, 0.1); });
  if (look == lkDisabled)
    layer.Recolor([](TRgb c) { return Mix(Desaturate(c, 0.92), Rgb(176, 180, 188), 0.5); });
  return layer;
}

// Coverage below this is left out; the panel shows there anyway.
constexpr double kCut = 0.04;

// A pixel that came out close to the key colour, moved straight away from it until it no longer
// looks like it. Finer edges meet more colours than coarse ones, and one may land there.
TColor AwayFromKey(TColor c, TColor key) {
  if (c == key || !NearKey(c, key)) return c;
  const TRgb from = FromColor(key), to = FromColor(c);
  const TRgb off{to.R - from.R, to.G - from.G, to.B - from.B};
  TColor moved = c;
  for (double grow = 1.1; NearKey(moved, key) && grow < 64; grow += 0.1)
    moved = ToColor({Clamp(from.R + off.R * grow, 0, 255), Clamp(from.G + off.G * grow, 0, 255),
                     Clamp(from.B + off.B * grow, 0, 255)});
  return moved;
}

// panel is drawn at the same density as the strip.
TPictureAsset MakeStrip(const TPushButton& b, const TPixels& panel, int density) {
  constexpr int kFrames = 10;
  const int w = b.Well.Width * density, h = b.Height * density;
  const int left = b.Well.Left * density, top = b.Well.Top * density;
  TPixels px(kFrames * w, h, b.Key);
  for (int f = 0; f < kFrames; ++f) {
    const TLook look = f < 4 ? TLook(f) : lkHover;
    const TLayer layer = DrawFrame(b, look, f < 4 ? 0 : (f - 4) / 6.0, density);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const TLayer::TPixel& p = layer.At(x, y);
        if (p.A < kCut) continue;
        const TRgb under = FromColor(panel.At(left + x, top + y));
        px.Set(f * w + x, y,
               AwayFromKey(ToColor({p.R + under.R * (1 - p.A), p.G + under.G * (1 - p.A),
                                    p.B + under.B * (1 - p.A)}),
                           b.Key));
      }
    }
  }
  return {AtDensity(b.Name, density), px, kFrames, b.Key, density};
}

}  // namespace

bool NearKey(TColor c, TColor key) {
  const auto d = [](int a, int b) { return a > b ? a - b : b - a; };
  return d(GetRValue(c), GetRValue(key)) + d(GetGValue(c), GetGValue(key)) +
             d(GetBValue(c), GetBValue(key)) <
         48;
}

std::vector<TPictureAsset> MakePushStrips(const TPixels& panel, int density) {
  const TPushButton buttons[] = {
      {"BtnAni1.bmp", 35, RGB(0, 0, 255), kPushWells[0], Rgb(160, 214, 255), PaintScene},
      {"BtnAni2.bmp", 35, RGB(0x6A, 0x51, 0x1B), kPushWells[1], Rgb(255, 226, 120), PaintLight},
      {"BtnAni3.bmp", 40, RGB(0x89, 0x72, 0x3C), kPushWells[2], Rgb(255, 160, 150), PaintReel},
  };
  std::vector<TPictureAsset> strips;
  for (const TPushButton& b : buttons)
    strips.push_back(MakeStrip(b, panel, density));
  return strips;
}

}  // namespace assets
