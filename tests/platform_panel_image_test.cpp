// TImage, the picture control of panels: unscaled, centred and stretched drawing, AutoSize,
// transparency and the repaint on every picture change.

#include <BitmapControls/Image.h>
#include <BitmapControls/Panel.h>
#include "PanelTestSupport.h"
#include "TestSupport.h"

using namespace bc;

namespace {

// The tests read the colours that an image leaves on the form's surface, and the csOpaque flag
// that tells whether it hides what lies beneath. Painting is deferred, so Settle has to come
// between a change and the reading of its pixels.
class PlatformPanelImage : public HeadlessTest {
 protected:
  // An image of 20 x 10 at (10, 10) on the white form.
  TImage* NewImage() {
    auto* img = new TImage(Form);
    img->SetParent(Form);
    img->SetBounds(10, 10, 20, 10);
    return img;
  }
  // Takes coordinates inside the image; the 10s are its offset on the form and must match the
  // bounds in NewImage.
  TColor At(int x, int y) const { return FormPixel(10 + x, 10 + y); }
  // A w x h picture: red on the left half, lime on the right.
  static std::unique_ptr<TPicture> Halves(int w, int h) {
    // Each strip is w / 2 wide in integer division, so an odd w would lose a column; callers pass
    // even widths.
    return MakeStripPicture(w / 2, h, {clRed, clLime});
  }
};

TEST_F(PlatformPanelImage, Defaults) {
  TImage img(nullptr);
  EXPECT_EQ(img.Width(), 105);
  EXPECT_EQ(img.Height(), 105);
  EXPECT_FALSE(img.AutoSize());
  EXPECT_FALSE(img.Stretch());
  EXPECT_FALSE(img.Center());
  EXPECT_FALSE(img.Transparent());
  EXPECT_EQ(img.Picture()->Graphic(), nullptr);
  EXPECT_TRUE(img.ControlStyle().Contains(csClickEvents));
}

// The picture is 6 x 4 in an image of 20 x 10. Centred, it starts at ((20 - 6) / 2, (10 - 4) / 2)
// = (7, 3) and ends at (12, 6). Stretched, each half grows from 3 to 10 columns, so lime begins at
// x = 10.
TEST_F(PlatformPanelImage, DrawsUnscaledFromTheTopLeftCentredOrStretched) {
  const struct {
    const char* Name;
    bool Stretch, Center;
    std::vector<std::pair<TPoint, TColor>> Pixels;
  } cases[] = {
      {"unscaled",
       false,
       false,
       {{{0, 0}, clRed}, {{5, 3}, clLime}, {{6, 0}, clWhite}, {{0, 4}, clWhite}}},
      {"centred", false, true, {{{7, 3}, clRed}, {{12, 6}, clLime}, {{6, 3}, clWhite}}},
      {"stretched",
       true,
       false,
       {{{0, 0}, clRed}, {{9, 9}, clRed}, {{10, 0}, clLime}, {{19, 9}, clLime}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* img = NewImage();
    // The temporary picture dies at the end of this statement, so the image must not depend on the
    // pointer afterwards.
    img->SetPicture(Halves(6, 4).get());
    img->SetStretch(c.Stretch);
    img->SetCenter(c.Center);
    Settle();
    for (const auto& [p, color] : c.Pixels)
      EXPECT_EQ(At(p.X, p.Y), color) << p.X << "," << p.Y;
    // The image is removed and the form repainted, so that the white pixels expected in the next
    // case are not covered by this one.
    delete img;
    Settle();
  }
}

TEST_F(PlatformPanelImage, AutoSizeTakesThePicturesSizeAtEveryChange) {
  auto* img = NewImage();
  img->SetAutoSize(true);
  img->SetPicture(Halves(8, 6).get());
  EXPECT_EQ(img->BoundsRect(), Bounds(10, 10, 8, 6));
  // The bitmap is resized behind the image's back, without SetPicture, so the change has to travel
  // from the bitmap through the picture to the image.
  img->Picture()->Bitmap()->SetSize(12, 3);
  EXPECT_EQ(img->BoundsRect(), Bounds(10, 10, 12, 3));
}

TEST_F(PlatformPanelImage, EveryChangeOfThePictureRepaintsTheImage) {
  auto* img = NewImage();
  img->SetPicture(Halves(20, 10).get());
  // Without this the paint pending from SetPicture would satisfy the check below, even if drawing
  // on the canvas went unnoticed.
  Settle();
  TCanvas* canvas = img->Picture()->Bitmap()->Canvas();
  canvas->Brush.Color = clBlue;
  canvas->FillRect(Rect(0, 0, 5, 5));
  EXPECT_TRUE(Form->PaintPending());
  Settle();
  EXPECT_EQ(At(2, 2), clBlue);
  img->Picture()->Assign(nullptr);
  Settle();
  EXPECT_EQ(At(2, 2), clWhite) << "an empty picture shows what lies beneath";
}

TEST_F(PlatformPanelImage, TransparentLeavesOutThePicturesTransparentColour) {
  auto* img = NewImage();
  // The bottom-left pixel, red, is the automatic transparent colour.
  img->SetPicture(Halves(20, 10).get());
  img->SetTransparent(true);
  Settle();
  EXPECT_EQ(At(2, 2), clWhite);
  EXPECT_EQ(At(12, 2), clLime);
  // The picture is exactly as large as the image, so it is the transparency alone that rules out
  // csOpaque.
  EXPECT_FALSE(img->ControlStyle().Contains(csOpaque));
}

TEST_F(PlatformPanelImage, OpaqueOnlyWhileThePictureCoversTheImage) {
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clYellow);
  panel->SetBounds(0, 0, 100, 50);
  auto* img = new TImage(Form);
  img->SetParent(panel);
  img->SetBounds(0, 0, 20, 10);
  img->SetPicture(Halves(20, 10).get());
  EXPECT_TRUE(img->ControlStyle().Contains(csOpaque));
  // The picture still covers 20 columns of the now 40, so x = 30 is left to the panel. Stretching
  // closes that gap and the flag comes back.
  img->SetBounds(0, 0, 40, 10);
  EXPECT_FALSE(img->ControlStyle().Contains(csOpaque));
  Settle();
  EXPECT_EQ(FormPixel(30, 5), clYellow) << "the panel paints where the picture does not reach";
  img->SetStretch(true);
  EXPECT_TRUE(img->ControlStyle().Contains(csOpaque));
}

// Unlike TImageAni, an image whose picture has no pixels covers nothing, stretched or not.
TEST_F(PlatformPanelImage, AnEmptyPictureIsNeverOpaque) {
  auto* img = NewImage();
  img->Picture()->Bitmap();
  img->SetStretch(true);
  EXPECT_FALSE(img->ControlStyle().Contains(csOpaque));
}

TEST_F(PlatformPanelImage, TheTableListsTheImagesPropertiesAndItsNineEvents) {
  std::vector<std::string> events;
  for (const TPropInfo& p : TImage::ClassProperties())
    if (p.Kind == TPropKind::Event) events.push_back(p.Name);
  EXPECT_EQ(events, (std::vector<std::string>{"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver",
                                              "OnEndDrag", "OnMouseDown", "OnMouseMove",
                                              "OnMouseUp", "OnStartDrag"}));
  auto* img = NewImage();
  img->SetPicture(Halves(2, 2).get());
  img->SetStretch(true);
  std::vector<std::string> stored;
  for (const auto& [name, value] : StoredProperties(*img))
    stored.push_back(name);
  // The list is compared in order. Properties still at their defaults, such as Center and
  // AutoSize, are not stored.
  EXPECT_EQ(stored, (std::vector<std::string>{"Left", "Top", "Width", "Height", "Picture.Data",
                                              "Stretch"}));
}

}  // namespace
