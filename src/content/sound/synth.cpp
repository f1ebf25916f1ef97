#include "content/sound/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace regrow::content {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Peak level of every clip: about -6 dBFS leaves the mixer headroom.
constexpr double kPeak = 16384.0;

double Mtof(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Smooth 0..1 ramp (zero slope at both ends), softer on the ear than a linear one.
double Ramp(double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  return x * x * (3.0 - 2.0 * x);
}

struct Partial {
  double ratio;  // frequency multiple of the fundamental
  double amp;
  double decay;  // exponential decay rate, 1/s
};

struct Timbre {
  std::vector<Partial> partials;
  double attack;       // s
  double release;      // s, after the note's length
  double detuneCents;  // > 0 doubles the voice slightly sharp and flat, for width
  double tremoloHz = 0.0;
};

// Small xorshift so noise is the same on every run and platform.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

// Mono mix bus. A looping bus wraps every write around its end, so tails that
// run past the loop point land at the start and the loop joins seamlessly.
class Mix {
  struct Lane {
    double cr, ci, amp;
  };
  static constexpr std::size_t kLanes = 8;

 public:
  Mix(int rate, double seconds, bool wrap)
      : rate_(rate), wrap_(wrap), buf_(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0) {}

  void Note(double start, double freq, double length, double gain, const Timbre& t) {
    const long n = static_cast<long>(buf_.size());
    long n0 = std::lround(start * rate_);
    long len = std::lround((length + t.release) * rate_);
    if (wrap_) {
      n0 = ((n0 % n) + n) % n;
    } else {
      if (n0 < 0 || n0 >= n) return;
      len = std::min(len, n - n0);
    }
    // Every partial (and its detuned twin) is a damped rotating phasor: one
    // complex multiply per sample gives the decaying sine without sin()/exp().
    // They are stepped eight abreast so the compiler can run them in parallel.
    std::vector<Lane> lanes;
    const double detune = t.detuneCents > 0.0 ? std::pow(2.0, t.detuneCents / 1200.0) : 1.0;
    const int copies = t.detuneCents > 0.0 ? 2 : 1;
    for (const Partial& p : t.partials) {
      for (int c = 0; c < copies; ++c) {
        const double f = freq * p.ratio * (c == 0 ? detune : 1.0 / detune);
        if (f >= 0.45 * rate_) continue;
        const double r = std::exp(-p.decay / rate_);
        const double w = 2.0 * kPi * f / rate_;
        lanes.push_back({r * std::cos(w), r * std::sin(w), p.amp / copies});
      }
    }
    const double attack = t.attack * rate_, hold = length * rate_, release = t.release * rate_;
    // Tremolo as one more phasor, so no cos() per sample either.
    const double trem = 2.0 * kPi * t.tremoloHz / rate_;
    const double tc = std::cos(trem), ts = std::sin(trem);
    for (std::size_t first = 0; first < lanes.size(); first += kLanes) {
      std::array<double, kLanes> zr{}, zi{}, cr{}, ci{};
      for (std::size_t k = 0; k < kLanes && first + k < lanes.size(); ++k) {
        cr[k] = lanes[first + k].cr;
        ci[k] = lanes[first + k].ci;
        zr[k] = lanes[first + k].amp;
      }
      double lr = 1.0, li = 0.0;
      long idx = n0;
      for (long i = 0; i < len; ++i) {
        const double s = static_cast<double>(i);
        double e = s < attack ? Ramp(s / attack) : 1.0;
        if (s > hold) e *= 1.0 - Ramp((s - hold) / release);
        if (trem > 0.0) {
          e *= 0.94 + 0.06 * lr;
          const double nr = lr * tc - li * ts;
          li = lr * ts + li * tc;
          lr = nr;
        }
        double acc = 0.0;
        for (std::size_t k = 0; k < kLanes; ++k) {
          acc += zi[k];
          const double nr = zr[k] * cr[k] - zi[k] * ci[k];
          zi[k] = zr[k] * ci[k] + zi[k] * cr[k];
          zr[k] = nr;
        }
        buf_[static_cast<std::size_t>(idx)] += gain * e * acc;
        if (++idx == n) idx = 0;
      }
    }
  }

  // Sine gliding exponentially from f0 to f1, fading out with `decay`.
  void Sweep(double start, double length, double f0, double f1, double gain, double decay) {
    const long n0 = std::lround(start * rate_);
    const long len = std::lround(length * rate_);
    double phase = 0.0;
    for (long i = 0; i < len; ++i) {
      const double t = static_cast<double>(i) / rate_;
      const double f = f0 * std::pow(f1 / f0, t / length);
      const double env = Ramp(t / 0.002) * std::exp(-decay * t) * Ramp((length - t) / 0.01);
      Add(n0 + i, gain * env * std::sin(phase));
      phase += 2.0 * kPi * f / rate_;
    }
  }

  // Noise through two one-pole low-passes; `cutoff(x)` (x = 0..1 over the burst)
  // shapes the colour, `env(x)` the level. highpass keeps only what the filter removes.
  template <typename Cutoff, typename Env>
  void NoiseBurst(double start, double length, double gain, uint32_t seed, Cutoff cutoff, Env env,
                  bool highpass = false) {
    Noise noise(seed);
    const long n0 = std::lround(start * rate_);
    const long len = std::lround(length * rate_);
    double a = 0.0, b = 0.0;
    for (long i = 0; i < len; ++i) {
      const double x = static_cast<double>(i) / static_cast<double>(len);
      const double c = 1.0 - std::exp(-2.0 * kPi * cutoff(x) / rate_);
      const double in = noise.Next();
      a += c * (in - a);
      b += c * (a - b);
      Add(n0 + i, gain * env(x) * (highpass ? in - b : b));
    }
  }

  SynthClip Finish(std::string name, bool loop) {
    if (loop) RotateToZeroCrossing();
    double peak = 0.0;
    for (double v : buf_) peak = std::max(peak, std::abs(v));
    const double scale = peak > 0.0 ? kPeak / peak : 0.0;
    SynthClip clip{std::move(name), rate_, loop, {}};
    clip.samples.reserve(buf_.size());
    for (double v : buf_) clip.samples.push_back(static_cast<int16_t>(std::lround(v * scale)));
    return clip;
  }

 private:
  void Add(long i, double v) {
    const long n = static_cast<long>(buf_.size());
    if (wrap_) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    buf_[static_cast<std::size_t>(i)] += v;
  }

  // Starts the loop on the nearest upward zero crossing, so a player that cuts
  // in at sample 0 does not click either.
  void RotateToZeroCrossing() {
    const std::size_t n = buf_.size();
    const std::size_t window = std::min(n, static_cast<std::size_t>(rate_ / 50));
    for (std::size_t k = 0; k < window; ++k) {
      const double prev = buf_[(k + n - 1) % n];
      if (prev <= 0.0 && buf_[k] > 0.0) {
        const bool nearerBefore = std::abs(prev) < std::abs(buf_[k]);
        const std::size_t at = nearerBefore ? (k + n - 1) % n : k;
        std::rotate(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(at), buf_.end());
        return;
      }
    }
  }

  int rate_;
  bool wrap_;
  std::vector<double> buf_;
};

// ---- timbres ----

Timbre SoftPluck(double length) {
  return {{{1, 1.0, 3.5}, {2, 0.35, 6}, {3, 0.12, 9}, {4, 0.05, 13}}, 0.004, length * 0.2, 0.0};
}
Timbre BrightPluck() {
  return {{{1, 1.0, 5}, {2, 0.5, 8}, {3, 0.25, 12}, {4, 0.12, 16}, {5, 0.06, 20}}, 0.003, 0.15, 0.0};
}
Timbre Bell() {
  return {{{1, 1.0, 2.2}, {2, 0.3, 3.5}, {3, 0.12, 5}, {4.2, 0.06, 8}}, 0.004, 0.3, 0.0};
}
Timbre Pad(double warmth, double attack, double release) {
  return {{{1, 1.0, 0}, {2, 0.12 + 0.15 * warmth, 0}, {3, 0.03 + 0.06 * warmth, 0}, {4, 0.02 * warmth, 0}},
          attack, release, 7.0, 0.25};
}
Timbre Bass() { return {{{1, 1.0, 0.6}, {2, 0.25, 1.5}, {3, 0.06, 2.5}}, 0.012, 0.12, 0.0}; }

// ---- effects ----

SynthClip Click(int sr) {
  Mix m(sr, 0.08, false);
  m.Sweep(0.0, 0.07, 1500, 650, 1.0, 70);
  m.NoiseBurst(
      0.0, 0.004, 0.25, 11, [](double) { return 4000.0; },
      [](double x) { return Ramp(x * 8.0) * (1.0 - x); });
  return m.Finish("ClickSound", false);
}

SynthClip Fail(int sr) {
  // Few harmonics: a buzz that still sounds soft.
  const Timbre buzz{{{1, 1.0, 3}, {2, 0.5, 4}, {3, 0.3, 5}, {4, 0.2, 6}, {5, 0.12, 7}}, 0.006, 0.05, 6.0};
  Mix m(sr, 0.46, false);
  m.Note(0.0, 220.0, 0.13, 1.0, buzz);
  m.Note(0.17, 164.8, 0.22, 1.0, buzz);
  return m.Finish("FailSound", false);
}

SynthClip Tap(int sr) {
  // Short enough to stay clean when tapped five times a second.
  const Timbre pluck{{{1, 1.0, 22}, {2, 0.4, 35}, {3, 0.15, 50}, {4, 0.06, 70}}, 0.002, 0.04, 0.0};
  Mix m(sr, 0.17, false);
  m.Note(0.0, 880.0, 0.12, 1.0, pluck);
  return m.Finish("TapSound", false);
}

SynthClip ScreenChange(int sr) {
  Mix m(sr, 0.4, false);
  m.NoiseBurst(
      0.0, 0.4, 1.0, 23, [](double x) { return 250.0 + 3200.0 * std::sin(kPi * x); },
      [](double x) { return std::pow(std::sin(kPi * x), 2.0); });
  m.Sweep(0.02, 0.34, 200, 90, 0.15, 4);
  return m.Finish("ScreenChangeSound", false);
}

SynthClip PropertyTitle(int sr) {
  Mix m(sr, 0.75, false);
  m.Note(0.0, Mtof(79), 0.3, 0.8, Bell());   // G5
  m.Note(0.1, Mtof(84), 0.35, 0.8, Bell());  // C6
  return m.Finish("PropertyTitleSound", false);
}

SynthClip Coin(int sr) {
  const Timbre metal{{{1, 1.0, 6}, {2, 0.3, 9}, {3.1, 0.12, 14}, {5.4, 0.05, 20}}, 0.002, 0.08, 0.0};
  Mix m(sr, 0.5, false);
  m.Note(0.0, Mtof(83), 0.07, 0.8, metal);   // B5
  m.Note(0.07, Mtof(88), 0.32, 1.0, metal);  // E6
  m.Note(0.16, Mtof(95), 0.2, 0.25, metal);  // B6 glint
  return m.Finish("CoinSound", false);
}

// ---- music ----

struct Chord {
  std::array<int, 3> tones;  // MIDI, pad voicing
  int bass;                  // MIDI
};

struct MelodyNote {
  int bar;
  double beat;
  int midi;
  double beats;
};

struct Song {
  double bpm;
  int beatsPerBar;
  std::vector<Chord> chords;  // one per bar
  double beat() const { return 60.0 / bpm; }
  double bar() const { return beat() * beatsPerBar; }
  double seconds() const { return bar() * static_cast<double>(chords.size()); }
  double at(std::size_t barIndex, double beats = 0.0) const {
    return bar() * static_cast<double>(barIndex) + beat() * beats;
  }
};

void Pads(Mix& m, const Song& s, const Timbre& t, double gain) {
  for (std::size_t i = 0; i < s.chords.size(); ++i)
    for (int tone : s.chords[i].tones) m.Note(s.at(i), Mtof(tone), s.bar(), gain, t);
}

void Melody(Mix& m, const Song& s, std::initializer_list<MelodyNote> notes, const Timbre& t, double gain) {
  for (const MelodyNote& n : notes)
    m.Note(s.at(static_cast<std::size_t>(n.bar), n.beat), Mtof(n.midi), s.beat() * n.beats, gain, t);
}

// Arpeggio over the bar's chord; pattern step 3 is the root an octave up.
void Arpeggio(Mix& m, const Song& s, std::initializer_list<int> pattern, double stepBeats, int octave,
              const Timbre& t, double length, double gain) {
  const std::vector<int> steps(pattern);
  const int perBar = static_cast<int>(std::lround(s.beatsPerBar / stepBeats));
  for (std::size_t b = 0; b < s.chords.size(); ++b) {
    const Chord& c = s.chords[b];
    for (int k = 0; k < perBar; ++k) {
      const int idx = steps[static_cast<std::size_t>(k) % steps.size()];
      const int midi = (idx == 3 ? c.tones[0] + 12 : c.tones[static_cast<std::size_t>(idx)]) + 12 * octave;
      // Accent the beat slightly so the line breathes.
      const double accent = (k % 2 == 0) ? 1.0 : 0.8;
      m.Note(s.at(b, stepBeats * k), Mtof(midi), length, gain * accent, t);
    }
  }
}

void Kick(Mix& m, double at, double gain) { m.Sweep(at, 0.2, 120, 45, gain, 14); }

void Shaker(Mix& m, double at, double gain, uint32_t seed) {
  m.NoiseBurst(at, 0.05, gain, seed, [](double) { return 2500.0; },
               [](double x) { return std::exp(-6.0 * x) * (1.0 - x); }, true);
}

SynthClip Unproductive(int sr) {
  // A minor, slow and thin: dark pad, low drone, a few echoing plucks.
  const Song s{50, 4, {{{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{50, 53, 57}, 38}, {{52, 55, 59}, 40}}};
  Mix m(sr, s.seconds(), true);
  Pads(m, s, Pad(0.0, 1.6, 2.4), 0.18);
  for (std::size_t i = 0; i < s.chords.size(); ++i)
    m.Note(s.at(i), Mtof(s.chords[i].bass), s.bar() * 0.8, 0.3, Bass());
  const Timbre pluck = SoftPluck(2.0);
  for (double echo : {0.0, 0.6, 1.2}) {
    const double g = echo == 0.0 ? 0.22 : echo < 1.0 ? 0.08 : 0.03;
    for (const MelodyNote& n : std::initializer_list<MelodyNote>{
             {0, 0.5, 76, 1}, {0, 2.5, 69, 1}, {1, 1, 72, 1}, {1, 3, 69, 1},
             {2, 0.5, 74, 1}, {2, 2, 65, 1}, {3, 1, 71, 1}, {3, 2.5, 67, 1}, {3, 3.5, 64, 1}})
      m.Note(s.at(static_cast<std::size_t>(n.bar), n.beat) + echo, Mtof(n.midi), 2.0, g, pluck);
  }
  return m.Finish("Unproductive", true);
}

SynthClip Balanced(int sr) {
  // C major, gentle: warm pad, eighth-note arpeggio, soft bass, a sparse bell.
  const Song s{72, 4,
               {{{60, 64, 67}, 48}, {{59, 62, 67}, 43}, {{57, 60, 64}, 45},
                {{57, 60, 65}, 41}, {{57, 62, 65}, 38}, {{55, 59, 62}, 43}}};
  Mix m(sr, s.seconds(), true);
  Pads(m, s, Pad(0.5, 0.9, 1.6), 0.14);
  Arpeggio(m, s, {0, 1, 2, 3, 2, 1, 0, 1}, 0.5, 1, SoftPluck(1.2), 1.2, 0.1);
  for (std::size_t i = 0; i < s.chords.size(); ++i)
    for (double beat : {0.0, 2.0})
      m.Note(s.at(i, beat), Mtof(s.chords[i].bass), s.beat() * 1.8, 0.28, Bass());
  Melody(m, s, {{0, 0, 79, 2}, {0, 3, 76, 1}, {1, 0, 74, 2}, {1, 3, 71, 1}, {2, 0, 76, 2}, {2, 3, 72, 1},
                {3, 0, 77, 2}, {3, 3, 76, 1}, {4, 0, 74, 2}, {4, 3, 77, 1}, {5, 0, 79, 2}, {5, 3, 74, 1}},
         Bell(), 0.12);
  return m.Finish("Balanced", true);
}

SynthClip Standart(int sr) {
  // F major, warmer and fuller: pad, walking bass, arpeggio, counter-melody, shaker.
  const Song s{90, 4,
               {{{57, 60, 65}, 41}, {{57, 62, 65}, 38}, {{58, 62, 65}, 46}, {{55, 60, 64}, 48},
                {{57, 60, 65}, 41}, {{57, 60, 64}, 45}, {{58, 62, 65}, 46}, {{55, 60, 64}, 48}}};
  Mix m(sr, s.seconds(), true);
  Pads(m, s, Pad(1.0, 0.6, 1.2), 0.12);
  Arpeggio(m, s, {0, 2, 1, 2, 0, 2, 1, 2}, 0.5, 1, SoftPluck(0.9), 0.9, 0.09);
  for (std::size_t i = 0; i < s.chords.size(); ++i) {
    const int r = s.chords[i].bass;
    for (auto [beat, midi, len] : std::initializer_list<std::tuple<double, int, double>>{
             {0.0, r, 1.4}, {1.5, r, 0.45}, {2.0, r + 7, 1.4}, {3.5, r, 0.45}})
      m.Note(s.at(i, beat), Mtof(midi), s.beat() * len, 0.26, Bass());
  }
  Melody(m, s, {{0, 0, 72, 2}, {0, 2, 69, 1}, {0, 3, 72, 1}, {1, 0, 74, 2}, {1, 2, 77, 1}, {1, 3, 76, 1},
                {2, 0, 74, 3}, {2, 3, 72, 1}, {3, 0, 67, 2}, {3, 2, 72, 1}, {3, 3, 76, 1},
                {4, 0, 77, 2}, {4, 2, 76, 1}, {4, 3, 72, 1}, {5, 0, 76, 2}, {5, 2, 72, 1}, {5, 3, 69, 1},
                {6, 0, 74, 2}, {6, 2, 77, 2}, {7, 0, 76, 2}, {7, 2, 79, 2}},
         Bell(), 0.2);
  uint32_t seed = 101;
  for (std::size_t i = 0; i < s.chords.size(); ++i)
    for (int k = 0; k < 4; ++k) Shaker(m, s.at(i, k + 0.5), 0.035, seed++);
  return m.Finish("Standart", true);
}

SynthClip Productive(int sr) {
  // D major, lively: sixteenth arpeggio, pulsing bass, bright tune, soft kick.
  const Song s{108, 4,
               {{{62, 66, 69}, 38}, {{61, 64, 69}, 45}, {{62, 66, 71}, 47}, {{62, 67, 71}, 43},
                {{62, 66, 69}, 38}, {{61, 64, 69}, 45}, {{62, 67, 71}, 43}, {{61, 64, 69}, 45}}};
  Mix m(sr, s.seconds(), true);
  Pads(m, s, Pad(0.8, 0.4, 0.9), 0.1);
  Arpeggio(m, s, {0, 1, 2, 3, 2, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 1}, 0.25, 0, BrightPluck(), 0.45, 0.085);
  for (std::size_t i = 0; i < s.chords.size(); ++i)
    for (int k = 0; k < 8; ++k)
      m.Note(s.at(i, 0.5 * k), Mtof(s.chords[i].bass + (k % 2 ? 12 : 0)), s.beat() * 0.42,
             k % 2 ? 0.16 : 0.26, Bass());
  Melody(m, s, {{0, 0, 78, 1.5}, {0, 1.5, 76, 0.5}, {0, 2, 74, 1}, {0, 3, 81, 1},
                {1, 0, 76, 1.5}, {1, 1.5, 73, 0.5}, {1, 2, 76, 1}, {1, 3, 81, 1},
                {2, 0, 78, 1.5}, {2, 1.5, 74, 0.5}, {2, 2, 78, 1}, {2, 3, 83, 1},
                {3, 0, 83, 1}, {3, 1, 81, 1}, {3, 2, 79, 1}, {3, 3, 74, 1},
                {4, 0, 78, 1}, {4, 1, 81, 1}, {4, 2, 86, 2},
                {5, 0, 85, 1}, {5, 1, 83, 1}, {5, 2, 81, 1}, {5, 3, 76, 1},
                {6, 0, 83, 1.5}, {6, 1.5, 81, 0.5}, {6, 2, 79, 1}, {6, 3, 83, 1},
                {7, 0, 81, 2}, {7, 2, 76, 1}, {7, 3, 73, 1}},
         Bell(), 0.2);
  uint32_t seed = 201;
  for (std::size_t i = 0; i < s.chords.size(); ++i) {
    Kick(m, s.at(i), 0.45);
    Kick(m, s.at(i, 2), 0.4);
    for (int k = 0; k < 4; ++k) Shaker(m, s.at(i, k + 0.5), 0.04, seed++);
  }
  return m.Finish("Productive", true);
}

using Maker = SynthClip (*)(int);
constexpr std::array<std::pair<std::string_view, Maker>, 10> kMakers = {{
    {"ClickSound", Click},
    {"FailSound", Fail},
    {"TapSound", Tap},
    {"ScreenChangeSound", ScreenChange},
    {"PropertyTitleSound", PropertyTitle},
    {"CoinSound", Coin},
    {"Unproductive", Unproductive},
    {"Balanced", Balanced},
    {"Standart", Standart},
    {"Productive", Productive},
}};

}  // namespace

SynthClip Synthesize(std::string_view name, int sampleRate) {
  if (sampleRate >= 8000 && sampleRate <= 192000)
    for (const auto& [clipName, make] : kMakers)
      if (clipName == name) return make(sampleRate);
  return SynthClip{std::string(name), sampleRate, false, {}};
}

std::vector<SynthClip> SynthesizeAll(int sampleRate) {
  std::vector<SynthClip> clips;
  clips.reserve(kSynthClipNames.size());
  for (std::string_view name : kSynthClipNames) clips.push_back(Synthesize(name, sampleRate));
  return clips;
}

}  // namespace regrow::content
