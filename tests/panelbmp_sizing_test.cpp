// Self-sizing on paint, stretching, the paint guard and the rule for aligned panels.

#include "PanelBmpProbe.h"

namespace {

using PanelBmpSizing = PanelBmpTest;

// Width and Height are the expected panel size: the picture plus, on both sides, the border and
// one BevelWidth for each bevel that is not bvNone. A 40 x 30 picture with border 4 and two bevels
// of 2 gives 40 + 2 * (4 + 2 + 2) = 56 by 46.
struct TSizingCase {
  const char* Name;
  int BorderWidth;
  TPanelBevel Inner, Outer;
  int BevelWidth;
  int PictureWidth, PictureHeight;  // 0: no picture
  int Width, Height;
};

TEST_F(PanelBmpSizing, AfterPaintingThePanelIsThePicturePlusBorderAndBevels) {
  const TSizingCase cases[] = {
      {"a new panel without picture", 0, bvNone, bvRaised, 1, 0, 0, 30, 30},
      {"the default raised bevel", 0, bvNone, bvRaised, 1, 100, 50, 102, 52},
      {"border 4 and two bevels of 2", 4, bvLowered, bvRaised, 2, 40, 30, 56, 46},
      {"no bevel", 0, bvNone, bvNone, 1, 115, 46, 115, 46},
  };
  for (const TSizingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* panel = NewPanel();
    panel->SetBorderWidth(c.BorderWidth);
    panel->SetBevelInner(c.Inner);
    panel->SetBevelOuter(c.Outer);
    panel->SetBevelWidth(c.BevelWidth);
    if (c.PictureWidth) panel->SetPicture(Solid(c.PictureWidth, c.PictureHeight, clRed).get());
    Settle();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(panel->Width(), c.Width);
    EXPECT_EQ(panel->Height(), c.Height);
    if (c.PictureWidth) {
      // The margin is the same on all four sides, so the width alone gives it: (56 - 40) / 2 = 8
      // in the third case.
      const int inset = (c.Width - c.PictureWidth) / 2;
      EXPECT_EQ(panel->FImage->BoundsRect(), Bounds(inset, inset, c.PictureWidth, c.PictureHeight))
          << "the picture fits the image exactly";
    }
    delete panel;
  }
}

TEST_F(PanelBmpSizing, PaintsOnceAtTheOldSizeThenOnceMoreAtTheNewAndSettles) {
  auto* panel = NewPanel();
  Settle();
  std::vector<std::pair<int, int>> resizes;
  panel->OnResize = [&](TObject* sender) {
    EXPECT_EQ(sender, panel);
    resizes.emplace_back(panel->Width(), panel->Height());
  };
  panel->Requests.clear();
  panel->SetPicture(Solid(100, 50, clRed).get());
  Settle();
  // The paint at 30 x 30 finds the wrong size and changes it, which brings the second paint; that
  // one finds the size right and asks for nothing more.
  EXPECT_EQ(panel->Requests, (Sizes{{30, 30}, {102, 52}}));
  EXPECT_EQ(resizes, (Sizes{{102, 30}, {102, 52}})) << "width first, then height";
  EXPECT_TRUE(Idle());
  // The bevel takes one pixel, so the picture covers columns 1 to 100 and rows 1 to 50, and (101,
  // 51) is the bevel's shadowed corner.
  EXPECT_EQ(At(1, 1), clRed);
  EXPECT_EQ(At(100, 50), clRed);
  EXPECT_EQ(At(101, 51), ColorToRGB(clBtnShadow));
}

TEST_F(PanelBmpSizing, WithoutPaintingThereIsNoSizing) {
  auto* panel = NewPanel();
  panel->SetPicture(Solid(100, 50, clRed).get());
  // Nothing has been painted between the assignment and this check, so the size is still the old
  // one.
  EXPECT_EQ(panel->Width(), 30);
  panel->SetVisible(false);
  Settle();
  EXPECT_EQ(panel->Width(), 30) << "a panel that is not shown is not sized";
  panel->SetVisible(true);
  Settle();
  EXPECT_EQ(panel->Width(), 102);
}

TEST_F(PanelBmpSizing, OnlyAPanelThatMeetsTheRepaintedAreaPaintsAndSizes) {
  auto* left = NewPanel();
  auto* right = NewPanel();
  right->SetLeft(150);
  left->SetPicture(Solid(20, 20, clRed).get());
  right->SetPicture(Solid(20, 20, clRed).get());
  Settle();
  left->Requests.clear();
  right->Requests.clear();
  // At 150 the right panel lies clear of the left one's 22 x 22 pixels at (10, 10), so this area
  // meets the left panel alone.
  Form->InvalidateRect(left->BoundsRect());
  Settle();
  EXPECT_EQ(left->Requests, (Sizes{{22, 22}}));
  EXPECT_TRUE(right->Requests.empty()) << "a repaint elsewhere does not reach it";

  // Off the form nothing of it is ever repainted, so it keeps its size until it is moved on.
  auto* away = NewPanel();
  away->SetLeft(Form->ClientWidth() + 10);
  away->SetPicture(Solid(100, 50, clRed).get());
  Form->Invalidate();
  Settle();
  EXPECT_TRUE(away->Requests.empty());
  EXPECT_EQ(away->BoundsRect(), Bounds(Form->ClientWidth() + 10, 10, 30, 30));
  // Moves five columns of the panel onto the form, enough for a paint to reach it and size it to
  // 100 + 2.
  away->SetLeft(Form->ClientWidth() - 5);
  Settle();
  EXPECT_EQ(away->Width(), 102) << "a sliver on the form is enough";
}

TEST_F(PanelBmpSizing, AutoSizeOffStretchesThePictureInsideBorderAndBevels) {
  auto* panel = NewPanel();
  panel->SetAutoSize(false);
  EXPECT_TRUE(panel->FImage->Stretch());
  panel->SetBorderWidth(2);
  panel->SetBounds(10, 10, 60, 40);
  panel->SetPicture(Quadrants(2, 2).get());
  Settle();
  EXPECT_EQ(panel->BoundsRect(), Bounds(10, 10, 60, 40));
  // Inside the bevel (1) and the border (2): 54 x 34 from (3, 3), quadrants of 27 x 17.
  const struct {
    int X, Y;
    TColor Expected;
  } pixels[] = {
      {3, 3, clRed},     {29, 19, clRed},    {30, 3, clLime},    {56, 19, clLime},
      {3, 20, clBlue},   {29, 36, clBlue},   {30, 20, clYellow}, {56, 36, clYellow},
      {2, 20, clSilver}, {57, 20, clSilver}, {20, 2, clSilver},  {20, 37, clSilver},
      {0, 20, clWhite},  {59, 20, clGray},   {20, 0, clWhite},   {20, 39, clGray},
  };
  // The first two rows of the table probe two opposite corners of each quadrant, with 29 and 30 on
  // either side of the middle. The third row lies one pixel outside the picture, in the border,
  // and the fourth on the bevel, light at the top left and dark at the bottom right.
  for (const auto& p : pixels)
    EXPECT_EQ(At(p.X, p.Y), p.Expected) << p.X << "," << p.Y;
}

TEST_F(PanelBmpSizing, SwitchingAutoSizeOffKeepsTheSizeTheSwitchOnDoesNot) {
  auto* panel = NewPanel();
  panel->SetPicture(Quadrants(40, 30).get());
  Settle();
  ASSERT_EQ(panel->Width(), 42);
  panel->SetAutoSize(false);
  panel->SetBounds(10, 10, 82, 62);
  Settle();
  EXPECT_EQ(panel->BoundsRect(), Bounds(10, 10, 82, 62));
  // 82 x 62 less a one-pixel bevel leaves columns 1 to 80 and rows 1 to 60, so this is the
  // picture's last pixel.
  EXPECT_EQ(At(80, 60), clYellow) << "stretched to the corner";
  panel->SetAutoSize(true);
  EXPECT_FALSE(panel->FImage->Stretch());
  Settle();
  EXPECT_EQ(panel->BoundsRect(), Bounds(10, 10, 42, 32));
}

TEST_F(PanelBmpSizing, WritingAutoSizeWithItsValueRequestsNoRepaint) {
  auto* panel = NewPanel();
  panel->SetPicture(Solid(20, 20, clRed).get());
  Settle();
  panel->Requests.clear();
  panel->SetAutoSize(true);
  // Must be asked before Settle, which would serve a pending paint and hide it.
  EXPECT_FALSE(Form->PaintPending());
  Settle();
  EXPECT_TRUE(panel->Requests.empty());
  panel->SetAutoSize(false);
  EXPECT_TRUE(Form->PaintPending()) << "a real change does request one";
}

TEST_F(PanelBmpSizing, EmptyPictureLeavesTheSize) {
  auto* panel = NewPanel();
  panel->SetPicture(Solid(20, 20, clRed).get());
  Settle();
  panel->SetPicture(nullptr);
  Settle();
  // Still 20 + 2: losing the picture does not take the panel back to the 30 it started with.
  EXPECT_EQ(panel->Width(), 22);
  EXPECT_EQ(panel->Picture()->Graphic(), nullptr);
}

TEST_F(PanelBmpSizing, ChangesThroughThePictureObjectRepaintAndSize) {
  auto* panel = NewPanel();
  panel->SetPicture(Solid(20, 20, clRed).get());
  Settle();
  TBitmap* bitmap = panel->Picture()->Bitmap();
  bitmap->SetSize(30, 10);
  Settle();
  EXPECT_EQ(panel->BoundsRect(), Bounds(10, 10, 32, 12));
  bitmap->Canvas()->Brush.Color = clLime;
  bitmap->Canvas()->FillRect(Rect(0, 0, 30, 10));
  Settle();
  EXPECT_EQ(At(5, 5), clLime);
}

TEST_F(PanelBmpSizing, TheWindowFrameIsNotCountedAndCutsThePicture) {
  auto* panel = NewPanel();
  panel->SetBorderStyle(bsSingle);
  auto picture = Solid(40, 30, clRed);
  picture->Bitmap()->Canvas()->Brush.Color = clLime;
  // Paints columns 36 to 39 lime, exactly those that find no room in the 36-pixel image checked
  // below.
  picture->Bitmap()->Canvas()->FillRect(Rect(36, 0, 40, 30));
  panel->SetPicture(picture.get());
  Settle();
  EXPECT_EQ(panel->BoundsRect(), Bounds(10, 10, 42, 32));
  // The panel is sized as 40 + 2 for the bevel, with no allowance for the frame. The frame takes 2
  // pixels a side and the bevel 1, so the image starts at 3 and keeps 42 - 6 = 36 by 32 - 6 = 26.
  // The picture's column 35 therefore lands on 3 + 35 = 38.
  EXPECT_EQ(panel->FImage->BoundsRect(), Bounds(3, 3, 36, 26));
  EXPECT_EQ(At(38, 10), clRed) << "the image's last column";
  EXPECT_NE(At(39, 10), clLime) << "the picture's right edge is cut off";
}

TEST_F(PanelBmpSizing, ControlsOnThePanelAreDrawnOverThePicture) {
  auto* panel = NewPanel();
  panel->SetPicture(Solid(40, 30, clRed).get());
  auto* windowed = new TPanel(Form);
  windowed->SetParent(panel);
  windowed->SetBevelOuter(bvNone);
  windowed->SetColor(clLime);
  windowed->SetBounds(5, 5, 10, 10);
  auto* graphic = new TImage(Form);
  graphic->SetParent(panel);
  graphic->SetPicture(Solid(10, 10, clYellow).get());
  graphic->SetBounds(20, 5, 10, 10);
  Settle();
  EXPECT_EQ(At(10, 10), clLime);
  EXPECT_EQ(At(25, 10), clYellow);
  EXPECT_EQ(At(35, 10), clRed);

  std::vector<TObject*> clicks;
  panel->OnClick = [&](TObject* s) { clicks.push_back(s); };
  windowed->OnClick = [&](TObject* s) { clicks.push_back(s); };
  // The click is given in form coordinates: the panel's corner at 10 plus 10 inside it, which
  // falls within the child's 5 to 14. A single entry in the list shows that the panel's own
  // handler did not run as well.
  Headless->Click(*Form, 10 + 10, 10 + 10);
  EXPECT_EQ(clicks, std::vector<TObject*>{windowed}) << "a control on the panel is found first";
}

TEST_F(PanelBmpSizing, AFailureWhileSizingDoesNotStopLaterPaints) {
  std::vector<std::string> errors;
  Application->OnException = [&](TObject*, const Exception& e) { errors.push_back(e.Message()); };
  auto* panel = NewPanel();
  Settle();
  bool fail = true;
  panel->OnResize = [&](TObject*) {
    // Throws on the first call alone, when the width is already 102 but the height still 30, so
    // the sizing is left half done.
    if (std::exchange(fail, false)) throw Exception("resize failed");
  };
  panel->SetPicture(Solid(100, 50, clRed).get());
  Settle();
  EXPECT_EQ(errors, std::vector<std::string>{"resize failed"});
  // The flag has to be cleared even when an exception leaves the paint. Were it left set, later
  // requests would be turned away and the height would stay at 30.
  EXPECT_FALSE(panel->FPainting);
  EXPECT_EQ(panel->Width(), 102);
  EXPECT_EQ(panel->Height(), 52) << "the next paint finished the sizing";
}

TEST_F(PanelBmpSizing, ARequestWhileOneIsHandledIsNotServed) {
  auto* panel = NewPanel();
  Settle();
  bool nested = false;
  panel->OnResize = [&](TObject*) {
    // Sizing raises OnResize once for the width and once for the height; the check is made on the
    // first call.
    if (nested) return;
    nested = true;
    const size_t requests = panel->Requests.size();
    const int painted = panel->Painted;
    EXPECT_TRUE(panel->FPainting);
    // Asks for a paint from inside the one that is sizing the panel. Requests counts what was
    // asked for and Painted what was served, so the two counters part here.
    panel->Repaint();
    EXPECT_EQ(panel->Requests.size(), requests + 1) << "the request came";
    EXPECT_EQ(panel->Painted, painted) << "and was not served";
  };
  panel->SetPicture(Solid(100, 50, clRed).get());
  Settle();
  EXPECT_TRUE(nested);
  EXPECT_EQ(panel->Width(), 102);
  EXPECT_EQ(panel->Height(), 52);
  EXPECT_TRUE(Idle());
}

TEST_F(PanelBmpSizing, AnAlignedPanelSizesOnlyAlongTheAxisItsAlignmentLeavesFree) {
  const struct {
    TAlign Align;
    TRect Bounds;
  } cases[] = {
      {alNone, Bounds(10, 10, 42, 32)}, {alClient, Bounds(0, 0, 200, 100)},
      {alTop, Bounds(0, 0, 200, 32)},   {alBottom, Bounds(0, 68, 200, 32)},
      {alLeft, Bounds(0, 0, 42, 100)},  {alRight, Bounds(158, 0, 42, 100)},
  };
  // The form's client area is 200 x 100 and the panel by itself would be 42 x 32. An aligned side
  // takes the form's measure instead, and the right and bottom positions follow from the size: 200
  // - 42 = 158 and 100 - 32 = 68.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Align);
    auto* panel = NewPanel();
    panel->SetAlign(c.Align);
    panel->SetPicture(Solid(40, 30, clRed).get());
    Settle();
    EXPECT_TRUE(Idle()) << "no endless cycle of resizing and repainting";
    EXPECT_LE(panel->Requests.size(), 3u);
    EXPECT_EQ(panel->BoundsRect(), c.Bounds);
    // The parent changes its size: the panel follows and still settles.
    Form->SetClientSize(150, 80);
    Settle();
    EXPECT_TRUE(Idle());
    // Back at the first size the same bounds must come out, so nothing of the smaller form may
    // stick.
    Form->SetClientSize(200, 100);
    Settle();
    EXPECT_EQ(panel->BoundsRect(), c.Bounds);
    delete panel;
  }
}

}  // namespace
