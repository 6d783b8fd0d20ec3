#pragma once
// Icons and metafiles: the picture loader accepts them by extension. Nothing here draws them;
// the controls turn every graphic that is not a bitmap into an empty bitmap.

#include <BitmapControls/Graphic.h>

namespace bc {

// A graphic known by its bytes and its size only: held, stored and copied, never drawn.
class THeldGraphic : public TGraphic {
 public:
  bool Empty() const override { return FBytes.empty(); }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetWidth(int value) override { FWidth = value; }
  void SetHeight(int value) override { FHeight = value; }
  TBinary SaveToBytes() const override { return FBytes; }
  void Draw(TCanvas&, const TRect&) override {}

 protected:
  // Takes the bytes of a file found valid and the size read from it; a negative side is 0.
  void Hold(const TBinary& bytes, int width, int height);
  // A copy that reports its changes to nobody.
  template <class T>
  std::unique_ptr<TGraphic> CloneAs() const {
    auto copy = std::make_unique<T>(static_cast<const T&>(*this));
    copy->OnChange = nullptr;
    copy->OnProgress = nullptr;
    return copy;
  }

 private:
  TBinary FBytes;
  int FWidth = 0;
  int FHeight = 0;
};

// Holds an icon file's bytes and the size of its first image.
class TIcon : public THeldGraphic {
 public:
  const char* ClassName() const override { return "TIcon"; }
  // EInvalidGraphic "Icon image is not valid" when the directory is not an icon's.
  void LoadFromBytes(const TBinary& bytes) override;
  std::unique_ptr<TGraphic> Clone() const override { return CloneAs<TIcon>(); }
};

// Holds an enhanced or placeable Windows metafile's bytes and the size of its frame.
class TMetafile : public THeldGraphic {
 public:
  const char* ClassName() const override { return "TMetafile"; }
  // EInvalidGraphic "Metafile is not valid" when neither header is found.
  void LoadFromBytes(const TBinary& bytes) override;
  std::unique_ptr<TGraphic> Clone() const override { return CloneAs<TMetafile>(); }
};

}  // namespace bc
