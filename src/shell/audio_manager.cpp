#include "shell/audio_manager.h"

#include <algorithm>

#include "records/keys.h"
#include "records/saving.h"

namespace regrow {

namespace {
constexpr std::size_t kEffectCount = 6;
}

AudioManager* AudioManager::Find(const Component& from) {
    // A table removing itself (a reloaded menu's copy) is not runnable, so
    // the lookup always lands on the one that lives on.
    return from.scene().FindSingle<AudioManager>();
}

void AudioManager::OnCreate() {
    if (loadedData) first = true;

    if (AudioManager* live = instance.get(); live && live != this) {
        copy_ = true;
        scene().Destroy(&object());
        return;
    }
    instance = this;
    scene().KeepAcrossLoads(object());

    for (Sound& s : sounds) {
        auto& src = object().Add<AudioSource>();
        s.source = &src;
        src.clip = s.clip;
        src.SetVolume(s.volume);
        src.loop = s.loop;
    }

    // A table shorter than six entries has effects only.
    sfxSounds.clear();
    musicSounds.clear();
    std::size_t effects = std::min(kEffectCount, sounds.size());
    for (std::size_t i = 0; i < sounds.size(); ++i) (i < effects ? sfxSounds : musicSounds).push_back(&sounds[i]);
}

void AudioManager::OnStart() {
    // `first` reaches the stored record only through the menu, so the loaded
    // flag is not written back into `data`.
    if (saving::Load(*this, keys::MySoundAudio, loadedData))
        first = loadedData->first;
    else if (!Prefs().GetString(keys::MySoundAudio).empty())
        first = false;  // a damaged flag is no first launch: keep the stored game reachable
}

void AudioManager::OnFrame() {
    saving::Store(*this, keys::MySoundAudio, data, myJsonSoundString, writtenFrom);
    saving::Flush(*this);
    if (SceneObject* option = continueOption.get()) option->SetShown(!first);
}

Sound* AudioManager::Entry(std::string_view name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager::Play(std::string_view name) {
    Sound* s = Entry(name);
    if (!s) {
        Log(std::string(name) + "is not found");
        return;
    }
    if (!s->source) return;
    s->source->SetVolume(s->volume);
    s->source->Play();
}

void AudioManager::Stop(std::string_view name) {
    Sound* s = Entry(name);
    if (!s) {
        Log(std::string(name) + " is not found");
        return;
    }
    if (!s->source) return;
    s->source->SetVolume(0);
    s->source->Stop();
}

void AudioManager::PlaySound(AudioSource& source) { source.Play(); }
void AudioManager::StopSound(AudioSource& source) { source.Stop(); }

}  // namespace regrow
