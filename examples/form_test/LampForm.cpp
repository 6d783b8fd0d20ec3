#include "LampForm.h"

#include <memory>

#include <BitmapControls/Bitmap.h>

using namespace bc;

namespace {

constexpr int kSide = 32;
constexpr int kFrames = 8;

// Frames 0-3: disabled, pressed, highlighted, resting; 4-7: the lamp glows brighter while the
// pointer rests on it. The magenta around each lamp is left out when it is drawn.
std::unique_ptr<TBitmap> LampStrip() {
  auto strip = std::make_unique<TBitmap>();
  strip->SetSize(kSide * kFrames, kSide);
  TCanvas* c = strip->Canvas();
  c->Brush.Color = clFuchsia;
  c->FillRect(Rect(0, 0, strip->Width(), kSide));
  const TColor faces[kFrames] = {
      RGB(0x80, 0x80, 0x80), RGB(0x60, 0x40, 0x00), RGB(0xC0, 0x90, 0x00), RGB(0x90, 0x70, 0x00),
      RGB(0xD0, 0xA0, 0x00), RGB(0xE0, 0xB8, 0x20), RGB(0xF0, 0xD0, 0x40), RGB(0xFF, 0xE8, 0x80)};
  for (int i = 0; i < kFrames; ++i) {
    c->Pen.Color = RGB(0x30, 0x20, 0x00);
    c->Brush.Color = faces[i];
    const int inset = i == 1 ? 6 : 4;
    c->Rectangle(i * kSide + inset, inset, (i + 1) * kSide - inset, kSide - inset);
  }
  return strip;
}

}  // namespace

TLampForm::TLampForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Lamp");
  SetClientSize(96, 64);
  SetColor(RGB(0x20, 0x30, 0x50));
  Lamp = new TBtnAni(this);
  Lamp->SetParent(this);
  Lamp->SetBounds(32, 16, kSide, kSide);
  Lamp->Picture()->SetGraphic(LampStrip().get());
  Lamp->SetTransparent(true);
  Lamp->SetFrameCount(kFrames);
  Lamp->SetStartFrame(4);
  Lamp->SetStopFrame(7);
  Lamp->SetInterval(100);
  Lamp->OnClick = [this](TObject*) { ++Clicks; };
}
