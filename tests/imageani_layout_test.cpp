// Strips in a row, a column or a grid (FramesPerRow): sizing, each frame on the three paint
// paths, the remainder that belongs to no frame, storing and loading.

#include "ImageAniProbe.h"
#include "TestSupport.h"

namespace {

const TColor kRemainder = RGB(0x77, 0x77, 0x77);

TColor LayoutColor(int i) {
  return RGB(0x20 + 0x10 * i, 0x40, 0x60 + i);
}

// frames of w x h laid out with columns to a row, each filled with LayoutColor(i) and its
// bottom-left pixel corner; extra pixels right and below in kRemainder.
std::unique_ptr<TPicture> LayoutStrip(int frames, int columns, int w, int h, TColor corner,
                                      int extraRight = 0, int extraBelow = 0) {
  const int rows = (frames + columns - 1) / columns;
  TBitmap b;
  b.SetSize(columns * w + extraRight, rows * h + extraBelow);
  TCanvas* c = b.Canvas();
  c->Brush.Color = kRemainder;
  c->FillRect(Rect(0, 0, b.Width(), b.Height()));
  for (int i = 0; i < frames; ++i) {
    const int left = i % columns * w, top = i / columns * h;
    c->Brush.Color = LayoutColor(i);
    c->FillRect(Rect(left, top, left + w, top + h));
    c->SetPixel(left, top + h - 1, corner);
  }
  auto p = std::make_unique<TPicture>();
  p->SetGraphic(&b);
  return p;
}

class ImageAniLayout : public HeadlessTest {
 protected:
  TImageAniProbe* NewImage(int32_t frames, int32_t framesPerRow, TPicture* strip) {
    auto* img = new TImageAniProbe(Form);
    img->SetParent(Form);
    img->SetFrameCount(frames);
    img->SetFramesPerRow(framesPerRow);
    img->SetPicture(strip);
    return img;
  }
  void Show(TImageAni& img, int32_t frame) {
    img.SetFrame(frame);
    img.Invalidate();
    Form->Update();
  }
};

struct TLayoutCase {
  const char* name;
  int32_t frames, framesPerRow, columns;
};
const std::vector<TLayoutCase> kLayouts{
    {"one row", 5, 0, 5},
    {"one column", 5, 1, 1},
    {"grid of 3 with an empty cell", 5, 3, 3},
    {"grid wider than the frames", 2, 4, 4},
};

TEST_F(ImageAniLayout, EveryFrameShowsOnEveryPaintPath) {
  constexpr int w = 6, h = 4;
  for (const TLayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    // The remainder of each division, never shown: as many pixels as can be, one short of the
    // number of columns and of rows.
    const int rows = (c.frames + c.columns - 1) / c.columns;
    auto strip = LayoutStrip(c.frames, c.columns, w, h, clBlue, c.columns - 1, rows - 1);
    auto* img = NewImage(c.frames, c.framesPerRow, strip.get());
    ASSERT_EQ(img->Width(), w);
    ASSERT_EQ(img->Height(), h);
    for (int32_t i = 0; i < c.frames; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      Show(*img, i);
      EXPECT_EQ(FormPixel(0, 0), LayoutColor(i)) << "plain";
      EXPECT_EQ(FormPixel(w - 1, h - 1), LayoutColor(i)) << "plain";
      EXPECT_EQ(FormPixel(0, h - 1), clBlue) << "plain";
      img->SetTransparent(true);
      Form->SetColor(clYellow);
      Show(*img, i);
      EXPECT_EQ(FormPixel(w - 1, 0), LayoutColor(i)) << "transparent";
      EXPECT_EQ(FormPixel(0, h - 1), clYellow) << "transparent: the frame's own corner is left out";
      img->SetTransparent(false);
      img->SetStretch(true);
      img->SetBounds(0, 0, 2 * w, 2 * h);
      Show(*img, i);
      EXPECT_EQ(FormPixel(2 * w - 1, 0), LayoutColor(i)) << "stretched";
      EXPECT_EQ(FormPixel(0, 2 * h - 1), clBlue) << "stretched";
      EXPECT_EQ(FormPixel(2 * w - 1, 2 * h - 1), LayoutColor(i)) << "stretched";
      img->SetStretch(false);
      img->SetBounds(0, 0, w, h);
      Form->SetColor(clWhite);
    }
    delete img;
  }
}

TEST_F(ImageAniLayout, ChangingTheLayoutSizesToAFrameExceptWhileLoading) {
  auto grid = LayoutStrip(6, 3, 8, 5, clBlue);
  auto* img = NewImage(6, 0, grid.get());
  // As one row, the 24-pixel-wide grid gives frames 4 wide and 10 high.
  EXPECT_EQ(img->Width(), 4);
  EXPECT_EQ(img->Height(), 10);
  img->SetFramesPerRow(3);
  EXPECT_EQ(img->Width(), 8);
  EXPECT_EQ(img->Height(), 5);
  for (const auto& [value, kept] :
       std::vector<std::pair<int32_t, int32_t>>{{-4, 0}, {1000, 999}, {999, 999}, {3, 3}}) {
    img->SetFramesPerRow(value);
    EXPECT_EQ(img->FramesPerRow(), kept) << value;
  }
  // A stored control keeps its stored size: the property comes after the picture and the size.
  auto* loaded = NewImage(6, 0, nullptr);
  LoadStored(*loaded, {{"Width", int64_t{50}},
                       {"Height", int64_t{40}},
                       {"FrameCount", int64_t{6}},
                       {"Picture.Data", grid->Data()},
                       {"Stretch", true},
                       {"FramesPerRow", int64_t{3}}});
  EXPECT_EQ(loaded->Width(), 50);
  EXPECT_EQ(loaded->Height(), 40);
  EXPECT_EQ(loaded->FramesPerRow(), 3);
  // With AutoSize, a picture change takes the frame of the layout.
  auto* autoSized = NewImage(6, 3, nullptr);
  autoSized->SetAutoSize(true);
  autoSized->Picture()->Assign(grid.get());
  EXPECT_EQ(autoSized->Width(), 8);
  EXPECT_EQ(autoSized->Height(), 5);
}

TEST_F(ImageAniLayout, StoredOnlyWhenNotOneRow) {
  auto* img = NewImage(4, 0, nullptr);
  EXPECT_EQ(StoredValue(*img, "FramesPerRow"), "");
  img->SetFramesPerRow(2);
  EXPECT_EQ(StoredValue(*img, "FramesPerRow"), "2");
  img->SetFramesPerRow(0);
  EXPECT_EQ(StoredValue(*img, "FramesPerRow"), "");
}

TEST_F(ImageAniLayout, AFramePastTheLastShowsNothingOfTheGrid) {
  auto strip = LayoutStrip(5, 3, 6, 4, clBlue, 0, 4);
  auto* img = NewImage(5, 3, strip.get());
  img->FFrame = 5;  // Frame can pass the last frame; see the frame model
  Form->SetColor(clYellow);
  img->Invalidate();
  Form->Update();
  EXPECT_EQ(FormPixel(2, 2), clYellow) << "neither the empty cell nor the rows' remainder";
}

// A variant drawn at density d holds frame f at d times its place in the picture: the same
// logical frame showing what the picture's does, nothing of a neighbour, even when the variant is
// a pixel short of d times the picture.
TEST_F(ImageAniLayout, InAVariantEachFrameIsItsPlaceTimesTheDensityAndReachesNoNeighbour) {
  const TColor corner = RGB(1, 2, 3);
  for (const TLayoutCase& c : kLayouts)
    for (int density : {2, 3})
      for (int shortBy : {0, 1}) {
        SCOPED_TRACE(testing::Message()
                     << c.name << " at " << density << ", " << shortBy << " short");
        auto picture = LayoutStrip(c.frames, c.columns, 4, 3, corner, 1, 1);
        const auto variant = LayoutStrip(c.frames, c.columns, 4 * density, 3 * density, corner,
                                         density - shortBy, density - shortBy);
        picture->SetVariant(density, variant->Graphic());
        const TPictureVariant v = picture->VariantFor(density);
        ASSERT_EQ(v.Density, density);
        const TFilmStrip strip{picture->Width(), picture->Height(), c.frames, c.framesPerRow};
        TCanvas* pixels = v.Bitmap()->Canvas();
        // Frames past the last show what the picture shows there too: its remainder, or nothing.
        for (int f = 0; f <= c.frames; ++f) {
          const TRect shown = strip.Shown(f);
          const TRect scaled = Rect(shown.Left * density, shown.Top * density,
                                    shown.Right * density, shown.Bottom * density);
          const TRect part = v.Part(shown);
          // A variant a pixel short loses that pixel, and no more.
          if (shortBy == 0) {
            EXPECT_EQ(part, scaled) << f;
          }
          EXPECT_TRUE(scaled.Contains(part) || part.IsEmpty()) << f;
          EXPECT_GE(part.Width(), scaled.Width() - shortBy) << f;
          EXPECT_GE(part.Height(), scaled.Height() - shortBy) << f;
          for (int y = part.Top; y < part.Bottom; ++y)
            for (int x = part.Left; x < part.Right; ++x) {
              // What the picture's own frame shows there (the corner is finer in the variant).
              const TColor p = pixels->Pixels(x, y);
              const TColor there = picture->Bitmap()->Canvas()->Pixels(x / density, y / density);
              ASSERT_TRUE(p == there || p == corner || there == corner)
                  << f << " at " << x << "," << y;
            }
        }
      }
}

}  // namespace
