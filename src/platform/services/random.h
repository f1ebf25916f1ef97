#pragma once
#include <cstdint>
#include <random>

namespace regrow {

// Seedable random numbers; one stream for the whole game so a seed fixes a run.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Uniform integer in [a, b); a when the range is empty.
    int Range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(gen_);
    }
    // Uniform float in [a, b], both ends included.
    float Range(float a, float b) {
        if (!(b > a)) return a;
        double u = std::uniform_int_distribution<std::uint32_t>(0, 0xFFFFFFu)(gen_) / double(0xFFFFFFu);
        return static_cast<float>(a + (double(b) - a) * u);
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace regrow
