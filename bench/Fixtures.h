#pragma once
// What the benchmarks build on: film strips with known pixels, shown headless forms, controls
// placed on them.

#include <memory>

#include <BitmapControls/Bitmap.h>
#include <BitmapControls/BtnAni.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/HeadlessBackend.h>
#include <BitmapControls/ImageAni.h>

using namespace bc;

namespace Bench {

constexpr int kFrames = 10;
// The colour left out of transparent frames: the strip's bottom-left pixel.
constexpr uint32_t kKeyPixel = 0xFF0000FFu;

// A strip of kFrames frames of w x h; about a third of each frame is the key colour.
std::unique_ptr<TBitmap> MakeStrip(int frameWidth, int frameHeight);

// A fresh headless backend, on a heap that has handed back what earlier benchmarks freed:
// thousands of objects made and freed leave it in pieces, and a scene built among them would
// lie spread over more memory the more ran before it in the random order.
THeadlessBackend& FreshBackend();
// A fresh backend, and a form of that client size shown on it, painted once.
std::unique_ptr<TForm> ShownForm(int clientWidth, int clientHeight);
// One more such form, on the backend that ShownForm installed.
std::unique_ptr<TForm> AnotherShownForm(int clientWidth, int clientHeight);
THeadlessBackend& HeadlessBackend();

// An image showing frame 3 of the strip, at (left, top) on parent, sized to one frame.
template <class T>
T* PlaceImage(TWinControl* parent, const TBitmap& strip, int left, int top) {
  T* image = new T(parent);
  image->SetParent(parent);
  image->SetLeft(left);
  image->SetTop(top);
  image->Picture()->SetGraphic(&strip);
  image->SetFrameCount(kFrames);
  image->SetFrame(3);
  return image;
}

}  // namespace Bench
