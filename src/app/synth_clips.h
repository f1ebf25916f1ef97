#pragma once
#include <string_view>
#include <utility>

#include "content/sound/synth.h"
#include "platform/sdl/sdl_audio.h"

namespace regrow {

// A clip of the game's own synthesiser, in the form the mixer plays.
inline sdl::Pcm SynthesizedClip(std::string_view name) {
    auto synth = content::Synthesize(name);
    return sdl::Pcm{synth.sampleRate, std::move(synth.samples)};
}

}  // namespace regrow
