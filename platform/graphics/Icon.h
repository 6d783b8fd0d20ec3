#pragma once
// Icons and metafiles: the picture loader accepts them by extension. Nothing here draws them;
// the controls turn every graphic that is not a bitmap into an empty bitmap.

#include <BitmapControls/Graphic.h>

namespace bc {

// Holds an icon file's bytes and the size of its first image.
class TIcon : public TGraphic {
 public:
  const char* ClassName() const override { return "TIcon"; }
  bool Empty() const override { return FBytes.empty(); }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetWidth(int value) override { FWidth = value; }
  void SetHeight(int value) override { FHeight = value; }
  // EInvalidGraphic "Icon image is not valid" when the directory is not an icon's.
  void LoadFromBytes(const TBinary& bytes) override;
  TBinary SaveToBytes() const override { return FBytes; }
  std::unique_ptr<TGraphic> Clone() const override;
  void Draw(TCanvas&, const TRect&) override {}

 private:
  TBinary FBytes;
  int FWidth = 0;
  int FHeight = 0;
};

// Holds an enhanced or placeable Windows metafile's bytes and the size of its frame.
class TMetafile : public TGraphic {
 public:
  const char* ClassName() const override { return "TMetafile"; }
  bool Empty() const override { return FBytes.empty(); }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetWidth(int value) override { FWidth = value; }
  void SetHeight(int value) override { FHeight = value; }
  // EInvalidGraphic "Metafile is not valid" when neither header is found.
  void LoadFromBytes(const TBinary& bytes) override;
  TBinary SaveToBytes() const override { return FBytes; }
  std::unique_ptr<TGraphic> Clone() const override;
  void Draw(TCanvas&, const TRect&) override {}

 private:
  TBinary FBytes;
  int FWidth = 0;
  int FHeight = 0;
};

}  // namespace bc
