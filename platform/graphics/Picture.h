#pragma once
// A picture: none or one graphic of any registered kind, with change and progress notification.

#include <functional>
#include <memory>
#include <string>

#include <BitmapControls/Graphic.h>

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
  // Chooses the kind by the extension; the graphic is replaced only when the read succeeds.
  void LoadFromFile(const std::string& fileName);

  // The form format's picture data: the kind's class name (length byte first), then a 32-bit
  // byte count and the graphic's stored bytes (a complete bitmap file for TBitmap, a PNG file
  // for TPngImage). Empty for a picture without graphic.
  TBinary Data() const;
  // Reads picture data straight into this picture; EReadError or EInvalidGraphic when broken,
  // leaving the picture as it was.
  void SetData(const TBinary& data);

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

  // Raised by the graphic; also the entry for progress reports of an incremental reader.
  void Changed(TObject* Sender);
  void Progress(TObject* Sender, TProgressStage stage, uint8_t percent, bool redrawNow,
                const TRect& r, const std::string& msg);

 private:
  void Install(std::unique_ptr<TGraphic> graphic);
  std::unique_ptr<TGraphic> FGraphic;
};

// The kinds of graphic the loader knows, by extension (without dot, any case) and by class name:
// bitmaps, icons, metafiles and the formats TPngImage reads.
using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;
TGraphicFactory GraphicKindForExtension(const std::string& ext);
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
