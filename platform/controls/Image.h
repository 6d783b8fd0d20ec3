#pragma once
// TImage shows one picture: unscaled from its top-left corner, centred, or stretched over its
// whole area. It repaints whenever the picture changes.

#include <memory>

#include <BitmapControls/Controls.h>
#include <BitmapControls/Picture.h>

namespace bc {

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  const char* ClassName() const override { return "TImage"; }
  void DescribeAccessible(TAccessible& info) const override;
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

  // The image's own picture object: changes made through it show at once.
  TPicture* Picture() const { return FPicture.get(); }
  // Copies value's content; null empties the picture.
  void SetPicture(const TPicture* value) { FPicture->Assign(value); }
  // Takes the picture's size whenever the picture changes (an aligned image stays aligned).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  // Handed on to the picture's bitmap: its transparent colour is left out when drawing.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);

  void Paint() override;

 protected:
  // Opaque (the parent paints nothing under it) only while the picture covers the image.
  void Resize() override;

 private:
  void PictureChanged();
  void UpdateOpaque();
  TRect DestRect() const;

  std::unique_ptr<TPicture> FPicture;
  bool FAutoSize = false;
  bool FStretch = false;
  bool FCenter = false;
  bool FTransparent = false;
  bool FDrawing = false;
};

// Where an image control draws a picture of Width x Height: over its whole client area when
// stretched, else unscaled, centred or from the top-left corner.
TRect ImageDestRect(const TControl& Control, int Width, int Height, bool Stretch, bool Center);

}  // namespace bc
