#pragma once
// What the effects and the music are made of: timbres as damped partials,
// and the small helpers both renderers share.
#include <cmath>
#include <cstdint>
#include <vector>

namespace regrow::content::sound {

inline constexpr double kPi = 3.14159265358979323846;
// Peak level of every clip: about -6 dBFS leaves the mixer headroom.
inline constexpr double kPeak = 16384.0;

inline double Mtof(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Smooth 0..1 ramp (zero slope at both ends), softer on the ear than a linear one.
inline double Ramp(double x) {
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

inline Timbre SoftPluck(double length) {
    return {{{1, 1.0, 3.5}, {2, 0.35, 6}, {3, 0.12, 9}, {4, 0.05, 13}}, 0.004, length * 0.2, 0.0};
}
inline Timbre BrightPluck() {
    return {{{1, 1.0, 5}, {2, 0.5, 8}, {3, 0.25, 12}, {4, 0.12, 16}, {5, 0.06, 20}}, 0.003, 0.15, 0.0};
}
inline Timbre Bell() { return {{{1, 1.0, 2.2}, {2, 0.3, 3.5}, {3, 0.12, 5}, {4.2, 0.06, 8}}, 0.004, 0.3, 0.0}; }
inline Timbre Pad(double warmth, double attack, double release) {
    return {{{1, 1.0, 0}, {2, 0.12 + 0.15 * warmth, 0}, {3, 0.03 + 0.06 * warmth, 0}, {4, 0.02 * warmth, 0}},
            attack,
            release,
            7.0,
            0.25};
}
inline Timbre Bass() { return {{{1, 1.0, 0.6}, {2, 0.25, 1.5}, {3, 0.06, 2.5}}, 0.012, 0.12, 0.0}; }

}  // namespace regrow::content::sound
