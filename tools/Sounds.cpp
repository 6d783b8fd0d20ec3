// The demonstration's wave files: a soft click for a press and three short mallet tones for
// the highlight of each push button. Everything is summed from sines and decays of our own
// maths and a fixed-seed noise, so the samples are the same on every machine.

#include <cmath>

#include "Assets.h"

namespace assets {
namespace {

constexpr int kRate = 44100;

// One mode of a struck bar or bell: a multiple of the note's frequency, its loudness and the
// time in which it falls to 1/e.
struct TPartial {
  double Ratio, Amplitude, Decay;
};

struct TNote {
  double Start, Frequency, Gain;
};

std::vector<double> Silence(double seconds) {
  return std::vector<double>(size_t(seconds * kRate + 0.5), 0.0);
}

// A struck note: a raised-cosine attack so it starts without a click, then each partial
// decaying on its own.
void Strike(std::vector<double>& out, const TNote& note, const std::vector<TPartial>& partials,
            double attack) {
  const size_t first = size_t(note.Start * kRate + 0.5);
  for (size_t i = first; i < out.size(); ++i) {
    const double t = double(i - first) / kRate;
    const double rise = t < attack ? 0.5 - 0.5 * CosTurns(t / attack / 2) : 1;
    double v = 0;
    for (const TPartial& p : partials)
      v += p.Amplitude * Exp(-t / p.Decay) * SinTurns(note.Frequency * p.Ratio * t);
    out[i] += note.Gain * rise * v;
  }
}

// The last `seconds` fall to exact silence along a half cosine.
void FadeOut(std::vector<double>& s, double seconds) {
  const size_t n = size_t(seconds * kRate);
  for (size_t k = 0; k < n && k < s.size(); ++k)
    s[s.size() - 1 - k] *= 0.5 - 0.5 * CosTurns(double(k) / (n - 1) / 2);
}

TSoundAsset Finish(const char* name, std::vector<double> s, double peak) {
  double top = 0;
  for (double v : s)
    top = std::fabs(v) > top ? std::fabs(v) : top;
  TSoundAsset out{name, kRate, {}};
  out.Samples.reserve(s.size());
  for (double v : s)
    out.Samples.push_back(int16_t(std::floor(v / top * peak * 32767 + 0.5)));
  return out;
}

// A short tick: a burst of bright noise over two quickly damped resonances, high-passed so it
// carries no offset.
TSoundAsset MakeClick() {
  std::vector<double> s = Silence(0.045);
  TRandom random(0xC11C0001u);
  double last = 0, smooth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    const double noise = random.Next();
    smooth = 0.55 * smooth + 0.45 * (noise - last);
    last = noise;
    s[i] = 0.7 * Exp(-t / 0.0011) * smooth + 0.55 * Exp(-t / 0.0032) * SinTurns(2650 * t) +
           0.35 * Exp(-t / 0.0065) * SinTurns(1180 * t);
  }
  s[0] = 0;
  for (size_t i = 1; i < 8; ++i)
    s[i] *= double(i) / 8;
  double in = 0, out = 0;
  for (double& v : s) {
    out = v - in + 0.995 * out;
    in = v;
    v = out;
  }
  FadeOut(s, 0.012);
  return Finish("Click.wav", std::move(s), 0.5);
}

TSoundAsset MakeTones(const char* name, double seconds, const std::vector<TNote>& notes,
                      const std::vector<TPartial>& partials) {
  std::vector<double> s = Silence(seconds);
  for (const TNote& n : notes)
    Strike(s, n, partials, 0.004);
  FadeOut(s, 0.045);
  return Finish(name, std::move(s), 0.42);
}

}  // namespace

std::vector<TSoundAsset> MakeSounds() {
  // A marimba: its bar sounds the note, nearly two octaves above and, briefly, higher still.
  const std::vector<TPartial> marimba = {{1, 1, 0.085}, {3.93, 0.3, 0.03}, {9.2, 0.06, 0.012}};
  // A small bell: inharmonic modes, the octave a little sharp for a slow shimmer.
  const std::vector<TPartial> bell = {
      {1, 1, 0.11}, {2.006, 0.32, 0.07}, {2.76, 0.16, 0.045}, {5.4, 0.05, 0.018}};
  // A celesta: nearly pure, with soft harmonics that die first.
  const std::vector<TPartial> celesta = {{1, 1, 0.07}, {2, 0.2, 0.035}, {3, 0.06, 0.02}};
  return {
      MakeClick(),
      // C5 then G5: a rising fifth.
      MakeTones("MscSub00.wav", 0.22, {{0, 523.25, 0.75}, {0.06, 783.99, 1}}, marimba),
      // A5 under E6 at once: an open fifth rung together.
      MakeTones("MscSub01.wav", 0.26, {{0, 880.00, 0.45}, {0, 1318.51, 1}}, bell),
      // G5, B5, D6: a quick major arpeggio.
      MakeTones("MscSub02.wav", 0.28, {{0, 783.99, 0.8}, {0.045, 987.77, 0.9}, {0.09, 1174.66, 1}},
                celesta),
  };
}

TBinary EncodeWave(const TSoundAsset& sound) {
  TBinary out;
  const auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out.push_back(uint8_t(v >> (8 * i)));
  };
  const auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i)
      out.push_back(uint8_t(t[i]));
  };
  const uint32_t data = uint32_t(sound.Samples.size() * 2);
  tag("RIFF");
  put(36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(uint32_t(sound.Rate), 4);
  put(uint32_t(sound.Rate) * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(data, 4);
  for (int16_t v : sound.Samples)
    put(uint16_t(v), 2);
  return out;
}

}  // namespace assets
