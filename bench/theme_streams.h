#pragma once
// The themes as the mixer streams them: each theme's arrangement read from
// its start in the blocks the mixer asks for. Shared by the native benchmark
// and the browser build's, so both time the same work.
#include <cstdint>
#include <string_view>
#include <vector>

#include "content/sound/music.h"
#include "content/sound/synth.h"

namespace regrow {

// Streams `seconds` of each theme; returns the seconds of music made (all themes).
inline double StreamThemes(double seconds) {
    constexpr int kRate = 44100, kBlock = 1024;
    std::vector<std::int16_t> block(kBlock);
    double made = 0;
    for (std::string_view name : content::kSynthClipNames) {
        auto stream = content::StreamTheme(name, kRate);
        if (!stream) continue;
        for (long n = 0; n < static_cast<long>(seconds * kRate); n += kBlock) stream->Read(block.data(), kBlock);
        made += seconds;
    }
    return made;
}

}  // namespace regrow
