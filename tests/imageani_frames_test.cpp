// The frame model: construction, SetFrame, SetFrameCount and the play range.

#include "ImageAniProbe.h"
#include "TestSupport.h"

namespace {

using ImageAniFrames = ImageAniTest;

// The default range is 0..0, matching the single frame, and no timer exists until play starts. The
// picture has no graphic yet, not even an empty bitmap, which a later SetFrameCount does create.
TEST_F(ImageAniFrames, ConstructionSetsFieldsWithoutEvents) {
  auto* img = NewImage();
  EXPECT_EQ(img->Width(), 30);
  EXPECT_EQ(img->Height(), 30);
  EXPECT_EQ(img->FrameCount(), 1);
  EXPECT_EQ(img->Interval(), 200);
  EXPECT_EQ(img->StartFrame(), 0);
  EXPECT_EQ(img->StopFrame(), 0);
  EXPECT_EQ(img->Frame(), 0);
  EXPECT_TRUE(img->Loop());
  EXPECT_FALSE(img->Reverse());
  EXPECT_FALSE(img->Play());
  EXPECT_FALSE(img->OnChangeFrame);
  EXPECT_EQ(img->FTimer, nullptr);
  EXPECT_EQ(img->Picture()->Graphic(), nullptr);
  EXPECT_TRUE(img->FileName().empty());
  EXPECT_EQ(img->ControlStyle(),
            (TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable}));
  EXPECT_EQ(EventLoop().TimerCount(), 0u);
}

// Negative values become 0 instead of wrapping backwards, so -1 of 10 frames gives 0 and not 9.
// Values at or above the count are taken modulo the count: 12 of 10 gives 2, 1998 of 999 gives 0.
TEST_F(ImageAniFrames, SetFrameWrapsAndClamps) {
  struct Case {
    int32_t count, value, expected;
  };
  for (const Case c : {Case{10, -1, 0}, Case{10, 12, 2}, Case{10, 9, 9}, Case{10, 10, 0},
                       Case{10, -100, 0}, Case{1, 5, 0}, Case{1, -1, 0}, Case{999, 1998, 0}}) {
    auto* img = NewImage();
    img->SetFrameCount(c.count);
    img->SetFrame(c.value);
    EXPECT_EQ(img->Frame(), c.expected) << c.count << " frames, SetFrame(" << c.value << ")";
    delete img;
  }
}

TEST_F(ImageAniFrames, UnchangedFrameRaisesNothingAndRequestsNoRepaint) {
  auto* img = NewImage();
  img->SetFrameCount(10);
  TFrameLog log;
  log.Attach(img);
  img->SetFrame(3);
  Settle();
  EXPECT_FALSE(Form->PaintPending());
  img->SetFrame(3);
  // With 10 frames 13 wraps to 3, the current frame. The comparison uses the wrapped value, so
  // this call too counts as no change.
  img->SetFrame(13);
  EXPECT_EQ(log.Frames, std::vector<int32_t>{3});
  EXPECT_FALSE(Form->PaintPending());
  img->SetFrame(4);
  EXPECT_TRUE(Form->PaintPending());
}

TEST_F(ImageAniFrames, FrameCountOutOfRangeShowsErrorBoxAndChangesNothing) {
  for (int32_t bad : {0, -1, 1000, INT32_MIN}) {
    auto* img = NewImage();
    // The range 2..8 and frame 5 differ from what a reset would give, 0..9 and 0, so a rejected
    // count that still touched them would be noticed.
    img->SetFrameCount(10);
    img->SetStartFrame(2);
    img->SetStopFrame(8);
    img->SetFrame(5);
    // Cleared so that the box counted below belongs to the bad value alone.
    Headless->Boxes.clear();
    img->SetFrameCount(bad);
    ASSERT_EQ(Headless->Boxes.size(), 1u) << bad;
    EXPECT_EQ(Headless->Boxes[0].Caption, "Error");
    EXPECT_EQ(Headless->Boxes[0].Text, "FrameCount out of range(1~999)");
    EXPECT_EQ(Headless->Boxes[0].Kind, mtError);
    EXPECT_EQ(img->FrameCount(), 10);
    EXPECT_EQ(img->StartFrame(), 2);
    EXPECT_EQ(img->StopFrame(), 8);
    EXPECT_EQ(img->Frame(), 5);
    EXPECT_EQ(img->Width(), 30);
    delete img;
  }
  // 999 is the largest count accepted, and the stop frame follows as count - 1.
  auto* img = NewImage();
  img->SetFrameCount(999);
  EXPECT_EQ(img->FrameCount(), 999);
  EXPECT_EQ(img->StopFrame(), 998);
}

TEST_F(ImageAniFrames, TimersTickWhileTheErrorBoxIsOpen) {
  auto* player = NewImage();
  player->SetFrameCount(10);
  player->SetInterval(100);
  player->SetPlay(true);
  TFrameLog log;
  log.Attach(player);
  // OnModal runs while the box is open, and 250 ms hold two periods of 100 ms, so the player moves
  // on to 1 and 2 before the rejected call returns.
  Headless->OnModal = [&](TCustomForm&) { Advance(250); };
  auto* other = NewImage();
  other->SetFrameCount(0);
  EXPECT_EQ(log.Frames, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(other->FrameCount(), 1);
}

// Setting the count it already has is not skipped when there is a picture. The range goes back to
// 0..9, the control takes the size of one frame, 400 / 10 = 40 by 35, and OnChangeFrame is raised
// for frame 0 although the frame was 0 before.
TEST_F(ImageAniFrames, SameFrameCountOnAStripResetsRangeAndReportsFrameZero) {
  auto* img = NewImage();
  img->SetFrameCount(10);
  auto strip = MakeStripPicture(40, 35, std::vector<TColor>(10, clRed));
  img->SetPicture(strip.get());
  img->SetStartFrame(4);
  img->SetBounds(0, 0, 5, 5);
  TFrameLog log;
  log.Attach(img);
  img->SetFrameCount(10);
  EXPECT_EQ(img->StartFrame(), 0);
  EXPECT_EQ(img->StopFrame(), 9);
  EXPECT_EQ(img->Frame(), 0);
  EXPECT_EQ(log.Frames, std::vector<int32_t>{0});
  EXPECT_EQ(img->Width(), 40);
  EXPECT_EQ(img->Height(), 35);
}

// With nothing to show, the frame is not reset: it stays 7 while the last valid index drops to 4.
// Code reading Frame cannot assume it is below FrameCount. The size set by hand is kept as well,
// and no event is raised.
TEST_F(ImageAniFrames, FrameCountOnAnEmptyPictureTouchesOnlyTheCountAndRange) {
  auto* img = NewImage();
  img->SetFrameCount(10);
  img->SetFrame(7);
  img->SetBounds(0, 0, 44, 22);
  TFrameLog log;
  log.Attach(img);
  img->SetFrameCount(5);
  EXPECT_EQ(img->FrameCount(), 5);
  EXPECT_EQ(img->StartFrame(), 0);
  EXPECT_EQ(img->StopFrame(), 4);
  EXPECT_EQ(img->Frame(), 7);
  EXPECT_TRUE(log.Frames.empty());
  EXPECT_EQ(img->Width(), 44);
  EXPECT_EQ(img->Height(), 22);
  // The bitmap view put an empty bitmap into the picture.
  ASSERT_NE(dynamic_cast<TBitmap*>(img->Picture()->Graphic()), nullptr);
  EXPECT_TRUE(img->Picture()->Graphic()->Empty());
}

// The frame width is a whole-number division, 3 pixels / 5 frames = 0, while the height is that of
// the strip. A zero width is accepted without an error.
TEST_F(ImageAniFrames, StripNarrowerThanFrameCountMakesTheControlZeroWide) {
  auto* img = NewImage();
  auto strip = MakeStripPicture(1, 12, {clRed, clLime, clBlue});
  img->SetPicture(strip.get());
  img->SetFrameCount(5);
  EXPECT_EQ(img->Width(), 0);
  EXPECT_EQ(img->Height(), 12);
}

// Each bound is limited by the other's current value, so the order of the calls decides the
// result. The steps go from 0..9 to 0..5, then 5..5, 0..5, 0..9, 4..9 and finally 4..4.
TEST_F(ImageAniFrames, RangeBoundsClampAgainstEachOther) {
  auto* img = NewImage();
  img->SetFrameCount(10);
  img->SetStopFrame(5);
  img->SetStartFrame(8);
  EXPECT_EQ(img->StartFrame(), 5) << "start above stop gives stop";
  img->SetStartFrame(-3);
  EXPECT_EQ(img->StartFrame(), 0);
  img->SetStopFrame(12);
  EXPECT_EQ(img->StopFrame(), 9) << "stop at or above the count gives count - 1";
  img->SetStartFrame(4);
  img->SetStopFrame(2);
  EXPECT_EQ(img->StopFrame(), 4) << "stop below start gives start";
  img->SetStopFrame(-7);
  EXPECT_EQ(img->StopFrame(), 4) << "negative stop gives start";
  // Raising the range above the current stop needs the stop first.
  img->SetStartFrame(7);
  EXPECT_EQ(img->StartFrame(), 4);
  EXPECT_EQ(img->Frame(), 0) << "the bounds never move the frame";
}

}  // namespace
