// The form designer on the demonstration's description: a button dragged by one pixel at a time,
// beside the whole form painted again, with the area each step presents.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <BitmapControls/EventLoop.h>
#include "Designer.h"
#include "Fixtures.h"
#include "Unit1.h"

using namespace bc;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDragged = "BtnAni1";
// The button goes right and back within its panel, which has this much room beside it.
constexpr int kRoom = 4;

// The demonstration's description in a folder of its own with the sounds it names (from the
// current folder, the assets), opened and painted in the designer; the folder goes with it.
class TDesignedDemo {
 public:
  TDesignedDemo() {
    Bench::FreshBackend();
    TDesigner::RegisterComponentClasses();
    std::string folder = (fs::temp_directory_path() / "designer-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return;
    FFolder = folder;
    std::ofstream(FFolder / "Unit1.form", std::ios::binary) << Unit1FormText;
    for (const char* sound : {"Click.wav", "MscSub00.wav", "MscSub01.wav", "MscSub02.wav"})
      fs::copy_file(sound, FFolder / sound);
    Designer.Open((FFolder / "Unit1.form").string());
    EventLoop().ProcessMessages();
  }
  ~TDesignedDemo() {
    delete Designer.Form();
    std::error_code ignored;
    if (!FFolder.empty()) fs::remove_all(FFolder, ignored);
  }
  TDesignedForm* Form() { return Designer.Form(); }
  TControl* Find(const char* name) {
    return Form() ? dynamic_cast<TControl*>(Form()->FindComponent(name)) : nullptr;
  }

  TDesigner Designer;

 private:
  fs::path FFolder;
};

int64_t Area(const TRect& r) {
  return int64_t{r.Width()} * r.Height();
}

// The control with its selection handles, in the form's client coordinates.
TRect WithHandles(const TControl& control) {
  const TPoint o = control.FormOrigin();
  TRect r = Bounds(o.X, o.Y, control.Width(), control.Height());
  for (const TRect& h : TDesigner::Handles(control))
    r = r.Union(h);
  return r;
}

int64_t PresentedPixels(THeadlessBackend& backend) {
  int64_t pixels = 0;
  for (const TRect& r : backend.Presented)
    pixels += Area(r);
  backend.Presented.clear();
  return pixels;
}

void SetAverage(benchmark::State& state, const char* name, int64_t total) {
  state.counters[name] = benchmark::Counter(double(total), benchmark::Counter::kAvgIterations);
}

// The timed step alone (valgrind --tool=callgrind, the inclusive cost of this function).
[[gnu::noinline]] void TimedDragStep(THeadlessBackend& backend, TCustomForm& form, TPoint p) {
  backend.MouseMove(form, p.X, p.Y);
}

// BtnAni1 pressed in its middle and dragged right and back by one pixel a step, the button held
// all along: each step moves the control, its handles with it, and presents what changed.
void DragStep(benchmark::State& state) {
  TDesignedDemo demo;
  TControl* button = demo.Find(kDragged);
  if (!button) {
    state.SkipWithError("the demonstration's form did not open in the designer");
    return;
  }
  THeadlessBackend& backend = Bench::HeadlessBackend();
  TDesignedForm& form = *demo.Form();
  const TPoint o = button->FormOrigin();
  TPoint p{o.X + button->Width() / 2, o.Y + button->Height() / 2};
  backend.MouseMove(form, p.X, p.Y);
  backend.MouseDown(form, mbLeft, p.X, p.Y);
  backend.Presented.clear();
  if (demo.Designer.Selection() != std::vector<TControl*>{button}) {
    state.SkipWithError("the press did not select the button");
    return;
  }
  const int startX = p.X;
  int step = 1;
  int64_t presented = 0, control = 0, handles = 0, missed = 0;
  // The book-keeping around the step is a few rectangles, next to nothing beside it.
  for (auto _ : state) {
    if (p.X + step > startX + kRoom || p.X + step < startX) step = -step;
    p.X += step;
    const TRect before = button->BoundsRect();
    const TPoint from = button->FormOrigin();
    const TRect beforeHandles = WithHandles(*button);
    TimedDragStep(backend, form, p);
    if (button->BoundsRect() == before) ++missed;
    const TPoint to = button->FormOrigin();
    control += Area(Bounds(from.X, from.Y, button->Width(), button->Height())
                        .Union(Bounds(to.X, to.Y, button->Width(), button->Height())));
    handles += Area(beforeHandles.Union(WithHandles(*button)));
    presented += PresentedPixels(backend);
  }
  backend.MouseUp(form, mbLeft, p.X, p.Y);
  if (missed) state.SkipWithError("a step did not move the button");
  SetAverage(state, "presented_px", presented);
  SetAverage(state, "control_px", control);
  SetAverage(state, "handles_px", handles);
  state.counters["client_px"] = double(Area(form.ClientRect()));
}

// The yardstick: the same form, everything painted again and presented.
void RepaintWholeForm(benchmark::State& state) {
  TDesignedDemo demo;
  if (!demo.Form()) {
    state.SkipWithError("the demonstration's form did not open in the designer");
    return;
  }
  THeadlessBackend& backend = Bench::HeadlessBackend();
  TDesignedForm& form = *demo.Form();
  backend.Presented.clear();
  int64_t presented = 0;
  for (auto _ : state) {
    form.Invalidate();
    form.Update();
    EventLoop().ProcessMessages();
    presented += PresentedPixels(backend);
  }
  SetAverage(state, "presented_px", presented);
  state.counters["client_px"] = double(Area(form.ClientRect()));
}

BENCHMARK(DragStep)->Name("designer/drag step")->Unit(benchmark::kMicrosecond);
BENCHMARK(RepaintWholeForm)->Name("designer/repaint whole form")->Unit(benchmark::kMicrosecond);

}  // namespace
