// Reading the demonstration's form description and creating Form1 from it, beside decoding the
// eight pictures it carries with SDL alone.

#include <SDL_rwops.h>
#include <SDL_surface.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <BitmapControls/Application.h>
#include <BitmapControls/FormText.h>
#include <BitmapControls/HeadlessBackend.h>
#include "Fixtures.h"
#include "Unit1.h"

using namespace bc;

namespace {

// Form1 leaves its hint handler with the application, as the program's one form may.
void DestroyForm1() {
  delete Form1;
  Form1 = nullptr;
  Application->OnHint = nullptr;
}

void ParseDescription(benchmark::State& state) {
  const std::string text = Unit1FormText;
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseFormText(text));
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void CreateForm1(benchmark::State& state) {
  Bench::FreshBackend();
  for (auto _ : state) {
    Application->CreateForm(Form1);
    state.PauseTiming();
    DestroyForm1();
    state.ResumeTiming();
  }
}

// On the desktop each frame comes 150 ms after the last, and by then the machine's other work has
// pushed everything the step touches out of the caches. Writing over more than the largest cache
// between steps (untimed) leaves the next one as cold; under callgrind's cache simulation its
// misses are then the distinct lines the step touches.
void EvictCaches() {
  static std::vector<uint8_t> sweep(48u << 20);
  for (size_t i = 0; i < sweep.size(); i += 64)
    sweep[i] = static_cast<uint8_t>(sweep[i] + 1);
  benchmark::ClobberMemory();
}

// The timed step alone, apart from the set-up: what an instruction profile reads
// (valgrind --tool=callgrind, the inclusive cost of this function over its calls).
[[gnu::noinline]] void TimedHoverStep(THeadlessBackend& backend) {
  backend.Advance(150);
}

// One step of BtnAni1's hover animation on the demonstration form: a transparent button repainted
// over its panel's picture, idle processing with the pointer on it; the form at a scale.
void HoverStep(benchmark::State& state, double scale, bool cold) {
  THeadlessBackend& backend = Bench::FreshBackend();
  backend.Scale = scale;
  Application->CreateForm(Form1);
  Form1->Show();
  if (Form1->Scale() != scale) state.SkipWithError("the form did not take the display's scale");
  backend.MouseMove(*Form1, 50, 47);
  for (int i = 0; i < 6; ++i)
    backend.Advance(150);
  if (!Form1->BtnAni1->Play()) state.SkipWithError("BtnAni1 does not animate");
  int64_t rects = 0, pixels = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    TimedHoverStep(backend);
    rects += int64_t(backend.Presented.size());
    for (const TRect& r : backend.Presented)
      pixels += int64_t{r.Width()} * r.Height();
    backend.Presented.clear();
  }
  state.counters["presented_rects"] =
      benchmark::Counter(double(rects), benchmark::Counter::kAvgIterations);
  state.counters["presented_px"] =
      benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
  DestroyForm1();
}

// What the bare SDL2 program does for one hover frame (bench/bare_animation.cpp): the background
// under the button copied back, the keyed frame blitted over it, onto a surface of the window's
// size; from cold caches, as the step above.
[[gnu::noinline]] void TimedBareFrame(SDL_Surface* background, SDL_Surface* strip,
                                      SDL_Surface* screen, int frame) {
  SDL_Rect place{30, 30, strip->w / 10, strip->h};
  SDL_Rect r = place;
  SDL_BlitSurface(background, &r, screen, &r);
  SDL_Rect cell{frame * place.w, 0, place.w, place.h};
  r = place;
  SDL_BlitSurface(strip, &cell, screen, &r);
}

void BareHoverFrame(benchmark::State& state) {
  std::ifstream in("BtnAni1.bmp", std::ios::binary);
  const std::vector<char> file{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
  if (file.empty()) {
    state.SkipWithError("missing picture: run from build/assets");
    return;
  }
  SDL_Surface* decoded =
      SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  SDL_Surface* strip = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  const Uint32 key = static_cast<const Uint32*>(strip->pixels)[(strip->h - 1) * strip->pitch / 4];
  SDL_SetColorKey(strip, SDL_TRUE, key);
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 428, 273, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* background =
      SDL_CreateRGBSurfaceWithFormat(0, 428, 273, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(background, nullptr, SDL_MapRGB(background->format, 0xF0, 0xF0, 0xF0));
  int frame = 4;
  for (auto _ : state) {
    state.PauseTiming();
    EvictCaches();
    state.ResumeTiming();
    TimedBareFrame(background, strip, screen, frame);
    frame = frame >= 9 ? 4 : frame + 1;
  }
  SDL_FreeSurface(background);
  SDL_FreeSurface(screen);
  SDL_FreeSurface(strip);
}

// The same eight bitmap files decoded from memory and converted to the surfaces' format.
void DecodePictures(benchmark::State& state) {
  std::vector<std::vector<char>> files;
  for (const char* name :
       {"PanelBmp1", "BtnAni1", "BtnAni2", "BtnAni3", "PnlPrim", "BtnAni6", "BtnAni4", "BtnAni5"}) {
    std::ifstream in(std::string(name) + ".bmp", std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (files.back().empty()) state.SkipWithError("missing picture: run from build/assets");
  }
  for (auto _ : state)
    for (const auto& f : files) {
      SDL_Surface* decoded =
          SDL_LoadBMP_RW(SDL_RWFromConstMem(f.data(), static_cast<int>(f.size())), 1);
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(decoded);
      SDL_FreeSurface(converted);
    }
}

BENCHMARK(ParseDescription)->Name("form/parse description")->Unit(benchmark::kMicrosecond);
BENCHMARK(CreateForm1)->Name("form/create Form1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HoverStep, 1, 1.0, false)->Name("form/hover step");
BENCHMARK_CAPTURE(HoverStep, 1.5, 1.5, false)->Name("form/hover step/scale 1.5");
BENCHMARK_CAPTURE(HoverStep, 2, 2.0, false)->Name("form/hover step/scale 2");
// A sweep costs milliseconds: a fixed number of cold steps in each of the five repetitions.
BENCHMARK_CAPTURE(HoverStep, cold, 1.0, true)->Name("form/hover step/cold caches")->Iterations(200);
BENCHMARK(BareHoverFrame)->Name("bare/hover frame/cold caches")->Iterations(200);
BENCHMARK(DecodePictures)->Name("bare/decode 8 pictures")->Unit(benchmark::kMicrosecond);

}  // namespace
