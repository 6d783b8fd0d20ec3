// Editing on the designed form with the mouse and the keys: selection and its handles, moving,
// resizing, nudging, the snap grid, deleting, and undo and redo of every change.

#include <filesystem>
#include <fstream>

#include <BitmapControls/BtnAni.h>
#include "DesignerFixture.h"

namespace fs = std::filesystem;

namespace {

// Opens a fresh boxes form for each test and sends it mouse and key events, then checks the
// controls' bounds, the selection, the painted pixels and the undo state. The expected numbers
// rest on the layout: A at (16, 16) and B at (80, 16), both 40 x 24, and Host at (16, 64) holding
// Child at (8, 8), 32 x 16.
class DesignerEdit : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    File = Write("boxes.form", BoxesForm());
    Designer.Open(File);
    Settle();
  }
  // Presses at the start, passes a halfway point and releases at the full distance. The halves are
  // rounded, but the last move uses dx and dy themselves, so the end is exact. With 0, 0 it is a
  // press and release in place that still sends moves.
  void DragFrom(TPoint from, int dx, int dy) {
    Headless->MouseMove(Form(), from.X, from.Y);
    Headless->MouseDown(Form(), mbLeft, from.X, from.Y);
    Headless->MouseMove(Form(), from.X + dx / 2, from.Y + dy / 2);
    Headless->MouseMove(Form(), from.X + dx, from.Y + dy);
    Headless->MouseUp(Form(), mbLeft, from.X + dx, from.Y + dy);
    Settle();
  }
  // Settling after the press lets the pixel checks that follow see the form as repainted.
  void Key(uint16_t key, TShiftState shift = {}) {
    Headless->PressKey(Form(), key, shift);
    Settle();
  }
  // Every pixel of a handle's square is black.
  bool HandlesShown(const char* name) {
    // The squares are compared in the form's surface coordinates, and their Right and Bottom lie
    // just outside them.
    for (const TRect& h : TDesigner::Handles(Get(name)))
      for (int y = h.Top; y < h.Bottom; ++y)
        for (int x = h.Left; x < h.Right; ++x)
          if (Form().Surface().Pixel(x, y) != clBlack) return false;
    return true;
  }
  // No pixel of any handle's square is black (the panels have no black pixel).
  bool NoHandles(const TRect& bounds) {
    // Handles stick out 2 pixels past the control's top-left corner, so the scan is widened by 2
    // on each side. For A it covers x 14 to 57 and y 14 to 41, the inside included.
    for (int y = bounds.Top - 2; y < bounds.Bottom + 2; ++y)
      for (int x = bounds.Left - 2; x < bounds.Right + 2; ++x)
        if (Form().Surface().Pixel(x, y) == clBlack) return false;
    return true;
  }
  // BoundsRect counts from the parent, while the mouse and the surface count from the form:
  // Child's (8, 8) in Host at (16, 64) becomes (24, 72). The result is a copy that can still be
  // used after the control is deleted.
  TRect FormBounds(const char* name) {
    const TControl& c = Get(name);
    const TPoint o = c.FormOrigin();
    return Bounds(o.X, o.Y, c.Width(), c.Height());
  }

  // Kept so that a test can open the same file again after saving to it.
  std::string File;
};

TEST_F(DesignerEdit, AClickSelectsTheControlUnderThePointerAndShowsItsEightHandles) {
  const TRect a = FormBounds("A");
  EXPECT_TRUE(NoHandles(a));
  ClickAt(Centre("A"));
  EXPECT_EQ(Selected(), Names{"A"});
  EXPECT_TRUE(HandlesShown("A"));
  // The corner handle spans Left - 2 to Left + 2, so Left - 3 is the first pixel beyond it. The
  // next check, at Left + 8, falls between the corner handle and the one in the middle of the top
  // side, where a drawn frame would show.
  EXPECT_EQ(Form().Surface().Pixel(a.Left - 3, a.Top - 3), clWhite) << "a handle is 5 pixels";
  EXPECT_EQ(Form().Surface().Pixel(a.Left + 8, a.Top - 2), clWhite) << "only eight of them";

  ClickAt(Centre("Child"));
  EXPECT_EQ(Selected(), Names{"Child"}) << "a control inside a panel is selected, not the panel";
  EXPECT_TRUE(HandlesShown("Child"));
  EXPECT_TRUE(NoHandles(a));

  ClickAt({200, 170});
  EXPECT_EQ(Selected(), Names{});
  EXPECT_TRUE(NoHandles(FormBounds("Child")));
}

TEST_F(DesignerEdit, ShiftClickAddsAndRemoves) {
  ClickAt(Centre("A"));
  ClickAt(Centre("B"), {ssShift});
  ClickAt(Centre("Child"), {ssShift});
  EXPECT_EQ(Selected(), (Names{"A", "B", "Child"}));
  for (const char* name : {"A", "B", "Child"})
    EXPECT_TRUE(HandlesShown(name)) << name;
  ClickAt(Centre("A"), {ssShift});
  EXPECT_EQ(Selected(), (Names{"B", "Child"}));
  EXPECT_TRUE(NoHandles(FormBounds("A")));
  ClickAt({200, 170}, {ssShift});
  EXPECT_EQ(Selected(), (Names{"B", "Child"})) << "a shift press on the background keeps it";
}

TEST_F(DesignerEdit, ARubberBandSelectsTheFormsControlsItTouches) {
  const struct {
    const char* name;
    TPoint from, to;
    Names selected;
  } cases[] = {
      {"touching both", {4, 4}, {81, 20}, {"A", "B"}},
      {"drawn up and left", {150, 50}, {100, 30}, {"B"}},
      {"over the panel and its child", {4, 50}, {30, 100}, {"Host"}},
      {"touching none", {150, 50}, {200, 100}, {}},
  };
  // B begins at x = 80, so a band to 81 barely reaches it and still selects it. The second band
  // runs backwards from (150, 50) to (100, 30) and must count as the same rectangle drawn
  // forwards. The third also crosses Child, yet only Host, a direct child of the form, is taken.
  // The click first clears what the last case selected.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClickAt({200, 170});
    DragFrom(c.from, c.to.X - c.from.X, c.to.Y - c.from.Y);
    EXPECT_EQ(Selected(), c.selected);
  }
  EXPECT_FALSE(Designer.Modified());
  EXPECT_FALSE(Designer.CanUndo()) << "selecting is no change";

  // The band shows its dotted outline while it is dragged, and only then.
  const auto blackOnRow = [this](int y, int from = 150, int to = 250) {
    int n = 0;
    for (int x = from; x < to; ++x)
      n += Form().Surface().Pixel(x, y) == clBlack;
    return n;
  };
  // The events are sent one by one here because DragFrom would release the button before the
  // outline could be looked at.
  Headless->MouseMove(Form(), 150, 150);
  Headless->MouseDown(Form(), mbLeft, 150, 150);
  Headless->MouseMove(Form(), 250, 180);
  Settle();
  EXPECT_GT(blackOnRow(150), 20);
  EXPECT_LT(blackOnRow(150), 100) << "dotted";
  // Row 165 is halfway down the band, and x from 151 to 248 leaves out its left and right sides.
  EXPECT_EQ(blackOnRow(165, 151, 249), 0) << "not filled";
  Headless->MouseMove(Form(), 200, 160);
  Settle();
  // The band reached from 150 to 180, so row 179 held its bottom side until the pointer came back
  // up to 160.
  EXPECT_EQ(blackOnRow(179), 0) << "the old outline is gone";
  Headless->MouseUp(Form(), mbLeft, 200, 160);
  Settle();
  EXPECT_EQ(blackOnRow(150), 0);
}

TEST_F(DesignerEdit, DraggingMovesTheSelectionAndItsHandlesUndoneAndRedone) {
  const TRect before = FormBounds("A");
  ClickAt(Centre("A"));
  ClickAt(Centre("B"), {ssShift});
  // This press is without Shift on a control that is already selected: it must keep B selected
  // too, or B would not move along.
  DragFrom(Centre("A"), 7, 5);
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(23, 21, 40, 24));
  EXPECT_EQ(Get("B").BoundsRect(), Bounds(87, 21, 40, 24));
  EXPECT_TRUE(HandlesShown("A"));
  EXPECT_EQ(Form().Surface().Pixel(before.Left - 2, before.Top - 2), clWhite) << "old handle";
  EXPECT_TRUE(Designer.Modified());

  Key('Z', {ssCtrl});
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(16, 16, 40, 24)) << "one drag is one change";
  EXPECT_EQ(Get("B").BoundsRect(), Bounds(80, 16, 40, 24));
  EXPECT_EQ(Selected(), (Names{"A", "B"})) << "the selection is kept";
  EXPECT_TRUE(HandlesShown("A"));
  EXPECT_FALSE(Designer.Modified());
  Key('Y', {ssCtrl});
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(23, 21, 40, 24));
  EXPECT_EQ(Get("B").BoundsRect(), Bounds(87, 21, 40, 24));

  // A panel moves with what it holds; a drag that ends where it began changes nothing.
  ClickAt(Centre("Host"));
  DragFrom(Centre("Host"), 10, 0);
  EXPECT_EQ(Get("Host").Left(), 26);
  // A child's bounds count from its parent, so moving Host leaves them alone and shifts only its
  // place on the form, from x = 24 to 34.
  EXPECT_EQ(Get("Child").BoundsRect(), Bounds(8, 8, 32, 16));
  EXPECT_EQ(Get("Child").FormOrigin(), (TPoint{26 + 8, 64 + 8}));
  Key('Z', {ssCtrl});
  DragFrom(Centre("Host"), 0, 0);
  EXPECT_EQ(Get("Host").Left(), 16);
  // The earlier undo took back Host's move, so this one must reach the first drag. Had the empty
  // drag been recorded, it would be undone instead and A would stay at (23, 21).
  Key('Z', {ssCtrl});
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(16, 16, 40, 24)) << "the empty drag left no change";
}

TEST_F(DesignerEdit, DraggingAHandleResizesFromThatSideOrCorner) {
  // Handles are numbered clockwise from the top-left corner: even ones are corners, odd ones are
  // sides that ignore movement along themselves. Handle 0 dragged by (-6, -4) moves the left and
  // top edges, so 40 x 24 grows to 46 x 28 while the right and bottom edges stay. The last case
  // drags far past the opposite corner: the size stops at 1 x 1.
  const struct {
    int handle, dx, dy;
    TRect after;
  } cases[] = {
      {0, -6, -4, Bounds(10, 12, 46, 28)},   {1, 9, -4, Bounds(16, 12, 40, 28)},
      {2, 5, 3, Bounds(16, 19, 45, 21)},     {3, 5, 3, Bounds(16, 16, 45, 24)},
      {4, 10, 6, Bounds(16, 16, 50, 30)},    {5, 9, 6, Bounds(16, 16, 40, 30)},
      {6, 4, 6, Bounds(20, 16, 36, 30)},     {7, -3, 9, Bounds(13, 16, 43, 24)},
      {4, -100, -100, Bounds(16, 16, 1, 1)},
  };
  ClickAt(Centre("A"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    const TRect h = TDesigner::Handles(Get("A"))[static_cast<size_t>(c.handle)];
    // Adding 2 hits the middle of the 5-pixel square.
    DragFrom({h.Left + 2, h.Top + 2}, c.dx, c.dy);
    EXPECT_EQ(Get("A").BoundsRect(), c.after);
    EXPECT_EQ(Selected(), Names{"A"});
    EXPECT_TRUE(HandlesShown("A"));
    Key('Z', {ssCtrl});
    EXPECT_EQ(Get("A").BoundsRect(), Bounds(16, 16, 40, 24));
    Key('Y', {ssCtrl});
    EXPECT_EQ(Get("A").BoundsRect(), c.after);
    // Ends undone, so the next case starts from A's first bounds again.
    Key('Z', {ssCtrl});
  }
  // A handle resizes only its own control, though more are selected.
  ClickAt(Centre("B"), {ssShift});
  const TRect h = TDesigner::Handles(Get("B"))[4];
  DragFrom({h.Left + 2, h.Top + 2}, 4, 4);
  EXPECT_EQ(Get("B").BoundsRect(), Bounds(80, 16, 44, 28));
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(16, 16, 40, 24));
}

TEST_F(DesignerEdit, ArrowsMoveTheSelectionByOnePixelAndShiftArrowsResizeIt) {
  const struct {
    uint16_t key;
    TShiftState shift;
    TRect after;
  } cases[] = {
      {VK_LEFT, {}, Bounds(15, 16, 40, 24)},        {VK_RIGHT, {}, Bounds(17, 16, 40, 24)},
      {VK_UP, {}, Bounds(16, 15, 40, 24)},          {VK_DOWN, {}, Bounds(16, 17, 40, 24)},
      {VK_LEFT, {ssShift}, Bounds(16, 16, 39, 24)}, {VK_RIGHT, {ssShift}, Bounds(16, 16, 41, 24)},
      {VK_UP, {ssShift}, Bounds(16, 16, 40, 23)},   {VK_DOWN, {ssShift}, Bounds(16, 16, 40, 25)},
  };
  ClickAt(Centre("A"));
  ClickAt(Centre("B"), {ssShift});
  for (const auto& c : cases) {
    // The plain and the shifted press share a key code; the added 1000 tells them apart in a
    // failure message.
    SCOPED_TRACE(c.key + (c.shift.Contains(ssShift) ? 1000 : 0));
    Key(c.key, c.shift);
    EXPECT_EQ(Get("A").BoundsRect(), c.after);
    // B starts 64 to the right of A with the same size, so any equal move or resize keeps that
    // distance.
    EXPECT_EQ(Get("B").BoundsRect(), c.after.Offset(64, 0));
    EXPECT_TRUE(HandlesShown("A"));
    Key('Z', {ssCtrl});
    EXPECT_EQ(Get("A").BoundsRect(), Bounds(16, 16, 40, 24));
    EXPECT_EQ(Get("B").BoundsRect(), Bounds(80, 16, 40, 24));
    Key('Y', {ssCtrl});
    EXPECT_EQ(Get("A").BoundsRect(), c.after);
    Key('Z', {ssCtrl});
  }
  // Each press is a change of its own, undone one by one.
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_DOWN, {ssShift});
  // The three presses left A at (18, 16), 40 x 25. The first undo takes back the height, the
  // second one step to the right, and two redos restore both.
  Key('Z', {ssCtrl});
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(18, 16, 40, 24));
  Key('Z', {ssCtrl});
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(17, 16, 40, 24));
  Key('Y', {ssCtrl});
  Key('Y', {ssCtrl});
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(18, 16, 40, 25));
  EXPECT_FALSE(Designer.CanRedo());
  // Without a selection the arrows change nothing.
  ClickAt({200, 170});
  const std::string text = Designer.Description();
  Key(VK_LEFT);
  Key(VK_LEFT, {ssShift});
  EXPECT_EQ(Designer.Description(), text);
}

TEST_F(DesignerEdit, CtrlGSnapsDragsToAnEightPixelGrid) {
  EXPECT_FALSE(Designer.SnapToGrid());
  Key('G', {ssCtrl});
  EXPECT_TRUE(Designer.SnapToGrid());
  ClickAt(Centre("A"));
  ClickAt(Centre("B"), {ssShift});
  // A would go to (21, 17), whose nearest multiples of 8 are 24 and 16. B takes over A's resulting
  // movement of (8, 0) and is not dragged by the raw (5, 1).
  DragFrom(Centre("A"), 5, 1);
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(24, 16, 40, 24)) << "21,17 snapped";
  EXPECT_EQ(Get("B").BoundsRect(), Bounds(88, 16, 40, 24)) << "moved as far as the first";
  // From (24, 16) this aims at (11, 27), which snaps to (8, 24).
  DragFrom(Centre("A"), -13, 11);
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(8, 24, 40, 24));
  const TRect h = TDesigner::Handles(Get("A"))[4];
  DragFrom({h.Left + 2, h.Top + 2}, 2, -3);
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(8, 24, 40, 24)) << "50,45 snapped back: no change";
  // The last drag changed nothing, so the handle's rectangle is still right. The corner at (48,
  // 48) is pulled to (53, 45) and snaps to (56, 48): 8 wider, the same height.
  DragFrom({h.Left + 2, h.Top + 2}, 5, -3);
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(8, 24, 48, 24)) << "the right edge snapped to 56";
  Key(VK_RIGHT);
  EXPECT_EQ(Get("A").Left(), 9) << "the arrows do not snap";
  // The first undo takes back the arrow's pixel, the second the resize.
  Key('Z', {ssCtrl});
  Key('Z', {ssCtrl});
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(8, 24, 40, 24));

  Key('G', {ssCtrl});
  EXPECT_FALSE(Designer.SnapToGrid());
  DragFrom(Centre("A"), 3, 1);
  EXPECT_EQ(Get("A").BoundsRect(), Bounds(11, 25, 40, 24));
}

TEST_F(DesignerEdit, DeleteRemovesTheSelectionWithWhatItHolds) {
  const int count = Form().ComponentCount();
  const std::string text = Designer.Description();
  ClickAt(Centre("A"));
  ClickAt(Centre("Host"), {ssShift});
  // Child is selected together with the Host that holds it, so it must be removed once, with three
  // components gone in all.
  ClickAt(Centre("Child"), {ssShift});
  const TRect host = FormBounds("Host");
  Key(VK_DELETE);
  for (const char* name : {"A", "Host", "Child"})
    EXPECT_EQ(Find(name), nullptr) << name;
  EXPECT_EQ(Form().ComponentCount(), count - 3);
  EXPECT_EQ(Selected(), Names{});
  EXPECT_EQ(Form().Surface().Pixel(host.Left + 10, host.Top + 10), clWhite) << "painted away";
  EXPECT_TRUE(NoHandles(host));

  Key('Z', {ssCtrl});
  EXPECT_EQ(Designer.Description(), text);
  ASSERT_NE(Find("Child"), nullptr);
  // The controls are looked up by name again after the undo, and Child must sit in the Host that
  // is there now.
  EXPECT_EQ(Get("Child").Parent(), Find("Host"));
  EXPECT_EQ(Selected(), (Names{"A", "Host", "Child"}));
  EXPECT_TRUE(HandlesShown("Host"));
  Key('Y', {ssCtrl});
  EXPECT_EQ(Form().ComponentCount(), count - 3);
  EXPECT_EQ(Selected(), Names{});
  Key(VK_DELETE);
  EXPECT_FALSE(Designer.CanRedo()) << "nothing selected, nothing deleted";
  // A single undo brings all three back, which shows that the Delete without a selection was not
  // recorded as a change.
  Key('Z', {ssCtrl});
  EXPECT_EQ(Form().ComponentCount(), count);
}

TEST_F(DesignerEdit, UndoHasNoLimitAndTheModifiedFlagFollowsSavingAndUndoing) {
  const std::string opened = Designer.Description();
  ClickAt(Centre("B"));
  for (int i = 0; i < 200; ++i)
    Key(VK_DOWN);
  // 200 presses of one pixel from 16. Undoing that many below must reach the opened text, with no
  // early change dropped.
  EXPECT_EQ(Get("B").Top(), 216);
  Key('S', {ssCtrl});
  EXPECT_FALSE(Designer.Modified());
  Key('Z', {ssCtrl});
  EXPECT_TRUE(Designer.Modified());
  Key('Y', {ssCtrl});
  EXPECT_FALSE(Designer.Modified()) << "back at what was saved";
  for (int i = 0; i < 200; ++i)
    Key('Z', {ssCtrl});
  EXPECT_EQ(Designer.Description(), opened);
  EXPECT_FALSE(Designer.CanUndo());
  Key('Z', {ssCtrl});
  EXPECT_EQ(Designer.Description(), opened) << "nothing more to undo";
  // A new change after undoing drops what could be redone; the saved state is gone with it.
  Key(VK_LEFT);
  EXPECT_FALSE(Designer.CanRedo());
  EXPECT_TRUE(Designer.Modified());
  Key('Z', {ssCtrl});
  EXPECT_TRUE(Designer.Modified()) << "the opened form was not what was saved";

  // What was saved reads back as edited.
  Designer.Open(File);
  Settle();
  // The file was last written at 216, so the later undos and the left arrow are not in it.
  EXPECT_EQ(Get("B").BoundsRect(), Bounds(80, 216, 40, 24));
  EXPECT_FALSE(Designer.Modified());
  EXPECT_EQ(Selected(), Names{});
}

// The picture file a state names broken since: its undo is refused and can be tried again.
TEST_F(DesignerEdit, AStateThatNoLongerReadsIsRefusedAndTheFormKept) {
  WriteFile(TempPath("strip.bmp"), MakeStrip(10, 10, {clRed, clLime})->SaveToBytes());
  // The stream is a temporary and closes at the end of the statement, so the text is in the file
  // before the designer opens it.
  std::ofstream(TempPath("strip.form"), std::ios::binary)
      << "object F: TForm1\n  object Strip: TImageAni\n    Left = 8\n    Top = 8\n"
         "    FrameCount = 2\n    FileName = 'strip.bmp'\n  end\nend\n";
  Designer.Open(TempPath("strip.form"));
  Settle();
  ClickAt(Centre("Strip"));
  Key(VK_RIGHT);
  const std::string moved = Designer.Description();
  std::ofstream(TempPath("strip.bmp"), std::ios::binary) << "no picture";
  // The description holds the picture's file name, so going back a state reads the file again.
  // When that fails, the form, the selection and the history must stay as they were, ready for
  // another try.
  Key('Z', {ssCtrl});
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_EQ(Headless->Boxes[0].Kind, mtError);
  EXPECT_EQ(Headless->Boxes[0].Text, "Bitmap image is not valid.") << "the reader's message";
  EXPECT_EQ(Designer.Description(), moved);
  EXPECT_EQ(Selected(), Names{"Strip"});
  EXPECT_TRUE(Designer.CanUndo());
  EXPECT_FALSE(Designer.CanRedo());
  WriteFile(TempPath("strip.bmp"), MakeStrip(10, 10, {clRed, clLime})->SaveToBytes());
  Key('Z', {ssCtrl});
  EXPECT_EQ(Get("Strip").Left(), 8);
  EXPECT_TRUE(Designer.CanRedo());
}

TEST_F(DesignerEdit, TheDesignedControlsGetNoMouse) {
  fs::copy_file(DEMO_FORM_FILE, TempPath("Unit1.form"));
  for (const char* sound : {"Click.wav", "MscSub00.wav", "MscSub01.wav", "MscSub02.wav"})
    fs::copy_file(fs::path(DEMO_ASSETS_DIR) / sound, TempPath(sound));
  Designer.Open(TempPath("Unit1.form"));
  Settle();
  auto* button = dynamic_cast<TBtnAni*>(Find("BtnAni1"));
  ASSERT_NE(button, nullptr);
  // If the range were empty the frame could not change, and the checks below would pass without
  // proving anything.
  ASSERT_LT(button->StartFrame(), button->StopFrame()) << "a hover range to play";
  const TPoint p = Centre("BtnAni1");
  const int frame = button->Frame();
  std::vector<TColor> shown;
  const auto pixels = [&] {
    std::vector<TColor> v;
    const TRect r = FormBounds("BtnAni1");
    // Starting 3 pixels inside the edges keeps clear of any handle, which reaches only 2 pixels
    // in.
    for (int y = r.Top + 3; y < r.Bottom - 3; y += 3)
      for (int x = r.Left + 3; x < r.Right - 3; x += 3)
        v.push_back(Form().Surface().Pixel(x, y));
    return v;
  };
  const std::vector<TColor> before = pixels();
  Headless->MouseMove(Form(), p.X, p.Y);
  // The clock is moved in steps with a repaint after each, so a hover animation would show up in
  // the frame on the way, even if it ended on the first one.
  for (int i = 0; i < 10; ++i) {
    Advance(150);
    Settle();
    EXPECT_EQ(button->Frame(), frame) << "no hover animation";
  }
  EXPECT_EQ(pixels(), before);
  Headless->Click(Form(), p.X, p.Y);
  Advance(300);
  Settle();
  EXPECT_FALSE(button->Down()) << "a click in a group does not select";
  EXPECT_EQ(button->Frame(), frame);
  EXPECT_EQ(Selected(), Names{"BtnAni1"}) << "the click selected it instead";
}

}  // namespace
