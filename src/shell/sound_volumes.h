#pragma once
#include "platform/scene/component.h"

namespace regrow {

// The player's music and effects volumes over the sound table: an entry
// its switch leaves on plays at the chosen volume rather than at full, in
// both scenes, and one already playing follows a change at once. An entry
// its switch silenced stays silent. Lives on the sound table's object.
class SoundVolumes : public Component {
protected:
    void OnLateFrame() override;
};

}  // namespace regrow
