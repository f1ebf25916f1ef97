#include "shell/sound_volumes.h"

#include <algorithm>

#include "platform/loop/engine.h"
#include "platform/services/player_settings.h"
#include "shell/audio_manager.h"
#include "shell/player_prefs.h"

namespace regrow {
namespace {

// Never quite 0: a zero volume is what a silenced switch leaves, and the
// switch's state must stay readable from the entry.
constexpr float kQuietest = 0.001f;

float Volume(const PlayerSettings& s, std::string_view key) {
    return static_cast<float>(std::clamp(s.GetNumber(key, 1.0), static_cast<double>(kQuietest), 1.0));
}

void Apply(const std::vector<Sound*>& entries, float volume) {
    for (Sound* s : entries) {
        if (s->volume <= 0) continue;  // silenced by its switch
        s->volume = volume;
        if (s->source && s->source->volume() > 0 && s->source->volume() != volume) s->source->SetVolume(volume);
    }
}

}  // namespace

void SoundVolumes::OnLateFrame() {
    AudioManager* table = object().Get<AudioManager>();
    if (!table) return;
    const PlayerSettings& s = engine().settings();
    Apply(table->sfxSounds, Volume(s, player_prefs::kEffectsVolume));
    Apply(table->musicSounds, Volume(s, player_prefs::kMusicVolume));
}

}  // namespace regrow
