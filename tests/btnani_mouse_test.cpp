// The button under the mouse: entry and exit, press, release, click, double clicks, capture,
// transparent pixels and the disabled state, with the events and sounds in their order.

#include <BitmapControls/EventLoop.h>
#include "BtnAniProbe.h"

using namespace bc;

namespace {

// A parent that notes the entries and exits its children pass on to it.
class TNotedParent : public TWinControl {
 public:
  TNotedParent(TComponent* owner, Lines& log) : TWinControl(owner), FLog(log) {}
  void WndProc(TMessage& m) override {
    // LParam carries the child when a control passes its entry or exit up to its parent and is 0
    // for the parent's own, so the test on it keeps the parent's own messages out of the log.
    if (m.Msg == CM_MOUSEENTER && m.LParam) FLog.push_back("parent hears enter");
    if (m.Msg == CM_MOUSELEAVE && m.LParam) FLog.push_back("parent hears leave");
    TWinControl::WndProc(m);
  }

 private:
  Lines& FLog;
};

class BtnAniMouse : public BtnAniTest {
 protected:
  // A sounding button at (10, 10), 20 x 20.
  TBtnAniProbe* NewSounding(TBtnAniType type, int frames) {
    auto* b = NewButton(type, frames);
    b->SetSndHightLight(TempPath("hi.wav"));
    b->SetSndOnClicking(TempPath("click.wav"));
    Log.Attach(b, "b");
    return b;
  }
  // A transparent push button at (10, 10) whose frame 0 has a blue left half: the transparent
  // colour, taken from its bottom-left pixel.
  TBtnAniProbe* NewHalfTransparent() {
    auto strip = MakeStrip(20, 20, Colors(10));
    strip->Canvas()->Brush.Color = clBlue;
    // Frame 0 alone gets the blue half, columns 0 to 9. Hits are judged by that frame whatever
    // frame is shown: a test below presses at column 3 and is ignored, although hover frame 4 has
    // no blue there.
    strip->Canvas()->FillRect(Rect(0, 0, 10, 20));
    auto* b = NewButtonOf(*strip, bbBtn, 10, 10, 10, nullptr);
    b->SetTransparent(true);
    return b;
  }
};

TEST_F(BtnAniMouse, EntryStartsTheHoverAnimationAndExitShowsTheRestingFrame) {
  auto* b = NewSounding(bbBtn, 10);
  Frames frames;
  LogFrames(b, frames);
  MoveOnto(b);
  EXPECT_EQ(Log.Take(), (Lines{"sound hi.wav", "b enter"}));
  EXPECT_EQ(Shown(b), FrameColor(plFirstHover));
  Advance(150 * 6);
  // The entry and six ticks of 150 ms: the sixth wraps from 9 to 4, the start of the hover range,
  // and not to frame 0.
  EXPECT_EQ(frames, (Frames{4, 5, 6, 7, 8, 9, 4}));
  EXPECT_EQ(Shown(b), FrameColor(plFirstHover));
  MoveAway();
  EXPECT_EQ(Log.Take(), Lines{"b leave"});
  EXPECT_EQ(b->Frame(), plResting);
  EXPECT_FALSE(b->Play());
  EXPECT_EQ(EventLoop().TimerCount(), 0u);
  EXPECT_EQ(Shown(b), FrameColor(plResting));
}

TEST_F(BtnAniMouse, APushButtonShowsPressedUntilTheReleaseThenClicksAndHearsNoExit) {
  auto* b = NewSounding(bbBtn, 10);
  MoveOnto(b);
  Advance(150);
  Headless->MouseDown(*Form, mbLeft, 25, 15);
  EXPECT_EQ(b->Frame(), plPressed);
  EXPECT_EQ(Shown(b), FrameColor(plPressed));
  EXPECT_FALSE(b->Play());
  // More than six tick lengths pass, which shows that the press has stopped the animation and no
  // late tick replaces the pressed frame.
  Advance(1000);
  EXPECT_EQ(b->Frame(), plPressed);
  Headless->MouseUp(*Form, mbLeft, 25, 15);
  EXPECT_EQ(b->Frame(), plResting);
  EXPECT_EQ(Log.Take(),
            (Lines{"sound hi.wav", "b enter", "b down", "b up", "sound click.wav", "b click"}));
  MoveAway();
  MoveOnto(b);
  EXPECT_EQ(Log.Take(), (Lines{"sound hi.wav", "b enter"}))
      << "the click ended the highlight: no exit, and the next entry highlights again";
}

TEST_F(BtnAniMouse, ACheckBoxTogglesAndClicksOnThePress) {
  auto* b = NewSounding(bbChkBox, 12);
  MoveOnto(b);
  // A check box does on the press what a push button does on the release: it changes, sounds and
  // clicks. The release adds just OnMouseUp, so "b up" comes last here but before the sound on a
  // push button.
  Headless->MouseDown(*Form, mbLeft, 25, 15);
  EXPECT_TRUE(b->Checked());
  EXPECT_EQ(b->Frame(), ckChecked);
  EXPECT_FALSE(b->Play());
  EXPECT_EQ(Log.Take(), (Lines{"sound hi.wav", "b enter", "b down", "sound click.wav", "b click"}));
  Headless->MouseUp(*Form, mbLeft, 25, 15);
  EXPECT_EQ(Log.Take(), Lines{"b up"});
  MoveAway();
  EXPECT_EQ(Log.Take(), Lines{});
  // Lets the double-click time pass, or the next press would be logged as "b down double".
  Advance(1000);
  ClickOn(b);
  EXPECT_FALSE(b->Checked());
  EXPECT_EQ(b->Frame(), ckUnchecked);
  EXPECT_EQ(Shown(b), FrameColor(ckUnchecked));
  EXPECT_EQ(Log.Take(),
            (Lines{"sound hi.wav", "b enter", "b down", "sound click.wav", "b click", "b up"}));
}

TEST_F(BtnAniMouse, RightAndMiddleButtonsAreIgnored) {
  for (TBtnAniType type : {bbBtn, bbChkBox}) {
    auto* b = NewSounding(type, 12);
    MoveOnto(b);
    Advance(150);
    Log.Take();
    for (TMouseButton button : {mbRight, mbMiddle}) {
      // The log stays empty and the hover animation keeps running, so these buttons do not even
      // reach OnMouseDown.
      Headless->MouseDown(*Form, button, 25, 15);
      Headless->MouseUp(*Form, button, 25, 15);
    }
    EXPECT_EQ(Log.Take(), Lines{}) << type;
    EXPECT_TRUE(b->Play()) << type;
    EXPECT_FALSE(b->Checked());
    MoveAway();
    delete b;
  }
}

TEST_F(BtnAniMouse, APressOnATransparentPixelIsIgnoredButAReleaseOnTheImageClicks) {
  auto* b = NewHalfTransparent();
  b->SetSndOnClicking(TempPath("click.wav"));
  Log.Attach(b, "b");
  b->OnMouseMove = [](TObject*, TShiftState, int x, int) { ADD_FAILURE() << "move at " << x; };
  // Column 3 (13 - 10) is transparent. The move still highlights the button but does not reach
  // OnMouseMove, whose handler would fail the test.
  Headless->MouseMove(*Form, 13, 15);
  EXPECT_TRUE(b->Play()) << "entry is judged by the rectangle";
  Headless->MouseDown(*Form, mbLeft, 13, 15);
  EXPECT_EQ(b->Frame(), plFirstHover) << "no pressed frame";
  EXPECT_TRUE(b->Play());
  b->OnMouseMove = nullptr;
  // Column 15 is on the image. The release clicks without an accepted press before it, so the log
  // has "b up" and the click but no "b down".
  Headless->MouseMove(*Form, 25, 15);
  Headless->MouseUp(*Form, mbLeft, 25, 15);
  EXPECT_EQ(b->Frame(), plResting);
  EXPECT_EQ(Log.Take(), (Lines{"b enter", "b up", "sound click.wav", "b click"}));
}

TEST_F(BtnAniMouse, MovesAreReportedOnlyOverTheImageOfAnEnabledButton) {
  auto* b = NewHalfTransparent();
  std::vector<int> xs;
  b->OnMouseMove = [&xs](TObject*, TShiftState, int x, int) { xs.push_back(x); };
  // Less the button's left edge at 10 these are columns 3, 12, 2 and 16, of which 12 and 16 are on
  // the image. The later move at 27 is over the image too and is dropped because the button is
  // disabled.
  for (int x : {13, 22, 12, 26})
    Headless->MouseMove(*Form, x, 15);
  b->SetEnabled(false);
  Headless->MouseMove(*Form, 27, 15);
  EXPECT_EQ(xs, (std::vector<int>{12, 16})) << "control coordinates, opaque pixels only";
}

TEST_F(BtnAniMouse, ADoubleClickIsTwoPresses) {
  const auto doubleClick = [this](TBtnAni* b) {
    MoveOnto(b);
    Log.Take();
    // No time passes between the two clicks, so the second press arrives marked as double. It is
    // handled like the first: the check box toggles back, and each press brings its own sound and
    // OnClick.
    for (int i = 0; i < 2; ++i) {
      Headless->MouseDown(*Form, mbLeft, 25, 15);
      Headless->MouseUp(*Form, mbLeft, 25, 15);
    }
  };
  auto* box = NewSounding(bbChkBox, 12);
  doubleClick(box);
  EXPECT_FALSE(box->Checked()) << "toggled twice";
  EXPECT_EQ(Log.Take(), (Lines{"b down", "sound click.wav", "b click", "b up", "b down double",
                               "sound click.wav", "b click", "b up"}));
  // The next button is built at the same place and needs the mouse for itself.
  delete box;

  doubleClick(NewSounding(bbBtn, 10));
  EXPECT_EQ(Log.Take(), (Lines{"b down", "b up", "sound click.wav", "b click", "b down double",
                               "b up", "sound click.wav", "b click"}));
}

TEST_F(BtnAniMouse, PressMoveOutAndReleaseOutsideGivesNoClick) {
  auto* b = NewSounding(bbBtn, 10);
  MoveOnto(b);
  Log.Take();
  Headless->MouseDown(*Form, mbLeft, 25, 15);
  MoveAway();
  EXPECT_EQ(b->Frame(), plPressed) << "the exit changes nothing while pressed";
  MoveOnto(b);
  MoveAway();
  EXPECT_EQ(b->Frame(), plPressed);
  // The release outside still reaches the button, which holds the mouse since the press. It ends
  // the press and the highlight, but sound and OnClick need a release over the button.
  Headless->MouseUp(*Form, mbLeft, 190, 95);
  EXPECT_EQ(b->Frame(), plResting);
  EXPECT_EQ(Log.Take(), (Lines{"b down", "b up"}));
  MoveOnto(b);
  EXPECT_EQ(Log.Take(), (Lines{"sound hi.wav", "b enter"}));
}

TEST_F(BtnAniMouse, ButtonDisabledWhileHeldStaysPressedUntilAnEnabledRelease) {
  auto* b = NewSounding(bbBtn, 10);
  MoveOnto(b);
  Headless->MouseDown(*Form, mbLeft, 25, 15);
  b->SetEnabled(false);
  // The disabled button ignores this release, so FPressed stays set. Enabling does not clear it;
  // the full click further down does.
  Headless->MouseUp(*Form, mbLeft, 25, 15);
  b->SetEnabled(true);
  EXPECT_TRUE(b->FPressed);
  EXPECT_EQ(b->Frame(), plPressed) << "the highlight is still on, so Enabled kept the frame";
  MoveAway();
  MoveOnto(b);
  MoveAway();
  EXPECT_EQ(Log.Take(), (Lines{"sound hi.wav", "b enter", "b down"}))
      << "no release, and entries and exits are ignored while pressed";
  Advance(1000);
  ClickOn(b);
  EXPECT_FALSE(b->FPressed);
  EXPECT_EQ(b->Frame(), plResting);
  MoveAway();
  MoveOnto(b);
  EXPECT_EQ(Log.Take(),
            (Lines{"b down", "b up", "sound click.wav", "b click", "sound hi.wav", "b enter"}));
}

TEST_F(BtnAniMouse, ADisabledButtonRaisesNothingButItsParentStillHearsEntryAndExit) {
  Lines heard;
  auto* parent = new TNotedParent(Form, heard);
  parent->SetParent(Form);
  parent->SetBounds(0, 0, 100, 60);
  auto* b = NewButton(bbChkBox, 12, 10, 10, parent);
  b->SetSndHightLight(TempPath("hi.wav"));
  b->SetSndOnClicking(TempPath("click.wav"));
  Log.Attach(b, "b");
  b->SetEnabled(false);
  MoveOnto(b);
  ClickOn(b);
  MoveAway();
  EXPECT_EQ(Log.Take(), Lines{});
  EXPECT_FALSE(b->Checked());
  EXPECT_EQ(b->Frame(), ckUncheckedDisabled);
  EXPECT_EQ(heard, (Lines{"parent hears enter", "parent hears leave"}));
}

TEST_F(BtnAniMouse, AnErrorInOnMouseDownLeavesThePressUndone) {
  auto* b = NewSounding(bbBtn, 10);
  // Replaces the handler set by Log.Attach, so "b down" cannot appear. It runs after the animation
  // has stopped and before FPressed and the pressed frame are set, so throwing here leaves the
  // button between the two.
  b->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
    throw Exception("refused");
  };
  MoveOnto(b);
  Headless->MouseDown(*Form, mbLeft, 25, 15);
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_EQ(Headless->Boxes[0].Text, "refused.");
  EXPECT_FALSE(b->FPressed);
  EXPECT_EQ(b->Frame(), plFirstHover) << "the animation stopped, the pressed frame never came";
  EXPECT_FALSE(b->Play());
  // The release raises OnMouseUp although no press was recorded, but brings no click.
  Headless->MouseUp(*Form, mbLeft, 190, 95);
  MoveAway();
  EXPECT_EQ(Log.Take(), (Lines{"sound hi.wav", "b enter", "b up"}));
}

}  // namespace
