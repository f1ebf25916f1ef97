#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace regrow::content {

// A mono PCM clip made in code, so the game ships no audio files.
struct SynthClip {
    std::string name;
    int sampleRate = 0;
    bool loop = false;
    std::vector<int16_t> samples;  // mono
};

// Every clip the game asks for: six effects, then the four world-state music loops.
inline constexpr std::array<std::string_view, 10> kSynthClipNames = {
    "ClickSound", "FailSound",    "TapSound", "ScreenChangeSound", "PropertyTitleSound",
    "CoinSound",  "Unproductive", "Balanced", "Standart",          "Productive",
};

// All clips in kSynthClipNames order.
std::vector<SynthClip> SynthesizeAll(int sampleRate = 44100);

// Same output for the same arguments on every call. An unknown name, or a sample
// rate outside 8000..192000, gives a clip with no samples.
SynthClip Synthesize(std::string_view name, int sampleRate = 44100);

}  // namespace regrow::content
