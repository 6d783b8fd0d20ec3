#pragma once
// TImage shows one picture: unscaled from its top-left corner, centred, or stretched over its
// whole area. It repaints whenever the picture changes.

#include <BitmapControls/PictureControl.h>

namespace bc {

class TImage : public TPictureControl {
 public:
  explicit TImage(TComponent* AOwner);
  const char* ClassName() const override { return "TImage"; }
  void DescribeAccessible(TAccessible& info) const override;
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

  // Copies value's content; null empties the picture.
  void SetPicture(const TPicture* value) { FPicture->Assign(value); }
  // Takes the picture's size whenever the picture changes (an aligned image stays aligned).
  void SetAutoSize(bool value);

  void Paint() override;

 protected:
  // Opaque (the parent paints nothing under it) only while the picture covers the image.
  void Resize() override;

 private:
  void PictureChanged(TObject* Sender) override;
  void UpdateOpaque();
};

}  // namespace bc
