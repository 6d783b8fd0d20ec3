// Picture, file name, sizing, transparent colour, hit test, canvas, palette and progress.

#include "ImageAniProbe.h"
#include "TestSupport.h"

namespace {

// Most tests here build a strip, frames side by side in one picture, and hand it to a control
// either in memory through SetPicture or on disk through SetFileName. One frame's width is the
// strip's width divided by FrameCount, which is where the expected sizes below come from.
class ImageAniPicture : public ImageAniTest {
 protected:
  // A bitmap file of the given strip in this test's folder.
  std::string StripFile(const std::string& name, int frameWidth, int height,
                        const std::vector<TColor>& colors) {
    // TempPath keeps the file inside the test's own folder, so tests may reuse names such as
    // strip.bmp without meeting each other's files.
    const std::string path = TempPath(name);
    WriteFile(path, MakeStrip(frameWidth, height, colors)->SaveToBytes());
    return path;
  }
  static TBinary IconBytes() {
    // The smallest icon the loader needs here: a 6-byte header, one 16-byte directory entry and 8
    // bytes of image data left at zero. The bytes set below mark the type as icon, the count as
    // one image and its size as 16 x 16.
    TBinary b(6 + 16 + 8, 0);
    b[2] = 1, b[4] = 1, b[6] = 16, b[7] = 16;
    return b;
  }
};

// Ten frames of 40 pixels make a strip 400 wide, and 400 / 10 gives the control its width of 40.
// AutoSize off must not stop this, so both settings run through the same checks.
TEST_F(ImageAniPicture, AssigningAPictureSizesToOneFrameWhateverAutoSize) {
  for (bool autoSize : {false, true}) {
    auto* img = NewImage();
    img->SetAutoSize(autoSize);
    img->SetFrameCount(10);
    auto strip = MakeStripPicture(40, 35, std::vector<TColor>(10, clRed));
    img->SetPicture(strip.get());
    EXPECT_EQ(img->Width(), 40) << autoSize;
    EXPECT_EQ(img->Height(), 35) << autoSize;
    EXPECT_NE(img->Picture()->Graphic(), strip->Graphic()) << "the picture keeps a copy";
    delete img;
  }
}

// The file is loaded first so that there is a name to keep: SetPicture(nullptr) replaces the
// picture but does not touch FileName. With an empty picture the control falls back to 30 x 30.
TEST_F(ImageAniPicture, AssigningNoneLeavesAnEmptyBitmapAndKeepsFileName) {
  auto* img = NewImage();
  const std::string file = StripFile("strip.bmp", 20, 10, {clRed, clBlue});
  img->SetFrameCount(2);
  img->SetFileName(file);
  ASSERT_EQ(img->Width(), 20);
  img->SetPicture(nullptr);
  EXPECT_EQ(img->Width(), 30);
  EXPECT_EQ(img->Height(), 30);
  ASSERT_NE(dynamic_cast<TBitmap*>(img->Picture()->Graphic()), nullptr);
  EXPECT_TRUE(img->Picture()->Graphic()->Empty());
  EXPECT_EQ(img->FileName(), file);
}

// Two frames of 5 pixels are 10 wide, and 10 / 12 is 0 in integer division. Assigning replaces
// that zero width by 30, while switching AutoSize on applies it as it is. The height is 8 in both
// cases, since it does not depend on FrameCount.
TEST_F(ImageAniPicture, FrameWidthZeroGivesThirtyOnAssignAndZeroWithAutoSize) {
  auto* img = NewImage();
  img->SetFrameCount(12);
  auto strip = MakeStripPicture(5, 8, {clRed, clBlue});
  img->SetPicture(strip.get());
  EXPECT_EQ(img->Width(), 30);
  EXPECT_EQ(img->Height(), 8);
  img->SetAutoSize(true);
  EXPECT_EQ(img->Width(), 0);
  EXPECT_EQ(img->Height(), 8);
}

// An icon is not converted to pixels. SetPicture ends with an empty bitmap in its place, so the
// size is the 30 x 30 of an empty picture and not the icon's 16 x 16.
TEST_F(ImageAniPicture, AssignedIconBecomesAnEmptyBitmap) {
  auto* img = NewImage();
  TIcon icon;
  icon.LoadFromBytes(IconBytes());
  TPicture picture;
  picture.SetGraphic(&icon);
  img->SetPicture(&picture);
  ASSERT_NE(dynamic_cast<TBitmap*>(img->Picture()->Graphic()), nullptr);
  EXPECT_TRUE(img->Picture()->Graphic()->Empty());
  EXPECT_EQ(img->Width(), 30);
  EXPECT_EQ(img->Height(), 30);
}

TEST_F(ImageAniPicture, LoadedFileSizesTheControlAndLaterAutomaticColour) {
  auto* img = NewImage();
  img->SetFrameCount(4);
  img->SetTransparent(true);
  // Lime is set before the load on purpose: had it survived, the colour read below would be lime
  // and not the blue taken from frame 0.
  img->SetTransparentColor(clLime);
  img->SetFileName(StripFile("s.bmp", 10, 6, {clBlue, clRed, clRed, clRed}));
  EXPECT_EQ(img->Width(), 10);
  EXPECT_EQ(img->Height(), 6);
  EXPECT_EQ(img->TransparentColor(), 0x02FF0000) << "a loaded file starts automatic";
  // The same value in decimal: 0x02FF0000 is 2 * 16777216 + 255 * 65536 = 50266112. The low three
  // bytes are blue, and the top byte is a flag that comes with the colour.
  EXPECT_EQ(img->TransparentColor(), 50266112);
}

TEST_F(ImageAniPicture, MissingFileEmptiesThePictureEvenUnderTheCurrentName) {
  auto* img = NewImage();
  const std::string file = StripFile("a.bmp", 10, 6, {clRed});
  img->SetFileName(file);
  ASSERT_EQ(img->FileName(), file);
  std::filesystem::remove(file);
  // A file just deleted, an empty name and a folder all count as missing. The first equals the
  // current FileName, so the shortcut for an unchanged name must not apply once the file is gone.
  for (const std::string& name : {file, std::string(), TempDir.string()}) {
    img->SetFileName(name);
    EXPECT_TRUE(img->FileName().empty()) << name;
    EXPECT_TRUE(img->Picture()->Graphic()->Empty()) << name;
    EXPECT_EQ(img->Width(), 30);
    EXPECT_EQ(img->Height(), 30);
  }
}

// Names are compared without regard to case. The three widths tell the outcomes apart: 10 would
// mean the first file was read again, 22 that the second was read, and 3 that neither was.
TEST_F(ImageAniPicture, SameNameInOtherCaseIsNotReadAgain) {
  auto* img = NewImage();
  const std::string lower = StripFile("strip.bmp", 10, 6, {clRed});
  const std::string upper = StripFile("STRIP.bmp", 22, 7, {clBlue});
  img->SetFileName(lower);
  auto other = MakeStripPicture(3, 3, {clLime});
  img->SetPicture(other.get());
  img->SetFileName(upper);
  EXPECT_EQ(img->FileName(), lower);
  EXPECT_EQ(img->Width(), 3) << "the assigned picture stays";
}

// A file that exists but cannot be decoded differs from a missing one: the exception goes through
// SetFileName to the caller, the name is cleared, and the picture and size stay. A good file is
// loaded first so that there is something to keep.
TEST_F(ImageAniPicture, FailedLoadClearsFileNameKeepsPictureAndReachesTheCaller) {
  struct Case {
    const char* name;
    TBinary bytes;
    const char* message;
  };
  const std::vector<Case> cases{
      {"bad.bmp", TBinary{'h', 'e', 'l', 'l', 'o'}, "Bitmap image is not valid"},
      {"pic.xyz", TBinary{1, 2, 3}, "Unknown picture file extension (.xyz)"},
  };
  for (const Case& c : cases) {
    auto* img = NewImage();
    const std::string good = StripFile("good.bmp", 12, 9, {clRed});
    img->SetFileName(good);
    const std::string path = TempPath(c.name);
    WriteFile(path, c.bytes);
    try {
      img->SetFileName(path);
      // Reached only if no exception came; without it a load that succeeded would skip the message
      // check unnoticed.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_TRUE(img->FileName().empty());
    EXPECT_EQ(img->Width(), 12);
    EXPECT_EQ(img->Height(), 9);
    EXPECT_EQ(img->Picture()->Width(), 12) << "the previous picture stays";
    delete img;
  }
}

TEST_F(ImageAniPicture, HugeDimensionsInATinyFileAreRefused) {
  auto* img = NewImage();
  TBinary bmp = MakeStrip(2, 2, {clRed})->SaveToBytes();
  // Claim 30000 x 30000 pixels in a 70-byte file.
  for (int at : {18, 22}) {
    // Offsets 18 and 22 hold a BMP's width and height as little-endian 32-bit numbers, so the
    // bytes 0x30, 0x75, 0, 0 read as 0x7530 = 30000. That claims 900 million pixels, which the
    // loader has to reject with EInvalidGraphic.
    bmp[at] = 0x30, bmp[at + 1] = 0x75, bmp[at + 2] = 0, bmp[at + 3] = 0;
  }
  const std::string path = TempPath("huge.bmp");
  WriteFile(path, bmp);
  EXPECT_THROW(img->SetFileName(path), EInvalidGraphic);
  EXPECT_EQ(img->Width(), 30);
}

// Reading the colour is not free of side effects: while Transparent is on and the picture holds no
// graphic, the read creates an empty bitmap. While it is off, the answer is clNone and the picture
// stays untouched.
TEST_F(ImageAniPicture, TransparentColorReadsAndWrites) {
  auto* img = NewImage();
  EXPECT_EQ(img->TransparentColor(), clNone);
  EXPECT_EQ(img->Picture()->Graphic(), nullptr) << "not transparent: the picture is not looked at";
  img->SetTransparent(true);
  EXPECT_EQ(img->TransparentColor(), clNone);
  ASSERT_NE(img->Picture()->Graphic(), nullptr) << "reading put an empty bitmap into the picture";
  EXPECT_TRUE(img->Picture()->Graphic()->Empty());

  // The second list colours each frame's bottom-left corner. The automatic colour comes from frame
  // 0's corner, so blue is expected and not the yellow that fills the frame.
  auto strip = MakeStripPicture(4, 4, {clYellow, clRed}, {clBlue, clRed});
  img->SetPicture(strip.get());
  EXPECT_EQ(img->TransparentColor(), 0x02FF0000);
  img->SetTransparentColor(clRed);
  EXPECT_EQ(img->TransparentColor(), 0x020000FF);
  // clDefault goes back to the automatic colour, whereas clNone below is a setting of its own and
  // is read back without the flag byte.
  img->SetTransparentColor(clDefault);
  EXPECT_EQ(img->TransparentColor(), 0x02FF0000);
  img->SetTransparentColor(clNone);
  EXPECT_EQ(img->TransparentColor(), clNone);
  img->SetTransparent(false);
  EXPECT_EQ(img->TransparentColor(), clNone);
}

TEST_F(ImageAniPicture, TransparentColorWriteIsAPictureChange) {
  auto* img = NewImage();
  auto strip = MakeStripPicture(4, 4, {clYellow});
  img->SetPicture(strip.get());
  // The assignment itself asks for a paint. Settling first uses that up, so a pending paint
  // afterwards can only come from the colour write.
  Settle();
  img->SetTransparentColor(clRed);
  EXPECT_TRUE(Form->PaintPending());
}

TEST_F(ImageAniPicture, PointOnImageBoundsAndOpaqueImage) {
  auto* img = NewImage();
  img->SetFrameCount(2);
  auto strip = MakeStripPicture(10, 8, {clRed, clBlue});
  img->SetPicture(strip.get());
  // The right and bottom edges are exclusive. The point (10, 0) has a pixel in the 20-wide strip,
  // but it belongs to frame 1 and lies outside the 10-wide control.
  for (TPoint p : {TPoint{-1, 0}, TPoint{0, -1}, TPoint{10, 0}, TPoint{0, 8}, TPoint{10, 8}})
    EXPECT_FALSE(img->PointOnImage(p.X, p.Y)) << p.X << "," << p.Y;
  for (TPoint p : {TPoint{0, 0}, TPoint{9, 7}, TPoint{5, 5}})
    EXPECT_TRUE(img->PointOnImage(p.X, p.Y)) << p.X << "," << p.Y;
}

TEST_F(ImageAniPicture, PointOnImageSamplesFrameZerosCellByColour) {
  auto* img = NewImage();
  img->SetFrameCount(4);
  // Frame 0 has a transparent (blue) square at (5,5); frames 1..3 are plain.
  auto strip = MakeStripPicture(10, 10, {clRed, clLime, clLime, clLime}, {clBlue});
  // The pixel has to be set before SetPicture, because the control keeps its own copy of the
  // strip.
  static_cast<TBitmap*>(strip->Graphic())->Canvas()->SetPixel(5, 5, clBlue);
  img->SetPicture(strip.get());
  img->SetTransparent(true);
  // Frame 3 is showing and is plain lime at (5, 5), yet the hit test below answers from frame 0,
  // where that pixel is blue.
  img->SetFrame(3);
  EXPECT_EQ(img->TransparentColor(), 0x02FF0000);
  EXPECT_FALSE(img->PointOnImage(5, 5)) << "the flag byte is not compared";
  EXPECT_TRUE(img->PointOnImage(4, 5));
  img->SetTransparentColor(clNone);
  EXPECT_TRUE(img->PointOnImage(5, 5)) << "clNone matches no pixel";
}

TEST_F(ImageAniPicture, PointBeyondTheStripCountsAsOnTheImage) {
  auto* img = NewImage();
  auto strip = MakeStripPicture(40, 10, {clBlue});
  img->SetPicture(strip.get());
  img->SetTransparent(true);
  // The control is now 20 pixels wider than the strip. At x = 50 there is no pixel to compare,
  // which counts as a hit; at x = 20 the pixel is blue, the automatic transparent colour, which
  // counts as a miss.
  img->SetBounds(0, 0, 60, 10);
  EXPECT_TRUE(img->PointOnImage(50, 5));
  EXPECT_FALSE(img->PointOnImage(20, 5));
}

TEST_F(ImageAniPicture, GetCanvasNeedsABitmap) {
  auto* img = NewImage();
  img->SetBounds(0, 0, 17, 13);
  TCanvas* canvas = img->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(img->Picture()->Width(), 17) << "a bitmap of the control's size";
  EXPECT_EQ(img->Picture()->Height(), 13);

  TIcon icon;
  icon.LoadFromBytes(IconBytes());
  // The icon goes straight into the picture because SetPicture would turn it into an empty bitmap.
  // Transparent is then switched on so that the hit test has to compare a pixel, which needs a
  // bitmap's canvas.
  img->Picture()->SetGraphic(&icon);
  img->SetTransparent(true);
  try {
    img->PointOnImage(1, 1);
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Image Canvas need Bitmap");
  }
  EXPECT_NE(dynamic_cast<TIcon*>(img->Picture()->Graphic()), nullptr) << "nothing changed";
}

// The two settings exclude each other in one direction only: switching AutoSize on clears Stretch,
// but Stretch can be set again afterwards and leaves AutoSize on.
TEST_F(ImageAniPicture, AutoSizeAndStretchSetters) {
  auto* img = NewImage();
  img->SetStretch(true);
  img->SetAutoSize(true);
  EXPECT_FALSE(img->Stretch());
  img->SetStretch(true);
  EXPECT_TRUE(img->Stretch());
  EXPECT_TRUE(img->AutoSize());
  img->SetAutoSize(false);
  EXPECT_TRUE(img->Stretch());
}

TEST_F(ImageAniPicture, CenterRequestsARepaintOnly) {
  auto* img = NewImage();
  img->SetFrameCount(2);
  auto strip = MakeStripPicture(10, 10, {clRed, clBlue});
  img->SetPicture(strip.get());
  img->SetBounds(0, 0, 20, 20);
  Settle();
  const TColor before = FormPixel(15, 15);
  img->SetCenter(true);
  EXPECT_TRUE(Form->PaintPending());
  Settle();
  // The centred rectangle starts at (20 - 10) / 2 = 5, so (2, 2) lies outside it. Red there shows
  // that the frame is still painted at the top left, although DestRect reports the centred place.
  EXPECT_EQ(FormPixel(2, 2), clRed);
  EXPECT_EQ(FormPixel(15, 15), before);
  EXPECT_EQ(img->DestRect(), Bounds(5, 5, 10, 10));
}

TEST_F(ImageAniPicture, DestRectTruncatesTowardZero) {
  auto* img = NewImage();
  auto strip = MakeStripPicture(16, 16, {clRed});
  img->SetPicture(strip.get());
  img->SetBounds(0, 0, 9, 9);
  img->SetCenter(true);
  // (9 - 16) / 2 is -3.5 and becomes -3, the same as (10 - 16) / 2 below; rounding down would give
  // -4. Stretch then takes precedence over Center and yields the whole control.
  EXPECT_EQ(img->DestRect(), Bounds(-3, -3, 16, 16));
  img->SetBounds(0, 0, 10, 10);
  EXPECT_EQ(img->DestRect(), Bounds(-3, -3, 16, 16));
  img->SetStretch(true);
  EXPECT_EQ(img->DestRect(), Rect(0, 0, 10, 10));
}

// csOpaque promises that the control covers its whole area, so nothing behind it needs painting.
// One uncovered column, 40 on 41, is enough to lose it, and so is Transparent, even when
// stretched.
TEST_F(ImageAniPicture, OpaqueStyleFollowsThePicture) {
  struct Case {
    bool transparent, stretch;
    int stripW, stripH, controlW, controlH;
    bool opaque;
  };
  for (const Case c :
       {Case{false, false, 40, 35, 40, 35, true}, Case{false, false, 40, 35, 41, 35, false},
        Case{false, false, 40, 35, 20, 20, true}, Case{false, true, 4, 4, 40, 40, true},
        Case{true, false, 40, 35, 20, 20, false}, Case{true, true, 40, 35, 20, 20, false}}) {
    auto* img = NewImage();
    auto strip = MakeStripPicture(c.stripW, c.stripH, {clRed});
    img->SetPicture(strip.get());
    // The bounds come after SetPicture, which would otherwise resize the control to the frame.
    img->SetBounds(0, 0, c.controlW, c.controlH);
    img->SetStretch(c.stretch);
    img->SetTransparent(c.transparent);
    img->SetCenter(true);  // one more picture change at the final size
    EXPECT_EQ(img->ControlStyle().Contains(csOpaque), c.opaque)
        << c.transparent << c.stretch << " " << c.stripW << "x" << c.stripH << " on " << c.controlW
        << "x" << c.controlH;
    EXPECT_EQ(img->Picture()->Graphic()->Transparent(), c.transparent);
    delete img;
  }
  auto* img = NewImage();
  img->SetCenter(true);
  EXPECT_FALSE(img->ControlStyle().Contains(csOpaque)) << "no graphic";
  // An empty bitmap is a graphic all the same: stretched, it counts as covering the image.
  img->Picture()->Bitmap();
  img->SetStretch(true);
  EXPECT_TRUE(img->ControlStyle().Contains(csOpaque)) << "empty bitmap, stretched";
}

// A graphic with a palette, for the palette duties.
class TPaletteBitmap : public TBitmap {
 public:
  // Any handle other than zero will do; zero stands for no palette.
  HPALETTE Palette() const override { return 7; }
  // The picture keeps a copy of the graphic it is given, so the copy must be of this class too, or
  // the palette would be lost with it.
  std::unique_ptr<TGraphic> Clone() const override {
    auto copy = std::make_unique<TPaletteBitmap>();
    copy->Assign(this);
    return copy;
  }
};

class TPaletteForm : public TForm {
 public:
  using TForm::TForm;
  int Queries = 0;
  // Counts the message and still passes it on, so the form behaves as usual.
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_QUERYNEWPALETTE) ++Queries;
    TForm::WndProc(m);
  }
};

// A change is announced only if the control is visible, not loading and on the active form.
// Success clears the modified flag and queues WM_QUERYNEWPALETTE; each refusal leaves the flag
// set, so the change can still be announced later.
TEST_F(ImageAniPicture, PaletteChangeIsQueuedToTheActiveForm) {
  auto* form = new TPaletteForm(Application);
  form->SetClientSize(50, 50);
  form->Show();
  auto* img = new TImageAniProbe(form);
  img->SetParent(form);
  TPaletteBitmap bitmap;
  bitmap.SetSize(4, 4);
  img->Picture()->SetGraphic(&bitmap);
  Settle();
  // Showing the form may already have sent queries, so counting starts afresh here.
  form->Queries = 0;
  TGraphic* g = img->Picture()->Graphic();

  g->SetPaletteModified(true);
  EXPECT_TRUE(img->DoPaletteChange());
  EXPECT_FALSE(g->PaletteModified());
  EXPECT_EQ(form->Queries, 0) << "queued, not sent";
  Settle();
  EXPECT_EQ(form->Queries, 1);

  g->SetPaletteModified(true);
  img->SetVisible(false);
  EXPECT_FALSE(img->DoPaletteChange());
  EXPECT_TRUE(g->PaletteModified());
  // Visible again, so that loading is the only reason left for the next refusal.
  img->SetVisible(true);
  img->SetLoading();
  EXPECT_FALSE(img->DoPaletteChange());
  img->Loaded();
  Form->Activate();
  EXPECT_FALSE(img->DoPaletteChange()) << "the form is not active";
  EXPECT_TRUE(g->PaletteModified());
}

// Without a palette there is nothing to announce, so the result is false as in the refusals above,
// but here the flag is cleared.
TEST_F(ImageAniPicture, GraphicWithoutPaletteHasItsFlagCleared) {
  auto* img = NewImage();
  auto strip = MakeStripPicture(4, 4, {clRed});
  img->SetPicture(strip.get());
  img->Picture()->Graphic()->SetPaletteModified(true);
  EXPECT_FALSE(img->DoPaletteChange());
  EXPECT_FALSE(img->Picture()->Graphic()->PaletteModified());
  EXPECT_EQ(img->GetPalette(), 0u);
}

TEST_F(ImageAniPicture, ProgressPaintsAtOnceOnlyWithIncrementalDisplayAndRedrawNow) {
  struct Case {
    bool incremental, redrawNow, paints;
  };
  for (const Case c : {Case{false, false, false}, Case{true, false, false},
                       Case{false, true, false}, Case{true, true, true}}) {
    auto* img = NewImage();
    auto strip = MakeStripPicture(10, 10, {clRed});
    img->SetPicture(strip.get());
    Settle();
    // A marker written directly to the form's surface: it stays lime until the control really
    // paints over it. No Settle follows the progress call, so only an immediate paint can turn it
    // red.
    Form->Surface().SetPixel(3, 3, clLime);
    img->SetIncrementalDisplay(c.incremental);
    int reports = 0;
    img->OnProgress = [&](TObject* sender, TProgressStage stage, uint8_t percent, bool redraw,
                          const TRect& r, const std::string& msg) {
      ++reports;
      EXPECT_EQ(sender, img);
      EXPECT_EQ(stage, psRunning);
      EXPECT_EQ(percent, 42);
      EXPECT_EQ(redraw, c.redrawNow);
      EXPECT_EQ(r, Rect(1, 2, 3, 4));
      EXPECT_EQ(msg, "half");
    };
    img->Picture()->Progress(img, psRunning, 42, c.redrawNow, Rect(1, 2, 3, 4), "half");
    EXPECT_EQ(reports, 1);
    // The point (3, 3) lies outside the reported rectangle, whose right edge 3 is exclusive, so
    // the immediate paint is not limited to that rectangle. The handler is called in all four
    // cases, painted or not.
    EXPECT_EQ(FormPixel(3, 3), c.paints ? clRed : clLime) << c.incremental << c.redrawNow;
    delete img;
  }
}

}  // namespace

TEST_F(ImageAniPicture, APngStripLoadsByNameAndABrokenOneKeepsThePicture) {
  auto* img = NewImage();
  img->SetFrameCount(2);
  // A strip of two 6 x 4 frames, stored as PNG.
  TPngImage png;
  // The strip is 12 x 4, so with two frames the control becomes 6 wide, and frame 1 starts at x =
  // 6. The form's pixel (3, 2) is then the strip's (9, 2), which is blue.
  png.Assign(MakeStrip(6, 4, {clRed, clBlue}).get());
  const std::string good = TempPath("strip.png");
  WriteFile(good, png.SaveToBytes());
  img->SetFileName(good);
  EXPECT_EQ(img->FileName(), good);
  EXPECT_EQ(img->Width(), 6);
  EXPECT_EQ(img->Height(), 4);
  EXPECT_STREQ(img->Picture()->Graphic()->ClassName(), "TPngImage");
  img->SetFrame(1);
  img->Invalidate();
  Form->Update();
  EXPECT_EQ(FormPixel(3, 2), clBlue);

  const std::string bad = TempPath("broken.png");
  // The data begins like a PNG and then breaks off. The failure keeps the earlier strip: the
  // picture is still 12 wide and the control one frame, 6.
  WriteFile(bad, {0x89, 'P', 'N', 'G', 1, 2, 3});
  try {
    img->SetFileName(bad);
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "PNG image \"" + bad + "\" is not valid");
  }
  EXPECT_TRUE(img->FileName().empty());
  EXPECT_EQ(img->Width(), 6);
  EXPECT_EQ(img->Picture()->Width(), 12) << "the previous picture stays";
}
