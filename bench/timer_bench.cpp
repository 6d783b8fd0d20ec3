// Timers that do not drift: ticks fall on the start time plus whole multiples of the interval, a
// late tick comes once and the next is due on the original grid. Beside each run, a timer that
// re-arms itself from the moment it fired, over the same clock.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <BitmapControls/Backend.h>
#include <BitmapControls/EventLoop.h>
#include <BitmapControls/ExtCtrls.h>

using namespace bc;

namespace {

// A clock without windows: virtual, moved by the benchmark, or the real steady clock with a
// wait that sleeps until the deadline.
class TClockBackend : public TBackend {
 public:
  explicit TClockBackend(bool real) : FReal(real) {}
  uint64_t Now() override {
    if (!FReal) return Virtual;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - FStart).count();
  }
  void Wait(std::optional<uint64_t> deadline) override {
    if (FReal && deadline)
      std::this_thread::sleep_until(FStart + std::chrono::milliseconds(*deadline));
  }
  bool DeliverInput() override { return false; }
  void ShowForm(TCustomForm&) override {}
  void HideForm(TCustomForm&) override {}
  void FormChanged(TCustomForm&) override {}
  void Present(TCustomForm&, const std::vector<TRect>&) override {}
  // Microseconds of the real clock on the same scale as Now().
  int64_t Micros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - FStart).count();
  }

  uint64_t Virtual = 1000;

 private:
  using Clock = std::chrono::steady_clock;
  bool FReal;
  Clock::time_point FStart = Clock::now();
};

// A fresh clock backend, installed for the loop.
TClockBackend& InstallClock(bool real) {
  auto owned = std::make_unique<TClockBackend>(real);
  TClockBackend& clock = *owned;
  SetBackend(std::move(owned));
  return clock;
}

// How late the loop gets round to a due timer: 0 to 3 ms, the same sequence for both timers.
struct TJitter {
  uint32_t State = 12345;
  uint64_t Next() {
    State = State * 1103515245u + 12345u;
    return (State >> 16) % 4;
  }
};

constexpr int kTicks = 10000;
constexpr uint64_t kInterval = 150;

void VirtualDrift(benchmark::State& state) {
  for (auto _ : state) {
    TClockBackend& clock = InstallClock(false);

    // Ours: the loop's timer, its due times read from the loop.
    int ticks = 0;
    uint64_t lastTick = 0;
    TTimer timer(nullptr);
    timer.SetInterval(kInterval);
    timer.SetOnTimer([&](TObject*) {
      ++ticks;
      lastTick = clock.Virtual;
    });
    const uint64_t start = clock.Virtual;
    TJitter jitter;
    while (ticks < kTicks) {
      clock.Virtual = *EventLoop().NextTimerDue() + jitter.Next();
      EventLoop().ProcessMessages();
    }
    const int64_t drift = int64_t(lastTick) - int64_t(start + kTicks * kInterval);

    // A stall of more than six intervals: one tick, then the grid again.
    const int before = ticks;
    clock.Virtual += 7 * kInterval + 40;
    EventLoop().ProcessMessages();
    const int burst = ticks - before;
    const uint64_t offGrid = (*EventLoop().NextTimerDue() - start) % kInterval;
    timer.SetEnabled(false);

    // The baseline: re-armed at the moment it fired.
    TJitter same;
    uint64_t now = start, due = start + kInterval;
    for (int k = 0; k < kTicks; ++k) {
      now = due + same.Next();
      due = now + kInterval;
    }
    const int64_t naiveDrift = int64_t(now) - int64_t(start + kTicks * kInterval);

    state.counters["drift_ms"] = double(drift);
    state.counters["naive_drift_ms"] = double(naiveDrift);
    state.counters["stall_burst"] = burst;
    state.counters["off_grid_ms"] = double(offGrid);
  }
}

constexpr int kRealTicks = 100;
constexpr uint64_t kRealInterval = 10;

void RealDrift(benchmark::State& state) {
  for (auto _ : state) {
    TClockBackend& clock = InstallClock(true);
    int ticks = 0;
    int64_t lastTick = 0, worst = 0;
    TTimer timer(nullptr);
    timer.SetInterval(kRealInterval);
    int64_t start = 0;
    timer.SetOnTimer([&](TObject*) {
      ++ticks;
      lastTick = clock.Micros();
      worst = std::max(worst, lastTick - start - int64_t(ticks * kRealInterval * 1000));
    });
    // The grid starts where the loop put the timer.
    start = int64_t(*EventLoop().NextTimerDue() - kRealInterval) * 1000;
    while (ticks < kRealTicks)
      EventLoop().HandleMessage();
    timer.SetEnabled(false);
    const int64_t drift = lastTick - start - int64_t(kRealTicks * kRealInterval * 1000);

    // The baseline: sleep for one interval from each wake-up.
    const auto t0 = std::chrono::steady_clock::now();
    auto wake = t0;
    for (int k = 0; k < kRealTicks; ++k) {
      std::this_thread::sleep_until(wake + std::chrono::milliseconds(kRealInterval));
      wake = std::chrono::steady_clock::now();
    }
    const int64_t naive = std::chrono::duration_cast<std::chrono::microseconds>(
                              wake - t0 - std::chrono::milliseconds(kRealTicks * kRealInterval))
                              .count();
    state.counters["drift_us"] = double(drift);
    state.counters["worst_late_us"] = double(worst);
    state.counters["naive_drift_us"] = double(naive);
  }
}

BENCHMARK(VirtualDrift)
    ->Name("timer/virtual 10,000 ticks")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RealDrift)
    ->Name("timer/real 100 ticks of 10 ms")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
