// Button types, frame layouts, the frame-count rule and the writers of Enabled, Checked and
// BtnType.

#include <BitmapControls/EventLoop.h>
#include "BtnAniProbe.h"

using namespace bc;

namespace {

using BtnAniLooks = BtnAniTest;

// Strips drawn for the button, the demonstration's among them, rely on these places.
static_assert(plDisabled == 0 && plPressed == 1 && plHighlighted == 2 && plResting == 3 &&
              plFirstHover == 4);
// Index 3 is plResting in one layout and ckChecked in the other, and tests below rely on this when
// they compare a check box with plResting. A checked look sits 3 above the unchecked look of the
// same state.
static_assert(ckUnchecked == 0 && ckUncheckedHighlighted == 1 && ckUncheckedDisabled == 2 &&
              ckChecked == 3 && ckCheckedHighlighted == 4 && ckCheckedDisabled == 5 &&
              ckFirstHover == 6);

TEST_F(BtnAniLooks, ANewButtonHasOneFrameSoEveryLookIsFrameZero) {
  auto* b = NewBare();
  Log.Attach(b, "b");
  EXPECT_EQ(b->FrameCount(), 1);
  EXPECT_EQ(b->Interval(), 150);
  EXPECT_EQ(b->Width(), 30);
  EXPECT_EQ(b->Height(), 30);
  EXPECT_TRUE(b->Enabled());
  EXPECT_FALSE(b->Checked());
  EXPECT_EQ(b->BtnType(), bbBtn);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(b->GroupIndex(), 0);
  // Looks are taken modulo the frame count, so with one frame the press and the release both end
  // on frame 0 and the handler hears no change, while the mouse events come as usual.
  Frames frames;
  LogFrames(b, frames);
  MoveOnto(b);
  Headless->MouseDown(*Form, mbLeft, 25, 15);
  EXPECT_EQ(b->Frame(), 0) << "the pressed frame modulo 1";
  Headless->MouseUp(*Form, mbLeft, 25, 15);
  EXPECT_EQ(frames, Frames{});
  EXPECT_EQ(Log.Take(), (Lines{"b enter", "b down", "b up", "b click"}));
}

struct TCountCase {
  TBtnAniType Type;
  int32_t Written;
  int32_t Count, Start, Stop;
};

// The minimum is 4 for a push button and 6 for a check box. At the minimum the range covers the
// fixed looks, 0 to 3 or 0 to 5; above it the range starts at the first hover frame and ends at
// count - 1, so 10 gives 4 to 9 for a push button and 7 gives 6 to 6 for a check box.
TEST_F(BtnAniLooks, FrameCountIsRaisedToTheTypesMinimumAndNarrowsTheRangeToTheHoverFrames) {
  const TCountCase cases[] = {
      {bbBtn, -5, 4, 0, 3},      {bbBtn, 0, 4, 0, 3},          {bbBtn, 2, 4, 0, 3},
      {bbBtn, 4, 4, 0, 3},       {bbBtn, 5, 5, 4, 4},          {bbBtn, 10, 10, 4, 9},
      {bbChkBox, 0, 6, 0, 5},    {bbChkBox, 5, 6, 0, 5},       {bbChkBox, 7, 7, 6, 6},
      {bbChkBox, 12, 12, 6, 11}, {bbChkBox, 999, 999, 6, 998},
  };
  for (const TCountCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Type) + " " + std::to_string(c.Written));
    auto* b = NewButton(c.Type, 12);
    // Moves off frame 3 first, so that the return to it can be seen. The check-box case with 12
    // shows that writing the current count returns to it too.
    b->SetFrame(0);
    b->SetFrameCount(c.Written);
    EXPECT_EQ(b->FrameCount(), c.Count);
    EXPECT_EQ(b->StartFrame(), c.Start);
    EXPECT_EQ(b->StopFrame(), c.Stop);
    EXPECT_EQ(b->Frame(), plResting) << "ckChecked of a check box: the same frame";
    // Integer division: 7 frames give 34 pixels, 999 give 0.
    EXPECT_EQ(b->Width(), 240 / c.Count) << "sized to one frame of the 240-pixel strip";
    delete b;
  }
  EXPECT_TRUE(Headless->Boxes.empty()) << "a raised count is no error";
}

TEST_F(BtnAniLooks, ACountAboveTheLimitShowsTheErrorBoxKeepsTheCountAndShowsFrame3) {
  auto* b = NewButton(bbBtn, 10);
  // Disabling puts the button on frame 0, so the frame 3 found below comes from the refused write,
  // which does not look at Enabled.
  b->SetEnabled(false);
  ASSERT_EQ(b->Frame(), plDisabled);
  b->SetFrameCount(1000);
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_EQ(Headless->Boxes[0].Text, "FrameCount out of range(1~999)");
  EXPECT_EQ(b->FrameCount(), 10);
  EXPECT_EQ(b->StartFrame(), plFirstHover);
  EXPECT_EQ(b->StopFrame(), 9);
  EXPECT_EQ(b->Frame(), plResting);
}

TEST_F(BtnAniLooks, BtnTypeRunsTheFrameCountRuleAndKeepsTheCheckState) {
  auto* b = NewButton(bbBtn, 4);
  b->SetFrame(0);
  // 4 is below the check-box minimum, so the change of type raises the count to 6. Going back to a
  // push button keeps 6, which then leaves frames 4 and 5 as hover frames.
  b->SetBtnType(bbChkBox);
  EXPECT_EQ(b->FrameCount(), 6);
  EXPECT_EQ(b->Frame(), ckChecked);
  b->SetFrame(0);
  b->SetBtnType(bbChkBox);
  EXPECT_EQ(b->Frame(), 0) << "the current type again does nothing";

  // The check state survives while the button is a push button; Checked merely reports False until
  // the type is a check box again.
  b->SetChecked(true);
  b->SetBtnType(bbBtn);
  EXPECT_FALSE(b->Checked()) << "a push button reports no check state";
  EXPECT_EQ(b->Frame(), plResting);
  EXPECT_EQ(b->FrameCount(), 6) << "6 is above the push-button minimum";
  EXPECT_EQ(b->StartFrame(), plFirstHover);
  b->SetBtnType(bbChkBox);
  EXPECT_TRUE(b->Checked());
}

TEST_F(BtnAniLooks, CheckedIsWrittenOnlyOnAnEnabledCheckBoxAndRepaintsAtOnce) {
  auto* box = NewButton(bbChkBox, 12);
  box->SetFrame(0);
  Settle();
  Frames frames;
  LogFrames(box, frames);
  box->SetChecked(true);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(Shown(box), FrameColor(ckChecked)) << "painted without waiting for the loop";
  box->SetChecked(false);
  EXPECT_EQ(Shown(box), FrameColor(ckUnchecked));
  box->SetFrame(7);
  box->SetChecked(false);
  EXPECT_EQ(box->Frame(), 7) << "the current value changes no frame";
  EXPECT_EQ(frames, (Frames{ckChecked, ckUnchecked, 7}));

  box->SetEnabled(false);
  ASSERT_EQ(box->Frame(), ckUncheckedDisabled);
  box->SetChecked(true);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(box->Frame(), ckUncheckedDisabled);

  auto* push = NewButton(bbBtn, 10, 50);
  push->SetChecked(true);
  EXPECT_FALSE(push->Checked());
  EXPECT_EQ(push->Frame(), plResting);
  EXPECT_TRUE(Headless->Sounds.empty());
}

TEST_F(BtnAniLooks, ARefusedCheckedWriteStillEndsTheHighlight) {
  auto* b = NewButton(bbBtn, 10);
  Log.Attach(b, "b");
  MoveOnto(b);
  Advance(300);
  ASSERT_EQ(b->Frame(), 6);
  // The write stops the animation and drops the highlight even though a push button refuses the
  // value. The frame stays at 6, reached from 4 in two ticks of 150 ms, and no leave event
  // follows.
  b->SetChecked(true);
  EXPECT_FALSE(b->Play());
  EXPECT_EQ(b->Frame(), 6);
  MoveAway();
  EXPECT_EQ(b->Frame(), 6) << "the highlight is off, so the exit has nothing to end";
  EXPECT_EQ(Log.Take(), Lines{"b enter"});
}

struct TRestCase {
  TBtnAniType Type;
  bool Checked, Enabled;
  int32_t Frame;
};

TEST_F(BtnAniLooks, EnabledShowsTheRestingFrameOfTheNewStateAndRepaintsOnlyOnAChange) {
  const TRestCase cases[] = {
      {bbBtn, false, true, plResting},
      {bbBtn, false, false, plDisabled},
      {bbChkBox, false, true, ckUnchecked},
      {bbChkBox, true, true, ckChecked},
      {bbChkBox, false, false, ckUncheckedDisabled},
      {bbChkBox, true, false, ckCheckedDisabled},
  };
  for (const TRestCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Type) + (c.Checked ? " checked" : "") +
                 (c.Enabled ? " enabled" : " disabled"));
    auto* b = NewButton(c.Type, 12);
    // Checked has to be written first, as a disabled check box refuses it. Enabled then gets the
    // opposite value, so that the write under test is a change.
    b->SetChecked(c.Checked);
    b->SetEnabled(!c.Enabled);
    Settle();
    b->SetEnabled(c.Enabled);
    EXPECT_EQ(b->Frame(), c.Frame);
    EXPECT_EQ(Shown(b), FrameColor(c.Frame));
    // The cast is needed because TBtnAni has an Enabled of its own that hides the one of TControl.
    EXPECT_TRUE(static_cast<TControl*>(b)->Enabled()) << "the platform's own flag stays True";
    delete b;
  }
  auto* b = NewButton(bbBtn, 10);
  b->SetFrame(7);
  Settle();
  b->SetEnabled(true);
  EXPECT_EQ(b->Frame(), plResting);
  EXPECT_EQ(Shown(b), FrameColor(7)) << "an unchanged value is not repainted at once";
  Settle();
  EXPECT_EQ(Shown(b), FrameColor(plResting));
}

TEST_F(BtnAniLooks, ThePlatformsEnabledWriteReachesTheButtonsOwnFlag) {
  auto* b = NewButton(bbBtn, 10);
  TControl* control = b;
  control->SetEnabled(false);
  EXPECT_FALSE(b->Enabled());
  EXPECT_TRUE(control->Enabled());
  EXPECT_EQ(b->Frame(), plDisabled);
}

TEST_F(BtnAniLooks, DisablingDuringTheHoverAnimationFreezesItUntilTheNextExit) {
  auto* b = NewButton(bbBtn, 10);
  Log.Attach(b, "b");
  MoveOnto(b);
  Advance(300);
  ASSERT_EQ(b->Frame(), 6);
  // Disabling stops the timer but leaves the highlight on. While it is on, neither Enabled nor a
  // new entry changes the frame; the first exit seen while enabled ends it, hence one enter and
  // one leave in the log.
  b->SetEnabled(false);
  EXPECT_FALSE(b->Play());
  EXPECT_EQ(EventLoop().TimerCount(), 0u);
  Advance(1000);
  EXPECT_EQ(b->Frame(), 6) << "the disabled frame does not appear";
  MoveAway();
  EXPECT_EQ(b->Frame(), 6) << "a disabled button ignores the exit";
  b->SetEnabled(true);
  EXPECT_EQ(b->Frame(), 6) << "still highlighted";
  MoveOnto(b);
  EXPECT_FALSE(b->Play()) << "no new highlight while the old one lasts";
  MoveAway();
  EXPECT_EQ(b->Frame(), plResting);
  EXPECT_EQ(Log.Take(), (Lines{"b enter", "b leave"}));
}

struct THighlightCase {
  TBtnAniType Type;
  int32_t Count;
  bool Checked;
  Frames Shown;  // frames at entry and after each of four ticks
};

// A highlight that shows one frame at entry and after every tick.
Frames Still(int32_t frame) {
  return Frames(5, frame);
}

// With just the fixed looks the highlight is one still frame: 2 for a push button, 1 or 4 for a
// check box by its state. A strip longer than that starts the animation, which ignores the check
// state; with 5 or 7 frames it has a single frame, so Play is True though the picture stands
// still.
TEST_F(BtnAniLooks, TheHighlightIsAStaticFrameOrTheHoverAnimationAfterTheStripLength) {
  const THighlightCase cases[] = {
      {bbBtn, 4, false, Still(plHighlighted)},
      {bbBtn, 5, false, Still(plFirstHover)},
      {bbBtn, 10, false, {4, 5, 6, 7, 8}},
      {bbChkBox, 6, false, Still(ckUncheckedHighlighted)},
      {bbChkBox, 6, true, Still(ckCheckedHighlighted)},
      {bbChkBox, 12, false, {6, 7, 8, 9, 10}},
      {bbChkBox, 12, true, {6, 7, 8, 9, 10}},
      {bbChkBox, 7, true, Still(ckFirstHover)},
  };
  for (const THighlightCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Type) + " " + std::to_string(c.Count) +
                 (c.Checked ? " checked" : ""));
    auto* b = NewButton(c.Type, c.Count);
    b->SetChecked(c.Checked);
    MoveOnto(b);
    Frames shown{b->Frame()};
    for (int tick = 0; tick < 4; ++tick) {
      Advance(150);
      shown.push_back(b->Frame());
    }
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(Shown(b), FrameColor(shown.back()));
    EXPECT_EQ(b->Play(), c.Count > LookCount(c.Type));
    MoveAway();
    delete b;
  }
}

TEST_F(BtnAniLooks, TheHoverAnimationFollowsLoopReverseAndInterval) {
  auto* once = NewButton(bbBtn, 10);
  once->SetLoop(false);
  MoveOnto(once);
  // Frames 4 to 9 take five ticks, 750 ms, so the run is over by then. The highlight outlasts it,
  // and the exit still restores the resting frame.
  Advance(2000);
  EXPECT_EQ(once->Frame(), 9) << "stops on its last frame and stays";
  EXPECT_FALSE(once->Play());
  MoveAway();
  EXPECT_EQ(once->Frame(), plResting);

  auto* back = NewButton(bbBtn, 10, 40);
  back->SetReverse(true);
  Frames frames;
  LogFrames(back, frames);
  MoveOnto(back);
  Advance(300);
  // The entry shows the first hover frame even in reverse; the first step back from 4 wraps to 9
  // and the second gives 8.
  EXPECT_EQ(frames, (Frames{4, 9, 8}));
  MoveAway();

  auto* still = NewButton(bbBtn, 10, 70);
  still->SetInterval(0);
  MoveOnto(still);
  Advance(1000);
  EXPECT_TRUE(still->Play()) << "switched on, but nothing moves";
  // With interval 0 not even the first hover frame appears.
  EXPECT_EQ(still->Frame(), plResting);
}

}  // namespace
