// Pictures with alpha: blended over what lies beneath on the plain, transparent and stretched
// paths, the colour key on top with Transparent, no csOpaque, and the hit test by alpha.

#include "ImageAniProbe.h"
#include "TestSupport.h"

namespace {

// One channel of s over d at alpha a, rounded.
int Mix(int s, int d, int a) {
  return (s * a + d * (255 - a) + 127) / 255;
}
TColor Over(TColor s, TColor d, int a) {
  return RGB(static_cast<uint8_t>(Mix(GetRValue(s), GetRValue(d), a)),
             static_cast<uint8_t>(Mix(GetGValue(s), GetGValue(d), a)),
             static_cast<uint8_t>(Mix(GetBValue(s), GetBValue(d), a)));
}

constexpr int kW = 6, kH = 4;
const TColor kKey = RGB(0, 0xC0, 0);

// Two frames of kW x kH: frame 0 red at alpha 128, frame 1 blue at alpha 200, each with an
// opaque key-coloured bottom-left pixel and a clear (alpha 0) top-left one.
std::unique_ptr<TPicture> AlphaStrip() {
  TPngImage strip;
  strip.SetSize(2 * kW, kH);
  TCanvas* c = strip.Canvas();
  c->Brush.Color = clRed;
  c->FillRect(Rect(0, 0, kW, kH));
  c->Brush.Color = clBlue;
  c->FillRect(Rect(kW, 0, 2 * kW, kH));
  for (int f = 0; f < 2; ++f) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        strip.SetAlpha(f * kW + x, y, f == 0 ? 128 : 200);
    c->SetPixel(f * kW, kH - 1, kKey);
    strip.SetAlpha(f * kW, kH - 1, 255);
    strip.SetAlpha(f * kW, 0, 0);
  }
  auto p = std::make_unique<TPicture>();
  p->SetGraphic(&strip);
  return p;
}

class ImageAniAlpha : public HeadlessTest {
 protected:
  TImageAniProbe* NewImage(const TPicture* picture) {
    auto* img = new TImageAniProbe(Form);
    img->SetParent(Form);
    img->SetFrameCount(2);
    img->SetPicture(picture);
    return img;
  }
  void Show(TImageAni& img, int32_t frame) {
    img.SetFrame(frame);
    img.Invalidate();
    Form->Update();
  }
};

TEST_F(ImageAniAlpha, BlendedOverWhatLiesBeneathOnEveryPath) {
  auto strip = AlphaStrip();
  struct Case {
    const char* name;
    bool transparent, stretch;
    int scale;
  };
  const std::vector<Case> cases{
      {"plain", false, false, 1}, {"transparent", true, false, 1}, {"stretched", false, true, 2}};
  for (const Case& c : cases)
    for (TColor beneath : {clWhite, clYellow}) {
      SCOPED_TRACE(std::string(c.name) + (beneath == clWhite ? " over white" : " over yellow"));
      Form->SetColor(beneath);
      auto* img = NewImage(strip.get());
      img->SetTransparent(c.transparent);
      img->SetStretch(c.stretch);
      img->SetBounds(0, 0, c.scale * kW, c.scale * kH);
      EXPECT_FALSE(img->ControlStyle().Contains(csOpaque));
      const int s = c.scale;
      for (int f = 0; f < 2; ++f) {
        Show(*img, f);
        const TColor color = f == 0 ? clRed : clBlue;
        const int alpha = f == 0 ? 128 : 200;
        EXPECT_EQ(FormPixel(s * 3, s * 1), Over(color, beneath, alpha)) << "frame " << f;
        EXPECT_EQ(FormPixel(0, 0), beneath) << "a clear pixel shows what is beneath";
        // The opaque key pixel: drawn as it is, left out with Transparent.
        EXPECT_EQ(FormPixel(0, s * kH - 1), c.transparent ? beneath : kKey) << "frame " << f;
      }
      delete img;
    }
}

TEST_F(ImageAniAlpha, OpaqueOnlyWithoutAlphaAndHitOnlyWhereAtLeastHalfShows) {
  auto strip = AlphaStrip();
  auto* img = NewImage(strip.get());
  // Stretched, a picture covers its control: opaque but for its alpha.
  img->SetStretch(true);
  EXPECT_FALSE(img->ControlStyle().Contains(csOpaque));
  img->SetStretch(false);
  // The same pixels with their alpha ignored are a bitmap as any other: opaque, copied.
  TBitmap ignored;
  ignored.Assign(strip->Graphic());
  EXPECT_EQ(ignored.AlphaFormat(), afDefined);
  ignored.SetAlphaFormat(afIgnored);
  TPicture solid;
  solid.SetGraphic(&ignored);
  auto* plain = NewImage(&solid);
  plain->SetLeft(50);
  plain->SetStretch(true);
  EXPECT_TRUE(plain->ControlStyle().Contains(csOpaque));
  plain->SetStretch(false);
  Form->SetColor(clYellow);
  Show(*plain, 0);
  EXPECT_EQ(FormPixel(50 + 3, 1), clRed);
  EXPECT_EQ(FormPixel(50, 0), clRed);
  EXPECT_TRUE(plain->PointOnImage(0, 0));

  // Frame 0's cell is sampled: alpha 128 is on the image, 0 is not, whatever Transparent says.
  for (bool transparent : {false, true}) {
    img->SetTransparent(transparent);
    EXPECT_TRUE(img->PointOnImage(3, 1)) << transparent;
    EXPECT_FALSE(img->PointOnImage(0, 0)) << transparent;
    EXPECT_EQ(img->PointOnImage(0, kH - 1), !transparent) << "the key pixel";
  }
}

TEST_F(ImageAniAlpha, AThirtyTwoBitBitmapsAlphaIsDrawnAndStored) {
  auto strip = AlphaStrip();
  TBitmap withAlpha;
  withAlpha.Assign(strip->Graphic());
  const TBinary file = withAlpha.SaveToBytes();
  EXPECT_EQ(file[28], 32) << "stored with its alpha";
  TBitmap loaded;
  loaded.LoadFromBytes(file);
  EXPECT_EQ(loaded.AlphaFormat(), afDefined);
  EXPECT_EQ(loaded.Alpha(3, 1), 128);
  EXPECT_EQ(loaded.Alpha(0, 0), 0);
  // Without alpha, stored as ever: 24 bits.
  TBitmap none;
  none.SetSize(4, 4);
  EXPECT_EQ(none.AlphaFormat(), afIgnored);
  EXPECT_EQ(none.SaveToBytes()[28], 24);
}

}  // namespace
