#pragma once
// A bitmap: pixels, a canvas over them and a transparent colour that is either fixed or taken
// automatically from the bottom-left pixel.

#include <memory>
#include <optional>
#include <vector>

#include <BitmapControls/Canvas.h>
#include <BitmapControls/Colors.h>
#include <BitmapControls/Graphic.h>
#include <BitmapControls/Surface.h>

namespace bc {

enum TTransparentMode { tmAuto, tmFixed };
// Ignored: every pixel is drawn as if opaque, as a bitmap always was. Defined: each pixel is laid
// over what lies beneath by its alpha.
enum TAlphaFormat { afIgnored, afDefined };

class TBitmap : public TGraphic {
 public:
  TBitmap() = default;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  const char* ClassName() const override { return "TBitmap"; }
  void Assign(const TPersistent* Source) override;

  bool Empty() const override { return FSurface.Empty(); }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // Keeps the pixels that still fit; new ones are white.
  void SetWidth(int value) override { SetSize(value, FHeight); }
  void SetHeight(int value) override { SetSize(FWidth, value); }
  void SetSize(int width, int height);
  // Becomes a copy of the part r of source, which must lie inside it: the pixels only, copied
  // without a fill first; the transparent settings stay. False when memory is short.
  bool CopyFrom(const TBitmap& source, const TRect& r);
  // Made at the first use: a bitmap that is only copied and drawn, as a paint's fresh frame is,
  // never builds a canvas with its pen, brush and font.
  TCanvas* Canvas() { return FCanvas ? &*FCanvas : MakeCanvas(); }
  // The alpha of pixel (x, y): 255 opaque, 0 clear; -1 outside the bitmap.
  int Alpha(int x, int y) const;
  // Sets it (0 to 255), and the bitmap's alpha is drawn from then on.
  void SetAlpha(int x, int y, int alpha);
  // A loaded file is defined when any pixel is less than opaque; a bitmap made is ignored.
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat value);
  bool HasAlpha() const override { return FAlphaFormat == afDefined; }
  bool Monochrome() const { return FMonochrome; }

  // Fixed: that colour, a system colour resolved; automatic: the bottom-left pixel, or clWhite
  // for a monochrome bitmap. Either way with PaletteRelativeFlag set.
  TColor TransparentColor() const;
  // clDefault makes the bitmap automatic again; any other value fixes it.
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }

  // Decodes a complete bitmap file; EInvalidGraphic "Bitmap image is not valid" when the data
  // is not a bitmap or claims more pixels than the data can hold.
  void LoadFromBytes(const TBinary& bytes) override;
  // A 24-bit bitmap file; a 32-bit one with its alpha when the alpha is defined.
  TBinary SaveToBytes() const override;
  std::unique_ptr<TGraphic> Clone() const override;
  // Scaled when rect differs from the size; with Transparent set, pixels of the transparent
  // colour are left out; with the alpha defined, the others are laid over what is there.
  void Draw(TCanvas& canvas, const TRect& rect) override;
  // Draws the part from of the bitmap into dest, leaving out key unless it is clNone, laid over
  // by its alpha when that is defined. On a scaled canvas the scaled pixels of a part are kept and
  // drawn again unscaled while the bitmap, the scale and where they go stay the same, as an
  // animation draws the same frames over and over.
  void DrawPart(TCanvas& canvas, const TRect& dest, const TRect& from, TColor key);

  const TSurface& Surface() const { return FSurface; }

 protected:
  // Takes over surface (in the format of Surface.h) as the bitmap's pixels.
  void Replace(TSurface surface, bool monochrome);
  // The same for the pixels of a file just read: the transparent colour starts automatic, the
  // alpha is defined when any pixel is less than opaque, and the bitmap has changed. Pixels known
  // to be opaque (a file without alpha) are not looked at again.
  void ReplaceLoaded(TSurface surface, bool monochrome, bool mayBeTranslucent = true);

 private:
  class TBitmapCanvas final : public TCanvas {
   public:
    explicit TBitmapCanvas(TBitmap& owner) : FOwner(owner) {}

   protected:
    void Changed() override {
      FOwner.Touched();
      TCanvas::Changed();
    }

   private:
    TBitmap& FOwner;
  };
  TCanvas* MakeCanvas();
  // A change of the pixels or of how they are drawn: what DrawPart kept goes.
  void Touched() {
    ForgetRenditions();
    Changed();
  }
  void ForgetRenditions() {
    FRenditions.clear();
    FRenditionPixels = 0;
  }
  // The scaled pixels DrawPart keeps: a part of the bitmap at a size, with or without a key.
  struct TRendition {
    TRect From;
    int Width, Height;
    TColor Key;
    double Scale;
    TSurface Pixels;
  };

  TSurface FSurface;
  int FWidth = 0;
  int FHeight = 0;
  bool FMonochrome = false;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
  TAlphaFormat FAlphaFormat = afIgnored;
  std::optional<TBitmapCanvas> FCanvas;
  // Cleared by every change of the pixels; a bitmap is never copied, Assign starts afresh.
  std::vector<TRendition> FRenditions;
  int64_t FRenditionPixels = 0;
};

}  // namespace bc
