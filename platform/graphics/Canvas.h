#pragma once
// The drawing surface of a bitmap or of a control: pen, brush, font and the drawing operations.
// A canvas draws onto a surface through an origin and a clip rectangle; nothing reads or writes
// outside its surface. Its coordinates are logical pixels: on a surface with a scale (a form's on
// a dense screen) the canvas alone turns them into the surface's device pixels, so the controls
// that draw never see those.

#include <string>

#include <BitmapControls/Classes.h>
#include <BitmapControls/Colors.h>
#include <BitmapControls/Events.h>
#include <BitmapControls/Fonts.h>
#include <BitmapControls/Surface.h>
#include <BitmapControls/Types.h>

namespace bc {

class TGraphic;

// The pixels of src's rectangle as BlitFrom on a surface of this scale draws them into a w x h
// rectangle, on a surface of their own filled with fill first (pixels of key, when it is not
// clNone, left out): what a paint path keeps to draw again unscaled.
TSurface ScaledPixels(const TSurface& src, const TRect& srcRect, int w, int h,
                      const TDeviceScale& scale, TColor fill, TColor key);

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  int Width = 1;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

class TFont : public TPersistent {
 public:
  const char* ClassName() const override { return "TFont"; }
  void Assign(const TPersistent* Source) override;

  std::string Name = "MS Sans Serif";
  // Negative: character height in pixels; positive: cell height.
  int Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style;
  int Charset = 1;
  friend bool operator==(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Height == b.Height && a.Color == b.Color && a.Style == b.Style &&
           a.Charset == b.Charset;
  }
};

class TCanvas : public TPersistent {
 public:
  const char* ClassName() const override { return "TCanvas"; }

  TPen Pen;
  TBrush Brush;
  TFont Font;
  // Raised after drawing that changed the surface.
  TNotifyEvent OnChange;

  // Copies the pixels of source's rectangle, scaled when the sizes differ, without transparency.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
  // The same, each pixel laid over what is here by its alpha.
  void BlendRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
  // The graphic draws itself at its own size with its top-left corner at (x, y).
  void Draw(int x, int y, TGraphic* graphic);
  // The graphic draws itself scaled into the rectangle.
  void StretchDraw(const TRect& rect, TGraphic* graphic);
  // An RGB colour; CLR_INVALID outside the surface.
  TColor Pixels(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  // Brush fill inside, pen outline on the rectangle's outer pixels (right and bottom exclusive).
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void FillRect(const TRect& r);
  // A one-pixel horizontal or vertical line in the pen colour, from (x1, y1) up to but not
  // including (x2, y2).
  void Line(int x1, int y1, int x2, int y2);
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;

  // Platform: where this canvas draws, held but not owned; null or empty draws nothing. Origin
  // and clip are in the surface's logical coordinates (its pixels divided by its scale).
  void Bind(TSurface* surface, TPoint origin, const TRect& clip);
  TSurface* Surface() const { return FSurface; }
  TPoint Origin() const { return FOrigin; }
  // The surface's scale: which drawing of a picture suits it (TPicture::VariantFor).
  const TDeviceScale& Scale() const { return FScale; }
  // For the graphics classes: the surface's pixels that a rectangle of canvas coordinates covers.
  TRect DeviceRect(const TRect& r) const { return ToSurface(r); }
  // The clip rectangle in canvas coordinates.
  TRect ClipRect() const { return FClipLogical.Offset(-FOrigin.X, -FOrigin.Y); }
  // Copies src's rectangle of surface pixels into dest (canvas coordinates), scaled when the
  // sizes differ, leaving out pixels of colorKey when it is not clNone; with blend, laid over
  // what is there by their alpha. On a surface of scale 1, or scaled by a whole multiple, each
  // source pixel shows as a block; otherwise on a scaled surface the pixels are smoothly mixed
  // from the source rectangle's own ones, never from beyond its edges.
  void BlitFrom(const TSurface& src, const TRect& srcRect, const TRect& dest, TColor colorKey,
                bool blend = false);

 protected:
  // After drawing that changed the surface. The canvas of a bitmap hears it without an event,
  // which would cost every bitmap made an allocation.
  virtual void Changed() {
    if (OnChange) OnChange(this);
  }

 private:
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect, bool blend);
  void FillSurfaceRect(const TRect& canvasRect, TColor color);
  // Line without the change notification; false when nothing was drawn.
  bool DrawLine(int x1, int y1, int x2, int y2);
  // A rectangle of canvas coordinates in the surface's pixels.
  TRect ToSurface(const TRect& r) const { return FScale.ToDevice(r.Offset(FOrigin.X, FOrigin.Y)); }
  // One logical pixel, a block of device pixels on a scaled surface; clipped.
  void PutPixel(int x, int y, TColor color);

  TSurface* FSurface = nullptr;
  TPoint FOrigin;
  // In the surface's pixels, and in logical coordinates as it was asked for.
  TRect FClip;
  TRect FClipLogical;
  TDeviceScale FScale;
};

}  // namespace bc
