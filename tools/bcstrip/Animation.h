#pragma once
// The frames of an animated GIF or WebP as a browser shows them: each composed on the whole
// animation's canvas, transparent where nothing has been drawn.

#include <string>
#include <vector>

#include <BitmapControls/Surface.h>

namespace bcstrip {

// The most frames a strip holds.
constexpr int kMaxFrames = 999;

struct TAnimation {
  std::vector<bc::TSurface> Frames;
  // How long each frame is shown, in milliseconds.
  std::vector<int> Delays;
};

// A .gif or a .webp file (a still one is one frame). EInvalidGraphic naming the file when it is
// broken; Exception before anything is decoded when its frames could not fit in one strip.
TAnimation ReadAnimation(const std::string& fileName);

// A w x h surface of transparent pixels; EOutOfResources when memory is short.
bc::TSurface TransparentSurface(int w, int h);

}  // namespace bcstrip
