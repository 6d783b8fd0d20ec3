#include <BitmapControls/Canvas.h>

#include <SDL_surface.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <BitmapControls/Graphic.h>

namespace bc {

void TFont::Assign(const TPersistent* Source) {
  if (const auto* f = dynamic_cast<const TFont*>(Source)) {
    *this = *f;
    return;
  }
  TPersistent::Assign(Source);
}

void TCanvas::Bind(TSurface* surface, TPoint origin, const TRect& clip) {
  FSurface = surface && !surface->Empty() ? surface : nullptr;
  FOrigin = origin;
  FScale = FSurface ? FSurface->Scale() : TDeviceScale{};
  FClip = FSurface ? FScale.ToDevice(clip).Intersection(FSurface->BoundsRect()) : TRect{};
  FClipLogical =
      FSurface ? clip.Intersection(FScale.CoverToLogical(FSurface->BoundsRect())) : TRect{};
}

namespace {

// s over d by s's alpha, each channel rounded; the result's alpha is what the two cover
// together. Two channels at a time: each product is below 2^16. Without a branch, an alpha of
// 0 or 255 comes out exact all the same, and a row of varied alphas runs at one speed.
inline uint32_t Over(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  const uint32_t na = 255 - a;
  uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * na + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t ga = (((s >> 8) & 0xFFu) | 0xFF0000u) * a + ((d >> 8) & 0xFF00FFu) * na + 0x800080u;
  ga = ((ga + ((ga >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  return rb | (ga << 8);
}

// Over for a run of n pixels in a row, the same sums in 16-bit lanes (no sum exceeds 16 bits),
// two pixels a round: a plain x86-64 build multiplies eight such lanes at once, not 32-bit ones.
void OverRun(const uint32_t* in, uint32_t* out, int n) {
  using TBytes = uint8_t __attribute__((vector_size(8)));
  using TLanes = uint16_t __attribute__((vector_size(16)));
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    TBytes sb, db;
    std::memcpy(&sb, in + i, 8);
    std::memcpy(&db, out + i, 8);
    const auto s = __builtin_convertvector(sb, TLanes);
    const auto d = __builtin_convertvector(db, TLanes);
    const TLanes a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    // The source's own alpha lane counts as fully covering.
    const TLanes cover =
        (s & TLanes{255, 255, 255, 0, 255, 255, 255, 0}) | TLanes{0, 0, 0, 255, 0, 0, 0, 255};
    TLanes x = cover * a + d * (255 - a) + 128;
    x = (x + (x >> 8)) >> 8;
    const TBytes result = __builtin_convertvector(x, TBytes);
    std::memcpy(out + i, &result, 8);
  }
  if (i < n) out[i] = Over(in[i], out[i]);
}

// Nearest-pixel scaling of the visible part of d, each pixel sampled at its centre against the
// whole of d, so that a clipped paint gives the same pixels as a full one. Source pixels outside
// the source surface are not read; their destination pixels stay as they were. With blend, each
// pixel is laid over the one it lands on by its alpha.
void StretchNearest(const TSurface& src, const TRect& s, TSurface& dst, const TRect& d,
                    const TRect& visible, bool keyed, uint32_t key, bool blend) {
  const int64_t sw = s.Width(), sh = s.Height(), dw = d.Width(), dh = d.Height();
  const int64_t srcWidth = src.Width(), srcHeight = src.Height();
  const auto* srcPixels = reinterpret_cast<const uint8_t*>(src.Row(0));
  auto* dstPixels = reinterpret_cast<uint8_t*>(dst.Row(0));
  const ptrdiff_t srcPitch = src.Pitch(), dstPitch = dst.Pitch();
  // Every row uses the same columns: they are worked out once for a run of columns, then the
  // rows are copied through them.
  constexpr int kRun = 256;
  int32_t column[kRun];
  for (int x0 = visible.Left; x0 < visible.Right; x0 += kRun) {
    const int n = std::min(kRun, visible.Right - x0);
    bool allInside = true;
    for (int i = 0; i < n; ++i) {
      const int64_t sx = s.Left + ((int64_t{x0 + i - d.Left} * 2 + 1) * sw) / (2 * dw);
      const bool inside = sx >= 0 && sx < srcWidth;
      column[i] = inside ? static_cast<int32_t>(sx) : -1;
      allInside = allInside && inside;
    }
    // Unscaled, the columns are a run of the source row.
    const bool run = allInside && column[n - 1] - column[0] == n - 1;
    for (int y = visible.Top; y < visible.Bottom; ++y) {
      const int64_t sy = s.Top + ((int64_t{y - d.Top} * 2 + 1) * sh) / (2 * dh);
      if (sy < 0 || sy >= srcHeight) continue;
      const auto* in = reinterpret_cast<const uint32_t*>(srcPixels + sy * srcPitch);
      auto* out = reinterpret_cast<uint32_t*>(dstPixels + y * dstPitch) + x0;
      if (!keyed && allInside) {
        if (blend && run)
          OverRun(in + column[0], out, n);
        else if (blend)
          for (int i = 0; i < n; ++i)
            out[i] = Over(in[column[i]], out[i]);
        else
          for (int i = 0; i < n; ++i)
            out[i] = in[column[i]];
        continue;
      }
      for (int i = 0; i < n; ++i) {
        if (column[i] < 0) continue;
        const uint32_t p = in[column[i]];
        if (keyed && (p & 0xFFFFFFu) == key) continue;
        out[i] = blend ? Over(p, out[i]) : p;
      }
    }
  }
}

// A channel's product with an alpha, divided by 255 and rounded.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Between a and b by f / 256, all four channels at once, two to a word: each channel's product
// stays below 2^16.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const uint32_t ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// The colour times its alpha: mixing such colours lets a clear pixel give no colour of its own.
inline uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  return (a << 24) | (Div255(((p >> 16) & 0xFFu) * a) << 16) |
         (Div255(((p >> 8) & 0xFFu) * a) << 8) | Div255((p & 0xFFu) * a);
}

// A premultiplied colour made opaque again: its channels over its alpha, which is not 0.
inline uint32_t Unpremultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  const auto channel = [&](int shift) {
    return std::min<uint32_t>((((p >> shift) & 0xFFu) * 255 + a / 2) / a, 255) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// A premultiplied s over d, two channels at a time as in Over.
inline uint32_t OverPremultiplied(uint32_t s, uint32_t d) {
  const uint32_t na = 255 - (s >> 24);
  uint32_t rb = (d & 0xFF00FFu) * na + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t ag = ((d >> 8) & 0xFF00FFu) * na + 0x800080u;
  ag = ((ag + ((ag >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  // A premultiplied channel is at most its alpha, so no sum passes 255.
  return s + (rb | (ag << 8));
}

// Where a destination pixel's centre falls between two source pixels along one axis: the two
// (the far one a copy of the near one at the edge) and the far one's weight out of 256. lo and
// hi are the first and last source pixel that may be read.
struct TSpan {
  int32_t Near = -1, Far = -1;
  uint32_t Weight = 0;
};
inline TSpan SpanOf(int64_t i, int64_t from, int64_t fromLength, int64_t toLength, int64_t lo,
                    int64_t hi) {
  // The centre of destination pixel i, in 1/256 source pixels, less half a pixel: the left
  // neighbour's own centre.
  const int64_t at = from * 256 + ((2 * i + 1) * fromLength * 256) / (2 * toLength) - 128;
  TSpan s;
  if (at <= lo * 256) {
    s.Near = s.Far = static_cast<int32_t>(lo);
    return s;
  }
  const int64_t near = at >> 8;
  if (near >= hi) {
    s.Near = s.Far = static_cast<int32_t>(hi);
    return s;
  }
  s.Near = static_cast<int32_t>(near);
  s.Far = static_cast<int32_t>(near + 1);
  s.Weight = static_cast<uint32_t>(at & 0xFF);
  return s;
}

// Smooth scaling by a fractional factor: each destination pixel mixes the four source pixels
// around its centre, taken back into s. Only s's own pixels are read, the edge ones standing in
// for what lies beyond, so that a frame of a strip never shows a column of the next one. As in
// StretchNearest, a pixel whose centre falls outside the source surface stays as it was, and a
// clipped paint gives the pixels of a full one. The key's pixels are holes: a pixel mostly over
// holes stays as it was, the others take the colour of the rest. With blend the alpha is
// honoured: pixels are mixed premultiplied and laid over what is there, so that a clear pixel
// lends no colour of its own.
void StretchSmooth(const TSurface& src, const TRect& s, TSurface& dst, const TRect& d,
                   const TRect& visible, bool keyed, uint32_t key, bool blend) {
  const int64_t sw = s.Width(), sh = s.Height(), dw = d.Width(), dh = d.Height();
  const TRect readable = s.Intersection(src.BoundsRect());
  if (readable.IsEmpty()) return;
  const auto* srcPixels = reinterpret_cast<const uint8_t*>(src.Row(0));
  auto* dstPixels = reinterpret_cast<uint8_t*>(dst.Row(0));
  const ptrdiff_t srcPitch = src.Pitch(), dstPitch = dst.Pitch();
  const auto inside = [](int64_t i, int64_t from, int64_t fromLength, int64_t toLength, int64_t lo,
                         int64_t hi) {
    const int64_t centre = from + ((2 * i + 1) * fromLength) / (2 * toLength);
    return centre >= lo && centre < hi;
  };
  constexpr int kRun = 256;
  TSpan column[kRun];
  bool shows[kRun];
  for (int x0 = visible.Left; x0 < visible.Right; x0 += kRun) {
    const int n = std::min(kRun, visible.Right - x0);
    bool allShow = true;
    for (int i = 0; i < n; ++i) {
      const int64_t at = x0 + i - d.Left;
      shows[i] = inside(at, s.Left, sw, dw, 0, src.Width());
      allShow = allShow && shows[i];
      column[i] = SpanOf(at, s.Left, sw, dw, readable.Left, readable.Right - 1);
    }
    for (int y = visible.Top; y < visible.Bottom; ++y) {
      const int64_t at = y - d.Top;
      if (!inside(at, s.Top, sh, dh, 0, src.Height())) continue;
      const TSpan row = SpanOf(at, s.Top, sh, dh, readable.Top, readable.Bottom - 1);
      const auto* top = reinterpret_cast<const uint32_t*>(srcPixels + row.Near * srcPitch);
      const auto* bottom = reinterpret_cast<const uint32_t*>(srcPixels + row.Far * srcPitch);
      auto* out = reinterpret_cast<uint32_t*>(dstPixels + y * dstPitch) + x0;
      const auto mix = [&](const TSpan& c) {
        return Lerp(Lerp(top[c.Near], top[c.Far], c.Weight),
                    Lerp(bottom[c.Near], bottom[c.Far], c.Weight), row.Weight);
      };
      if (!keyed && !blend && allShow) {
        for (int i = 0; i < n; ++i)
          out[i] = mix(column[i]);
        continue;
      }
      for (int i = 0; i < n; ++i) {
        if (!shows[i]) continue;
        const TSpan& c = column[i];
        if (blend) {
          // Mixed premultiplied: a clear pixel lends no colour of its own.
          const auto pm = [&](uint32_t p) {
            return keyed && (p & 0xFFFFFFu) == key ? 0u : Premultiply(p);
          };
          const uint32_t p =
              Lerp(Lerp(pm(top[c.Near]), pm(top[c.Far]), c.Weight),
                   Lerp(pm(bottom[c.Near]), pm(bottom[c.Far]), c.Weight), row.Weight);
          out[i] = OverPremultiplied(p, out[i]);
          continue;
        }
        if (!keyed) {
          out[i] = mix(c);
          continue;
        }
        // Keyed: opaque pixels and holes. Inside the picture none of the four is a hole.
        const uint32_t a = top[c.Near], b = top[c.Far], e = bottom[c.Near], f = bottom[c.Far];
        const int holes = ((a & 0xFFFFFFu) == key) + ((b & 0xFFFFFFu) == key) +
                          ((e & 0xFFFFFFu) == key) + ((f & 0xFFFFFFu) == key);
        if (holes == 0) {
          out[i] = mix(c);
          continue;
        }
        if (holes == 4) continue;
        const auto opaque = [key](uint32_t p) {
          return (p & 0xFFFFFFu) == key ? 0u : (p | 0xFF000000u);
        };
        const uint32_t p = Lerp(Lerp(opaque(a), opaque(b), c.Weight),
                                Lerp(opaque(e), opaque(f), c.Weight), row.Weight);
        // As with hit testing, a pixel less than half covered is not the picture's; the rest
        // take the colour of what covers them, so the key's colour never tints an edge.
        if (const uint32_t cover = p >> 24; cover >= 128) out[i] = Unpremultiply(p);
      }
    }
  }
}

// At scale 1 always by nearest pixels; on a scaled surface a whole multiple shows each pixel as
// a block, and any other size (a fractional scale, a variant of another density) is filtered.
void Stretch(const TSurface& src, const TRect& s, TSurface& dst, const TRect& d,
             const TRect& visible, bool keyed, uint32_t key, bool blend,
             const TDeviceScale& scale) {
  if (!scale.Unit() && (d.Width() % s.Width() != 0 || d.Height() % s.Height() != 0))
    StretchSmooth(src, s, dst, d, visible, keyed, key, blend);
  else
    StretchNearest(src, s, dst, d, visible, keyed, key, blend);
}

// An unscaled copy between two surfaces of our format, leaving out the pixels of the key when
// keyed. SDL's own copy writes past the cache, which makes small blits slow and a read of the
// copy slower still, and its keyed blit prepares its blit map again whenever the key changes.
// The source is cut to its surface with the destination moved along, then the destination to
// the clip, as SDL_BlitSurface does.
// Four pixels side by side, worked on as one value (GCC's and clang's vector extension).
using TFourPixels = uint32_t __attribute__((vector_size(16)));

void CopyPixels(const TSurface& src, const TRect& srcRect, TSurface& dst, TPoint at,
                const TRect& clip, bool keyed, uint32_t key) {
  const TRect from = srcRect.Intersection(src.BoundsRect());
  const TRect to = Bounds(at.X + from.Left - srcRect.Left, at.Y + from.Top - srcRect.Top,
                          from.Width(), from.Height())
                       .Intersection(clip);
  if (from.IsEmpty() || to.IsEmpty()) return;
  const int dx = srcRect.Left - at.X, dy = srcRect.Top - at.Y;
  const int width = to.Width();
  const size_t bytes = static_cast<size_t>(width) * 4;
  // Within one surface, rows moving down are copied from the bottom up.
  const bool upwards = &src == &dst && dy < 0;
  const int first = upwards ? to.Bottom - 1 : to.Top;
  const ptrdiff_t inStep = upwards ? -ptrdiff_t{src.Pitch()} : src.Pitch();
  const ptrdiff_t outStep = upwards ? -ptrdiff_t{dst.Pitch()} : dst.Pitch();
  const auto* in = reinterpret_cast<const uint8_t*>(src.Row(first + dy) + to.Left + dx);
  auto* out = reinterpret_cast<uint8_t*>(dst.Row(first) + to.Left);
  for (int n = to.Height(); n > 0; --n, in += inStep, out += outStep) {
    if (!keyed) {
      std::memmove(out, in, bytes);
      continue;
    }
    // Without a branch, eight and then four pixels at a time: the key's pixels come in no order a
    // branch could predict, and the compiler does not vectorise the loop by itself at -O2.
    const auto put = [key](const uint8_t* from, uint8_t* to) {
      TFourPixels pixels, under;
      std::memcpy(&pixels, from, sizeof pixels);
      std::memcpy(&under, to, sizeof under);
      const auto left = reinterpret_cast<TFourPixels>((pixels & 0xFFFFFFu) == key);
      under = ((under ^ pixels) & left) ^ pixels;
      std::memcpy(to, &under, sizeof under);
    };
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      put(in + x * 4, out + x * 4);
      put(in + x * 4 + 16, out + x * 4 + 16);
    }
    if (x + 4 <= width) {
      put(in + x * 4, out + x * 4);
      x += 4;
    }
    for (; x < width; ++x) {
      uint32_t from, into;
      std::memcpy(&from, in + x * 4, 4);
      std::memcpy(&into, out + x * 4, 4);
      into = (from & 0xFFFFFFu) != key ? from : into;
      std::memcpy(out + x * 4, &into, 4);
    }
  }
}

}  // namespace

void TCanvas::BlitFrom(const TSurface& source, const TRect& srcRect, const TRect& dest,
                       TColor colorKey, bool blend) {
  if (!FSurface || source.Empty() || srcRect.IsEmpty() || dest.IsEmpty() || FClip.IsEmpty()) return;
  // The surface bound may have been replaced by a smaller one since.
  const TRect clip = FClip.Intersection(FSurface->BoundsRect());
  const TRect target = ToSurface(dest);
  const bool keyed = colorKey != clNone;
  const uint32_t key = TSurface::MapColor(colorKey & 0xFFFFFF) & 0xFFFFFFu;
  const bool scaled = srcRect.Width() != target.Width() || srcRect.Height() != target.Height();
  // Blending at the same size is scaling by one: every column maps to itself.
  if (scaled || blend) {
    // SDL clips a scaled destination by cutting the source rectangle to whole pixels and
    // scaling that part again, so a partial repaint would not match a full one.
    const TRect visible = target.Intersection(clip);
    if (visible.IsEmpty()) return;
    Stretch(source, srcRect, *FSurface, target, visible, keyed, key, blend, FScale);
    Changed();
    return;
  }
  if (!keyed || &source != FSurface) {
    CopyPixels(source, srcRect, *FSurface, {target.Left, target.Top}, clip, keyed, key);
    Changed();
    return;
  }
  // A keyed copy within one surface, where the rows overlap: SDL's blit.
  SDL_Surface* native = FSurface->Native<SDL_Surface>();
  if (!native) return;
  SDL_Rect s{srcRect.Left, srcRect.Top, srcRect.Width(), srcRect.Height()};
  SDL_Rect d{target.Left, target.Top, target.Width(), target.Height()};
  SDL_Rect sdlClip{clip.Left, clip.Top, clip.Width(), clip.Height()};
  SDL_SetClipRect(native, &sdlClip);
  SDL_SetColorKey(native, SDL_TRUE, TSurface::MapColor(colorKey & 0xFFFFFF));
  // SDL clips the source rectangle to the source surface and moves the destination with it,
  // so nothing outside the source is read.
  SDL_BlitSurface(native, &s, native, &d);
  SDL_SetColorKey(native, SDL_FALSE, 0);
  SDL_SetClipRect(native, nullptr);
  Changed();
}

TSurface ScaledPixels(const TSurface& src, const TRect& srcRect, int w, int h,
                      const TDeviceScale& scale, TColor fill, TColor key) {
  TSurface out = TSurface::Create(w, h, fill);
  if (out.Empty() || src.Empty() || srcRect.IsEmpty()) return out;
  const TRect all = Rect(0, 0, w, h);
  const bool keyed = key != clNone;
  const uint32_t k = TSurface::MapColor(key & 0xFFFFFF) & 0xFFFFFFu;
  Stretch(src, srcRect, out, all, all, keyed, k, false, scale);
  return out;
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  CopyRect(dest, source, sourceRect, false);
}

void TCanvas::BlendRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  CopyRect(dest, source, sourceRect, true);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect, bool blend) {
  if (!source.FSurface) return;
  // The source rectangle is in the source canvas's coordinates, limited to its clip.
  const TRect inSurface = source.ToSurface(sourceRect);
  const TRect readable = inSurface.Intersection(source.FClip);
  if (readable.IsEmpty() || dest.IsEmpty()) return;
  if (readable == inSurface) {
    BlitFrom(*source.FSurface, inSurface, dest, clNone, blend);
    return;
  }
  // Scale the destination with the part of the source that may be read.
  const double sx = static_cast<double>(dest.Width()) / inSurface.Width();
  const double sy = static_cast<double>(dest.Height()) / inSurface.Height();
  const TRect part{dest.Left + static_cast<int>((readable.Left - inSurface.Left) * sx),
                   dest.Top + static_cast<int>((readable.Top - inSurface.Top) * sy),
                   dest.Left + static_cast<int>((readable.Right - inSurface.Left) * sx),
                   dest.Top + static_cast<int>((readable.Bottom - inSurface.Top) * sy)};
  BlitFrom(*source.FSurface, readable, part, clNone, blend);
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  graphic->Draw(*this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  graphic->Draw(*this, rect);
}

TColor TCanvas::Pixels(int x, int y) const {
  // What shows at the middle of the logical pixel.
  const TPoint p = FScale.PixelToDevice({x + FOrigin.X, y + FOrigin.Y});
  if (!FClip.Contains(p)) return CLR_INVALID;
  return FSurface->Pixel(p.X, p.Y);
}

void TCanvas::PutPixel(int x, int y, TColor color) {
  if (!FScale.Unit()) {
    FillSurfaceRect(Bounds(x, y, 1, 1), color);
    return;
  }
  const TPoint p{x + FOrigin.X, y + FOrigin.Y};
  if (FClip.Contains(p)) FSurface->SetPixel(p.X, p.Y, color);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (!FSurface) return;
  // Only a pixel inside the clip is a change.
  if (!FClip.Contains(FScale.PixelToDevice({x + FOrigin.X, y + FOrigin.Y}))) return;
  PutPixel(x, y, color);
  Changed();
}

void TCanvas::FillSurfaceRect(const TRect& canvasRect, TColor color) {
  const TRect r = ToSurface(canvasRect).Intersection(FClip);
  if (!FSurface || r.IsEmpty()) return;
  FSurface->Fill(r, color);
}

void TCanvas::FillRect(const TRect& r) {
  if (Brush.Style == bsClear) return;
  FillSurfaceRect(r, Brush.Color);
  Changed();
}

void TCanvas::Line(int x1, int y1, int x2, int y2) {
  if (DrawLine(x1, y1, x2, y2)) Changed();
}

bool TCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  if (Pen.Style == psClear) return false;
  // Dash patterns in pixels: on, off, on, off ...
  static constexpr int dash[] = {6, 2}, dot[] = {1, 1}, dashDot[] = {6, 2, 1, 2},
                       dashDotDot[] = {6, 2, 1, 2, 1, 2};
  const int* pattern = nullptr;
  int count = 0;
  switch (Pen.Style) {
    case psDash:
      pattern = dash, count = 2;
      break;
    case psDot:
      pattern = dot, count = 2;
      break;
    case psDashDot:
      pattern = dashDot, count = 4;
      break;
    case psDashDotDot:
      pattern = dashDotDot, count = 6;
      break;
    default:
      break;
  }
  const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
  const int length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  if (length == 0) return false;
  if (!pattern) {
    const TRect r = dx ? Rect(std::min(x1, x2 + 1), y1, std::max(x1 + 1, x2), y1 + 1)
                       : Rect(x1, std::min(y1, y2 + 1), x1 + 1, std::max(y1 + 1, y2));
    FillSurfaceRect(r, Pen.Color);
  } else {
    int segment = 0, left = pattern[0];
    for (int i = 0; i < length; ++i) {
      if (segment % 2 == 0) {
        PutPixel(x1 + dx * i, y1 + dy * i, Pen.Color);
      }
      if (--left == 0) {
        segment = (segment + 1) % count;
        left = pattern[segment];
      }
    }
  }
  return true;
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  if (Brush.Style != bsClear) FillSurfaceRect(Rect(left, top, right, bottom), Brush.Color);
  if (Pen.Style != psClear) {
    // One drawing operation, one change notification.
    DrawLine(left, top, right - 1, top);
    DrawLine(right - 1, top, right - 1, bottom - 1);
    DrawLine(right - 1, bottom - 1, left, bottom - 1);
    DrawLine(left, bottom - 1, left, top);
  }
  Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!FSurface || text.empty()) return;
  if (Brush.Style != bsClear)
    FillSurfaceRect(Bounds(x, y, TextWidth(text), TextHeight(text)), Brush.Color);
  // Drawn at the surface's own size, not scaled up from the logical one: crisp on any screen.
  // Measures stay logical (the font at scale 1), so a layout is the same at every scale.
  int height = Font.Height;
  if (!FScale.Unit()) {
    constexpr int kStandardHeight = -11;  // what a height of 0 stands for
    height =
        static_cast<int>(std::lround((height == 0 ? kStandardHeight : height) * FScale.Factor()));
  }
  Fonts::Draw(*FSurface, FClip, FScale.ToDevice(x + FOrigin.X), FScale.ToDevice(y + FOrigin.Y),
              Font.Name, height, Font.Style, Font.Color, text);
  Changed();
}

int TCanvas::TextWidth(const std::string& text) const {
  return Fonts::Measure(Font.Name, Font.Height, Font.Style, text).Width;
}

int TCanvas::TextHeight(const std::string& text) const {
  return Fonts::Measure(Font.Name, Font.Height, Font.Style, text).Height;
}

}  // namespace bc
