#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/sound/music.h"
#include "content/sound/synth.h"
#include "platform/sdl/sdl_audio.h"

namespace regrow {

// A clip of the game's own synthesiser, in the form the mixer plays.
inline sdl::Pcm SynthesizedClip(std::string_view name) {
    auto synth = content::Synthesize(name);
    return sdl::Pcm{synth.sampleRate, std::move(synth.samples)};
}

// The game's sounds as the window and the page both play them: the themes
// stream their two-minute arrangements as they are synthesised; the effects
// are made whole, on a worker thread from the start where `effectsAhead`
// (the page has none: each is made the first time it plays).
inline std::unique_ptr<sdl::SdlAudio> MakeGameAudio(DebugLog* log, bool effectsAhead) {
    std::vector<std::string> effects;
    if (effectsAhead)
        for (std::string_view name : content::kSynthClipNames)
            if (!content::sound::IsTheme(name)) effects.emplace_back(name);
    return std::make_unique<sdl::SdlAudio>(SynthesizedClip, log, std::move(effects),
                                           [](std::string_view name) { return content::StreamTheme(name); });
}

}  // namespace regrow
