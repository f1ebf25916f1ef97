#pragma once
#include <string_view>

namespace regrow {

// The sound table as the rules reach it: play or stop an entry by name. The
// table itself (shell/audio_manager.h) sits above the rules that sound, so
// they find it as this, the one live component that is a SoundTable.
class SoundTable {
public:
    virtual void Play(std::string_view name) = 0;
    virtual void Stop(std::string_view name) = 0;

protected:
    ~SoundTable() = default;
};

}  // namespace regrow
