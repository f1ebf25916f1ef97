/*
 * Keeps a playing flag and start time per source in place of real sound, and logs plays and stops
 * while keep_ is set.
 */
#include "platform/headless/recording_audio.h"

namespace regrow {

void RecordingAudio::Play(AudioSource& s) {
    state_[&s] = State{true, Now()};
    // Counted even when events are not kept; a source without a clip counts under the empty name.
    ++plays_[s.clip ? s.clip->assetName : std::string()];
    if (keep_)
        events_.push_back({Event::Play, s.clip ? s.clip->assetName : "", s.volume(), clock_ ? clock_->frame : 0});
}

void RecordingAudio::Stop(AudioSource& s) {
    state_[&s].playing = false;
    if (keep_)
        events_.push_back({Event::Stop, s.clip ? s.clip->assetName : "", s.volume(), clock_ ? clock_->frame : 0});
}

void RecordingAudio::SetVolume(AudioSource&, float) {}

bool RecordingAudio::IsPlaying(const AudioSource& s) const {
    auto it = state_.find(&s);
    if (it == state_.end() || !it->second.playing) return false;
    if (s.loop || !s.clip) return true;
    // A 2 s clip started at 5 stops counting as playing at 7.
    return Now() - it->second.startedAt < s.clip->lengthSeconds;
}

int RecordingAudio::PlayCount(const std::string& clip) const {
    auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

}  // namespace regrow
