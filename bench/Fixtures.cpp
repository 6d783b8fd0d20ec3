/*
 * Builds the strips and forms that the benchmarks run on. ShownForm installs a new headless
 * backend before handing over to AnotherShownForm, which uses whatever backend is current and so
 * needs one in place.
 */
#include "Fixtures.h"

#include <malloc.h>

#include <BitmapControls/EventLoop.h>

using namespace bc;

namespace Bench {

std::unique_ptr<TBitmap> MakeStrip(int frameWidth, int frameHeight) {
  auto strip = std::make_unique<TBitmap>();
  strip->SetSize(frameWidth * kFrames, frameHeight);
  TCanvas& c = *strip->Canvas();
  for (int y = 0; y < frameHeight; ++y)
    for (int x = 0; x < frameWidth * kFrames; ++x) {
      const int frame = x / frameWidth, fx = x % frameWidth;
      // Adding the frame number shifts the key-coloured diagonals, so neighbouring frames differ:
      // in frame 1 at y 0, fx 2 sums to 3 and gets the key, while fx 1 gives 0xFF190700.
      const uint32_t pixel = (fx + y + frame) % 3 == 0
                                 ? kKeyPixel
                                 : 0xFF000000u | uint32_t(frame * 25) << 16 |
                                       uint32_t(fx * 7 & 0xFF) << 8 | uint32_t(y * 5 & 0xFF);
      c.SetPixel(x, y, TSurface::UnmapPixel(pixel));
    }
  // The bottom-left pixel decides the automatic transparent colour.
  c.SetPixel(0, frameHeight - 1, TSurface::UnmapPixel(kKeyPixel));
  return strip;
}

THeadlessBackend& FreshBackend() {
  malloc_trim(0);
  return InstallHeadlessBackend();
}

std::unique_ptr<TForm> ShownForm(int clientWidth, int clientHeight) {
  FreshBackend();
  return AnotherShownForm(clientWidth, clientHeight);
}

std::unique_ptr<TForm> AnotherShownForm(int clientWidth, int clientHeight) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetClientSize(clientWidth, clientHeight);
  form->Show();
  EventLoop().ProcessMessages();
  return form;
}

THeadlessBackend& HeadlessBackend() {
  // The cast is unchecked, so the current backend must be a headless one, as after FreshBackend.
  return static_cast<THeadlessBackend&>(Backend());
}

}  // namespace Bench
