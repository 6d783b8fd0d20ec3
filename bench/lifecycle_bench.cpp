// Creating N controls on one shown form one by one, and destroying them one by one in the order
// they were made: what each costs as the form fills up.

#include <benchmark/benchmark.h>

#include <vector>

#include <BitmapControls/EventLoop.h>
#include <BitmapControls/Panel.h>
#include "Fixtures.h"

using namespace bc;

namespace {

constexpr int kWidth = 1600, kHeight = 875;

// The i-th control: an image in a grid cell of 40 x 35, every eighth one a panel.
TControl* MakeControl(TForm* form, int i) {
  TControl* c = i % 8 == 7 ? static_cast<TControl*>(new TPanel(form)) : new TImageAni(form);
  c->SetParent(form);
  const int cell = i % 1000;
  c->SetBounds(cell % 40 * 40, cell / 40 * 35, 40, 35);
  return c;
}

void Create(benchmark::State& state, int n) {
  auto form = Bench::ShownForm(kWidth, kHeight);
  std::vector<TControl*> made(n);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i)
      made[i] = MakeControl(form.get(), i);
    state.PauseTiming();
    for (TControl* c : made)
      delete c;
    EventLoop().ProcessMessages();
    Bench::HeadlessBackend().Announcements.clear();
    state.ResumeTiming();
  }
}

void Destroy(benchmark::State& state, int n) {
  auto form = Bench::ShownForm(kWidth, kHeight);
  std::vector<TControl*> made(n);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < n; ++i)
      made[i] = MakeControl(form.get(), i);
    EventLoop().ProcessMessages();
    // What the recording backend heard so far, which no real backend keeps.
    Bench::HeadlessBackend().Announcements.clear();
    state.ResumeTiming();
    for (TControl* c : made)
      delete c;
  }
}

[[maybe_unused]] const bool registered = [] {
  for (const int n : {1, 10, 100, 1000, 10000}) {
    benchmark::RegisterBenchmark(("life/create " + std::to_string(n)).c_str(), Create, n)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("life/destroy " + std::to_string(n)).c_str(), Destroy, n)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
