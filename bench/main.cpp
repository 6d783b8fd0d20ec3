// The benchmark program's start and its one table: every figure beside its baseline from the
// same run, as a ratio, with the goal it is held to.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Counting.h"

namespace {

// One benchmark's kept figures. ReportRuns fills it and PrintTable reads it once all runs are
// over.
struct TResult {
  // CPU time per iteration, in nanoseconds whatever unit the benchmark was registered with. A
  // lifecycle run reported as 2.5 microseconds is kept as 2.5 * 1e9 / 1e6 = 2500.
  double Nanos = 0;
  // Keyed by the names the benchmarks give in state.counters, such as "allocs". The library adds
  // some of its own, such as items_per_second after SetItemsProcessed.
  std::map<std::string, double> Counters;
};

// Takes the place of the library's console reporter: it prints no table while the benchmarks run,
// but gathers one result per benchmark name, from which PrintTable builds every row afterwards.
class TCollector : public benchmark::BenchmarkReporter {
 public:
  // The library calls this before the first run. Returning false would stop it from running any
  // benchmark.
  bool ReportContext(const Context& context) override {
    FCpus = context.cpu_info.num_cpus;
    // What the run may use: a run limited to some CPUs (taskset, a container) says so.
    cpu_set_t allowed;
    // If the affinity mask cannot be read, the full CPU count stands in, and the table's heading
    // then shows one number instead of "4 of 16".
    FAllowedCpus =
        sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : FCpus;
    FMhz = context.cpu_info.cycles_per_second / 1e6;
    return true;
  }
  // Called with a batch of runs at a time: the single repetitions of a benchmark, and its
  // aggregates (mean, median and so on) when it was repeated.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // A failed run, such as UpdateGroup's "no selection", is named on stderr and not stored. If
      // nothing else is stored under its name, the rows that have it as their figure drop out of
      // the table.
      if (run.error_occurred) {
        std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        continue;
      }
      // A repeated benchmark counts by the median of its repetitions, which a burst of other
      // load on the machine moves least; the repetitions themselves are only shown.
      const bool counts = run.repetitions <= 1 ||
                          (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median");
      TResult r;
      // CPU time: other work on the machine shows less in it than in wall time.
      r.Nanos = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      for (const auto& [name, counter] : run.counters)
        r.Counters[name] = counter.value;
      // A fixed iteration count is part of the name; the table knows the benchmark only.
      std::string name = run.run_name.str();
      // Cuts from the marker to the end: "step/1 button/iterations:500" becomes "step/1 button".
      // Arguments come before the marker and stay, so "group/UpdateGroup/1000" still matches its
      // row.
      if (const size_t at = name.find("/iterations:"); at != std::string::npos) name.resize(at);
      // Any value turns this on, even an empty one. It lists all runs that did not fail, single
      // repetitions and aggregates alike, before the choice of which one counts.
      if (std::getenv("BENCH_VERBOSE")) {
        std::fprintf(stderr, "%-40s %-6s %12.0f ns  iterations=%lld", name.c_str(),
                     run.aggregate_name.c_str(), r.Nanos, static_cast<long long>(run.iterations));
        for (const auto& [key, value] : r.Counters)
          std::fprintf(stderr, "  %s=%g", key.c_str(), value);
        std::fprintf(stderr, "\n");
      }
      // All repetitions and aggregates of a benchmark share this name. Without the test the last
      // one reported, perhaps a standard deviation, would overwrite the median.
      if (counts) Results[name] = r;
    }
  }
  // The keys must equal the Figure, Baseline and "Less" names in kRows letter for letter. A
  // misspelt figure shows no error, its row is just left out.
  std::map<std::string, TResult> Results;
  int FCpus = 0;
  int FAllowedCpus = 0;
  double FMhz = 0;
};

// Counters may be held against a counter of their own: a ratio of two figures of one run.
enum class TKind { Time, Counter, CounterRatio };

// One line of the table. The rows are initialised by position, so a field put in the middle would
// shift the values of every row below. New fields belong at the end with a default, like Unit and
// the two after it, which lets a row stop at GoalText.
struct TRow {
  std::string Label;
  // Time compares Nanos. Counter holds the figure's own value to the goal, even when a baseline is
  // shown beside it. CounterRatio divides the figure's counter by the baseline's first and holds
  // the quotient to the goal.
  TKind Kind;
  // Benchmark (and for counters the counter) of our figure and of its baseline, empty for none; a
  // time baseline may be scaled (a thousand single steps).
  std::string Figure;
  std::string FigureCounter;
  // May name the same benchmark as Figure: the presented-area rows hold one counter of a run
  // against another counter of that run.
  std::string Baseline;
  std::string BaselineCounter;
  // Multiplies the baseline of time rows, after BaselineLess has been taken off. Counter rows do
  // not read it and carry 1.
  double Scale;
  std::string BaselineLabel;
  // Met when the ratio (times) or the value (counters) is at most Goal; NaN: no goal.
  double Goal;
  // Printed as it stands and not derived from Goal, so a changed goal must be changed in both.
  // Rows without a goal use it for a note.
  std::string GoalText;
  std::string Unit = "";
  // Time rows only: benchmarks whose times are taken off the figure and off the baseline before
  // it is scaled (the least program's step over the same memory), empty for none.
  std::string FigureLess = "";
  std::string BaselineLess = "";
};

// NaN compares false with everything, itself included, so it has to be tested with std::isnan and
// not with ==.
constexpr double kNoGoal = NAN;

// 1,000 rather than 1000.
std::string Grouped(int n) {
  // A comma goes before each digit that has a multiple of three digits from itself to the end. In
  // 10000 that is the third digit (i = 2, three left), giving "10,000". The test i > 0 keeps 100
  // from becoming ",100". Meant for counts: a minus sign would be taken for a digit.
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The rows of one lifecycle benchmark ("life/VERB N"), N from 1 to 10,000: each beside ten times
// the row of a tenth as many, so that a quadratic cost shows as 10 x a decade; the row of 1 beside
// a tenth of the row of 10, with what weighs there instead. label names the figure for a count
// ("1 control", "1,000 controls") and whether more than one is made.
std::vector<TRow> Decades(const std::string& verb, std::string (*label)(const std::string&, bool),
                          const std::string& oneNote) {
  // The names must match those registered in lifecycle_bench.cpp, "life/create 1000", with the
  // space and without the comma that the labels have.
  const std::string bench = "life/" + verb + " ";
  // The scale of 0.1 turns the time for 10 into a share for one: if create 10 takes 30 us, the row
  // of 1 is held against 3 us.
  std::vector<TRow> rows{{label("1 control", false), TKind::Time, bench + "1", "", bench + "10", "",
                          0.1, "a tenth of " + verb + " 10", kNoGoal, oneNote}};
  // Gives the rows for 10, 100, 1,000 and 10,000. A linear cost comes out near 1 x. If 100
  // controls take 50 us and 1,000 take 800 us, the ratio is 800 / (10 * 50) = 1.6, which still
  // meets the goal of 2.
  for (int n = 10; n <= 10000; n *= 10)
    rows.push_back({label(Grouped(n) + " controls", true), TKind::Time, bench + std::to_string(n),
                    "", bench + std::to_string(n / 10), "", 10,
                    "10 x " + verb + " " + Grouped(n / 10), 2,
                    "<= 2 x a decade (quadratic: 10 x)"});
  return rows;
}

// clang-format off
const std::vector<TRow> kRows = [] {
  // The order here is the order of the printed table. A benchmark may be the figure of several
  // rows, each with another baseline, and the baseline of others. The rows "beyond copying their
  // frames" name two more benchmarks after the unit, whose times are taken off first.
  std::vector<TRow> rows = {
  {"paint, plain, 40 x 35", TKind::Time, "paint/plain/40x35", "", "bare/plain/40x35", "", 1, "SDL_BlitSurface", 1.3, "<= 1.3 x"},
  {"paint, plain, 400 x 400", TKind::Time, "paint/plain/400x400", "", "bare/plain/400x400", "", 1, "SDL_BlitSurface", 1.3, "<= 1.3 x"},
  {"paint, transparent, 40 x 35", TKind::Time, "paint/transparent/40x35", "", "bare/transparent/40x35", "", 1, "SDL_BlitSurface, colour key", 3, "<= 3 x"},
  {"paint, transparent, 400 x 400", TKind::Time, "paint/transparent/400x400", "", "bare/transparent/400x400", "", 1, "SDL_BlitSurface, colour key", 3, "<= 3 x"},
  {"paint, stretched, 40 x 35 to 80 x 70", TKind::Time, "paint/stretched/40x35", "", "bare/stretched/40x35", "", 1, "SDL_BlitScaled", 3, "<= 3 x"},
  {"paint, stretched, 400 x 400 to 800 x 800", TKind::Time, "paint/stretched/400x400", "", "bare/stretched/400x400", "", 1, "SDL_BlitScaled", 3, "<= 3 x"},
  {"paint, alpha blended, 40 x 35", TKind::Time, "paint/alpha/40x35", "", "bare/alpha/40x35", "", 1, "SDL_BlitSurface, blended", 1.5, "<= 1.5 x"},
  {"paint, alpha blended, 400 x 400", TKind::Time, "paint/alpha/400x400", "", "bare/alpha/400x400", "", 1, "SDL_BlitSurface, blended", 1.5, "<= 1.5 x"},
  {"allocations per paint, plain", TKind::Counter, "paint/plain/40x35", "allocs", "", "", 1, "", 0, "0"},
  {"allocations per paint, transparent", TKind::Counter, "paint/transparent/40x35", "allocs", "", "", 1, "", kNoGoal, "a fresh frame bitmap"},
  {"allocations per paint, stretched", TKind::Counter, "paint/stretched/40x35", "allocs", "", "", 1, "", kNoGoal, "a fresh frame bitmap"},
  {"step, 1 button 40 x 35", TKind::Time, "step/1 button", "", "bare/1 blit", "", 1, "the frame's rows copied", kNoGoal, "(what the loop adds)"},
  {"step, 1 button 400 x 400", TKind::Time, "step/1 button, 400x400 frame", "", "step/1 button", "", 1, "step, 1 button 40 x 35", kNoGoal, "grows with the area"},
  {"step, 1 button, form 1920 x 1200", TKind::Time, "step/1 button, form 1920x1200", "", "step/1 button", "", 1, "step, 1 button, form 200 x 150", 1.2, "<= 1.2 x: not the form size"},
  {"step, 1 button among 9 idle ones", TKind::Time, "step/1 button among 9 idle", "", "step/1 button", "", 1, "step, 1 button alone", 1.1, "<= 1.1 x: not idle controls"},
  {"step, 1 button among 99 idle ones", TKind::Time, "step/1 button among 99 idle", "", "step/1 button", "", 1, "step, 1 button alone", 1.1, "<= 1.1 x: not idle controls"},
  {"step, 1 button among 999 idle ones", TKind::Time, "step/1 button among 999 idle", "", "step/1 button", "", 1, "step, 1 button alone", 1.1, "<= 1.1 x: not idle controls"},
  {"step, 1 button among 999 idle ones, in turns", TKind::CounterRatio, "step/in turns/1 button among 999 idle", "among_ns", "step/in turns/1 button among 999 idle", "alone_ns", 1, "step, 1 button alone, in the same turns", 1.1, "<= 1.1 x: not idle controls", " ns"},
  {"step, 1 button among 9999 idle ones", TKind::Time, "step/1 button among 9999 idle", "", "step/1 button", "", 1, "step, 1 button alone", kNoGoal, "(not idle controls; 4000 x 3500 form)"},
  {"step, 10 buttons", TKind::Time, "step/10 buttons", "", "step/1 button", "", 10, "10 x step, 1 button", kNoGoal, "grows with the area"},
  {"step, 100 buttons", TKind::Time, "step/100 buttons", "", "step/1 button", "", 100, "100 x step, 1 button", kNoGoal, "grows with the area"},
  {"step, 1000 buttons", TKind::Time, "step/1000 buttons", "", "step/1 button", "", 1000, "1000 x step, 1 button", kNoGoal, "grows with the area"},
  {"step, 1000 buttons", TKind::Time, "step/1000 buttons", "", "bare/1000 blits", "", 1, "1000 frames' rows copied, 1000 strips", kNoGoal, "(what the loop adds)"},
  {"step, 1 separate button", TKind::Time, "step/separate/1", "", "bare/separate/1", "", 1, "the frame's rows copied", kNoGoal, "(what the loop adds)"},
  {"step, 10 separate buttons", TKind::Time, "step/separate/10", "", "step/separate/1", "", 10, "10 x step, 1 separate button", 1.2, "<= 1.2 x: linear"},
  {"step, 100 separate buttons", TKind::Time, "step/separate/100", "", "step/separate/1", "", 100, "100 x step, 1 separate button", kNoGoal, "(with the copies' memory)"},
  {"step, 1000 separate buttons", TKind::Time, "step/separate/1000", "", "step/separate/100", "", 10, "10 x step, 100 separate buttons", kNoGoal, "(memory-bound: 56 MB of strips)"},
  {"step, 1000 separate buttons", TKind::Time, "step/separate/1000", "", "bare/separate/1000", "", 1, "1000 frames' rows copied, 1000 strips", kNoGoal, "(what the loop adds)"},
  {"copying 10 separate frames' rows", TKind::Time, "bare/separate/10", "", "bare/separate/1", "", 10, "10 x copying 1", kNoGoal, "(the memory: any program's)"},
  {"copying 100 separate frames' rows", TKind::Time, "bare/separate/100", "", "bare/separate/1", "", 100, "100 x copying 1", kNoGoal, "(the memory: any program's)"},
  {"copying 1000 separate frames' rows", TKind::Time, "bare/separate/1000", "", "bare/separate/100", "", 10, "10 x copying 100", kNoGoal, "(the memory: any program's)"},
  {"step, 10 separate buttons, beyond copying their frames", TKind::Time, "step/separate/10", "", "step/separate/1", "", 10, "10 x the same, 1 button", 1.2, "<= 1.2 x: linear", "", "bare/separate/10", "bare/separate/1"},
  {"step, 100 separate buttons, beyond copying their frames", TKind::Time, "step/separate/100", "", "step/separate/1", "", 100, "100 x the same, 1 button", 1.2, "<= 1.2 x: linear", "", "bare/separate/100", "bare/separate/1"},
  {"step, 1000 separate buttons, beyond copying their frames", TKind::Time, "step/separate/1000", "", "step/separate/1", "", 1000, "1000 x the same, 1 button", kNoGoal, "(our data leaves the caches too)", "", "bare/separate/1000", "bare/separate/1"},
  {"presented area, 1 separate button", TKind::CounterRatio, "step/separate/1", "presented_px", "step/separate/1", "changed_px", 1, "changed", 1.2, "<= 1.2 x", " px"},
  {"presented area, 10 separate buttons", TKind::CounterRatio, "step/separate/10", "presented_px", "step/separate/10", "changed_px", 1, "changed", 1.2, "<= 1.2 x", " px"},
  {"presented area, 100 separate buttons", TKind::CounterRatio, "step/separate/100", "presented_px", "step/separate/100", "changed_px", 1, "changed", 1.2, "<= 1.2 x", " px"},
  {"presented area, 1000 separate buttons", TKind::CounterRatio, "step/separate/1000", "presented_px", "step/separate/1000", "changed_px", 1, "changed", 1.2, "<= 1.2 x", " px"},
  {"step, 1 button, transparent", TKind::Time, "step/1 button, transparent", "", "step/1 button", "", 1, "step, 1 button, plain", kNoGoal, "(a fresh frame bitmap)"},
  {"step, demonstration: BtnAni1 hovered", TKind::Time, "form/hover step", "", "step/1 button, transparent", "", 1, "step, 1 button, transparent", kNoGoal, "(its panel's picture under it)"},
  {"step, demonstration at scale 1.5: BtnAni1 hovered", TKind::Time, "form/hover step/scale 1.5", "", "form/hover step", "", 1, "the same step at scale 1", 2.8, "<= 2.8 x (2.25 x the pixels)"},
  {"step, demonstration at scale 2: BtnAni1 hovered", TKind::Time, "form/hover step/scale 2", "", "form/hover step", "", 1, "the same step at scale 1", 4.5, "<= 4.5 x (4 x the pixels)"},
  {"step, demonstration: BtnAni1 hovered, cold caches", TKind::Time, "form/hover step/cold caches", "", "bare/hover frame/cold caches", "", 1, "the bare program's frame, cold caches", kNoGoal, "(each frame 150 ms after the last)"},
  {"allocations per step, plain, 1 button", TKind::Counter, "step/1 button", "allocs", "", "", 1, "", 0, "0"},
  {"allocations per step, plain, 1000 buttons", TKind::Counter, "step/1000 buttons", "allocs", "", "", 1, "", 0, "0"},
  {"allocations per step, transparent", TKind::Counter, "step/1 button, transparent", "allocs", "", "", 1, "", kNoGoal, "a fresh frame bitmap"},
  {"UpdateGroup, 3 siblings", TKind::Time, "group/UpdateGroup/3", "", "bare/scan/3", "", 1, "bare scan of 3", kNoGoal, ""},
  {"UpdateGroup, 100 siblings", TKind::Time, "group/UpdateGroup/100", "", "bare/scan/100", "", 1, "bare scan of 100", kNoGoal, ""},
  {"UpdateGroup, 1000 siblings", TKind::Time, "group/UpdateGroup/1000", "", "bare/scan/1000", "", 1, "bare scan of 1000", kNoGoal, ""},
  {"UpdateGroup, 1000 siblings", TKind::Time, "group/UpdateGroup/1000", "", "group/UpdateGroup/100", "", 10, "10 x UpdateGroup, 100", 1.2, "<= 1.2 x: linear"},
  };
  // Takes a whole vector, so that both the result of Decades and the braced list further down can
  // be passed.
  const auto append = [&rows](std::vector<TRow> more) {
    rows.insert(rows.end(), more.begin(), more.end());
  };
  // The label functions must not capture anything, since Decades takes a plain function pointer.
  // For 1000 this one gives "create 1,000 controls on a form, one by one".
  append(Decades("create", [](const std::string& count, bool many) {
    return "create " + count + " on a form" + (many ? ", one by one" : "");
  }, "(the timer's pause weighs here)"));
  append(Decades("destroy", [](const std::string& count, bool many) {
    return "destroy " + count + " on a form" + (many ? ", first made first" : "");
  }, "(the timer's pause weighs here)"));
  // The flag goes unused here and for "read": one description is handled whatever the count, so
  // there is no order to mention.
  append(Decades("write", [](const std::string& count, bool) {
    return "write the description of a form of " + count;
  }, "(the form's own part weighs here)"));
  append(Decades("read", [](const std::string& count, bool) {
    return "read back the description of a form of " + count;
  }, "(the form's own part weighs here)"));
  // The timer drift rows are of kind Counter with a baseline: the naive drift is shown beside
  // ours, but the ratio stays "-" and our own value is held to the goal. Goals are in the
  // counter's unit, so 1000 in the row counted in us is the 1 ms of its text.
  append({
  {"pointer move among 10 siblings", TKind::Time, "pointer/moves among/10", "", "pointer/moves among/1", "", 1, "among 1", kNoGoal, "grows with the siblings"},
  {"pointer move among 100 siblings", TKind::Time, "pointer/moves among/100", "", "pointer/moves among/1", "", 1, "among 1", kNoGoal, "grows with the siblings"},
  {"pointer move among 1,000 siblings", TKind::Time, "pointer/moves among/1000", "", "pointer/moves among/1", "", 1, "among 1", kNoGoal, "grows with the siblings"},
  {"pointer move among 10,000 siblings", TKind::Time, "pointer/moves among/10000", "", "pointer/moves among/1", "", 1, "among 1", kNoGoal, "grows with the siblings"},
  {"parse the demonstration's description", TKind::Time, "form/parse description", "", "bare/decode 8 pictures", "", 1, "SDL decodes its 8 pictures", kNoGoal, ""},
  {"create Form1 (headless)", TKind::Time, "form/create Form1", "", "bare/decode 8 pictures", "", 1, "SDL decodes its 8 pictures", kNoGoal, ""},
  {"designer: drag step, BtnAni1 by 1 px", TKind::Time, "designer/drag step", "", "designer/repaint whole form", "", 1, "the whole form painted again", kNoGoal, "(a step costs what it repaints)"},
  {"designer: presented area per drag step", TKind::CounterRatio, "designer/drag step", "presented_px", "designer/drag step", "handles_px", 1, "the button's old and new rectangles with handles", 1, "<= 1.0 x", " px"},
  {"designer: presented area per drag step", TKind::CounterRatio, "designer/drag step", "presented_px", "designer/drag step", "control_px", 1, "the button's old and new rectangles", kNoGoal, "", " px"},
  {"designer: presented area per drag step", TKind::CounterRatio, "designer/drag step", "presented_px", "designer/drag step", "client_px", 1, "the form's client area", kNoGoal, "far below 1", " px"},
  {"timer drift after 10,000 ticks, virtual", TKind::Counter, "timer/virtual 10,000 ticks", "drift_ms", "timer/virtual 10,000 ticks", "naive_drift_ms", 1, "re-armed when fired", 3, "<= 3 ms (the wake-up jitter)", " ms"},
  {"ticks delivered for a 7-interval stall", TKind::Counter, "timer/virtual 10,000 ticks", "stall_burst", "", "", 1, "", 1, "1", ""},
  {"schedule off the grid after the stall", TKind::Counter, "timer/virtual 10,000 ticks", "off_grid_ms", "", "", 1, "", 0, "0 ms", " ms"},
  {"timer drift after 100 real ticks of 10 ms", TKind::Counter, "timer/real 100 ticks of 10 ms", "drift_us", "timer/real 100 ticks of 10 ms", "naive_drift_us", 1, "re-armed when woken", 1000, "<= 1 ms: one wake-up", " us"},
  {"latest real tick behind its grid point", TKind::Counter, "timer/real 100 ticks of 10 ms", "worst_late_us", "", "", 1, "", kNoGoal, "(the wake-up, not kept)", " us"},
  });
  return rows;
}();
// clang-format on

std::string Time(double ns) {
  char buf[32];
  // The unit is chosen before rounding, so 999.6 prints as "1000 ns" and 1500 as "1.50 us". A
  // negative time, possible once another benchmark has been taken off, lands in the first branch
  // whatever its size.
  if (ns < 1e3)
    std::snprintf(buf, sizeof buf, "%.0f ns", ns);
  else if (ns < 1e6)
    std::snprintf(buf, sizeof buf, "%.2f us", ns / 1e3);
  else
    std::snprintf(buf, sizeof buf, "%.2f ms", ns / 1e6);
  return buf;
}

// Prints a value within 0.05 of a whole number without decimals, others with two: 2.96 gives "3",
// 2.9 gives "2.90". NaN fails the comparison and prints as nan. The goal is tested on the
// unrounded value, not on this text.
std::string Number(double v, const char* unit) {
  char buf[32];
  std::snprintf(buf, sizeof buf, std::fabs(v - std::round(v)) < 0.05 ? "%.0f%s" : "%.2f%s", v,
                unit);
  return buf;
}

// Writes a Markdown table to stdout, while progress and errors go to stderr, so the table can be
// redirected on its own. Needs the collector to be complete, so it runs after
// RunSpecifiedBenchmarks.
void PrintTable(const TCollector& c) {
  const std::string cpus = c.FAllowedCpus == c.FCpus
                               ? std::to_string(c.FCpus)
                               : std::to_string(c.FAllowedCpus) + " of " + std::to_string(c.FCpus);
  std::printf("Benchmarks of one run: %s CPUs at %.0f MHz; ratio = ours / baseline.\n\n",
              cpus.c_str(), c.FMhz);
  std::printf("| figure | ours | baseline (same run) | ratio | goal | met |\n");
  std::printf("|---|---|---|---|---|---|\n");
  // Gives null for a benchmark that has no stored result, and for the empty name of a row without
  // a baseline. The pointers lead into c.Results, which does not change while the table is
  // printed.
  const auto find = [&](const std::string& name) -> const TResult* {
    auto it = c.Results.find(name);
    return it == c.Results.end() ? nullptr : &it->second;
  };
  // What a row takes off a time: nothing when it names no benchmark, NaN when that did not run.
  const auto nanosOf = [&](const std::string& name) {
    if (name.empty()) return 0.0;
    const TResult* r = find(name);
    return r ? r->Nanos : NAN;
  };
  for (const TRow& row : kRows) {
    const TResult* figure = find(row.Figure);
    // With a filter on the command line most benchmarks may not have run. Their rows are left out
    // instead of being shown empty.
    if (!figure) continue;
    const TResult* base = find(row.Baseline);
    std::string ours, baseline = "-", ratio = "-";
    double measure = 0;
    if (row.Kind == TKind::Time) {
      // With 50 us for 10 separate buttons and 20 us for copying their frames, f is 30 us. With 4
      // us and 1 us for one button and a scale of 10, b is (4 - 1) * 10 = 30 us, and the ratio is
      // 1.00 x.
      const double f = figure->Nanos - nanosOf(row.FigureLess);
      const double b = (base ? base->Nanos - nanosOf(row.BaselineLess) : NAN) * row.Scale;
      // A time row needs all the benchmarks it names, and NaN from a single absent one drops it. A
      // counter row without its baseline is kept and shows "-" there.
      if (std::isnan(f) || std::isnan(b)) continue;
      ours = Time(f);
      baseline = Time(b) + " " + row.BaselineLabel;
      measure = f / b;
      ratio = Number(measure, " x");
      // Number would shorten 1.02 to "1 x" and hide how near a ratio is to a goal such as 1.1, so
      // ratios below 10 keep both decimals.
      if (measure < 10) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f x", measure);
        ratio = buf;
      }
    } else {
      // A counter that the run did not set becomes NaN and is printed as nan. It cannot pass a
      // goal, since NaN <= Goal is false.
      measure =
          figure->Counters.count(row.FigureCounter) ? figure->Counters.at(row.FigureCounter) : NAN;
      ours = Number(measure, row.Unit.c_str());
      if (base && base->Counters.count(row.BaselineCounter)) {
        const double b = base->Counters.at(row.BaselineCounter);
        baseline = Number(b, row.Unit.c_str()) + " " + row.BaselineLabel;
        // 1540 presented pixels for 1400 changed ones give 1.10 x. For a plain Counter row the
        // measure stays the figure's own value.
        if (row.Kind == TKind::CounterRatio) {
          measure /= b;
          char buf[16];
          std::snprintf(buf, sizeof buf, "%.2f x", measure);
          ratio = buf;
        }
      }
    }
    // The small allowance keeps a ratio that equals its goal, but for rounding in the division,
    // from being counted as missed.
    const char* met = std::isnan(row.Goal) ? "" : measure <= row.Goal + 1e-9 ? "yes" : "**no**";
    // The texts go into the cells unescaped, so a label, note or unit must not contain a vertical
    // bar, which would start another column.
    std::printf("| %s | %s | %s | %s | %s | %s |\n", row.Label.c_str(), ours.c_str(),
                baseline.c_str(), ratio.c_str(), row.GoalText.c_str(), met);
  }
  std::fflush(stdout);
}

}  // namespace

// Sets up counting and the directory, puts default flags before the user's, runs the benchmarks
// into the collector and prints the table from it.
int main(int argc, char** argv) {
  // Done ahead of all benchmarks, because the paint benchmarks take differences of
  // Counting::Allocations() for their "allocs" counters.
  Counting::Install();
  // The demonstration looks its wave files up in the current directory.
  if (chdir(BENCH_ASSETS_DIR) != 0) {
    std::perror(BENCH_ASSETS_DIR);
    return 1;
  }
  // Each benchmark runs five times, in random turns with the others, so that a figure and its
  // baseline see the same load; flags given on the command line come later and win.
  std::vector<char*> args{argv[0]};
  // Writable arrays, since the library takes its arguments as char**, to which string literals do
  // not convert. They must live as long as args points to them.
  char repetitions[] = "--benchmark_repetitions=5";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  char minTime[] = "--benchmark_min_time=0.1";
  // argv[0] stays in front because the library takes the first entry for the program's name and
  // reads flags from the second on.
  args.insert(args.end(), {repetitions, interleaving, minTime});
  args.insert(args.end(), argv + 1, argv + argc);
  // Ends the list with a null pointer as argv does; count leaves it out. data() is taken after
  // this last push_back, which may move the array.
  args.push_back(nullptr);
  int count = static_cast<int>(args.size()) - 1;
  // Removes the flags it knows and lowers count: without user flags it goes from 4 to 1. Whatever
  // is left is unknown and ends the program below before anything runs. The directory has changed
  // by now, so a relative path in a flag, as for an output file, starts from the assets directory.
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  TCollector collector;
  std::fprintf(stderr, "bench_controls: running the benchmarks...\n");
  benchmark::RunSpecifiedBenchmarks(&collector);
  PrintTable(collector);
  benchmark::Shutdown();
  // Missed goals and failed benchmarks do not change the exit status. They show in the "met"
  // column and on stderr.
  return 0;
}
