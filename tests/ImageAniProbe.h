#pragma once
// Opens TImageAni's inner operations and fields to the tests, and the fixture of their suites.

#include <gtest/gtest.h>

#include <vector>

#include <BitmapControls/ImageAni.h>
#include "TestSupport.h"

using namespace bc;

class TImageAniProbe : public TImageAni {
 public:
  using TImageAni::DestRect;
  using TImageAni::DoPaletteChange;
  using TImageAni::FDrawing;
  using TImageAni::FFrame;
  using TImageAni::FTimer;
  using TImageAni::GetCanvas;
  using TImageAni::Progress;
  using TImageAni::TImageAni;
};

class ImageAniTest : public HeadlessTest {
 protected:
  TImageAniProbe* NewImage() {
    auto* img = new TImageAniProbe(Form);
    img->SetParent(Form);
    return img;
  }
  // A 10-frame image that plays 4..9 every 100 ms.
  TImageAniProbe* NewPlayer() {
    auto* img = NewImage();
    img->SetFrameCount(10);
    img->SetStopFrame(9);
    img->SetStartFrame(4);
    img->SetInterval(100);
    return img;
  }
};

// Records every frame reported through OnChangeFrame.
struct TFrameLog {
  std::vector<int32_t> Frames;
  void Attach(TImageAni* img) {
    img->OnChangeFrame = [this, img](TObject* sender) {
      EXPECT_EQ(sender, img);
      Frames.push_back(img->Frame());
    };
  }
};
