// One animation step end to end: the loop's tick, SetFrame, the invalidation, the repaint of the
// dirty rectangle into the form's surface and its presentation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <BitmapControls/EventLoop.h>
#include <BitmapControls/Surface.h>
#include "Counting.h"
#include "Fixtures.h"

using namespace bc;

namespace {

constexpr int kInterval = 150;
constexpr int kSeparateGap = 10;

struct TStepScene {
  // Client size of the form; a grid of columns x rows buttons of the frame's size from (0, 0).
  int FormWidth, FormHeight;
  int Columns, Rows;
  // How many of them animate, from the first; the rest stay idle.
  int Animating;
  int FrameWidth = 40, FrameHeight = 35;
  bool Transparent = false;
  // Room left between neighbours: with a gap no two buttons touch.
  int Gap = 0;
};

// The timed step alone, apart from the warm-up: what an instruction profile reads
// (valgrind --tool=callgrind, the inclusive cost of this function over its calls).
[[gnu::noinline]] void TimedStep(THeadlessBackend& backend) {
  backend.Advance(kInterval);
}

// A scene's form with its buttons, each owning its strip's pixels through its picture.
struct TBuiltScene {
  std::unique_ptr<TForm> Form;
  std::unique_ptr<TBitmap> Strip;
  std::vector<TBtnAni*> Buttons;
};

TBuiltScene Build(const TStepScene& scene, bool freshBackend = true) {
  TBuiltScene built;
  built.Form = freshBackend ? Bench::ShownForm(scene.FormWidth, scene.FormHeight)
                            : Bench::AnotherShownForm(scene.FormWidth, scene.FormHeight);
  built.Strip = Bench::MakeStrip(scene.FrameWidth, scene.FrameHeight);
  for (int r = 0; r < scene.Rows; ++r)
    for (int c = 0; c < scene.Columns; ++c)
      built.Buttons.push_back(Bench::PlaceImage<TBtnAni>(built.Form.get(), *built.Strip,
                                                         c * (scene.FrameWidth + scene.Gap),
                                                         r * (scene.FrameHeight + scene.Gap)));
  for (TBtnAni* b : built.Buttons) {
    b->SetTransparent(scene.Transparent);
    b->SetInterval(kInterval);
  }
  return built;
}

void Step(benchmark::State& state, TStepScene scene) {
  const TBuiltScene built = Build(scene);
  const std::vector<TBtnAni*>& buttons = built.Buttons;
  for (int i = 0; i < scene.Animating; ++i)
    buttons[i]->SetPlay(true);
  THeadlessBackend& backend = Bench::HeadlessBackend();
  // One whole cycle first: what is kept for later steps is in place.
  for (int i = 0; i < 6; ++i)
    backend.Advance(kInterval);
  backend.Presented.clear();

  int64_t presented = 0;
  for (auto _ : state) {
    TimedStep(backend);
    for (const TRect& r : backend.Presented)
      presented += int64_t{r.Width()} * r.Height();
    // Kept from growing; clearing keeps the capacity.
    backend.Presented.clear();
  }
  state.counters["presented_px"] =
      benchmark::Counter(double(presented), benchmark::Counter::kAvgIterations);
  state.counters["changed_px"] = double(scene.Animating) * scene.FrameWidth * scene.FrameHeight;
  // Counted apart from the timed loop, which allocates for its own book-keeping.
  constexpr int kCounted = 60;
  const uint64_t before = Counting::Allocations();
  for (int i = 0; i < kCounted; ++i) {
    backend.Advance(kInterval);
    backend.Presented.clear();
  }
  state.counters["allocs"] = double(Counting::Allocations() - before) / kCounted;
  state.counters["frame"] = buttons.front()->Frame();
}

uint64_t ThreadNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

// The step among idle ones and the step alone in turns of a few dozen steps each, in one process:
// both see the same load on the machine, where two runs a few seconds apart may not.
void StepInTurns(benchmark::State& state, TStepScene among) {
  const TBuiltScene scenes[] = {Build(TStepScene{200, 150, 1, 1, 1}), Build(among, false)};
  TBtnAni* const animated[] = {scenes[0].Buttons.front(), scenes[1].Buttons.front()};
  THeadlessBackend& backend = Bench::HeadlessBackend();
  // Only one of the two animates at a time; switching is not timed, and what it repaints is
  // painted before the next turn starts.
  const auto animate = [&](int which) {
    animated[1 - which]->SetPlay(false);
    animated[which]->SetPlay(true);
    EventLoop().ProcessMessages();
    backend.Presented.clear();
  };
  for (int which : {0, 1}) {
    animate(which);
    for (int i = 0; i < 6; ++i)
      backend.Advance(kInterval);
  }
  constexpr int kTurn = 48;
  uint64_t nanos[2] = {0, 0};
  for (auto _ : state) {
    for (int which : {0, 1}) {
      animate(which);
      const uint64_t start = ThreadNanos();
      for (int i = 0; i < kTurn; ++i)
        TimedStep(backend);
      nanos[which] += ThreadNanos() - start;
      backend.Presented.clear();
    }
  }
  const double steps = double(state.iterations()) * kTurn;
  state.counters["alone_ns"] = double(nanos[0]) / steps;
  state.counters["among_ns"] = double(nanos[1]) / steps;
}

// The least a program must do for the same step: copy each changed frame's rows into its place,
// each from a strip of its own, as each button owns its picture. Not SDL_BlitSurface: where both
// sides lie on 16 bytes it copies with streaming stores, which here cost up to 80 times as much
// into memory fresh from mmap, so the baseline moved with what the allocator had done before.
void BareSteps(benchmark::State& state, int count, int gap) {
  const auto strip = Bench::MakeStrip(40, 35);
  std::vector<TSurface> sources;
  for (int i = 0; i < count; ++i)
    sources.push_back(strip->Surface().Duplicate());
  TSurface target = TSurface::Create(40 * (40 + gap), 25 * (35 + gap));
  int frame = 4;
  for (auto _ : state) {
    frame = frame == 9 ? 4 : frame + 1;
    for (int i = 0; i < count; ++i) {
      const int x = (i % 40) * (40 + gap), y = (i / 40) * (35 + gap);
      for (int row = 0; row < 35; ++row)
        std::memcpy(target.Row(y + row) + x, sources[i].Row(row) + frame * 40, 40 * 4);
    }
    benchmark::DoNotOptimize(target.Row(0));
  }
}

[[maybe_unused]] const bool registered = [] {
  benchmark::RegisterBenchmark("step/1 button", Step, TStepScene{200, 150, 1, 1, 1});
  benchmark::RegisterBenchmark("step/1 button, 400x400 frame", Step,
                               TStepScene{400, 400, 1, 1, 1, 400, 400});
  benchmark::RegisterBenchmark("step/1 button, transparent", Step,
                               TStepScene{200, 150, 1, 1, 1, 40, 35, true});
  benchmark::RegisterBenchmark("step/1 button, form 1920x1200", Step,
                               TStepScene{1920, 1200, 1, 1, 1});
  // N touching buttons in a grid (10 x 1, 20 x 5, 40 x 25, 100 x 100): all of them animating, or
  // the first alone among the idle rest.
  struct TGrid {
    int Count, Columns, Rows;
  };
  for (const TGrid g :
       {TGrid{10, 10, 1}, TGrid{100, 20, 5}, TGrid{1000, 40, 25}, TGrid{10000, 100, 100}}) {
    const TStepScene all{g.Columns * 40, g.Rows * 35, g.Columns, g.Rows, g.Count};
    TStepScene one = all;
    one.Animating = 1;
    benchmark::RegisterBenchmark(
        ("step/1 button among " + std::to_string(g.Count - 1) + " idle").c_str(), Step, one);
    if (g.Count <= 1000)
      benchmark::RegisterBenchmark(("step/" + std::to_string(g.Count) + " buttons").c_str(), Step,
                                   all);
    if (g.Count == 1000)
      benchmark::RegisterBenchmark("step/in turns/1 button among 999 idle", StepInTurns, one);
  }
  // N buttons that do not touch one another, on one 2000 x 1125 form.
  for (int n : {1, 10, 100, 1000})
    benchmark::RegisterBenchmark(
        ("step/separate/" + std::to_string(n)).c_str(), Step,
        TStepScene{2000, 1125, std::min(n, 40), (n + 39) / 40, n, 40, 35, false, kSeparateGap});
  benchmark::RegisterBenchmark("bare/1 blit", BareSteps, 1, 0);
  benchmark::RegisterBenchmark("bare/1000 blits", BareSteps, 1000, 0);
  for (int n : {1, 10, 100, 1000})
    benchmark::RegisterBenchmark(("bare/separate/" + std::to_string(n)).c_str(), BareSteps, n,
                                 kSeparateGap);
  return true;
}();

}  // namespace
