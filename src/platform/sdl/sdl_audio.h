#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/pcm_stream.h"

namespace regrow {
class DebugLog;
}

namespace regrow::sdl {

// Mono 16-bit samples of a clip, supplied by the game's content.
struct Pcm {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
};
// The samples of a clip by its name; called from a worker thread too.
using ClipSource = std::function<Pcm(std::string_view name)>;

// Audio sources on SDL_mixer: one channel per source. Without an audio
// device the game runs silent and says so once.
class SdlAudio : public AudioDevice {
public:
    // Clips named in `preload` are made on a worker thread from the start,
    // so that a long music loop does not stall the frame that first plays it.
    // Clips that `streams` answers for are never made whole: they play as
    // their stream makes them, looping by themselves.
    SdlAudio(ClipSource source, DebugLog* log, std::vector<std::string> preload = {}, StreamSource streams = {});
    ~SdlAudio() override;
    bool available() const { return open_; }
    // Makes a clip that is not streamed whole now rather than the first time
    // it plays: where there is no worker, a piece of work between frames.
    void MakeAhead(const std::string& name) {
        if (open_) Chunk(name);
    }
    // Whether the device's format lets streams play, and the samples they
    // have made so far (as the mixer asked for them).
    bool streamsPlay() const { return silentChunk_ != nullptr; }
    long long streamedSamples() const { return streamedSamples_.load(std::memory_order_relaxed); }

    void Play(AudioSource& s) override;
    void Stop(AudioSource& s) override;
    void SetVolume(AudioSource& s, float volume) override;
    bool IsPlaying(const AudioSource& s) const override;
    void Release(AudioSource& s) override;

    // A stream on a channel, read by the mixer's thread (below in the .cpp).
    struct Streamed;

private:
    int Channel(AudioSource& s);
    bool PlayStream(AudioSource& s);
    Mix_Chunk* Chunk(const std::string& name);
    Pcm Take(const std::string& name);

    ClipSource source_;
    DebugLog* log_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    // Clips the worker has still to make, and those it has made.
    std::mutex mutex_;
    std::condition_variable made_;
    std::set<std::string, std::less<>> queued_;
    std::map<std::string, Pcm, std::less<>> ready_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
    StreamSource streams_;
    std::vector<std::uint8_t> silence_;  // the looping chunk a stream's channel plays under it
    Mix_Chunk* silentChunk_ = nullptr;
    std::map<int, std::unique_ptr<Streamed>> streamed_;  // by channel
    std::atomic<long long> streamedSamples_{0};
    std::map<const AudioSource*, int> channels_;
    std::vector<int> freeChannels_;
    int nextChannel_ = 0;
};

}  // namespace regrow::sdl
