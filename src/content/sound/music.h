#pragma once
// The four world-state themes as scores: which note sounds when, with which
// timbre. One score is rendered whole (a short loop); the long arrangement
// is only ever rendered as it plays.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "content/sound/voice.h"
#include "platform/audio/pcm_stream.h"

namespace regrow::content::sound {

struct Event {
    enum class Kind { Tone, Kick, Shake };
    Kind kind = Kind::Tone;
    double start = 0;   // s
    double freq = 0;    // Hz (tones)
    double length = 0;  // s
    double gain = 0;
    int timbre = 0;     // index into Score::timbres (tones)
    uint32_t seed = 0;  // noise (shakes)
};

struct Score {
    std::vector<Timbre> timbres;
    std::vector<Event> events;  // by start time
    double seconds = 0;         // where it repeats
    double level = 1;           // gain that brings the arrangement near kPeak
};

bool IsTheme(std::string_view name);
// One pass of the theme's chords with every part playing.
Score ThemeLoop(std::string_view name);
// Sections over the same chords that build, answer, thin out and return:
// at least two minutes before the whole repeats.
Score ThemeArrangement(std::string_view name);

}  // namespace regrow::content::sound

namespace regrow::content {

// A theme's arrangement as a stream that synthesises each note as it
// sounds; null for a name that is no theme.
std::unique_ptr<PcmStream> StreamTheme(std::string_view name, int sampleRate = 44100);
// Arranges the theme now, so that its first stream starts at once; every
// stream of it shares that arrangement.
void ArrangeTheme(std::string_view name, int sampleRate = 44100);

}  // namespace regrow::content
