#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "records/data.h"
#include "records/saved_record.h"
#include "services/sound_table.h"

namespace regrow {

// One named entry of the sound table.
struct Sound {
    const AudioClip* clip = nullptr;
    std::string name;
    float volume = 1;
    bool loop = false;
    AudioSource* source = nullptr;  // made by the table in its creation step
};

// The one sound table: plays and stops by name, survives scene loads, and
// keeps the first-open flag ("MySoundAudio"). The first six entries of
// `sounds` are effects, the rest music.
class AudioManager final : public Component, public SavedRecord, public SoundTable {
public:
    // Fixed once the table is created: the two lists point into it.
    std::vector<Sound> sounds;
    std::vector<Sound*> sfxSounds;
    std::vector<Sound*> musicSounds;
    static inline Ref<AudioManager> instance;
    bool first = false;
    std::string myJsonSoundString;
    ObjectRef continueOption;

    void Play(std::string_view name) override;
    void Stop(std::string_view name) override;
    void PlaySound(AudioSource& source);
    void StopSound(AudioSource& source);

    // The live table: `instance`, or the single one of the scene.
    static AudioManager* Find(const Component& from);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    Sound* Entry(std::string_view name);
    bool copy_ = false;  // a second table, removing itself
};

}  // namespace regrow
