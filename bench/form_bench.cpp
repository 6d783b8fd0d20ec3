// Reading the demonstration's form description and creating Form1 from it, beside decoding the
// eight pictures it carries with SDL alone.

#include <SDL_rwops.h>
#include <SDL_surface.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FormText.h"
#include "HeadlessBackend.h"
#include "Unit1.h"

namespace {

void ParseDescription(benchmark::State& state) {
  const std::string text = Unit1FormText;
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseFormText(text));
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void CreateForm1(benchmark::State& state) {
  InstallHeadlessBackend();
  for (auto _ : state) {
    Application->CreateForm(Form1);
    state.PauseTiming();
    delete Form1;
    Form1 = nullptr;
    state.ResumeTiming();
  }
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
BENCHMARK(DecodePictures)->Name("bare/decode 8 pictures")->Unit(benchmark::kMicrosecond);

}  // namespace
