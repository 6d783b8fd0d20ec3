#pragma once
// What the image controls share: a picture of their own, drawn unscaled from the top-left corner,
// centred or stretched over the whole control, and transparently; how their flags reach the
// picture, where it lands and when it covers the control.

#include <memory>

#include <BitmapControls/Controls.h>
#include <BitmapControls/Picture.h>

namespace bc {

class TPictureControl : public TGraphicControl {
 public:
  ~TPictureControl() override;

  // The control's own picture object: changes made through it show at once.
  TPicture* Picture() const { return FPicture.get(); }
  // Each control writes it in its own way: the size it takes is its own.
  bool AutoSize() const { return FAutoSize; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value) { SetFlag(FStretch, Value); }
  bool Center() const { return FCenter; }
  void SetCenter(bool Value) { SetFlag(FCenter, Value); }
  // Handed on to the picture's graphic: its transparent colour is left out when drawing.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { SetFlag(FTransparent, Value); }

 protected:
  explicit TPictureControl(TComponent* AOwner);
  // Runs at every change of the picture, and of Stretch, Center and Transparent.
  virtual void PictureChanged(TObject* Sender) = 0;

  // With AutoSize set, a picture with pixels gives the control AWidth x AHeight. OnResize may
  // destroy the control.
  void AutoSizeTo(int AWidth, int AHeight);
  // G takes the control's Transparent flag, unless it is held (an icon, a metafile). A new value
  // is a change of the picture: PictureChanged runs again inside and finds the flag equal.
  void HandOnTransparent(TGraphic& G);
  // Whether G, drawn, hides all of the control: it shows no transparent colour and no alpha, and
  // is stretched or at least as large as the control.
  bool Covers(const TGraphic& G) const;
  // Where a picture of AWidth x AHeight is drawn: over the whole client area when stretched,
  // else unscaled, centred or from the top-left corner.
  TRect DestRectFor(int AWidth, int AHeight) const;

  std::unique_ptr<TPicture> FPicture;
  bool FAutoSize = false;
  bool FStretch = false;
  bool FCenter = false;
  bool FTransparent = false;
  // Set while Paint draws: a change of the picture then asks for no repaint.
  bool FDrawing = false;

 private:
  void SetFlag(bool& Field, bool Value);
};

}  // namespace bc
