#pragma once
// Opens TImageAni's inner operations and fields to the tests.

#include <gtest/gtest.h>

#include <vector>

#include <BitmapControls/ImageAni.h>

using namespace bc;

class TImageAniProbe : public TImageAni {
 public:
  using TImageAni::DestRect;
  using TImageAni::DoPaletteChange;
  using TImageAni::FDrawing;
  using TImageAni::FTimer;
  using TImageAni::GetCanvas;
  using TImageAni::Progress;
  using TImageAni::TImageAni;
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
