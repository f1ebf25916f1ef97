/*
 * Forwards a source's calls to the engine's audio device, keeping only the volume here.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/engine.h"

namespace regrow {

void AudioSource::SetVolume(float v) {
    // NaN needs its own test because clamp's comparisons with it are false and would let it
    // through.
    volume_ = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
    engine().audio().SetVolume(*this, volume_);
}

void AudioSource::Play() { engine().audio().Play(*this); }
void AudioSource::Stop() { engine().audio().Stop(*this); }
bool AudioSource::isPlaying() const { return engine().audio().IsPlaying(*this); }
void AudioSource::OnDestroyed() { engine().audio().Release(*this); }

}  // namespace regrow
