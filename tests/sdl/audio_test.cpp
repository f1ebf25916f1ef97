/*
 * Plays made-up clips through the SDL mixer, by default on the dummy driver, and judges playback
 * by the samples that come out. A test drives an AudioSource, the engine passes that on to
 * SdlAudio, and two mixer callbacks on the audio thread note what they see in a shared Tap, which
 * the test polls with a time limit. A source has to be played before it is watched, since the
 * watch hangs on its channel. The last two tests build their own audio, for preloaded clips and
 * for a missing device.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/audio/audio.h"
#include "platform/audio/pcm_stream.h"
#include "platform/headless/recording_audio.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/services/debug_log.h"
#include "platform/services/random.h"
#include "platform/store/memory_store.h"

namespace regrow {
namespace {

// Clips whose samples tell where playback is: "ramp" counts up from 1, so the
// first sample a channel mixes after a play is its position in the clip.
sdl::Pcm Clip(std::string_view name) {
    sdl::Pcm pcm;
    int n = name == "ramp" ? 22050 : 2205;  // half a second, or a twentieth
    pcm.samples.resize(static_cast<std::size_t>(n));
    // The ramp holds 1 to 22050, which fits 16 bits without wrapping and has no 0, so a sample of
    // 0 can only be silence.
    for (int i = 0; i < n; ++i)
        pcm.samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(name == "ramp" ? i + 1 : 8000);
    return pcm;
}

// What the mixer has put out since the last Reset, from the audio thread.
struct Tap {
    // All fields are atomic because the audio thread writes them while the test thread reads and
    // resets them.
    std::atomic<int> calls{0};
    std::atomic<int> loudest{0};
    // -1 stands for nothing mixed yet; the clips here hold only positive samples, so no real one
    // looks like it.
    std::atomic<int> firstSample{-1};  // of the watched channel, after its latest play
    std::atomic<long> channelSamples{0};
    void Reset() {
        calls = 0;
        loudest = 0;
        firstSample = -1;
        channelSamples = 0;
    }
};

// Sees the finished mix of all channels. The length is in bytes and a sample takes two, so 4096
// bytes are 2048 samples.
void SDLCALL PostMix(void* arg, Uint8* stream, int len) {
    auto* tap = static_cast<Tap*>(arg);
    int loud = 0;
    auto* s = reinterpret_cast<const Sint16*>(stream);
    for (int i = 0; i < len / 2; ++i) loud = std::max(loud, std::abs(static_cast<int>(s[i])));
    tap->loudest = std::max(tap->loudest.load(), loud);
    ++tap->calls;
}

// Sees one channel's samples alone. Only the first buffer after a Reset sets firstSample; later
// ones find it no longer negative and just add to the count. A stereo frame is two 16-bit samples,
// so 4096 bytes count as 1024.
void SDLCALL ChannelEffect(int, void* stream, int len, void* arg) {
    auto* tap = static_cast<Tap*>(arg);
    if (tap->firstSample < 0 && len >= 2) tap->firstSample = *static_cast<const Sint16*>(stream);
    tap->channelSamples += len / 4;  // stereo frames
}

// An engine over the SDL mixer on SDL's dummy audio driver.
class MixerAudio : public ::testing::Test {
protected:
    // The dummy driver is only a default: the final 0 keeps a driver that the environment already
    // names. The engine gets a plain pointer to the audio, so the audio is made first.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio = std::make_unique<sdl::SdlAudio>(Clip, &log);
        ASSERT_TRUE(audio->available()) << SDL_GetError();
        engine = std::make_unique<Engine>(Services{&store, &random, &log, &input, audio.get(), &browser, &assets});
        Mix_SetPostMix(PostMix, &tap);
        ramp = &assets.Add<AudioClip>("ramp");
        beep = &assets.Add<AudioClip>("beep");
    }
    // The hook goes first so that the mixer stops writing to the tap, then the engine, which still
    // points at the audio, and the audio last.
    void TearDown() override {
        Mix_SetPostMix(nullptr, nullptr);
        engine.reset();
        audio.reset();
    }
    AudioSource& Source(const AudioClip* clip, bool loop = false) {
        SceneObject& o = engine->scene().Create("Sound");
        auto& s = o.Add<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
    // Effects end with each play, so watch again after one.
    void Watch(const AudioSource& s) {
        // Reset comes before the effect is registered, or it could wipe the first sample the
        // effect has just noted. Buffers mixed between the play and this call go unseen, so
        // firstSample may lie somewhat past the clip's start.
        tap.Reset();
        Mix_RegisterEffect(s.channel, ChannelEffect, nullptr, &tap);
    }
    // Waits (boundedly) for the audio thread to get somewhere.
    static bool Until(const std::function<bool()>& done) {
        // Up to 1000 waits of 5 ms, about five seconds, then one last look whose answer is
        // returned, so a timeout fails the caller's check instead of hanging.
        for (int i = 0; i < 1000 && !done(); ++i) SDL_Delay(5);
        return done();
    }

    MemoryStore store;
    Random random;
    DebugLog log;
    Input input;
    RecordingBrowser browser;
    AssetRegistry assets;
    // Declared before the engine, so it is destroyed after it even without TearDown.
    std::unique_ptr<sdl::SdlAudio> audio;
    std::unique_ptr<Engine> engine;
    Tap tap;
    const AudioClip* ramp = nullptr;
    const AudioClip* beep = nullptr;
};

TEST_F(MixerAudio, PlayRestartsTheClipFromItsStart) {
    AudioSource& s = Source(ramp);
    s.Play();
    Watch(s);
    // Far enough in that merely playing on would give a sample near 8000, twice the limit checked
    // below, yet well short of the ramp's end at 22050.
    ASSERT_TRUE(Until([&] { return tap.channelSamples > 8000; }));
    ASSERT_TRUE(s.isPlaying());
    s.Play();
    Watch(s);
    ASSERT_TRUE(Until([&] { return tap.firstSample >= 0; }));
    EXPECT_LT(tap.firstSample, 4000) << "a second play goes back to the start";
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(MixerAudio, StopIsImmediateAndSilent) {
    // Looped, because a beep lasts a twentieth of a second and would soon be silent without any
    // Stop.
    AudioSource& s = Source(beep, true);
    s.Play();
    ASSERT_TRUE(Until([&] { return tap.loudest > 0; }));
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    tap.Reset();
    ASSERT_TRUE(Until([&] { return tap.calls >= 3; }));
    EXPECT_EQ(tap.loudest, 0);
}

TEST_F(MixerAudio, VolumeIsHonouredAndZeroIsSilent) {
    struct Case {
        const char* what;
        float before, after;  // volume set before the play, and while playing
        bool heard;
    };
    const Case cases[] = {
        {"full", 1, 1, true},
        {"half", 1, 0.5f, true},
        {"muted before the play", 0, 0, false},
        {"muted while playing", 1, 0, false},
        {"raised again", 0, 1, true},
    };
    for (const Case& k : cases) {
        AudioSource& s = Source(beep, true);
        s.SetVolume(k.before);
        s.Play();
        s.SetVolume(k.after);
        tap.Reset();
        // The mixer may have mixed a buffer between the play and the change.
        ASSERT_TRUE(Until([&] { return tap.calls >= 4; }));
        tap.Reset();
        ASSERT_TRUE(Until([&] { return tap.calls >= 3; }));
        EXPECT_EQ(tap.loudest > 0, k.heard) << k.what << ": loudest " << tap.loudest;
        if (k.heard) {
            // The beep is a constant 8000, so half volume should peak at 4000, give or take 400.
            EXPECT_NEAR(tap.loudest, 8000 * k.after, 8000 * 0.05) << k.what;
        }
        EXPECT_TRUE(s.isPlaying()) << k.what;
        // Each case adds a looping source to the same scene; left playing, it would be heard in
        // the next case's loudness.
        s.Stop();
    }
}

TEST_F(MixerAudio, ClipsEndUnlessLooped) {
    AudioSource& once = Source(beep);
    once.Play();
    EXPECT_TRUE(once.isPlaying());
    EXPECT_TRUE(Until([&] { return !once.isPlaying(); })) << "a twentieth of a second, then it is over";

    AudioSource& looped = Source(beep, true);
    looped.Play();
    Watch(looped);
    // 5 * 2205 is 11025 frames, five lengths of the beep, which a single pass cannot reach.
    ASSERT_TRUE(Until([&] { return tap.channelSamples > 5 * 2205; }));
    EXPECT_TRUE(looped.isPlaying());
}

TEST_F(MixerAudio, EverySourceHasAChannelOfItsOwn) {
    AudioSource& a = Source(beep, true);
    AudioSource& b = Source(beep, true);
    a.Play();
    b.Play();
    EXPECT_NE(a.channel, b.channel);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    // A destroyed source falls silent at once and frees its channel for the next.
    int freed = b.channel;
    // The channel number was copied beforehand because b must not be used once it is destroyed.
    engine->scene().Destroy(&b.object());
    engine->Step(1.0f / 60);
    EXPECT_EQ(Mix_Playing(freed), 0);
    AudioSource& c = Source(ramp);
    c.Play();
    // The source a is stopped but still exists, so this also expects the new source to get the
    // destroyed one's channel and not a's.
    EXPECT_EQ(c.channel, freed);
}

// Counts up from 1 and keeps counting: how far it got shows how much the mixer read.
class CountingStream : public PcmStream {
public:
    // Counts streams, not reads: the test learns from it how often a play asked for a new one.
    explicit CountingStream(std::atomic<int>* made) { ++*made; }
    int sampleRate() const override { return 44100; }
    void Read(std::int16_t* out, int count) override {
        // Runs from 1 to 20000 and starts over, staying within 16 bits and never giving 0. The
        // count belongs to the stream, so a new stream begins at 1 again.
        for (int i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(1 + (n_++ % 20000));
    }

private:
    long n_ = 0;
};

TEST_F(MixerAudio, AStreamedClipPlaysAsItIsMadeLoopsByItselfAndRestartsFromItsStart) {
    std::atomic<int> made{0};
    // The engine points at the audio about to be replaced, so it has to go first. The post-mix
    // hook from SetUp is not set again, and the loudness check below relies on it.
    engine.reset();
    audio = std::make_unique<sdl::SdlAudio>(Clip, &log, std::vector<std::string>{}, [&](std::string_view name) {
        return name == "theme" ? std::make_unique<CountingStream>(&made) : std::unique_ptr<PcmStream>{};
    });
    ASSERT_TRUE(audio->available());
    engine = std::make_unique<Engine>(Services{&store, &random, &log, &input, audio.get(), &browser, &assets});
    const AudioClip* theme = &assets.Add<AudioClip>("theme");
    AudioSource& music = Source(theme, true);
    music.Play();
    EXPECT_EQ(made, 1);
    Watch(music);
    // The channel plays on well past the silent chunk under it (4096 frames).
    ASSERT_TRUE(Until([&] { return tap.channelSamples > 20000; }));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_GT(tap.loudest, 0);
    // Rules out both -1, nothing mixed, and 0, the silent chunk showing through instead of the
    // stream.
    EXPECT_GE(tap.firstSample, 1);
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    music.Play();
    Watch(music);
    EXPECT_EQ(made, 2) << "a play starts a fresh stream";
    ASSERT_TRUE(Until([&] { return tap.firstSample >= 0; }));
    EXPECT_LT(tap.firstSample, 4000) << "from its start, not where the last one stopped";
    // A clip the streams do not answer for plays whole, as before.
    AudioSource& beepSource = Source(beep);
    beepSource.Play();
    EXPECT_TRUE(beepSource.isPlaying());
}

TEST(PreloadedClips, AreMadeOnceAndPlayAtOnce) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Atomic because clips may be made on a worker thread, and outside the block because the clip
    // maker holds a reference to it for as long as the audio lives.
    std::atomic<int> made{0};
    DebugLog log;
    {
        sdl::SdlAudio audio(
            [&](std::string_view name) {
                ++made;
                return Clip(name);
            },
            &log, {"ramp", "beep"});
        ASSERT_TRUE(audio.available());
        MemoryStore store;
        Random random;
        Input input;
        RecordingBrowser browser;
        AssetRegistry assets;
        Engine engine(Services{&store, &random, &log, &input, &audio, &browser, &assets});
        auto& clip = assets.Add<AudioClip>("beep");
        auto& s = engine.scene().Create("Sound").Add<AudioSource>();
        s.clip = &clip;
        s.loop = true;
        s.Play();  // may come before the worker has made it: it waits
        EXPECT_TRUE(s.isPlaying());
        s.Play();
        auto& other = engine.scene().Create("Other").Add<AudioSource>();
        other.clip = &assets.Add<AudioClip>("ramp");
        other.Play();
        EXPECT_TRUE(other.isPlaying());
    }
    // Three plays of two clips, yet one making each: the repeated beep must not be made again.
    EXPECT_EQ(made, 2);
}

TEST(NoAudioDevice, TheGameRunsSilentAndSaysSoOnce) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv that follows may invalidate the pointer getenv returned.
    std::string keep = was ? was : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Outlives the audio and the engine, so the count at the end covers their destruction too.
    DebugLog log;
    {
        sdl::SdlAudio audio(Clip, &log);
        EXPECT_FALSE(audio.available());
        MemoryStore store;
        Random random;
        Input input;
        RecordingBrowser browser;
        AssetRegistry assets;
        Engine engine(Services{&store, &random, &log, &input, &audio, &browser, &assets});
        auto& clip = assets.Add<AudioClip>("beep");
        auto& s = engine.scene().Create("Sound").Add<AudioSource>();
        s.clip = &clip;
        s.Play();
        s.SetVolume(0.5f);
        EXPECT_FALSE(s.isPlaying());
        s.Stop();
        engine.Step(1.0f / 60);
    }
    // Puts the environment back as it was. SetUp does not overwrite a driver already set, so a
    // leftover bad name would make later mixer tests in this process fail.
    if (was)
        ::setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    // One line for the whole run: play, volume, stop and step must add none of their own.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("silent"), std::string::npos) << log.lines()[0];
}

}  // namespace
}  // namespace regrow
