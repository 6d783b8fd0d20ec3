// Pointer moves among n sibling controls: each move finds the control under the pointer for
// routing, and idle processing finds it again for entry and exit. The pointer goes back and
// forth between the first two children, the last ones a search from the top finds.

#include <benchmark/benchmark.h>

#include <vector>

#include "Fixtures.h"

namespace {

constexpr int kSide = 10;
constexpr int kColumns = 100;

void PointerMoves(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int rows = (n + kColumns - 1) / kColumns;
  auto form = Bench::ShownForm(kColumns * kSide, rows * kSide);
  std::vector<TImageAni*> images;
  for (int i = 0; i < n; ++i) {
    auto* image = new TImageAni(form.get());
    image->SetParent(form.get());
    image->SetBounds((i % kColumns) * kSide, (i / kColumns) * kSide, kSide, kSide);
    images.push_back(image);
  }
  THeadlessBackend& backend = Bench::HeadlessBackend();
  backend.MouseMove(*form, 2, 2);
  int turn = 0;
  for (auto _ : state) {
    turn ^= 1;
    backend.MouseMove(*form, turn && n > 1 ? kSide + 2 : 2, 2);
  }
  backend.Presented.clear();
  state.SetComplexityN(n);
}

BENCHMARK(PointerMoves)
    ->Name("pointer/moves among")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000);

}  // namespace
