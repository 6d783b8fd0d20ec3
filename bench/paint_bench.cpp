// The three paint paths of TImageAni, each beside the bare SDL operation on the same pixels.

#include <SDL_surface.h>
#include <benchmark/benchmark.h>

#include <string>

#include <BitmapControls/EventLoop.h>
#include <BitmapControls/Surface.h>
#include "Counting.h"
#include "Fixtures.h"

using namespace bc;

namespace {

// Alpha: the plain path with a strip whose alpha is defined, every pixel laid over the form.
enum class TPath { Plain, Transparent, Stretched, Alpha };

const char* PathName(TPath p) {
  return p == TPath::Plain         ? "plain"
         : p == TPath::Transparent ? "transparent"
         : p == TPath::Stretched   ? "stretched"
                                   : "alpha";
}

// A stretched image covers twice the frame each way.
constexpr int kStretch = 2;

// The bench strip, or for the alpha path the same with alphas from clear to opaque in a pattern.
std::unique_ptr<TBitmap> StripFor(TPath path, int w, int h) {
  auto strip = Bench::MakeStrip(w, h);
  if (path == TPath::Alpha)
    for (int y = 0; y < strip->Height(); ++y)
      for (int x = 0; x < strip->Width(); ++x)
        strip->SetAlpha(x, y, (x * 13 + y * 7) % 256);
  return strip;
}

void PaintPath(benchmark::State& state, TPath path, int w, int h) {
  auto form = Bench::ShownForm(kStretch * w + 20, kStretch * h + 20);
  const auto strip = StripFor(path, w, h);
  auto* image = Bench::PlaceImage<TImageAni>(form.get(), *strip, 10, 10);
  if (path == TPath::Transparent) image->SetTransparent(true);
  if (path == TPath::Stretched) {
    image->SetStretch(true);
    image->SetBounds(10, 10, kStretch * w, kStretch * h);
  }
  EventLoop().ProcessMessages();
  TSurface& target = form->Surface();
  const TPoint origin = image->FormOrigin();
  const TRect clip = image->BoundsRect();
  for (auto _ : state)
    image->PaintOn(target, origin, clip);
  // Counted apart from the timed loop, which allocates for its own book-keeping.
  constexpr int kCounted = 100;
  const uint64_t before = Counting::Allocations();
  for (int i = 0; i < kCounted; ++i)
    image->PaintOn(target, origin, clip);
  state.counters["allocs"] = double(Counting::Allocations() - before) / kCounted;
  state.SetItemsProcessed(state.iterations() * int64_t{clip.Width()} * clip.Height());
}

// What a program of its own would do: blit the frame's cell of the strip straight onto the
// window's surface, the colour key set once, the scaled blit into the doubled rectangle, the
// strip with alpha blended.
void BarePath(benchmark::State& state, TPath path, int w, int h) {
  const auto strip = StripFor(path, w, h);
  const TSurface sourceCopy = strip->Surface().Duplicate();
  const TSurface targetSurface = TSurface::Create(kStretch * w + 20, kStretch * h + 20);
  SDL_Surface* source = sourceCopy.Native<SDL_Surface>();
  SDL_Surface* target = targetSurface.Native<SDL_Surface>();
  if (path == TPath::Transparent) SDL_SetColorKey(source, SDL_TRUE, Bench::kKeyPixel);
  if (path == TPath::Alpha) SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
  const int k = path == TPath::Stretched ? kStretch : 1;
  for (auto _ : state) {
    SDL_Rect cell{3 * w, 0, w, h};
    SDL_Rect dest{10, 10, k * w, k * h};
    if (path == TPath::Stretched)
      SDL_BlitScaled(source, &cell, target, &dest);
    else
      SDL_BlitSurface(source, &cell, target, &dest);
    benchmark::DoNotOptimize(target->pixels);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{k * w} * (k * h));
}

[[maybe_unused]] const bool registered = [] {
  for (TPath p : {TPath::Plain, TPath::Transparent, TPath::Stretched, TPath::Alpha})
    for (auto [w, h] : {std::pair{40, 35}, std::pair{400, 400}}) {
      const std::string size = std::to_string(w) + "x" + std::to_string(h);
      benchmark::RegisterBenchmark(("paint/" + std::string(PathName(p)) + "/" + size).c_str(),
                                   PaintPath, p, w, h);
      benchmark::RegisterBenchmark(("bare/" + std::string(PathName(p)) + "/" + size).c_str(),
                                   BarePath, p, w, h);
    }
  return true;
}();

}  // namespace
