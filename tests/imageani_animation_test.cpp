// The animation engine on the virtual clock: Interval, Play, ticks, cycle ends, re-entry.

#include "ImageAniProbe.h"
#include "TestSupport.h"

namespace {

// Drives a playing image by hand: a test sets properties, moves the virtual clock with Advance and
// compares the frames recorded in Log with the expected sequence. Starting with a positive
// Interval shows the start frame at once, so the log holds that frame before any tick, and n
// periods then add up to n more. The player is made before Log is attached, so frame changes
// during its setup are not recorded. Tests that go on after a first phase clear Log.Frames to look
// at the next one alone.
class ImageAniAnimation : public ImageAniTest {
 protected:
  // A 10-frame image playing 4..9 every 100 ms from its current frame.
  TImageAniProbe* NewPlayer(bool loop, bool reverse) {
    auto* img = ImageAniTest::NewPlayer();
    img->SetLoop(loop);
    img->SetReverse(reverse);
    Log.Attach(img);
    return img;
  }
  TFrameLog Log;
};

using Frames = std::vector<int32_t>;

// Frame 4 comes from SetPlay itself; the ticks at 100 to 500 ms bring 5 to 9, and the last of them
// ends play. The remaining 1500 ms would reveal a timer that outlived the cycle.
TEST_F(ImageAniAnimation, ForwardOnceStopsOnTheLastFrame) {
  auto* img = NewPlayer(false, false);
  img->SetPlay(true);
  EXPECT_EQ(Log.Frames, Frames{4});
  Advance(2000);
  EXPECT_EQ(Log.Frames, (Frames{4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(img->Play());
  EXPECT_EQ(img->Frame(), 9);
  EXPECT_EQ(img->FTimer, nullptr);
  EXPECT_EQ(EventLoop().TimerCount(), 0u);
}

// Standing on the start frame when play begins does not end the cycle, which is tested after a
// tick has moved the frame. The first tick therefore wraps 4 to 9, and the sixth, at 600 ms,
// arrives at 4 and stops.
TEST_F(ImageAniAnimation, BackwardOnceWrapsFirstAndStopsOnTheStartFrame) {
  auto* img = NewPlayer(false, true);
  img->SetPlay(true);
  Advance(2000);
  EXPECT_EQ(Log.Frames, (Frames{4, 9, 8, 7, 6, 5, 4}));
  EXPECT_FALSE(img->Play());
  EXPECT_EQ(img->Frame(), 4);
}

TEST_F(ImageAniAnimation, LoopRepeatsTheCycleInBothDirections) {
  auto* forward = NewPlayer(true, false);
  forward->SetPlay(true);
  Advance(800);
  EXPECT_EQ(Log.Frames, (Frames{4, 5, 6, 7, 8, 9, 4, 5, 6}));
  // Both players write to the same Log, so this one must stop before the log is cleared, or its
  // ticks would mix with those of the backward player.
  forward->SetPlay(false);
  Log.Frames.clear();
  auto* backward = NewPlayer(true, true);
  backward->SetPlay(true);
  Advance(800);
  EXPECT_EQ(Log.Frames, (Frames{4, 9, 8, 7, 6, 5, 4, 9, 8}));
  EXPECT_TRUE(backward->Play());
}

TEST_F(ImageAniAnimation, FramesOutsideTheRangeAreShownOnTheWayIn) {
  auto* img = NewPlayer(true, false);
  img->SetPlay(true);
  // Setting the frame during play leaves the timer running and may leave the range: from 1 the
  // ticks count up through 2 and 3 into 4..9 instead of jumping to 4.
  img->SetFrame(1);
  Log.Frames.clear();
  Advance(400);
  EXPECT_EQ(Log.Frames, (Frames{2, 3, 4, 5}));
  img->SetReverse(true);
  img->SetFrame(2);
  Log.Frames.clear();
  Advance(200);
  EXPECT_EQ(Log.Frames, (Frames{9, 8})) << "backwards below the range wraps to the stop frame";
}

TEST_F(ImageAniAnimation, ReverseSwitchedDuringPlayTakesEffectAtTheNextTick) {
  auto* img = NewPlayer(false, false);
  img->SetPlay(true);
  Advance(200);
  ASSERT_EQ(img->Frame(), 6);
  img->SetReverse(true);
  Advance(1000);
  EXPECT_EQ(Log.Frames, (Frames{4, 5, 6, 5, 4}));
  EXPECT_FALSE(img->Play());
}

// A new image has one frame and the range 0..0. The tick sets frame 0 again, which raises no
// event, yet the cycle-end test still runs and switches Play off.
TEST_F(ImageAniAnimation, OneFrameRangeEndsAtTheFirstTickWithoutLoop) {
  auto* img = NewImage();
  img->SetInterval(50);
  img->SetLoop(false);
  Log.Attach(img);
  img->SetPlay(true);
  Advance(50);
  EXPECT_FALSE(img->Play());
  EXPECT_TRUE(Log.Frames.empty());

  img->SetLoop(true);
  img->SetPlay(true);
  // Pending painting is finished first, so that a repaint request seen later could come from the
  // ticks alone.
  Settle();
  EXPECT_FALSE(Form->PaintPending());
  Advance(500);
  EXPECT_TRUE(img->Play()) << "with Loop the timer goes on without visible effect";
  EXPECT_NE(img->FTimer, nullptr);
  EXPECT_TRUE(Log.Frames.empty());
  EXPECT_FALSE(Form->PaintPending());
}

TEST_F(ImageAniAnimation, ZeroIntervalSwitchesPlayOnWithoutATimer) {
  auto* img = NewPlayer(true, false);
  img->SetInterval(-50);
  EXPECT_EQ(img->Interval(), 0);
  // Frame 2 lies outside 4..9 to show that Play without a timer does not jump to the start frame,
  // and neither does the later SetInterval(100) that starts the ticks: the next frame is 3, not 5.
  img->SetFrame(2);
  img->SetPlay(true);
  EXPECT_TRUE(img->Play());
  EXPECT_EQ(img->Frame(), 2);
  EXPECT_EQ(img->FTimer, nullptr);
  Advance(500);
  EXPECT_EQ(img->Frame(), 2);
  img->SetInterval(100);
  Advance(100);
  EXPECT_EQ(img->Frame(), 3) << "ticks start from the current frame";
}

TEST_F(ImageAniAnimation, ZeroIntervalWhileRunningKeepsTheOldPeriod) {
  auto* img = NewPlayer(true, false);
  img->SetPlay(true);
  // Zero does not stop a running timer: three more ticks at the old 100 ms take 4 to 7. The new
  // value counts at the next start, where no timer is made and the frame stays at 7.
  img->SetInterval(0);
  EXPECT_EQ(img->Interval(), 0);
  Advance(300);
  EXPECT_EQ(img->Frame(), 7);
  img->SetPlay(false);
  img->SetPlay(true);
  Advance(300);
  EXPECT_EQ(img->Frame(), 7) << "Play True with Interval 0 starts nothing";
  EXPECT_EQ(img->FTimer, nullptr);
}

TEST_F(ImageAniAnimation, PlayTrueAgainDoesNotRestartAndANewIntervalRestartsThePhase) {
  auto* img = NewPlayer(true, false);
  img->SetPlay(true);
  Advance(150);
  EXPECT_EQ(img->Frame(), 5);
  img->SetPlay(true);
  EXPECT_EQ(img->Frame(), 5);
  img->SetInterval(100);
  EXPECT_EQ(img->Frame(), 5);
  Advance(40);  // 190 ms: the old phase would have ticked at 200
  // The new period counts from here, 190 ms, so the tick is due at 490: after 290 ms more the
  // frame is still 5, and the last 10 ms bring 6.
  img->SetInterval(300);
  Advance(290);
  EXPECT_EQ(img->Frame(), 5);
  Advance(10);
  EXPECT_EQ(img->Frame(), 6);
}

TEST_F(ImageAniAnimation, HandlerStoppingPlayInsideItsOwnTickDestroysTheTimerSafely) {
  auto* img = NewPlayer(true, false);
  img->SetPlay(true);
  // The handler runs inside the timer's tick, so SetPlay(false) removes the timer while its own
  // callback is still on the stack. An exception escaping from that tick would show up in Boxes.
  img->OnChangeFrame = [img](TObject*) {
    if (img->Frame() == 6) img->SetPlay(false);
  };
  Advance(1000);
  EXPECT_FALSE(img->Play());
  EXPECT_EQ(img->Frame(), 6);
  EXPECT_EQ(EventLoop().TimerCount(), 0u);
  EXPECT_TRUE(Headless->Boxes.empty());
}

TEST_F(ImageAniAnimation, HandlerRestartingTheTimerInsideItsTick) {
  auto* img = NewPlayer(true, false);
  img->SetPlay(true);
  // The tick at 100 ms shows frame 5 and the handler replaces the timer, so the next tick is due
  // at 300 ms. A single remaining timer proves the old one does not run beside it.
  img->OnChangeFrame = [img](TObject*) {
    if (img->Frame() == 5) img->SetInterval(200);
  };
  Advance(100);
  EXPECT_EQ(img->Frame(), 5);
  Advance(100);
  EXPECT_EQ(img->Frame(), 5) << "the new timer started inside the tick";
  Advance(100);
  EXPECT_EQ(img->Frame(), 6);
  EXPECT_EQ(EventLoop().TimerCount(), 1u);
}

TEST_F(ImageAniAnimation, HiddenControlGoesOnAnimating) {
  auto* img = NewPlayer(true, false);
  img->SetVisible(false);
  img->SetPlay(true);
  Advance(300);
  EXPECT_EQ(Log.Frames, (Frames{4, 5, 6, 7}));
}

// The control goes before its first tick, leaving just the frame 4 from SetPlay in the log. A
// timer left behind would call into the deleted object during the Advance.
TEST_F(ImageAniAnimation, DestroyingAPlayingControlStopsItsTimerFirst) {
  auto* img = NewPlayer(true, false);
  img->SetPlay(true);
  ASSERT_EQ(EventLoop().TimerCount(), 1u);
  delete img;
  EXPECT_EQ(EventLoop().TimerCount(), 0u);
  Advance(1000);
  EXPECT_EQ(Log.Frames, Frames{4});
}

TEST_F(ImageAniAnimation, ErrorInOnChangeFrameDuringATickIsReportedAndTheTimerGoesOn) {
  auto* img = NewPlayer(false, false);
  img->SetPlay(true);
  img->OnChangeFrame = [img](TObject*) {
    if (img->Frame() == 9) throw Exception("frame handler failed");
  };
  // The fifth tick reaches 9, where the handler throws; the exception ends in one error box
  // instead of leaving Advance.
  Advance(500);
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_EQ(Headless->Boxes[0].Text, "frame handler failed.");
  EXPECT_EQ(Headless->Boxes[0].Kind, mtError);
  // The cycle-end test of that tick was skipped, so the animation goes on.
  EXPECT_TRUE(img->Play());
  // The step from 9 wraps to 4 even with Loop off, because Loop matters in the cycle-end test and
  // not in the step.
  Advance(100);
  EXPECT_EQ(img->Frame(), 4);
}

// The frame is stored before the event is raised, so it stays 3 although the call throws. Outside
// a tick nothing turns the exception into a box.
TEST_F(ImageAniAnimation, ErrorInOnChangeFrameFromASetterReachesTheCaller) {
  auto* img = NewPlayer(true, false);
  Settle();
  img->OnChangeFrame = [](TObject*) { throw Exception("no"); };
  EXPECT_THROW(img->SetFrame(3), Exception);
  EXPECT_EQ(img->Frame(), 3);
  EXPECT_FALSE(Form->PaintPending()) << "the repaint request of that call is skipped";
}

TEST_F(ImageAniAnimation, NoTimerAvailable) {
  auto* img = NewPlayer(true, false);
  EventLoop().SetTimerLimit(0);
  // A plain try block is used because the message is checked too; FAIL covers the case where
  // nothing is thrown.
  try {
    img->SetPlay(true);
    FAIL() << "no error";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  }
  // Play and the jump to the start frame survive the failed start, whereas a failing SetInterval
  // leaves Interval at 100. Play can thus be True with no timer, and SetPlay(false) must cope with
  // that.
  EXPECT_TRUE(img->Play());
  EXPECT_EQ(img->Frame(), 4);
  Advance(500);
  EXPECT_EQ(img->Frame(), 4) << "no animation runs";
  EXPECT_THROW(img->SetInterval(50), EOutOfResources);
  EXPECT_EQ(img->Interval(), 100);
  img->SetPlay(false);
  EXPECT_FALSE(img->Play());
  EXPECT_EQ(img->FTimer, nullptr);
}

}  // namespace
