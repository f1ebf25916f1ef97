#pragma once
#include <string>

#include "platform/assets/asset.h"
#include "platform/scene/component.h"

namespace regrow {

// A sound or music clip. The driver owns the samples; the game knows the name.
class AudioClip : public Asset {
public:
    float lengthSeconds = 1;
};

class AudioSource;

// Where audio sources play: the SDL mixer, or the headless recorder.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(AudioSource& source) = 0;  // from the start
    virtual void Stop(AudioSource& source) = 0;  // at once
    virtual void SetVolume(AudioSource& source, float volume) = 0;
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    virtual void Release(AudioSource& source) { (void)source; }
};

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    bool loop = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    void Play();
    void Stop();
    bool isPlaying() const;

    int channel = -1;  // the driver's slot for this source

protected:
    void OnDestroyed() override;

private:
    float volume_ = 1;
};

}  // namespace regrow
