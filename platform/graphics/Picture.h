#pragma once
// A picture: none or one graphic of any registered kind, with change and progress notification,
// and the variants of that graphic drawn at higher densities (PictureVariant.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <BitmapControls/Graphic.h>
#include <BitmapControls/PictureVariant.h>

namespace bc {

class TBitmap;

class TPicture : public TPersistent {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  const char* ClassName() const override { return "TPicture"; }

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Stores a copy of value; null empties the picture.
  void SetGraphic(const TGraphic* value);
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }
  // The bitmap view: a missing graphic, or one of another kind, is replaced by an empty bitmap,
  // which is a change of the picture.
  TBitmap* Bitmap();
  // From a picture: a copy of its graphic; from a graphic: a copy of it; from null: empty.
  void Assign(const TPersistent* Source) override;
  // Chooses the kind by the extension and reads the variants beside the file with it:
  // name@2x.ext up to name@4x.ext, of the same kind, each one that exists. A variant is held to
  // every picture's bounds and must be its density times the picture's size (VariantSizeFits);
  // one that is broken or does not fit is an error naming its file, as a broken picture is. The
  // picture is replaced, variants and all, only when every read succeeds.
  void LoadFromFile(const std::string& fileName);

  // The form format's picture data: the kind's class name (length byte first), then a 32-bit
  // byte count and the graphic's stored bytes (a complete bitmap file for TBitmap, a PNG file
  // for TPngImage); then, for each variant by rising density, the density (one byte), a 32-bit
  // byte count and its stored bytes, of the same kind. A picture without variants is stored as
  // it always was. Empty for a picture without graphic.
  TBinary Data() const;
  // Reads picture data straight into this picture, its variants checked as the files' are;
  // EReadError or EInvalidGraphic when broken, leaving the picture as it was.
  void SetData(const TBinary& data);

  // Variants: the graphic drawn at densities 2 to kMaxPictureDensity, rising. They come with a
  // file or picture data, or one by one; a copy of the picture (Assign) has them too. Replacing
  // the graphic drops them, and a change of its size drops each that no longer fits. A variant
  // bitmap is drawn as the picture's bitmap is: its Transparent flag, transparent colour (the
  // automatic one is its own bottom-left pixel) and alpha format follow the picture's, whose
  // alpha is defined when any variant's is.
  int VariantCount() const { return static_cast<int>(FVariants.size()); }
  // Index 0 to VariantCount() - 1.
  TPictureVariant Variant(int index) const;
  // What to draw at scale (DensityForScale): the picture's own graphic at density 1 when it has
  // no variant nearer the scale.
  TPictureVariant VariantFor(double scale) const;
  // Sets the variant of density to a copy of graphic, in place of any of that density; null
  // removes it. EInvalidGraphic when the density is out of range, the picture has no graphic,
  // graphic is of another kind or its size does not fit. A change of the picture.
  void SetVariant(int density, const TGraphic* graphic);

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

  // Raised by the graphic; also the entry for progress reports of an incremental reader.
  void Changed(TObject* Sender);
  void Progress(TObject* Sender, TProgressStage stage, uint8_t percent, bool redrawNow,
                const TRect& r, const std::string& msg);

 private:
  struct TVariantSlot {
    int Density = 0;
    std::unique_ptr<TGraphic> Graphic;
  };
  using TVariants = std::vector<TVariantSlot>;
  void Install(std::unique_ptr<TGraphic> graphic, TVariants variants = {});
  // After a change of the graphic: variants that no longer fit go, the others follow its flags.
  void FollowGraphic();
  std::unique_ptr<TGraphic> FGraphic;
  // The graphic when it is a bitmap, as every paint asks: no type search there.
  TBitmap* FBitmap = nullptr;
  TVariants FVariants;
};

// The kinds of graphic the loader knows, by extension (without dot, any case) and by class name:
// bitmaps, icons, metafiles and the formats TPngImage reads.
using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;
TGraphicFactory GraphicKindForExtension(const std::string& ext);
// Every extension the loader knows (without dot), for a file dialog's filter.
std::vector<std::string> GraphicFileExtensions();
TGraphicFactory GraphicKindForClassName(const std::string& className);

// The table entry of a control's picture: stored as picture data while it holds a graphic, and
// read straight into the picture object.
template <class C>
TPropInfo PictureProperty(TPicture* (C::*picture)() const) {
  TPropInfo p;
  p.Name = "Picture";
  p.Kind = TPropKind::Binary;
  p.Get = [picture](TComponent& c) -> TPropValue {
    return (static_cast<C&>(c).*picture)()->Data();
  };
  p.Set = [picture](TComponent& c, const TPropValue& v) {
    (static_cast<C&>(c).*picture)()->SetData(std::get<TBinary>(v));
  };
  p.Stored = [picture](TComponent& c) {
    return (static_cast<C&>(c).*picture)()->Graphic() != nullptr;
  };
  return p;
}

}  // namespace bc
