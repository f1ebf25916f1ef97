/*
 * Plays each source on a mixer channel of its own, either from a sound made whole and cached by
 * name or from a stream read while it plays. Play tries the stream first and falls back to the
 * cached sound, which may come from the preload worker or be made on the spot. Three threads meet
 * here: the worker hands clips over under a mutex, and the mixer's thread reads stream state
 * without a lock, so a channel is halted before its stream is replaced or freed.
 */
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/services/debug_log.h"

namespace regrow::sdl {

namespace {
// A WAV in memory, so SDL_mixer converts it to the device's format itself.
std::vector<std::uint8_t> MakeWav(const Pcm& pcm) {
    // Two bytes a sample after a 44-byte header: 3 samples give 6 data bytes, a 50-byte file and a
    // RIFF size of 42, which leaves out the first 8 bytes.
    std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::vector<std::uint8_t> wav(44 + dataBytes);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&wav[at], &v, 4); };
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&wav[at], &v, 2); };
    std::memcpy(&wav[0], "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, static_cast<std::uint32_t>(pcm.sampleRate));
    put32(28, static_cast<std::uint32_t>(pcm.sampleRate * 2));
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, dataBytes);
    // With no samples the file ends at byte 44, so there is no element to take the address of.
    if (dataBytes) std::memcpy(&wav[44], pcm.samples.data(), dataBytes);
    return wav;
}
}  // namespace

// The channel plays a looping silent chunk; this effect, run by the mixer
// before the channel's volume, puts the stream's samples in its place.
struct SdlAudio::Streamed {
    std::unique_ptr<PcmStream> stream;
    int deviceRate = 44100, channels = 2;
    double step = 1, frac = 0;  // stream samples per device frame, and where between two we are
    std::int16_t prev = 0, next = 0;
    std::vector<std::int16_t> block;
    std::size_t used = 0;
    std::atomic<long long>* made = nullptr;

    std::int16_t Pull() {
        // Refills a whole block at a time, so the count of samples made runs ahead of those heard
        // by up to a block.
        if (used == block.size()) {
            stream->Read(block.data(), static_cast<int>(block.size()));
            used = 0;
            made->fetch_add(static_cast<long long>(block.size()), std::memory_order_relaxed);
        }
        return block[used++];
    }
    static void Effect(int, void* buffer, int bytes, void* self) {
        auto& s = *static_cast<Streamed*>(self);
        auto* out = static_cast<std::int16_t*>(buffer);
        const int frames = bytes / (2 * s.channels);
        for (int f = 0; f < frames; ++f) {
            // `frac` may pass 1 by more than one sample when the stream's rate is above the
            // device's, hence a loop. At 22050 Hz on a 44100 Hz device the step is 0.5: each
            // sample is followed by the midpoint to the next.
            while (s.frac >= 1) {
                s.prev = s.next;
                s.next = s.Pull();
                s.frac -= 1;
            }
            const auto v = static_cast<std::int16_t>(s.prev + (s.next - s.prev) * s.frac);
            // The mono value goes to every channel of the frame.
            for (int c = 0; c < s.channels; ++c) out[f * s.channels + c] = v;
            s.frac += s.step;
        }
    }
};

SdlAudio::SdlAudio(ClipSource source, DebugLog* log, std::vector<std::string> preload, StreamSource streams)
    : source_(std::move(source)), log_(log), streams_(std::move(streams)) {
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        open_ = true;
        Mix_AllocateChannels(32);
        int rate = 0, chans = 0;
        Uint16 format = 0;
        // Streams write 16-bit samples; any other device format plays them silent.
        if (streams_ && Mix_QuerySpec(&rate, &format, &chans) && format == AUDIO_S16SYS) {
            silence_.assign(static_cast<std::size_t>(4096 * chans * 2), 0);
            silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
        }
    }
    if (!open_ && log_) log_->Write("No audio device; the game runs silent (" + why + ")");
    if (!open_ || !source_ || preload.empty()) return;
    // Filled before the thread starts, so a Take that comes early waits for the worker instead of
    // making the clip twice.
    queued_.insert(preload.begin(), preload.end());
    worker_ = std::thread([this, names = std::move(preload)] {
        for (const std::string& name : names) {
            if (stop_) break;
            // Made outside the lock, so Take can fetch other clips meanwhile.
            Pcm pcm = source_(name);
            std::lock_guard lock(mutex_);
            ready_[name] = std::move(pcm);
            queued_.erase(name);
            made_.notify_all();
        }
        std::lock_guard lock(mutex_);
        // After an early stop some names are still queued; clearing them lets go of anyone waiting
        // for one.
        queued_.clear();
        made_.notify_all();
    });
}

SdlAudio::~SdlAudio() {
    // The worker looks at this between clips, so the join lasts until the clip in hand is made.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    if (!open_) return;
    // Channels stop before their chunks and streams go, since the mixer's thread reads both.
    Mix_HaltChannel(-1);
    for (auto& [c, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    if (silentChunk_) Mix_FreeChunk(silentChunk_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Pcm SdlAudio::Take(const std::string& name) {
    {
        std::unique_lock lock(mutex_);
        // Waits only for a name still queued; one never preloaded passes straight through and is
        // made below.
        made_.wait(lock, [&] { return !queued_.count(name); });
        if (auto it = ready_.find(name); it != ready_.end()) {
            // Moved out, not copied: Chunk keeps the converted sound, so the raw samples are
            // needed once.
            Pcm pcm = std::move(it->second);
            ready_.erase(it);
            return pcm;
        }
    }
    return source_ ? source_(name) : Pcm{};
}

Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    Pcm pcm = Take(name);
    if (!pcm.samples.empty()) {
        auto wav = MakeWav(pcm);
        // The mixer converts into memory of its own, so `wav` may end with this block; the 1 has
        // it close the reader.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk && log_) log_->Write("Sound " + name + " could not be loaded: " + Mix_GetError());
    }
    // A null is kept too, so a clip that failed is neither made nor logged again.
    chunks_[name] = chunk;
    return chunk;
}

int SdlAudio::Channel(AudioSource& s) {
    if (auto it = channels_.find(&s); it != channels_.end()) return it->second;
    int ch;
    if (!freeChannels_.empty()) {
        ch = freeChannels_.back();
        freeChannels_.pop_back();
    } else {
        ch = nextChannel_++;
        // Asking with -1 only returns the count. When channel 32 is wanted of 32, the pool grows
        // to 48.
        if (ch >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(ch + 16);
    }
    channels_[&s] = ch;
    s.channel = ch;
    return ch;
}

bool SdlAudio::PlayStream(AudioSource& s) {
    if (!streams_ || !silentChunk_) return false;
    auto stream = streams_(s.clip->assetName);
    if (!stream) return false;
    int ch = Channel(s);
    Mix_HaltChannel(ch);  // ends the old stream's effect: the mixer no longer reads it
    auto player = std::make_unique<Streamed>();
    int rate = 0, chans = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &chans);
    player->deviceRate = rate;
    player->channels = std::max(1, chans);
    // Stream samples per device frame: 48000 Hz on a 44100 Hz device gives about 1.09.
    player->step = static_cast<double>(stream->sampleRate()) / std::max(1, rate);
    player->frac = 2;  // the first frame pulls two samples and plays the first
    player->block.assign(1024, 0);
    // Marks the block as used up, so the first Pull reads from the stream.
    player->used = player->block.size();
    player->stream = std::move(stream);
    player->made = &streamedSamples_;
    Streamed* raw = player.get();
    // Frees the channel's former stream, which is why the halt comes first.
    streamed_[ch] = std::move(player);
    // Registered before the channel starts, so no silent chunk is heard in place of the stream.
    Mix_RegisterEffect(ch, &Streamed::Effect, nullptr, raw);
    Mix_Volume(ch, static_cast<int>(std::lround(s.volume() * MIX_MAX_VOLUME)));
    Mix_PlayChannel(ch, silentChunk_, -1);
    return true;
}

void SdlAudio::Play(AudioSource& s) {
    if (!open_ || !s.clip) return;
    if (PlayStream(s)) return;
    Mix_Chunk* chunk = Chunk(s.clip->assetName);
    if (!chunk) return;
    int ch = Channel(s);
    Mix_HaltChannel(ch);  // play restarts from the start
    // Scales 0 to 1 onto the mixer's 0 to 128: 0.5 becomes 64.
    Mix_Volume(ch, static_cast<int>(std::lround(s.volume() * MIX_MAX_VOLUME)));
    Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0);
}

void SdlAudio::Stop(AudioSource& s) {
    if (!open_) return;
    if (auto it = channels_.find(&s); it != channels_.end()) Mix_HaltChannel(it->second);
}

void SdlAudio::SetVolume(AudioSource& s, float volume) {
    if (!open_) return;
    // A source that has not played has no channel yet; Play reads the source's own volume when it
    // starts.
    if (auto it = channels_.find(&s); it != channels_.end())
        Mix_Volume(it->second, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudio::IsPlaying(const AudioSource& s) const {
    if (!open_) return false;
    auto it = channels_.find(&s);
    return it != channels_.end() && Mix_Playing(it->second);
}

// Channels are found by the source's address, so one left behind would pass to a later source at
// the same address.
void SdlAudio::Release(AudioSource& s) {
    auto it = channels_.find(&s);
    if (it == channels_.end()) return;
    if (open_) Mix_HaltChannel(it->second);
    // Only after the halt, as the effect holds a bare pointer to this stream.
    streamed_.erase(it->second);
    freeChannels_.push_back(it->second);
    channels_.erase(it);
}

}  // namespace regrow::sdl
