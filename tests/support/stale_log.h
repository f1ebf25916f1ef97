#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace regrow::test {

inline std::string RandomBytes(std::mt19937& rng, std::size_t n) {
    std::string bytes(n, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

// A write-ahead log left from some other file: good checksums, so it is
// applied, and one commit that puts random bytes on the first page.
inline std::string StaleLog(std::mt19937& rng, std::uint32_t pageSize) {
    std::string out;
    auto put = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
    };
    std::uint32_t s0 = 0, s1 = 0;
    auto sum = [&](std::size_t from, std::size_t to) {  // big-endian words, as the magic says
        auto word = [&](std::size_t i) {
            std::uint32_t v = 0;
            for (int b = 0; b < 4; ++b) v = v << 8 | static_cast<unsigned char>(out[i + b]);
            return v;
        };
        for (std::size_t i = from; i < to; i += 8) {
            s0 += word(i) + s1;
            s1 += word(i + 4) + s0;
        }
    };
    const std::uint32_t salt1 = rng(), salt2 = rng();
    for (std::uint32_t v : {0x377f0683u, 3007000u, pageSize, 0u, salt1, salt2}) put(v);
    sum(0, 24);
    put(s0);
    put(s1);
    const std::size_t frame = out.size();
    for (std::uint32_t v : {1u, 1u, salt1, salt2}) put(v);  // page 1, a commit of one page
    const std::size_t checksum = out.size();
    put(0);
    put(0);
    out += RandomBytes(rng, pageSize);
    sum(frame, frame + 8);
    sum(checksum + 8, out.size());
    for (int i = 0; i < 4; ++i) {
        out[checksum + i] = static_cast<char>(s0 >> (24 - 8 * i));
        out[checksum + 4 + i] = static_cast<char>(s1 >> (24 - 8 * i));
    }
    return out;
}

}  // namespace regrow::test
