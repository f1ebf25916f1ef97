#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/loop/engine.h"
#include "platform/services/browser.h"

namespace regrow {

// Audio without a device: remembers what was played and stopped, so a run
// can be read back.
class RecordingAudio : public AudioDevice {
public:
    struct Event {
        enum Kind { Play, Stop } kind;
        std::string clip;
        float volume;
        unsigned long long frame;
    };
    // The clock tells when a clip that does not loop has ended.
    void SetClock(const FrameTime* clock) { clock_ = clock; }
    void Play(AudioSource& s) override;
    void Stop(AudioSource& s) override;
    void SetVolume(AudioSource& s, float v) override;
    bool IsPlaying(const AudioSource& s) const override;
    void Release(AudioSource& s) override { state_.erase(&s); }

    const std::vector<Event>& events() const { return events_; }
    void KeepEvents(bool keep) { keep_ = keep; }
    void Clear() { events_.clear(); }
    // Plays of a clip name so far.
    int PlayCount(const std::string& clip) const;

private:
    struct State {
        bool playing = false;
        double startedAt = 0;
    };
    double Now() const { return clock_ ? clock_->time : 0; }
    const FrameTime* clock_ = nullptr;
    std::map<const AudioSource*, State> state_;
    std::vector<Event> events_;
    std::map<std::string, int> plays_;
    bool keep_ = true;
};

// A browser that only records the addresses it was asked to open.
class RecordingBrowser : public Browser {};

}  // namespace regrow
