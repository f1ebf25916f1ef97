#pragma once
#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace regrow {
class DebugLog;
}

namespace regrow::sdl {

// Mono 16-bit samples of a clip, supplied by the game's content.
struct Pcm {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
};
using ClipSource = std::function<Pcm(const AudioClip&)>;

// Audio sources on SDL_mixer: one channel per source. Without an audio
// device the game runs silent and says so once.
class SdlAudio : public AudioDevice {
public:
    SdlAudio(ClipSource source, DebugLog* log);
    ~SdlAudio() override;
    bool available() const { return open_; }

    void Play(AudioSource& s) override;
    void Stop(AudioSource& s) override;
    void SetVolume(AudioSource& s, float volume) override;
    bool IsPlaying(const AudioSource& s) const override;
    void Release(AudioSource& s) override;

private:
    int Channel(AudioSource& s);
    Mix_Chunk* Chunk(const AudioClip& clip);

    ClipSource source_;
    DebugLog* log_;
    bool open_ = false;
    std::map<const AudioClip*, Mix_Chunk*> chunks_;
    std::map<const AudioSource*, int> channels_;
    std::vector<int> freeChannels_;
    int nextChannel_ = 0;
};

}  // namespace regrow::sdl
