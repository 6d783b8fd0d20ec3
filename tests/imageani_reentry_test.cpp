// Faults that the random operation sequences found, each reproduced on its own.

#include "ImageAniProbe.h"
#include "TestSupport.h"

namespace {

using ImageAniReentry = ImageAniTest;

TEST_F(ImageAniReentry, HandlerSwitchingPlayOffAsPlayStartsLeavesNoTimer) {
  auto* img = NewPlayer();
  int changes = 0;
  img->OnChangeFrame = [&](TObject*) {
    ++changes;
    img->SetPlay(false);
  };
  img->SetPlay(true);
  EXPECT_EQ(img->Frame(), 4);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(img->Play());
  EXPECT_EQ(img->FTimer, nullptr);
  EXPECT_EQ(EventLoop().TimerCount(), 0u);
  Advance(1000);
  EXPECT_EQ(img->Frame(), 4);
  EXPECT_EQ(changes, 1);
  // Play can be switched on again, and this time it runs.
  img->OnChangeFrame = nullptr;
  img->SetPlay(true);
  EXPECT_NE(img->FTimer, nullptr);
  Advance(100);
  EXPECT_EQ(img->Frame(), 5);
}

}  // namespace
