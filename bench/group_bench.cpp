// UpdateGroup with 3, 100 and 1,000 siblings: peers are found by scanning the parent's children
// each time, so the cost must be linear in their number.

#include <benchmark/benchmark.h>

#include <vector>

#include "Fixtures.h"

namespace {

class TGroupButton : public TBtnAni {
 public:
  using TBtnAni::TBtnAni;
  using TBtnAni::UpdateGroup;
  int32_t Group() const { return FGroupIndex; }
  TBtnAniType Type() const { return FBtnType; }
};

std::vector<TGroupButton*> Siblings(TForm& form, const TBitmap& strip, int count) {
  std::vector<TGroupButton*> buttons;
  for (int i = 0; i < count; ++i) {
    auto* b = Bench::PlaceImage<TGroupButton>(&form, strip, (i % 40) * 40, (i / 40) * 35);
    b->SetGroupIndex(1);
    buttons.push_back(b);
  }
  return buttons;
}

// Two members take turns: each update releases the other and sets this one down.
void UpdateGroup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto form = Bench::ShownForm(1600, 875);
  const auto strip = Bench::MakeStrip(40, 35);
  const std::vector<TGroupButton*> buttons = Siblings(*form, *strip, n);
  int turn = 0;
  for (auto _ : state) {
    buttons[turn]->UpdateGroup();
    turn ^= 1;
  }
  if (!buttons[turn ^ 1]->Down() || buttons[turn]->Down()) state.SkipWithError("no selection");
  state.SetComplexityN(n);
}

// The scan alone, as the least any peer search must do: every child looked at once.
void BareScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto form = Bench::ShownForm(1600, 875);
  const auto strip = Bench::MakeStrip(40, 35);
  const std::vector<TGroupButton*> buttons = Siblings(*form, *strip, n);
  TWinControl* parent = form.get();
  for (auto _ : state) {
    int peers = 0;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* peer = dynamic_cast<TGroupButton*>(parent->Controls(i));
      if (peer && peer != buttons[0] && peer->Group() == 1 && peer->Type() == bbBtn) ++peers;
    }
    benchmark::DoNotOptimize(peers);
  }
}

BENCHMARK(UpdateGroup)->Name("group/UpdateGroup")->Arg(3)->Arg(100)->Arg(1000);
BENCHMARK(BareScan)->Name("bare/scan")->Arg(3)->Arg(100)->Arg(1000);

}  // namespace
