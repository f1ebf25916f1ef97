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

// Every clip but the themes: the sound effects.
inline std::vector<std::string> EffectClipNames() {
    std::vector<std::string> effects;
    for (std::string_view name : content::kSynthClipNames)
        if (!content::sound::IsTheme(name)) effects.emplace_back(name);
    return effects;
}

// The themes, which stream.
inline std::vector<std::string> ThemeClipNames() {
    std::vector<std::string> themes;
    for (std::string_view name : content::kSynthClipNames)
        if (content::sound::IsTheme(name)) themes.emplace_back(name);
    return themes;
}

// The game's sounds as the window and the page both play them: the themes
// stream their two-minute arrangements as they are synthesised; the effects
// are made whole, on a worker thread from the start where `effectsAhead`
// (the page has none: it makes them with SdlAudio::MakeAhead).
inline std::unique_ptr<sdl::SdlAudio> MakeGameAudio(DebugLog* log, bool effectsAhead) {
    return std::make_unique<sdl::SdlAudio>(SynthesizedClip, log,
                                           effectsAhead ? EffectClipNames() : std::vector<std::string>{},
                                           [](std::string_view name) { return content::StreamTheme(name); });
}

}  // namespace regrow
