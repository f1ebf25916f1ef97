#pragma once
#include <cstdint>
#include <random>

namespace regrow {

// Seedable random numbers; one stream for the whole game so a seed fixes a run.
// The engine is the standard's, whose output is fixed; the ranges are drawn
// here rather than by the standard library's distributions, which differ
// between libraries, so a seed plays the same game in every build.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Uniform integer in [a, b); a when the range is empty.
    int Range(int a, int b) {
        if (b <= a) return a;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(Below(span)));
    }
    // Uniform float in [a, b], both ends included.
    float Range(float a, float b) {
        if (!(b > a)) return a;
        double u = static_cast<double>(Below(0x1000000u)) / double(0xFFFFFFu);
        return static_cast<float>(a + (double(b) - a) * u);
    }

private:
    // Uniform in [0, n), n > 0: draws past the last whole multiple of n are
    // thrown away, so every value is equally likely.
    std::uint64_t Below(std::uint64_t n) {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t x = gen_();
        while (x >= limit) x = gen_();
        return x % n;
    }
    std::mt19937_64 gen_;
};

}  // namespace regrow
