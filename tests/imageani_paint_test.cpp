// The three paint paths on pixels, through a headless form.

#include <SDL_stdinc.h>

#include "ImageAniProbe.h"
#include "TestSupport.h"

namespace {

// While it lives, SDL is refused blocks of one size, the first Times requests of it or all.
class TSdlRefusal {
 public:
  TSdlRefusal(size_t size, int times) {
    SDL_GetMemoryFunctions(&FMalloc, &FCalloc, &FRealloc, &FFree);
    FSize = size;
    FLeft = times;
    SDL_SetMemoryFunctions(Malloc, FCalloc, FRealloc, FFree);
  }
  ~TSdlRefusal() { SDL_SetMemoryFunctions(FMalloc, FCalloc, FRealloc, FFree); }
  TSdlRefusal(const TSdlRefusal&) = delete;
  TSdlRefusal& operator=(const TSdlRefusal&) = delete;
  static constexpr int kAlways = -1;

 private:
  static void* Malloc(size_t n) {
    if (n != FSize || FLeft == 0) return FMalloc(n);
    if (FLeft > 0) --FLeft;
    return nullptr;
  }
  static inline SDL_malloc_func FMalloc = nullptr;
  static inline SDL_calloc_func FCalloc = nullptr;
  static inline SDL_realloc_func FRealloc = nullptr;
  static inline SDL_free_func FFree = nullptr;
  static inline size_t FSize = 0;
  static inline int FLeft = 0;
};

class ImageAniPaint : public ImageAniTest {
 protected:
  // A 4-frame strip of side x side frames (10 unless said) in four colours, placed at (20, 30)
  // on the white form.
  TImageAniProbe* NewStripImage(const std::vector<TColor>& corners = {}, int side = 10) {
    auto* img = NewImage();
    img->SetLeft(20);
    img->SetTop(30);
    img->SetFrameCount(4);
    auto strip = MakeStripPicture(side, side, {clRed, clLime, clBlue, clYellow}, corners);
    img->SetPicture(strip.get());
    return img;
  }
  TColor At(int x, int y) { return FormPixel(20 + x, 30 + y); }
};

TEST_F(ImageAniPaint, PlainPathCopiesTheCurrentFrameAtTheTopLeft) {
  auto* img = NewStripImage();
  for (int frame : {0, 1, 2, 3}) {
    img->SetFrame(frame);
    Settle();
    const TColor expected[] = {clRed, clLime, clBlue, clYellow};
    EXPECT_EQ(At(0, 0), expected[frame]) << frame;
    EXPECT_EQ(At(9, 9), expected[frame]) << frame;
    EXPECT_EQ(At(10, 5), clWhite) << "nothing right of the control";
    EXPECT_EQ(FormPixel(19, 35), clWhite);
  }
}

TEST_F(ImageAniPaint, OpaqueControlLargerThanItsFrameLeavesTheRestUnpainted) {
  auto* img = NewImage();
  img->SetFrameCount(4);
  auto strip = MakeStripPicture(10, 40, {clRed, clLime, clBlue, clYellow});
  img->SetPicture(strip.get());
  img->SetBounds(0, 0, 20, 20);
  img->SetCenter(true);
  ASSERT_TRUE(img->ControlStyle().Contains(csOpaque)) << "the strip's width counts, 40 >= 20";
  Settle();
  Form->Surface().SetPixel(15, 5, clFuchsia);
  img->Invalidate();
  Settle();
  EXPECT_EQ(FormPixel(5, 5), clRed);
  EXPECT_EQ(FormPixel(15, 5), clFuchsia) << "neither the control nor the form paints there";
}

TEST_F(ImageAniPaint, TransparentPathLeavesOutTheFramesOwnBottomLeftColour) {
  // Frame 1 is lime with a red bottom-left pixel; the strip's set colour is lime.
  auto* img = NewStripImage({clBlue, clRed, clBlue, clBlue});
  TBitmap* bitmap = img->Picture()->Bitmap();
  bitmap->Canvas()->SetPixel(15, 2, clRed);
  img->SetTransparent(true);
  img->SetTransparentColor(clLime);
  img->SetFrame(1);
  Settle();
  EXPECT_EQ(At(0, 0), clLime) << "the set colour does not take part in painting";
  EXPECT_EQ(At(5, 2), clWhite) << "the frame's own bottom-left colour is left out";
  EXPECT_EQ(At(0, 9), clWhite);
  EXPECT_FALSE(img->ControlStyle().Contains(csOpaque));
}

TEST_F(ImageAniPaint, StretchedPathScalesTheFrameOverTheControl) {
  auto* img = NewStripImage();
  TCanvas* c = img->Picture()->Bitmap()->Canvas();
  // Frame 2's left half becomes black so scaling is visible.
  c->Brush.Color = clBlack;
  c->FillRect(Rect(20, 0, 25, 10));
  img->SetFrame(2);
  img->SetStretch(true);
  img->SetBounds(20, 30, 40, 20);
  Settle();
  EXPECT_EQ(At(1, 1), clBlack);
  EXPECT_EQ(At(19, 19), clBlack);
  EXPECT_EQ(At(21, 1), clBlue);
  EXPECT_EQ(At(39, 19), clBlue);
  EXPECT_EQ(At(40, 10), clWhite);
  EXPECT_TRUE(img->ControlStyle().Contains(csOpaque));
}

TEST_F(ImageAniPaint, StretchedAndTransparentScalesAndLeavesOutTheKey) {
  auto* img = NewStripImage({clBlue, clBlue, clBlue, clBlue});
  TCanvas* c = img->Picture()->Bitmap()->Canvas();
  c->Brush.Color = clBlue;
  c->FillRect(Rect(10, 0, 15, 10));  // frame 1's left half is its transparent colour
  img->SetFrame(1);
  img->SetStretch(true);
  img->SetTransparent(true);
  img->SetBounds(20, 30, 40, 40);
  EXPECT_FALSE(img->ControlStyle().Contains(csOpaque));
  Settle();
  EXPECT_EQ(At(5, 5), clWhite);
  EXPECT_EQ(At(35, 35), clLime);
}

TEST_F(ImageAniPaint, SourceRectangleOutsideTheStripDrawsOnlyTheStripsPixels) {
  // A 25-pixel strip of 2 frames is 12 wide each; frame 2 (kept from a larger count) starts at
  // column 24, the strip's last column.
  auto* img = NewImage();
  img->SetFrameCount(3);
  img->SetFrame(2);
  img->SetFrameCount(2);
  ASSERT_EQ(img->Frame(), 2);
  TBitmap strip;
  strip.SetSize(25, 6);
  strip.Canvas()->Brush.Color = clRed;
  strip.Canvas()->FillRect(Rect(0, 0, 24, 6));
  strip.Canvas()->Brush.Color = clNavy;
  strip.Canvas()->FillRect(Rect(24, 0, 25, 6));
  TPicture picture;
  picture.SetGraphic(&strip);
  img->SetPicture(&picture);
  ASSERT_EQ(img->Width(), 12);
  for (int path = 0; path < 3; ++path) {
    img->SetTransparent(path == 1);
    img->SetStretch(path == 2);
    Settle();
    Form->Surface().SetPixel(5, 3, clFuchsia);
    img->Invalidate();
    Settle();
    // On the transparent path the copy's bottom-left colour is that navy column: left out.
    EXPECT_EQ(FormPixel(0, 3), path == 1 ? clWhite : clNavy) << path;
    EXPECT_NE(FormPixel(5, 3), clRed) << path;
  }
  img->SetStretch(false);
  img->SetTransparent(false);
  img->SetFrame(1);
  img->SetFrameCount(2);
  Settle();
  EXPECT_EQ(FormPixel(5, 3), clRed);
}

TEST_F(ImageAniPaint, FrameWidthZeroDrawsNothingOnEveryPath) {
  auto* img = NewImage();
  auto strip = MakeStripPicture(1, 10, {clRed, clRed});
  img->SetPicture(strip.get());
  img->SetFrameCount(5);
  img->SetBounds(0, 0, 20, 20);
  for (int path = 0; path < 3; ++path) {
    img->SetTransparent(path == 1);
    img->SetStretch(path == 2);
    Settle();
    EXPECT_EQ(FormPixel(0, 0), clWhite) << path;
  }
}

TEST_F(ImageAniPaint, NewControlsFirstPaintPutsAnEmptyBitmapAndSettles) {
  auto* img = NewImage();
  Settle();
  ASSERT_NE(dynamic_cast<TBitmap*>(img->Picture()->Graphic()), nullptr);
  EXPECT_TRUE(img->Picture()->Graphic()->Empty());
  EXPECT_FALSE(Form->PaintPending());
  EXPECT_FALSE(img->ControlStyle().Contains(csOpaque));
  EXPECT_EQ(FormPixel(5, 5), clWhite);
}

TEST_F(ImageAniPaint, DesignerOutlineIsDashedAndComesFirst) {
  auto* img = NewImage();
  img->SetDesigning(true);
  Settle();
  // psDash: a dash starts at the corner, gaps follow.
  EXPECT_EQ(FormPixel(0, 0), clBlack);
  EXPECT_EQ(FormPixel(1, 0), clBlack);
  EXPECT_EQ(FormPixel(7, 0), clWhite);
  EXPECT_EQ(FormPixel(29, 29), clBlack);
  EXPECT_EQ(FormPixel(15, 15), clWhite) << "clear brush";

  auto strip = MakeStripPicture(30, 30, {clLime});
  img->SetPicture(strip.get());
  Settle();
  EXPECT_EQ(FormPixel(0, 0), clLime) << "the frame covers the outline";
}

TEST_F(ImageAniPaint, PaintWhileDrawingReturnsAtOnce) {
  auto* img = NewStripImage();
  Settle();
  Form->Surface().SetPixel(25, 35, clFuchsia);
  img->FDrawing = true;
  img->Paint();
  EXPECT_EQ(FormPixel(25, 35), clFuchsia);
  img->FDrawing = false;
  img->Paint();
  EXPECT_EQ(FormPixel(25, 35), clRed);
}

// The frame copy's pixels refused once: the copy is made the other way, filled and drawn into, and
// shows the same; refused always: the paint fails, puts FDrawing back and leaves the form as it
// was, and the next paint draws. The sanitizer build sees that no copy is left behind either way.
TEST_F(ImageAniPaint, AFrameCopyRefusedItsPixelsDrawsTheSameOrFailsThePaintCleanly) {
  const struct {
    const char* name;
    int side;
    bool stretch;
    int refusals;
    bool drawn;
  } cases[] = {{"transparent, refused once", 70, false, 1, true},
               {"stretched, refused once", 70, true, 1, true},
               {"transparent, refused always", 70, false, TSdlRefusal::kAlways, false},
               {"stretched, refused always", 70, true, TSdlRefusal::kAlways, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Frame 1 is lime with a red bottom-left pixel, left out on the transparent path.
    auto* img = NewStripImage({clBlue, clRed, clBlue, clBlue}, c.side);
    img->SetFrame(1);
    if (c.stretch)
      img->SetStretch(true);
    else
      img->SetTransparent(true);
    Settle();
    Form->Surface().Fill(Form->Surface().BoundsRect(), clFuchsia);
    const int bottom = c.side - 1;
    {
      const TSdlRefusal refusal(static_cast<size_t>(c.side) * c.side * 4, c.refusals);
      if (c.drawn)
        img->Paint();
      else
        EXPECT_THROW(img->Paint(), EOutOfResources);
    }
    EXPECT_FALSE(img->FDrawing);
    EXPECT_EQ(At(5, 5), c.drawn ? clLime : clFuchsia);
    EXPECT_EQ(At(0, bottom), c.drawn && c.stretch ? clRed : clFuchsia);
    img->Paint();
    EXPECT_EQ(At(5, 5), clLime);
    EXPECT_EQ(At(0, bottom), c.stretch ? clRed : clFuchsia);
    delete img;
  }
}

TEST_F(ImageAniPaint, PlainPathAllocatesNoPicture) {
  // The plain path draws straight from the strip: the strip object stays the same one.
  auto* img = NewStripImage();
  Settle();
  TGraphic* before = img->Picture()->Graphic();
  img->SetFrame(3);
  Settle();
  EXPECT_EQ(img->Picture()->Graphic(), before);
  EXPECT_EQ(At(5, 5), clYellow);
}

// The transparent and stretched paths copy the frame afresh at every paint, whatever other image
// painted before with which flags or size: each shows its own frame, its own bottom-left colour
// left out only where it is transparent.
TEST_F(ImageAniPaint, ImagesPaintedInTurnEachShowTheirOwnFrame) {
  struct Look {
    int left, frameWidth, frameHeight;
    std::vector<TColor> colors, corners;
    bool transparent, stretch;
  };
  const Look looks[] = {
      {0, 10, 10, {clRed, clLime}, {clBlue, clNavy}, true, false},
      {20, 10, 10, {clYellow, clAqua}, {clRed, clMaroon}, false, true},
      {40, 6, 4, {clPurple, clTeal}, {clGreen, clOlive}, true, true},
  };
  std::vector<TImageAniProbe*> images;
  std::vector<std::unique_ptr<TPicture>> strips;
  for (const Look& l : looks) {
    auto* img = NewImage();
    img->SetFrameCount(2);
    strips.push_back(MakeStripPicture(l.frameWidth, l.frameHeight, l.colors, l.corners));
    img->SetPicture(strips.back().get());
    img->SetBounds(l.left, 0, l.frameWidth, l.frameHeight);
    img->SetTransparent(l.transparent);
    img->SetStretch(l.stretch);
    images.push_back(img);
  }
  Settle();
  const struct {
    size_t image;
    int frame;
  } steps[] = {{0, 1}, {1, 1}, {0, 0}, {2, 1}, {1, 0}, {0, 1}, {2, 0}, {0, 0}};
  for (const auto& step : steps) {
    const Look& l = looks[step.image];
    SCOPED_TRACE("image " + std::to_string(step.image) + ", frame " + std::to_string(step.frame));
    images[step.image]->SetFrame(step.frame);
    Settle();
    EXPECT_EQ(FormPixel(l.left + l.frameWidth - 1, 0), l.colors[size_t(step.frame)]);
    EXPECT_EQ(FormPixel(l.left, l.frameHeight - 1),
              l.transparent ? clWhite : l.corners[size_t(step.frame)]);
  }
}

// A frame past the strip's frames, partly or wholly outside the strip: only the strip's own
// pixels are drawn, and nothing for the part outside, on every path, over the form's colour and
// where csOpaque keeps the form from painting beneath.
TEST_F(ImageAniPaint, NothingIsDrawnForThePartOfAFrameOutsideTheStrip) {
  Form->SetColor(clOlive);
  struct Case {
    const char* name;
    int stripWidth;
    bool partShown;
  };
  // Two frames 12 wide; frame 2 starts at column 24: the last, lime column of a 25-wide strip
  // (its bottom pixel navy, the transparent key), none of a 24-wide one.
  const Case cases[] = {{"partly outside", 25, true}, {"wholly outside", 24, false}};
  const char* const paths[] = {"plain", "transparent", "stretched"};
  for (const Case& c : cases) {
    for (int path = 0; path < 3; ++path) {
      for (bool opaque : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + ", " + paths[path] + (opaque ? ", csOpaque" : ""));
        auto* img = NewImage();
        img->SetFrameCount(3);
        img->SetFrame(2);
        img->SetFrameCount(2);
        ASSERT_EQ(img->Frame(), 2);
        TBitmap strip;
        strip.SetSize(c.stripWidth, 6);
        strip.Canvas()->Brush.Color = clRed;
        strip.Canvas()->FillRect(Rect(0, 0, 24, 6));
        strip.Canvas()->Brush.Color = clLime;
        strip.Canvas()->FillRect(Rect(24, 0, c.stripWidth, 6));
        if (c.partShown) strip.Canvas()->SetPixel(24, 5, clNavy);
        TPicture picture;
        picture.SetGraphic(&strip);
        img->SetPicture(&picture);
        img->SetTransparent(path == 1);
        img->SetStretch(path == 2);
        ASSERT_EQ(img->Width(), 12);
        TControlStyle style = img->ControlStyle();
        if (opaque)
          style.Include(csOpaque);
        else
          style.Exclude(csOpaque);
        img->SetControlStyle(style);
        Settle();
        // What lies beneath before the paint: the form's colour, and a marker where the form
        // does not paint under an opaque control.
        Form->Surface().SetPixel(5, 3, clFuchsia);
        Form->Surface().SetPixel(0, 2, clFuchsia);
        Form->Surface().SetPixel(11, 5, clFuchsia);
        img->Invalidate();
        Settle();
        const TColor beneath = opaque ? clFuchsia : clOlive;
        EXPECT_EQ(FormPixel(5, 3), beneath) << "outside the strip";
        EXPECT_EQ(FormPixel(11, 5), beneath) << "outside the strip";
        EXPECT_EQ(FormPixel(0, 2), c.partShown ? clLime : beneath) << "the strip's own column";
        delete img;
        Settle();
      }
    }
  }
}

}  // namespace
