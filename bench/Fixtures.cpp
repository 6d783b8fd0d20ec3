#include "Fixtures.h"

#include <SDL_surface.h>

#include <BitmapControls/EventLoop.h>

using namespace bc;

namespace Bench {

std::unique_ptr<TBitmap> MakeStrip(int frameWidth, int frameHeight) {
  auto strip = std::make_unique<TBitmap>();
  strip->SetSize(frameWidth * kFrames, frameHeight);
  SDL_Surface* s = strip->Surface();
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const int frame = x / frameWidth, fx = x % frameWidth;
      row[x] = (fx + y + frame) % 3 == 0
                   ? kKeyPixel
                   : 0xFF000000u | uint32_t(frame * 25) << 16 | uint32_t(fx * 7 & 0xFF) << 8 |
                         uint32_t(y * 5 & 0xFF);
    }
  }
  // The bottom-left pixel decides the automatic transparent colour.
  auto* last =
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + (s->h - 1) * s->pitch);
  last[0] = kKeyPixel;
  return strip;
}

std::unique_ptr<TForm> ShownForm(int clientWidth, int clientHeight) {
  InstallHeadlessBackend();
  auto form = std::make_unique<TForm>(nullptr);
  form->SetClientSize(clientWidth, clientHeight);
  form->Show();
  EventLoop().ProcessMessages();
  return form;
}

THeadlessBackend& HeadlessBackend() {
  return static_cast<THeadlessBackend&>(Backend());
}

}  // namespace Bench
