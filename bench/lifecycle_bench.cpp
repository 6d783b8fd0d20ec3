// Creating N controls on one shown form one by one, and destroying them one by one in the order
// they were made: what each costs as the form fills up. Writing such a form's description, and
// reading it back into a form of its own.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <BitmapControls/EventLoop.h>
#include <BitmapControls/Panel.h>
#include <BitmapControls/Streaming.h>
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

// Paints what the last round left, and forgets what the recording backend heard, which no real
// backend keeps: no round pays for the rounds before it.
void Settle() {
  EventLoop().ProcessMessages();
  Bench::HeadlessBackend().Announcements.clear();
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
    Settle();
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
    Settle();
    state.ResumeTiming();
    for (TControl* c : made)
      delete c;
  }
}

// A form with N named controls, every eighth one a panel that holds the image made after it.
std::unique_ptr<TForm> FormOf(int n) {
  auto form = Bench::ShownForm(kWidth, kHeight);
  for (int i = 0; i < n; ++i) {
    TControl* c = MakeControl(form.get(), i);
    c->SetName("C" + std::to_string(i));
    if (i % 8 == 0 && i > 0) c->SetParent(static_cast<TWinControl*>(form->Components(i - 1)));
  }
  return form;
}

void Write(benchmark::State& state, int n) {
  const auto form = FormOf(n);
  for (auto _ : state)
    benchmark::DoNotOptimize(WriteComponent(*form));
}

void Read(benchmark::State& state, int n) {
  RegisterClass<TImageAni>("TImageAni");
  RegisterClass<TPanel>("TPanel");
  const std::string text = WriteComponent(*FormOf(n));
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<TForm>(nullptr);
    state.ResumeTiming();
    ReadComponent(*form, text);
    state.PauseTiming();
    form.reset();
    Settle();
    state.ResumeTiming();
  }
}

[[maybe_unused]] const bool registered = [] {
  for (const int n : {1, 10, 100, 1000, 10000}) {
    benchmark::RegisterBenchmark(("life/create " + std::to_string(n)).c_str(), Create, n)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("life/destroy " + std::to_string(n)).c_str(), Destroy, n)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("life/write " + std::to_string(n)).c_str(), Write, n)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("life/read " + std::to_string(n)).c_str(), Read, n)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
