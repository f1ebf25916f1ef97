/*
 * Renders named clips as 16-bit samples by summing voices in one buffer of doubles. Synthesize
 * finds the maker for a name; the maker sizes a Mix, adds notes, sweeps and noise bursts to it,
 * and ends with Finish, which levels the sum to a fixed peak. Effects use a bus that drops what
 * runs past its end, while the themes turn the events of a Score into voices on a wrapping bus.
 * Finish must come last, since its scale depends on everything added before it.
 */
#include "content/sound/synth.h"

#include "content/sound/music.h"
#include "content/sound/voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace regrow::content {
namespace {

using namespace sound;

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
            // The remainder takes the sign of n0, so n is added before the second one: with n =
            // 10, a start of -3 becomes 7.
            n0 = ((n0 % n) + n) % n;
        } else {
            // A note that starts outside the bus is dropped whole, even if its tail would reach
            // in; one that starts inside is cut at the end.
            if (n0 < 0 || n0 >= n) return;
            len = std::min(len, n - n0);
        }
        // Every partial (and its detuned twin) is a damped rotating phasor: one
        // complex multiply per sample gives the decaying sine without sin()/exp().
        // They are stepped eight abreast so the compiler can run them in parallel.
        std::vector<Lane> lanes;
        // A cent is 1/1200 of an octave: 6 cents is a factor of about 1.0035, so 220 Hz becomes a
        // pair near 220.76 and 219.24 Hz.
        const double detune = t.detuneCents > 0.0 ? std::pow(2.0, t.detuneCents / 1200.0) : 1.0;
        const int copies = t.detuneCents > 0.0 ? 2 : 1;
        for (const Partial& p : t.partials) {
            for (int c = 0; c < copies; ++c) {
                const double f = freq * p.ratio * (c == 0 ? detune : 1.0 / detune);
                // Partials close to half the sample rate are left out, as above it they would fold
                // back as false tones. At 8000 Hz the limit is 3600 Hz.
                if (f >= 0.45 * rate_) continue;
                // The shrink per sample: after one second the partial has fallen by exp(-decay),
                // and a decay of 0 keeps it level.
                const double r = std::exp(-p.decay / rate_);
                const double w = 2.0 * kPi * f / rate_;
                lanes.push_back({r * std::cos(w), r * std::sin(w), p.amp / copies});
            }
        }
        const double attack = t.attack * rate_, hold = length * rate_, release = t.release * rate_;
        // Tremolo as one more phasor, so no cos() per sample either.
        const double trem = 2.0 * kPi * t.tremoloHz / rate_;
        const double tc = std::cos(trem), ts = std::sin(trem);
        // Each block of eight replays the envelope and tremolo from the start, so all partials get
        // the same shape. Ten lanes take two blocks; the six unused slots stay zero and add
        // nothing.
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
                    // lr swings between 1 and -1, so the level moves between 1.0 and 0.88,
                    // starting at full.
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
                // On a bus that does not wrap, len was cut so that idx can reach n only after the
                // last write.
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
            // A 2 ms fade in and a 10 ms fade out keep both ends from clicking, however slow the
            // decay is.
            const double env = Ramp(t / 0.002) * std::exp(-decay * t) * Ramp((length - t) / 0.01);
            Add(n0 + i, gain * env * std::sin(phase));
            // Phase is summed step by step; sin(2*pi*f*t) with a moving f would pull the pitch
            // away from f.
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
            // Coefficient of a one-pole filter, worked out per sample because the cutoff may move.
            // 2500 Hz at 44100 gives about 0.30.
            const double c = 1.0 - std::exp(-2.0 * kPi * cutoff(x) / rate_);
            const double in = noise.Next();
            a += c * (in - a);
            b += c * (a - b);
            Add(n0 + i, gain * env(x) * (highpass ? in - b : b));
        }
    }

    // Gains count only against each other within a clip, since the loudest sample is scaled to
    // kPeak. The rotation runs first, on the unrounded values, and a silent buffer gets scale 0
    // rather than a division by zero.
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
        // Searches the first 20 ms only, 882 samples at 44100 Hz; with no crossing there the
        // buffer stays as it is.
        const std::size_t window = std::min(n, static_cast<std::size_t>(rate_ / 50));
        for (std::size_t k = 0; k < window; ++k) {
            // For k = 0 this is the last sample, so the loop's joint is tested too.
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

// ---- effects ----

SynthClip Click(int sr) {
    Mix m(sr, 0.08, false);
    m.Sweep(0.0, 0.07, 1500, 650, 1.0, 70);
    m.NoiseBurst(
        0.0, 0.004, 0.25, 11, [](double) { return 4000.0; }, [](double x) { return Ramp(x * 8.0) * (1.0 - x); });
    return m.Finish("ClickSound", false);
}

SynthClip Fail(int sr) {
    // Few harmonics: a buzz that still sounds soft.
    const Timbre buzz{{{1, 1.0, 3}, {2, 0.5, 4}, {3, 0.3, 5}, {4, 0.2, 6}, {5, 0.12, 7}}, 0.006, 0.05, 6.0};
    Mix m(sr, 0.46, false);
    m.Note(0.0, 220.0, 0.13, 1.0, buzz);
    // Starts 10 ms before the first note's release ends at 0.18 s; its own ends at 0.44 s, inside
    // the bus.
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
    // With Bell's 0.3 s release this ends at 0.75 s, exactly the bus length; a longer note would
    // be cut off.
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

// One pass of a theme, rendered whole: the short loop for players that
// cannot stream (the window streams the long arrangement instead).
SynthClip ThemeClip(std::string_view name, int sr) {
    const Score score = ThemeLoop(name);
    Mix m(sr, score.seconds, true);
    for (const Event& e : score.events) {
        switch (e.kind) {
            case Event::Kind::Tone:
                m.Note(e.start, e.freq, e.length, e.gain, score.timbres[static_cast<std::size_t>(e.timbre)]);
                break;
            case Event::Kind::Kick: m.Sweep(e.start, e.length, 120, 45, e.gain, 14); break;
            case Event::Kind::Shake:
                // The (1 - x) factor brings the level to zero at the end, where exp(-6) alone
                // would leave about 0.25% of it.
                m.NoiseBurst(
                    e.start, e.length, e.gain, e.seed, [](double) { return 2500.0; },
                    [](double x) { return std::exp(-6.0 * x) * (1.0 - x); }, true);
                break;
        }
    }
    return m.Finish(std::string(name), true);
}

SynthClip Unproductive(int sr) { return ThemeClip("Unproductive", sr); }
SynthClip Balanced(int sr) { return ThemeClip("Balanced", sr); }
SynthClip Standart(int sr) { return ThemeClip("Standart", sr); }
SynthClip Productive(int sr) { return ThemeClip("Productive", sr); }

using Maker = SynthClip (*)(int);
// Names must match kSynthClipNames: one listed there but absent here would come out of
// SynthesizeAll with no samples.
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
    // The clip still carries the asked name and rate, so a caller tells failure by the empty
    // samples.
    return SynthClip{std::string(name), sampleRate, false, {}};
}

std::vector<SynthClip> SynthesizeAll(int sampleRate) {
    std::vector<SynthClip> clips;
    clips.reserve(kSynthClipNames.size());
    for (std::string_view name : kSynthClipNames) clips.push_back(Synthesize(name, sampleRate));
    return clips;
}

}  // namespace regrow::content
